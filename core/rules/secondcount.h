// Whole seconds of true time for a countdown's ticks. A timer's tick may come
// late (the program was held up, the machine slept) or a little early; each
// tick takes off the whole seconds that really passed since the countdown
// started or since its last tick, and the fraction of a second left over is
// carried to the next one, so no error builds up.
#pragma once

#include <QtGlobal>

namespace zel {

class SecondCount {
public:
    // Counts from now; msIntoSecond of the first second have passed already
    // (a countdown taken up again part way through a second).
    void start(qint64 nowMs, qint64 msIntoSecond = 0) { base_ = nowMs - msIntoSecond; }

    // The whole seconds from the start or the last whole second counted to
    // now; they are counted once. A clock read before that moment (a clock
    // stepped back) counts none and the count starts again from now.
    int take(qint64 nowMs);

    // Milliseconds from now to the next whole second, 1 to 1000.
    int untilNext(qint64 nowMs) const;

    // Milliseconds since the last whole second counted (more than 1000 when
    // the tick that counts them has not come yet).
    qint64 sinceLast(qint64 nowMs) const { return nowMs >= base_ ? nowMs - base_ : 0; }

private:
    qint64 base_ = 0;
};

} // namespace zel
