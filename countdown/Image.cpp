#include "Image.h"

#include "pictures.h"
#include "twips.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace zel {

Image::Image(const QString& picture, QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setPicture(picture);
}

void Image::setPicture(const QString& path) {
    if (path == picture_) return;
    picture_ = path;
    update();
}

void Image::changeToolTip(const QString& text) {
    setToolTip(text);
    if (QToolTip::isVisible() && underMouse())
        QToolTip::showText(QCursor::pos(), text, this, rect());
}

void Image::paintEvent(QPaintEvent*) {
    // Painted as vectors onto the backing store, which has the screen's
    // device pixel ratio: no bitmap is scaled up.
    QPainter painter(this);
    paintPicture(painter, picture_, QRectF(rect()));
}

QPointF Image::twipsAt(const QMouseEvent* event) const {
    // From the global position and the window's place as the program last
    // set it: while the window is being dragged, a motion event queued before
    // the last move would otherwise report a position relative to the old
    // place and make the window jump back and forth.
    const QPointF local = mapFromGlobal(event->globalPosition());
    return {double(pxToTwips(qRound(local.x()))), double(pxToTwips(qRound(local.y())))};
}

void Image::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) armed_ = true;
    const QPointF at = twipsAt(event);
    emit mouseDown(event->button(), event->modifiers(), float(at.x()), float(at.y()));
}

void Image::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click does not make a second click: a
    // quick double click on the stopwatch starts it, it does not start and
    // stop it.
    const QPointF at = twipsAt(event);
    emit mouseDown(event->button(), event->modifiers(), float(at.x()), float(at.y()));
}

void Image::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = twipsAt(event);
    emit mouseMove(event->buttons(), event->modifiers(), float(at.x()), float(at.y()));
}

void Image::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        event->button() == Qt::LeftButton && armed_ && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton) armed_ = false;
    const QPointF at = twipsAt(event);
    emit mouseUp(event->button(), event->modifiers(), float(at.x()), float(at.y()));
    if (click) emit clicked();
}

} // namespace zel
