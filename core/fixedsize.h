// A window the player cannot resize: its size fixed, which tells the window
// manager (on X11, a minimum size equal to the maximum), and kept when a
// window system resizes it all the same (weston's XWayland passes on a resize
// asked by another program, or dragged on its frame).
#pragma once

#include <QSize>

class QWidget;

namespace zel {

// Fixes the window's size, in pixels, and puts it back at that size whenever
// the window system gives it another, unless the window system insists on
// the very size it was just refused (a tiling window manager): it then wins.
void fixSize(QWidget* window, QSize size);

} // namespace zel
