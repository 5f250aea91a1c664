/*
 * Converts between twips and whole pixels; the rounding loses what is no multiple of 15, so 100
 * twips become 7 pixels and read back as 105.
 */
#include "twips.h"

#include <QWidget>

#include <cmath>
#include <limits>

namespace zel {

int twipsToPx(double twips) {
    const double px = std::round(twips / kTwipsPerPixel);
    // Stored places far outside any screen are clamped rather than overflowing.
    constexpr double limit = 1 << 24;
    // Tested before the cast, since NaN passes through clamp; infinity also gives 0, not the
    // limit.
    if (!std::isfinite(px)) return 0;
    return int(std::clamp(px, -limit, limit));
}

int pxToTwips(int px) {
    return px * kTwipsPerPixel;
}

QRect twipsRect(int left, int top, int width, int height) {
    // Each value rounds alone: left 7 and width 7 both give 0.
    return {twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height)};
}

void placeTwips(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(twipsRect(left, top, width, height));
}

int leftTwips(const QWidget* window) {
    return pxToTwips(window->pos().x());
}

int topTwips(const QWidget* window) {
    return pxToTwips(window->pos().y());
}

void moveTwips(QWidget* window, double left, double top) {
    // move() places the frame's corner, the same point pos() reads.
    window->move(twipsToPx(left), twipsToPx(top));
}

} // namespace zel
