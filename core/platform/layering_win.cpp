// Always on top through SetWindowPos, keeping place and size; nothing to
// send ahead of the event loop. The urgent mark flashes the taskbar button
// until the window is activated (Qt's alert, FlashWindowEx).
#include "native.h"

#include <QApplication>
#include <QWidget>

#include <windows.h>

namespace zel::native {

void setOnTop(QWidget* window, bool topmost) {
    if (!window) return;
    const auto hwnd = reinterpret_cast<HWND>(window->winId());
    SetWindowPos(hwnd, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE);
}

void markUrgent(QWidget* window) {
    QApplication::alert(window);
}

void putEndBoxAbove(QWidget* box) {
    if (!box) return;
    const auto hwnd = reinterpret_cast<HWND>(box->winId());
    // The topmost layer, as the strip's own option puts it: a full-screen
    // browser does not cover the box. Then the foreground, which Windows
    // grants a program in the background only when no other took it; when
    // it refuses, the box's taskbar button flashes instead.
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(hwnd);
}

void takeForeground(QWidget* window) {
    // Windows lets the program of a tray icon just clicked take the
    // foreground.
    if (window) SetForegroundWindow(reinterpret_cast<HWND>(window->winId()));
}

void flushWindowSystem() {
    // A window shown on Windows is shown by the call itself: nothing waits.
}

} // namespace zel::native
