// The true clock on Linux: CLOCK_BOOTTIME goes on while the machine is
// suspended, where CLOCK_MONOTONIC (which Qt's timers follow) stops; and the
// name the kernel gives the boot that clock counts from.
#include "native.h"

#include <QFile>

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

namespace zel::native {

// The kernel names each boot with a random UUID.
QByteArray bootId() {
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray id = file.read(64).trimmed();
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-')) return {};
    return id;
}

} // namespace zel::native
