// Which of Qt's platform plugins the program asks for, before the application
// object exists: the X11 one (xcb) wherever an X display is there, Wayland
// only as the fallback. On the Wayland plugin a program may neither place its
// windows nor keep one above the others, which the strip relies on; through
// XWayland it may.
#pragma once

#include <QByteArray>

namespace zel {

// The value to give QT_QPA_PLATFORM, from the player's own value of it and of
// DISPLAY; empty to leave the environment as it is. The player's choice
// always wins, even one Qt does not know (Qt then says so itself).
QByteArray platformToAskFor(const QByteArray& chosen, const QByteArray& display);

} // namespace zel
