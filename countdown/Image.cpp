#include "Image.h"

#include "twips.h"

#include <QApplication>
#include <QCursor>
#include <QHash>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QToolTip>

namespace zel {

Image::Image(const QString& picture, QWidget* parent)
    : QWidget(parent), renderer_(new QSvgRenderer(this)) {
    setFocusPolicy(Qt::NoFocus);
    setPicture(picture);
}

void Image::setPicture(const QString& path) {
    if (path == picture_) return;
    picture_ = path;
    renderer_->load(path);
    update();
}

void Image::changeToolTip(const QString& text) {
    setToolTip(text);
    if (QToolTip::isVisible() && underMouse())
        QToolTip::showText(QCursor::pos(), text, this, rect());
}

void Image::paintEvent(QPaintEvent*) {
    if (!renderer_->isValid()) return;
    // Painted as vectors onto the backing store, which has the screen's
    // device pixel ratio: no bitmap is scaled up.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer_->render(&painter, QRectF(rect()));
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

const QCursor& handCursor() {
    static const QCursor cursor = [] {
        // 32 x 32 with its hot spot on the tip of the index finger.
        const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
        QPixmap pixmap(QSize(32, 32) * ratio);
        pixmap.fill(Qt::transparent);
        {
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            QSvgRenderer(QStringLiteral(":/pictures/main.svg")).render(&painter);
        }
        pixmap.setDevicePixelRatio(ratio);
        return QCursor(pixmap, 10, 1);
    }();
    return cursor;
}

QIcon iconOf(const QString& picture) {
    static QHash<QString, QIcon> made;
    if (const auto it = made.constFind(picture); it != made.constEnd()) return *it;
    QSvgRenderer renderer(picture);
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    made.insert(picture, icon);
    return icon;
}

} // namespace zel
