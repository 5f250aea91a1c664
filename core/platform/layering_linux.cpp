// Always on top through the window's flag. On a shown window the flag is
// changed on its QWindow: QWidget::setWindowFlags would hide the window and
// may move it.
#include "native.h"

#include <QWidget>
#include <QWindow>

namespace zel::native {

void setOnTop(QWidget* window, bool topmost) {
    if (!window) return;
    if (QWindow* handle = window->windowHandle(); handle && window->isVisible()) {
        handle->setFlag(Qt::WindowStaysOnTopHint, topmost);
        return;
    }
    window->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
}

} // namespace zel::native
