// On Windows Qt has one window system, its own: nothing to ask for, even
// where DISPLAY is set (an X server for other programs, or Wine's).
#include "native.h"

namespace zel::native {

QByteArray windowSystemToAskFor() {
    return {};
}

} // namespace zel::native
