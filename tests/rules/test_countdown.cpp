// The countdown model without a window: each tick takes off the whole seconds
// that really passed on the clock it is given, whether the tick comes on
// time, late (the program held up, the machine asleep) or early, and whether
// the clock steps back; the 15-second warning and the end each come once.
#include "countdown.h"
#include "printqstring.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zel;

namespace {

using Event = Countdown::Event;
using State = Countdown::State;
constexpr auto kWarns = Countdown::Warning::At15s;
constexpr auto kSilent = Countdown::Warning::None;

// A step of a scenario: the clock moves on by pass ms (negative: it steps
// back), then either the countdown ticks, or (typed set) its text is changed
// from outside at that moment.
struct Step {
    qint64 pass;
    const char* shown; // its text afterwards
    Event event;       // what the tick brought
    int seconds = -1;  // the seconds it took off (-1: as many as it says passed)
    const char* typed = nullptr;
};

// A step that changes the text instead of ticking. The one text is both what is typed in and what
// must show afterwards; event and seconds only fill their places, as the loop below looks at
// neither when typed is set. The clock still moves on by pass first.
Step setText(qint64 pass, const char* text) {
    return {pass, text, Event::Nothing, 0, text};
}

// One row of the table: a fresh Countdown begins at start, goes through steps in order on a single
// clock, and must be in state last once they are done.
struct Scenario {
    const char* name;
    Countdown::Warning warning;
    const char* start;
    std::vector<Step> steps;
    State last; // its state at the end
};

// Rows give the time between steps, not clock readings, so what one tick leaves over shows in the
// next. In the late-tick row 6300 ms take 6 seconds and leave 300 ms, which the following 700 ms
// fill up to one more. After a step back, counting restarts from the new reading: 5000 ms back,
// the next second falls 999 + 1 ms later, not 6000.
TEST(Countdown, TakesOffTheSecondsThatReallyPassedAndSaysWhatEachTickBrought) {
    const Event N = Event::Nothing, W = Event::Warning, E = Event::End, S = Event::Stopped;
    const State running = State::Running, ended = State::Ended, idle = State::Idle;
    // The warning belongs to a tick that goes from above 15 seconds to 15 or fewer without
    // reaching the end: 29 to 10 warns, a start at 0:00:15 does not, and 29 to 0 brings the end
    // alone. A start at 0:00:00 is a case of its own: after one second it shows 0:00:01, after two
    // it ends, and a first tick after 3000 ms ends it at once.
    const Scenario scenarios[] = {
        {"a normal run",
         kSilent,
         "0:00:03",
         {{1000, "0:00:02", N}, {1000, "0:00:01", N}, {1000, "0:00:00", E}},
         ended},
        {"a tick that comes early takes none, the next one its second",
         kSilent,
         "0:01:00",
         {{999, "0:01:00", N, 0}, {1, "0:00:59", N, 1}, {1000, "0:00:58", N, 1}},
         running},
        {"a late tick takes every second, the fraction is carried",
         kSilent,
         "0:01:00",
         {{1000, "0:00:59", N, 1},
          {6300, "0:00:53", N, 6},
          {700, "0:00:52", N, 1},
          {1000, "0:00:51", N, 1}},
         running},
        {"forty minutes asleep in a two-hour countdown",
         kSilent,
         "2:00:00",
         {{1000, "1:59:59", N}, {2'400'000, "1:19:59", N, 2400}, {1000, "1:19:58", N}},
         running},
        {"a sleep across the end ends it at the first tick, once",
         kSilent,
         "0:10:00",
         {{1000, "0:09:59", N},
          {2'400'000, "0:00:00", E, 2400},
          {1000, "0:00:00", N, 0},
          {5000, "0:00:00", N, 0}},
         ended},
        {"started at zero, it ends on its second tick",
         kSilent,
         "0:00:00",
         {{1000, "0:00:01", N}, {1000, "0:00:00", E}},
         ended},
        {"started at zero, a late first tick ends it",
         kSilent,
         "0:00:00",
         {{3000, "0:00:00", E, 3}, {1000, "0:00:00", N, 0}},
         ended},
        {"the clock steps back: nothing is taken, then it counts from there",
         kSilent,
         "0:01:00",
         {{1000, "0:00:59", N},
          {-5000, "0:00:59", N, 0},
          {999, "0:00:59", N, 0},
          {1, "0:00:58", N, 1}},
         running},
        {"a stopwatch's hour asleep across its end",
         kSilent,
         "0:15:00",
         {{1000, "0:14:59", N}, {3'600'000, "0:00:00", E}, {1000, "0:00:00", N, 0}},
         ended},
        {"a countdown that does not warn passes 15 s in silence",
         kSilent,
         "0:00:17",
         {{1000, "0:00:16", N}, {1000, "0:00:15", N}},
         running},

        {"a normal run past the warning",
         kWarns,
         "0:00:17",
         {{1000, "0:00:16", N}, {1000, "0:00:15", W}, {1000, "0:00:14", N}},
         running},
        {"a late tick across fifteen seconds warns once",
         kWarns,
         "0:00:30",
         {{1000, "0:00:29", N}, {19'000, "0:00:10", W, 19}, {1000, "0:00:09", N}},
         running},
        {"asleep across the warning and the end: the end alone",
         kWarns,
         "0:00:30",
         {{1000, "0:00:29", N}, {600'000, "0:00:00", E, 600}, {1000, "0:00:00", N, 0}},
         ended},
        {"asleep after the warning: the end once",
         kWarns,
         "0:00:16",
         {{1000, "0:00:15", W}, {90'000, "0:00:00", E}, {1000, "0:00:00", N, 0}},
         ended},
        {"15 seconds or less never warns",
         kWarns,
         "0:00:15",
         {{1000, "0:00:14", N}, {13'000, "0:00:01", N}, {1000, "0:00:00", E}},
         ended},
        {"a wave's late tick across fifteen seconds",
         kWarns,
         "0:00:40",
         {{1000, "0:00:39", N}, {30'000, "0:00:09", W, 30}, {1000, "0:00:08", N}},
         running},
        {"an early tick before the warning",
         kWarns,
         "0:01:00",
         {{10, "0:01:00", N, 0}, {990, "0:00:59", N, 1}},
         running},
        {"the clock steps back while it warns",
         kWarns,
         "0:00:20",
         {{1000, "0:00:19", N}, {-8000, "0:00:19", N, 0}, {4000, "0:00:15", W, 4}},
         running},

        // Its text changed from outside while it runs (pasted): it goes on
        // from that text, its next second a whole second after the change.
        {"a time pasted while it runs",
         kSilent,
         "0:10:00",
         {{1000, "0:09:59", N},
          setText(500, "0:20:00"),
          {500, "0:20:00", N, 0},
          {500, "0:19:59", N, 1},
          {3000, "0:19:56", N, 3}},
         running},
        {"a shorter time pasted ends at its own end",
         kSilent,
         "0:15:00",
         {{1000, "0:14:59", N},
          setText(0, "0:00:05"),
          {1000, "0:00:04", N},
          {10'000, "0:00:00", E, 10}},
         ended},
        {"the same text pasted changes nothing",
         kSilent,
         "0:01:00",
         {{700, "0:01:00", N, 0}, setText(0, "0:01:00"), {300, "0:00:59", N, 1}},
         running},
        {"a text that is no longer a time makes it idle, text kept",
         kSilent,
         "0:05:00",
         {setText(200, "0:04:xx"), {1000, "0:04:xx", S, 1}, {1000, "0:04:xx", N, 0}},
         idle},
    };
    for (const Scenario& s : scenarios) {
        Countdown c(s.warning);
        // Well above zero, so that the rows whose clock steps back by 5000 or 8000 ms stay at
        // positive times.
        qint64 now = 1'000'000;
        c.start(QString::fromLatin1(s.start), now);
        // Must hold for a start at 0:00:00 too. A failure here leaves the whole test, so the rows
        // after it are not tried.
        ASSERT_TRUE(c.running()) << s.name;
        for (const Step& step : s.steps) {
            // Moved before either kind of step, so a text is changed at the new time and not at
            // the last tick's.
            now += step.pass;
            // A different text begins a fresh second at the moment of the change: pasted 500 ms
            // into one, 0:20:00 loses its first second 1000 ms later. The same text keeps the
            // fraction: 700 ms before it and 300 ms after it make up one second.
            if (step.typed) {
                c.setText(QString::fromLatin1(step.typed), now);
            } else {
                const Countdown::Tick tick = c.tick(now);
                EXPECT_EQ(tick.event, step.event) << s.name << " at " << step.shown;
                // A row that leaves seconds at -1 has only its event and text compared, while 0 is
                // checked. On the tick that ends the countdown, seconds is the time that passed,
                // not what was left: asleep with 0:09:59 to go, it reports 2400.
                if (step.seconds >= 0) {
                    EXPECT_EQ(tick.seconds, step.seconds) << s.name << " at " << step.shown;
                }
            }
            // Compared after changes as well as ticks, so an early tick, or one after the end,
            // must also leave the text alone.
            EXPECT_EQ(c.text(), QString::fromLatin1(step.shown)) << s.name;
        }
        EXPECT_EQ(c.state(), s.last) << s.name;
    }
}

TEST(Countdown, TellsEveryChangeOfStateOrTextButNotThePlainCounting) {
    Countdown c;
    std::vector<std::pair<State, QString>> changes;
    // State and text are read back from the countdown inside the callback, so both must already be
    // updated when it is called.
    c.onChange = [&] { changes.emplace_back(c.state(), c.text()); };
    // Hands over the changes since its last call and empties the list, so each check covers just
    // the calls between it and the one before; an extra notice fails it as much as a missing one.
    const auto seen = [&] {
        auto out = changes;
        changes.clear();
        return out;
    };
    using Changes = std::vector<std::pair<State, QString>>;
    qint64 now = 0;
    c.setText(QStringLiteral("5"), now); // typed into an idle box
    EXPECT_EQ(seen(), (Changes{{State::Idle, "5"}}));
    c.start(QStringLiteral("0:00:02"), now);
    EXPECT_EQ(seen(), (Changes{{State::Running, "0:00:02"}}));
    // The argument both moves the clock on and passes it, so the later ticks go on from the new
    // time.
    EXPECT_EQ(c.tick(now += 1000).event, Event::Nothing);
    EXPECT_EQ(seen(), Changes{});
    // This tick changes the state as well as the text, so unlike the one before it is told.
    EXPECT_EQ(c.tick(now += 1000).event, Event::End);
    EXPECT_EQ(seen(), (Changes{{State::Ended, "0:00:00"}}));
    // Typed over once it has ended: it stays ended and shows what is typed.
    c.setText(QStringLiteral("1:3"), now);
    EXPECT_EQ(seen(), (Changes{{State::Ended, "1:3"}}));
    // The next seen() covers this tick and the stop together; the single change it expects shows
    // that the tick told nothing.
    EXPECT_EQ(c.tick(now += 1000).event, Event::Nothing); // an ended one does not tick
    c.stop();
    EXPECT_EQ(seen(), (Changes{{State::Idle, "1:3"}}));
    c.stop(); // already idle
    EXPECT_EQ(seen(), Changes{});
    // Goes straight from idle to ended, without a start or a tick, and shows the text it is given.
    c.markEnded(QStringLiteral("0:00:00"));
    EXPECT_EQ(seen(), (Changes{{State::Ended, "0:00:00"}}));
}

TEST(Countdown, TakenUpPartWayThroughASecondItsNextSecondComesSooner) {
    Countdown c;
    // The third argument says how much of the current second is already gone at 5000: with 400 ms
    // behind it, the first second is due at 5600.
    c.start(QStringLiteral("0:01:00"), 5000, 400);
    EXPECT_EQ(c.untilNext(5000), 600);
    EXPECT_EQ(c.sinceLast(5000), 400);
    EXPECT_EQ(c.tick(5599).event, Event::Nothing);
    EXPECT_EQ(c.text(), QStringLiteral("0:01:00"));
    EXPECT_EQ(c.tick(5600).seconds, 1);
    EXPECT_EQ(c.text(), QStringLiteral("0:00:59"));
    EXPECT_EQ(c.untilNext(5600), 1000);
    // Late: the next second is still its own.
    EXPECT_EQ(c.tick(12'900).seconds, 7);
    // 7300 ms have passed since 5600: 7 seconds are taken and 300 ms stay over, so the next one is
    // due at 13'600.
    EXPECT_EQ(c.untilNext(12'900), 700);
    EXPECT_EQ(c.sinceLast(12'900), 300);
}

} // namespace

// True is expected of a running countdown with one second left, however it got there. One that was
// stopped at that point, has already ended or was started with no valid time has no next second to
// end it.
TEST(Countdown, KnowsWhenItsNextSecondEndsIt) {
    struct Case {
        const char* name;
        const char* start;
        qint64 pass; // then ticked, unless 0
        bool stop;
        bool endsAtNext;
    };
    const Case cases[] = {
        {"one second left", "0:00:01", 0, false, true},
        {"one second left after a tick", "0:00:02", 1000, false, true},
        {"two seconds left", "0:00:02", 0, false, false},
        {"a minute left", "0:01:00", 0, false, false},
        {"a minute and a second, a minute later", "0:01:01", 60'000, false, true},
        {"ended", "0:00:01", 1000, false, false},
        {"stopped with one second left", "0:00:01", 0, true, false},
        {"a text that is no time", "abc", 0, false, false},
    };
    for (const Case& c : cases) {
        Countdown d;
        // Started at clock 0, so that pass can be handed to tick() as the reading itself: 60'000
        // on 0:01:01 leaves one second.
        d.start(QString::fromLatin1(c.start), 0);
        if (c.pass) d.tick(c.pass);
        if (c.stop) d.stop();
        EXPECT_EQ(d.endsAtNext(), c.endsAtNext) << c.name;
    }
}
