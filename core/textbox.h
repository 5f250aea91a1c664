// A one-line text box with the event behaviour the windows rely on:
// - a key press reaches onKeyPress before the text changes, with the
//   character code by reference; setting it to 0 swallows the key, changing
//   it types the new character instead;
// - a click (mouse released in the box) emits clicked();
// - the selection stays when the focus leaves, as the rules that read "the
//   box confirmed last" need; writing the text in code leaves no selection;
// - the context menu's paste brings the text the clipboard offered when the
//   menu opened, read once.
// And a multi-line area for pasted tables, which refuses a paste far larger
// than any table before the text reaches it.
#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>

class QKeyEvent;
class QMimeData;

namespace zel {

// The character code of a key press: printable characters and control
// characters (Enter 13, Backspace 8, Escape 27, Ctrl+V 22 ...); 0 for keys
// that type nothing (arrows, Delete, function keys).
int characterCode(const QKeyEvent* event);

// The font of a box that shows a time: the same font, its text laid out
// without the shaping that other scripts need. Digits and separators look
// the same either way, and a box whose time changes each second is laid out
// again each second.
QFont timeFont(QFont font);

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
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void pasteText(const QString& text);
    void newUndoStep();

    int keptStart_ = 0;
    int keptLength_ = 0;
};

// Every way text comes into the area from outside goes through
// insertFromMimeData: Ctrl+V, Shift+Insert, the context menu's paste, the
// middle button's paste of the selection, a drop. It reads the offered text
// once (its owner, another program, may answer only once) and inserts that
// copy. A text of more than kLimit characters is not inserted, and onRefused
// runs instead. Laying out one long line that the area wraps takes a time
// that grows with the square of its length (0.5 s for 64 Ki characters,
// minutes for a megabyte), while the game's tables are a few hundred
// characters.
class PasteArea : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr qsizetype kLimit = 16 * 1024;

    using QPlainTextEdit::QPlainTextEdit;

    std::function<void()> onRefused;

protected:
    void insertFromMimeData(const QMimeData* source) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
};

} // namespace zel
