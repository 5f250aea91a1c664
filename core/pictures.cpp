/*
 * Icons and the hand pointer are painted through one pixmap routine and kept in function-local
 * statics, so later calls reuse the first drawing.
 */
#include "pictures.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace zel {

QPixmap pixmapOf(const QString& picture, int size) {
    QPixmap pixmap(size, size);
    // A new pixmap's pixels are undefined; unfilled, they would show wherever the picture paints
    // nothing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintPicture(painter, picture, QRectF(0, 0, size, size));
    return pixmap;
}

QIcon iconOf(const QString& picture) {
    static QHash<QString, QIcon> made;
    if (const auto it = made.constFind(picture); it != made.constEnd()) return *it;
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(pixmapOf(picture, size));
    made.insert(picture, icon);
    return icon;
}

const QCursor& handCursor() {
    static const QCursor cursor = [] {
        // 32 x 32 pointer pixels, drawn at the screen's own resolution.
        const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
        // At a ratio of 1.5 this draws 48 device pixels, which the ratio set next brings back to
        // 32 pointer pixels.
        QPixmap pixmap = pixmapOf(QStringLiteral(":/pictures/main.svg"), qRound(32 * ratio));
        pixmap.setDevicePixelRatio(ratio);
        return QCursor(pixmap, 10, 1);
    }();
    return cursor;
}

} // namespace zel
