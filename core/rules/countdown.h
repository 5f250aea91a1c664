// One countdown: the eight city boxes, the gold stopwatch, the free countdown
// and the attack planner's wave countdown are each one of these. It holds the
// time text it shows, whether it is idle, running or has ended, and the whole
// seconds of true time its ticks take off; a tick says what it brought. The
// windows show it: the box, the colour, the picture and the timer follow its
// state, and the kept-countdowns file is written from it.
//
// Times are milliseconds of whatever clock the caller counts on (the true
// clock for the windows' ticks, the wall clock for a countdown taken up again
// at the start): the model only compares them.
#pragma once

#include "secondcount.h"

#include <QString>
#include <QtGlobal>

#include <functional>

namespace zel {

class Countdown {
public:
    enum class State { Idle, Running, Ended };
    // Whether it warns 15 seconds before its end (the free and the wave
    // countdowns) or not (the city boxes and the gold stopwatch).
    enum class Warning { None, At15s };

    enum class Event {
        Nothing,
        Warning, // the tick passed 15 seconds left; it runs on
        End,     // the tick reached 0:00:00: ended, once
        Stopped, // its text no longer reads as a time: idle, text kept
    };
    struct Tick {
        Event event = Event::Nothing;
        int seconds = 0; // taken off by this tick
    };

    Countdown() = default;
    explicit Countdown(Warning warning) : warning_(warning) {}

    State state() const { return state_; }
    bool running() const { return state_ == State::Running; }
    bool ended() const { return state_ == State::Ended; }
    // The time text it shows; while idle or ended, whatever it was given.
    const QString& text() const { return text_; }

    // Runs from a time text at nowMs, its first second done a second later;
    // msIntoSecond of that second have passed already (a countdown taken up
    // again part way through a second).
    void start(const QString& text, qint64 nowMs, qint64 msIntoSecond = 0);
    // Idle, the text kept.
    void stop();
    // Ended as it was left: red until it is clicked, showing text.
    void markEnded(const QString& text);
    // Its text changed from outside (typed, pasted): a running countdown goes
    // on from that text, its next second a whole second from nowMs; an idle
    // or ended one shows it and stays as it was. The same text changes nothing.
    void setText(const QString& text, qint64 nowMs);

    // One tick at nowMs: takes off every whole second that really passed
    // since the start or the last second taken (none for a tick that comes
    // early or after the clock stepped back; many after a sleep), and says
    // what that brought. Only a running countdown ticks.
    Tick tick(qint64 nowMs);

    // Milliseconds from nowMs to its next whole second, 1 to 1000.
    int untilNext(qint64 nowMs) const { return count_.untilNext(nowMs); }
    // Whether it runs and its next whole second ends it.
    bool endsAtNext() const;
    // Whether it runs and its next whole second brings its 15-second warning.
    bool warnsAtNext() const;
    // Milliseconds since its last whole second.
    qint64 sinceLast(qint64 nowMs) const { return count_.sinceLast(nowMs); }

    // Called after every change of its state or of its text, however made,
    // except the plain counting of a tick: where the windows show it and keep it.
    std::function<void()> onChange;

private:
    void changed() {
        if (onChange) onChange();
    }

    Warning warning_ = Warning::None;
    State state_ = State::Idle;
    QString text_;
    SecondCount count_;
};

} // namespace zel
