#include "secondtimer.h"

#include "platform.h"

#include <utility>

namespace zel {

SecondTimer::SecondTimer(Countdown& countdown, QObject* parent)
    : QTimer(parent), countdown_(countdown) {
    setInterval(1000);
    // Precise: a coarse timer may slip by up to 5 % a tick.
    setTimerType(Qt::PreciseTimer);
    // Connected before any window's tick: a timer set ahead of the ending
    // tick waits for its moment first.
    connect(this, &QTimer::timeout, this, [this] {
        if (endAt_ >= 0) platform().waitForTrueClock(std::exchange(endAt_, -1));
    });
}

void SecondTimer::follow() {
    endAt_ = -1;
    if (!countdown_.running()) {
        stop();
        return;
    }
    const qint64 now = platform().trueClockMs();
    const int until = countdown_.untilNext(now);
    if (countdown_.endsAtNext() && until > kEndAheadMs) {
        endAt_ = now + until;
        start(until - kEndAheadMs);
    } else {
        start(until);
    }
}

Countdown::Tick SecondTimer::tick() {
    const Countdown::Tick t = countdown_.tick(platform().trueClockMs());
    follow();
    return t;
}

} // namespace zel
