#include "messagebox.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>

#include <algorithm>

namespace zel {

QString labelText(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

MessageBox::MessageBox(MsgIcon icon, const QString& title)
    : QMessageBox(icon == MsgIcon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon, title,
                  QString(), QMessageBox::NoButton),
      icon_(icon) {
    // A button of our own rather than the standard Ok: the standard one
    // asks the style for its icon, and reading that picture loads every
    // image-format plugin (and libjpeg) the first time, which made the
    // first end message of a run late. Return and Escape close it as well.
    QPushButton* ok = addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    setDefaultButton(ok);
    setEscapeButton(ok);
    // The text is shown as it was typed or read: Qt would take a text that
    // looks like markup ("<b>", "< 5 min") for rich text.
    setTextFormat(Qt::PlainText);
}

void MessageBox::setMessage(const QString& text) {
    setText(labelText(text));
}

bool MessageBox::looks(MsgIcon icon, const QString& title) const {
    return icon == icon_ && title == windowTitle();
}

void MessageBox::showEvent(QShowEvent* event) {
    // The message box sizes itself for its text and takes its place first.
    QMessageBox::showEvent(event);
    if (!event->spontaneous()) fitScreen();
}

void MessageBox::fitScreen() {
    const QScreen* s = screen();
    if (!s || scroll_) return;
    const QRect room = s->availableGeometry().marginsRemoved(kFrameRoom);
    if (width() <= room.width() && height() <= room.height()) return;

    // The text goes into a scrolled area of the box's own colours, which
    // takes what the screen leaves; the icon and the button keep their places.
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(layout());
    const int at = grid && label ? grid->indexOf(label) : -1;
    if (at < 0) return;
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(at, &row, &column, &rows, &columns);
    grid->removeWidget(label);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("zel_msgbox_scroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setFocusPolicy(Qt::NoFocus); // the focus stays on OK, as in any box
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(label);
    scroll_->viewport()->setAutoFillBackground(false);
    grid->addWidget(scroll_, row, column, rows, columns);

    const int w = std::min(width(), room.width()), h = std::min(height(), room.height());
    setFixedSize(w, h);
    // The box itself placed in the room (the frame is around it, in the margins).
    setGeometry(room.left() + (room.width() - w) / 2, room.top(), w, h);
}

bool MessageBox::event(QEvent* event) {
    // The message box sizes itself for its text again at each new layout;
    // once the text scrolls, the size it was given stands.
    if (scroll_ && event->type() == QEvent::LayoutRequest) return QDialog::event(event);
    return QMessageBox::event(event);
}

} // namespace zel
