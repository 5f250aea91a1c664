// The single windows of the program. Each is defined once, by its identity,
// with a factory that creates it and runs its load step; showing it creates
// it the first time, brings it forward while it is open, and after it is
// closed (it deletes itself on close) the next showing starts afresh.
#pragma once

#include "names.h"

#include <Qt>

#include <functional>

class QWidget;

namespace zel::forms {

using Factory = std::function<QWidget*()>;

// The frame of the attack, transport and parameters windows: a title bar
// with a close box only (no minimise or maximise button).
inline constexpr Qt::WindowFlags kCloseBoxOnly =
    Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;

// Defines the window; the factory's widget must bear its name, nom(fenetre),
// as objectName and delete itself on close (Qt::WA_DeleteOnClose).
void define(Fenetre fenetre, Factory factory);

// Shows the window, modeless and without owner; returns it, or nullptr when
// it is not defined.
QWidget* show(Fenetre fenetre);

// The window when it exists, or nullptr.
QWidget* find(Fenetre fenetre);

// Runs then() once, as soon as the window's outer frame is known to be larger
// than its client area: at once when the platform knows it already (Windows
// knows it before the window is shown), otherwise when the shown window is
// next exposed, moved or resized (an X11 window manager tells it only once it
// has framed the mapped window). A window that gets no frame never runs it.
void whenFrameKnown(QWidget* window, std::function<void()> then);

// Puts a window whose frame, where it now is, could not be grabbed on any
// screen onto the nearest screen, whole; leaves a reachable one where it is.
// Done at its load step, before it is shown: the frame is then the window's
// size, with the platform's frame around it where that is already known.
void bringOnScreen(QWidget* window);

// Forgets every open instance and every definition (tests).
void reset();

} // namespace zel::forms
