// Desktop notices on Windows: none. The end's box comes forward there, and
// the urgent mark flashes the window's taskbar button.
#include "native.h"

namespace zel::native {

quint32 notify(const QString&, const QString&, int, std::function<void()>) {
    return 0;
}

void withdraw(quint32) {}

} // namespace zel::native
