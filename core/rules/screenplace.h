// Where a window opens so that the player can reach it: a stored place is
// kept as long as the top band of the window (where the strip and a title
// bar are grabbed) shows on a screen; otherwise, as after a second monitor
// was unplugged, the window is moved onto the nearest screen, whole.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

namespace zel {

// How much of the window's top band must show on one screen, in pixels:
// the strip's title strip is this high.
inline constexpr int kReachBand = 18;

// Whether the player can grab the window with its frame at this place: a
// piece of its top band at least kReachBand wide and half its band high lies
// on one of the screens' usable areas.
bool reachable(const QRect& frame, const QList<QRect>& screens);

// The top-left corner the frame opens at: its own when reachable (or when
// there is no screen to go by); otherwise the one that puts the frame on the
// nearest screen's usable area, whole, or from its top-left corner when it is
// larger than that area.
QPoint placeOnScreens(const QRect& frame, const QList<QRect>& screens);

} // namespace zel
