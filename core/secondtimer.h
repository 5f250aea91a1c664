// The one-second timer of a countdown model, keeping true time. It runs while
// its countdown runs, each tick due at the countdown's next whole second of
// the platform's true clock: after a late tick (the program was held up, the
// machine slept) the countdown is back on its own seconds at once instead of
// keeping the timer's old schedule. The model decides what each tick takes off.
// The tick that ends the countdown comes on its millisecond: a timer wakes
// up to a millisecond or two after its moment, so that one wakes a little
// ahead and waits for it.
#pragma once

#include "countdown.h"

#include <QTimer>

namespace zel {

class SecondTimer : public QTimer {
    Q_OBJECT
public:
    SecondTimer(Countdown& countdown, QObject* parent);

    // Running while its countdown runs, due at its next whole second;
    // stopped otherwise.
    void follow();

    // A tick of its countdown at the true clock's now; the timer then follows.
    Countdown::Tick tick();

    // How far ahead of its moment the ending tick's timer is set.
    static constexpr int kEndAheadMs = 3;

private:
    Countdown& countdown_;
    // The true clock's moment of the ending tick the timer was set ahead
    // of; -1 when it is not.
    qint64 endAt_ = -1;
};

} // namespace zel
