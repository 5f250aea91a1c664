// The pictures drawn from their SVG files as vectors, at the painter's own
// resolution.
#include "pictures.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

#include <memory>

namespace zel {

namespace {

// Each picture is parsed once and kept for the whole run.
QSvgRenderer* rendererOf(const QString& picture) {
    static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    auto it = renderers.find(picture);
    if (it == renderers.end())
        it = renderers.insert(picture, std::make_shared<QSvgRenderer>(picture));
    return it->get()->isValid() ? it->get() : nullptr;
}

} // namespace

bool paintPicture(QPainter& painter, const QString& picture, const QRectF& target) {
    QSvgRenderer* renderer = rendererOf(picture);
    if (!renderer) return false;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    renderer->render(&painter, target);
    painter.restore();
    return true;
}

} // namespace zel
