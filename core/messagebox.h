// The message box of the Qt platform: the text, an OK button alone, the stop
// icon or none, the title. It never grows past the screen's available area:
// a text too long for it scrolls inside, the OK button stays on the screen.
// It can be built ahead of its showing (hidden), so that an end message
// shows at once; the text is given at the showing.
#pragma once

#include "platform.h"

#include <QMargins>
#include <QMessageBox>

class QScrollArea;
class QShowEvent;

namespace zel {

// A text of the program, whose line breaks are CR LF as on Windows, as Qt's
// labels want it (LF). Every label of a box shows it as plain text.
QString labelText(QString text);

class MessageBox final : public QMessageBox {
    Q_OBJECT
public:
    MessageBox(MsgIcon icon, const QString& title);

    // The program's text, with its CR LF line breaks, shown as it is (never
    // as markup).
    void setMessage(const QString& text);
    bool looks(MsgIcon icon, const QString& title) const;

    // Room kept free around the box on the screen for the window manager's
    // frame (a title bar above, borders), in pixels.
    static constexpr QMargins kFrameRoom{16, 48, 16, 16};

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void fitScreen();

    MsgIcon icon_;
    QScrollArea* scroll_ = nullptr;
};

} // namespace zel
