// Always on top through the window's flag. On a shown window the flag is
// changed on its QWindow: QWidget::setWindowFlags would hide the window and
// may move it. And the window system's requests sent at once.
#include "native.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <dlfcn.h>

namespace zel::native {

void setOnTop(QWidget* window, bool topmost) {
    if (!window) return;
    if (QWindow* handle = window->windowHandle(); handle && window->isVisible()) {
        handle->setFlag(Qt::WindowStaysOnTopHint, topmost);
        return;
    }
    window->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
}

void putEndBoxAbove(QWidget*) {
    // The window manager puts a new modal box above the others and gives it
    // the keyboard.
}

void flushWindowSystem() {
    // X11: the requests wait in the xcb connection's buffer until the event
    // loop flushes it. xcb is in the process with Qt's X11 platform; ZeL
    // itself does not link it.
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    using Flush = int (*)(xcb_connection_t*);
    static const auto flush = reinterpret_cast<Flush>(dlsym(RTLD_DEFAULT, "xcb_flush"));
    if (flush) flush(x11->connection());
}

} // namespace zel::native
