// A one-line text box with the event behaviour the windows rely on:
// - a key press reaches onKeyPress before the text changes, with the
//   character code by reference; setting it to 0 swallows the key, changing
//   it types the new character instead;
// - a click (mouse released in the box) emits clicked();
// - the selection stays when the focus leaves, as the rules that read "the
//   box confirmed last" need; writing the text in code leaves no selection.
#pragma once

#include <QLineEdit>

#include <functional>

class QKeyEvent;

namespace zel {

// The character code of a key press: printable characters and control
// characters (Enter 13, Backspace 8, Escape 27, Ctrl+V 22 ...); 0 for keys
// that type nothing (arrows, Delete, function keys).
int characterCode(const QKeyEvent* event);

class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    std::function<void(int& key)> onKeyPress;

    int selStart() const;
    int selLength() const;
    void setSel(int start, int length);
    void selectWhole() { setSel(0, int(text().size())); }

signals:
    void clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int keptStart_ = 0;
    int keptLength_ = 0;
};

} // namespace zel
