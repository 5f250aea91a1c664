#include "secondtimer.h"

#include "platform.h"

namespace zel {

SecondTimer::SecondTimer(QObject* parent) : QTimer(parent) {
    setInterval(1000);
    // Precise: a coarse timer may slip by up to 5 % a tick.
    setTimerType(Qt::PreciseTimer);
}

void SecondTimer::startPartWay(qint64 msIntoSecond) {
    const qint64 now = platform().trueClockMs();
    count_.start(now, msIntoSecond);
    QTimer::start(count_.untilNext(now));
}

int SecondTimer::secondsPassed() {
    const qint64 now = platform().trueClockMs();
    const int seconds = count_.take(now);
    if (isActive()) QTimer::start(count_.untilNext(now));
    return seconds;
}

qint64 SecondTimer::sinceLastSecond() const {
    return count_.sinceLast(platform().trueClockMs());
}

} // namespace zel
