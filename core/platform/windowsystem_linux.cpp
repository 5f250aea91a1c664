// The window system to ask Qt for on Linux: X11 wherever there is an X
// display, unless the player chose (platformchoice.h).
#include "native.h"
#include "platformchoice.h"

namespace zel::native {

QByteArray windowSystemToAskFor() {
    return platformToAskFor(qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"));
}

} // namespace zel::native
