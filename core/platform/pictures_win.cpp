// The pictures as PNGs rendered from their SVG files at build time (there is
// no Qt SVG on Windows), at four times their own size: scaled down smoothly
// into the target, they stay sharp up to 400 % scaling.
#include "pictures.h"

#include <QHash>
#include <QImage>
#include <QPainter>

namespace zel {

namespace {

// Each picture is read once and kept for the whole run.
const QImage& imageOf(const QString& picture) {
    static QHash<QString, QImage> images;
    auto it = images.find(picture);
    if (it == images.end()) it = images.insert(picture, QImage(picture));
    return *it;
}

} // namespace

bool paintPicture(QPainter& painter, const QString& picture, const QRectF& target) {
    const QImage& image = imageOf(picture);
    if (image.isNull()) return false;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    painter.restore();
    return true;
}

} // namespace zel
