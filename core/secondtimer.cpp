#include "secondtimer.h"

#include "platform.h"

namespace zel {

SecondTimer::SecondTimer(Countdown& countdown, QObject* parent)
    : QTimer(parent), countdown_(countdown) {
    setInterval(1000);
    // Precise: a coarse timer may slip by up to 5 % a tick.
    setTimerType(Qt::PreciseTimer);
}

void SecondTimer::follow() {
    if (countdown_.running())
        start(countdown_.untilNext(platform().trueClockMs()));
    else
        stop();
}

Countdown::Tick SecondTimer::tick() {
    const Countdown::Tick t = countdown_.tick(platform().trueClockMs());
    follow();
    return t;
}

} // namespace zel
