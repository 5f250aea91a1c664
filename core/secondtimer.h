// The one-second timer of a countdown model, keeping true time. It runs while
// its countdown runs, each tick due at a whole second of the platform's true
// clock: after a late tick (the program was held up, the machine slept) the
// countdown is back on its seconds at once instead of keeping the timer's old
// schedule. The model decides what each tick takes off.
//
// All the countdowns shown follow one shared second, so that ten of them
// wake the program once a second, not ten times: each one's tick is due at
// the first moment of the shared second at or after its own next whole
// second, and takes off what really passed since its own start, so that it
// shows then exactly what its own tick would show. The shared second falls on
// one countdown's own second, chosen so that the others, started at other
// moments of a second, show their change as soon after their own second as
// can be (the countdown just before the widest gap between their seconds).
// With one countdown running, that is its own second.
//
// The ticks a player hears keep their own timer on their countdown's own
// second: the one that ends it, and the one that passes 15 seconds left. The
// ending tick comes on its millisecond: a timer wakes up to a millisecond or
// two after its moment, so that one wakes a little ahead and waits for it.
#pragma once

#include "countdown.h"

#include <QTimer>

namespace zel {

class SharedSecond;

class SecondTimer : public QTimer {
    Q_OBJECT
public:
    SecondTimer(Countdown& countdown, QObject* parent);
    ~SecondTimer() override;

    // Running while its countdown runs, due at its next tick (on the shared
    // second, or on its own for an end or a warning); stopped otherwise.
    void follow();

    // A tick of its countdown at the true clock's now; the timer then follows.
    Countdown::Tick tick();

    // Whether its next tick is on the shared second (not on its own).
    bool onSharedSecond() const { return sharedAt_ >= 0; }
    // The true clock's moment its timer was set to wake up at (a little
    // ahead of an ending tick); -1 when it is stopped.
    qint64 wakeAt() const { return isActive() ? wakeAt_ : -1; }

    // How far ahead of its moment the ending tick's timer is set.
    static constexpr int kEndAheadMs = 3;

signals:
    // Its countdown's tick is due: its own timeout, or the shared second that
    // another countdown's timer woke up for.
    void due();

private:
    friend class SharedSecond;
    void onTimeout();
    void wakeIn(qint64 now, int ms);

    Countdown& countdown_;
    // The true clock's moment of the ending tick the timer was set ahead
    // of; -1 when it is not.
    qint64 endAt_ = -1;
    // The true clock's moment of the shared second it is due at; -1 when its
    // next tick is on its own.
    qint64 sharedAt_ = -1;
    qint64 wakeAt_ = -1;
};

} // namespace zel
