// The true clock on Linux: CLOCK_BOOTTIME goes on while the machine is
// suspended, where CLOCK_MONOTONIC (which Qt's timers follow) stops.
#include "native.h"

#include <time.h>

namespace zel::native {

qint64 trueClockMs() {
    timespec ts{};
#ifdef CLOCK_BOOTTIME
    if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0)
#endif
        clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

} // namespace zel::native
