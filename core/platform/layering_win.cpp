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

void flushWindowSystem() {
    // A window shown on Windows is shown by the call itself: nothing waits.
}

} // namespace zel::native
