// The one-second timer of a countdown, keeping true time. Each tick asks how
// many whole seconds of the platform's true clock passed since the start or
// the last tick (none for a tick that comes early, several after the program
// was held up or the machine slept), and the next tick is set for the next
// whole second of that clock: after a late tick the countdown is back on its
// own seconds at once instead of keeping the timer's old schedule.
#pragma once

#include "secondcount.h"

#include <QTimer>

namespace zel {

class SecondTimer : public QTimer {
    Q_OBJECT
public:
    explicit SecondTimer(QObject* parent = nullptr);

    // Starts counting from now, the first tick a second later. (It hides
    // QTimer's own start: each interval is set here, to run to the next whole
    // second of the true clock, so it is a second only when ticks are on time.)
    void start() { startPartWay(0); }
    // The same when msIntoSecond of the first second have passed already.
    void startPartWay(qint64 msIntoSecond);

    // For the tick: the whole seconds passed since the last one counted.
    // Sets the next tick; a running timer stays running.
    int secondsPassed();

    // Milliseconds since the last whole second counted.
    qint64 sinceLastSecond() const;

private:
    SecondCount count_;
};

} // namespace zel
