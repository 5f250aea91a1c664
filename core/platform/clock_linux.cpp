// The true clock on Linux: CLOCK_BOOTTIME goes on while the machine is
// suspended, where CLOCK_MONOTONIC (which Qt's timers follow) stops; and the
// name the kernel gives the boot that clock counts from. A wait for a moment
// of that clock sleeps on the clock itself.
#include "native.h"

#include <QFile>

#include <sys/prctl.h>
#include <time.h>

#include <cerrno>

namespace zel::native {

namespace {

clockid_t trueClock() {
    static const clockid_t clock = [] {
#ifdef CLOCK_BOOTTIME
        timespec ts{};
        if (clock_gettime(CLOCK_BOOTTIME, &ts) == 0) return CLOCK_BOOTTIME;
#endif
        return CLOCK_MONOTONIC;
    }();
    return clock;
}

} // namespace

qint64 trueClockMs() {
    timespec ts{};
    clock_gettime(trueClock(), &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void sleepUntilTrueClock(qint64 ms) {
    const timespec at{time_t(ms / 1000), long(ms % 1000) * 1000000L};
    // The thread's timer slack (50 µs by default) would end the sleep that
    // much later; this one wait asks for none.
    const int slack = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    if (slack > 1) prctl(PR_SET_TIMERSLACK, 1, 0, 0, 0);
    while (clock_nanosleep(trueClock(), TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
    if (slack > 1) prctl(PR_SET_TIMERSLACK, slack, 0, 0, 0);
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
