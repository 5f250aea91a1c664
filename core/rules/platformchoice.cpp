#include "platformchoice.h"

namespace zel {

QByteArray platformToAskFor(const QByteArray& chosen, const QByteArray& display) {
    // An empty value is no choice: Qt itself treats it as unset.
    if (!chosen.isEmpty() || display.isEmpty()) return {};
    return QByteArrayLiteral("xcb;wayland");
}

} // namespace zel
