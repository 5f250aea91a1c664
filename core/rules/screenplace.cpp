/*
 * Settles a window's opening corner without keeping any state. placeOnScreens drops empty areas
 * and returns the frame's own corner if reachable accepts it. Otherwise distance2 and overlap pick
 * one screen, and within fits the frame to it, each axis on its own.
 */
#include "screenplace.h"

#include <algorithm>
#include <limits>

namespace zel {

namespace {

// The squared distance between two rectangles; 0 when they overlap.
qint64 distance2(const QRect& a, const QRect& b) {
    // right() is the last column inside, so rectangles side by side are 1 apart, not 0; widening
    // first keeps the subtraction from overflowing int.
    const qint64 dx =
        std::max<qint64>({0, qint64(b.left()) - a.right(), qint64(a.left()) - b.right()});
    const qint64 dy =
        std::max<qint64>({0, qint64(b.top()) - a.bottom(), qint64(a.top()) - b.bottom()});
    return dx * dx + dy * dy;
}

qint64 overlap(const QRect& a, const QRect& b) {
    const QRect both = a.intersected(b);
    return both.isEmpty() ? 0 : qint64(both.width()) * both.height();
}

int within(int start, int length, int areaStart, int areaLength) {
    if (length >= areaLength) return areaStart;
    // The return above keeps the bounds in the order std::clamp requires: start 1900, length 400
    // in 0 to 1920 gives 1520.
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

} // namespace

bool reachable(const QRect& frame, const QList<QRect>& screens) {
    const int band = std::min(frame.height(), kReachBand);
    const QRect top(frame.left(), frame.top(), frame.width(), band);
    const int wide = std::min(frame.width(), kReachBand);
    return std::any_of(screens.begin(), screens.end(), [&](const QRect& area) {
        const QRect shown = top.intersected(area);
        // Doubling avoids rounding half an odd band down; of 18 rows, 9 pass and 8 fail.
        return !shown.isEmpty() && shown.width() >= wide && 2 * shown.height() >= band;
    });
}

QPoint placeOnScreens(const QRect& frame, const QList<QRect>& screens) {
    QList<QRect> areas;
    for (const QRect& area : screens)
        if (!area.isEmpty()) areas << area;
    if (areas.isEmpty() || reachable(frame, areas)) return frame.topLeft();
    // The nearest; among screens it overlaps, the one it overlaps most.
    const QRect* best = nullptr;
    qint64 bestDistance = std::numeric_limits<qint64>::max(), bestOverlap = -1;
    for (const QRect& area : areas) {
        const qint64 d = distance2(frame, area), o = overlap(frame, area);
        // A full tie keeps the earlier screen in the list.
        if (d < bestDistance || (d == bestDistance && o > bestOverlap)) {
            best = &area;
            bestDistance = d;
            bestOverlap = o;
        }
    }
    return {within(frame.left(), frame.width(), best->left(), best->width()),
            within(frame.top(), frame.height(), best->top(), best->height())};
}

} // namespace zel
