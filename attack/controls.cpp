/*
 * These overrides leave the standard work to the base class or the style and add one step each: a
 * focus signal, a click signal, a wrapped caption.
 */
#include "controls.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace attaque {

void EntryBox::focusInEvent(QFocusEvent* event) {
    zel::TextBox::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
    enteredByPress_ = reason == Qt::MouseFocusReason;
    emit gotFocus();
}

void EntryBox::mousePressEvent(QMouseEvent* event) {
    // Qt gives the focus before it delivers the press, so the flag is already set here; the next
    // left press places the caret as usual.
    if (enteredByPress_ && event->button() == Qt::LeftButton) {
        enteredByPress_ = false;
        event->accept();
        return;
    }
    enteredByPress_ = false;
    zel::TextBox::mousePressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // The release can arrive after the pointer was dragged off the label.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void WrapButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // With no text the style draws only the button itself, leaving the caption to be drawn wrapped
    // on top.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    painter.drawItemText(area.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextWordWrap, palette(),
                         isEnabled(), caption, QPalette::ButtonText);
}

} // namespace attaque
