// Always on top through SetWindowPos, keeping place and size; nothing to
// send ahead of the event loop.
#include "native.h"

#include <QWidget>

#include <windows.h>

namespace zel::native {

void setOnTop(QWidget* window, bool topmost) {
    if (!window) return;
    const auto hwnd = reinterpret_cast<HWND>(window->winId());
    SetWindowPos(hwnd, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE);
}

void flushWindowSystem() {
    // A window shown on Windows is shown by the call itself: nothing waits.
}

} // namespace zel::native
