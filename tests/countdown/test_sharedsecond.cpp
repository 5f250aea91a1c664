// The main window's countdowns, started at any moment of a second, follow one
// shared second: each wake-up of the program shows every countdown due exactly
// what its own tick would show then, once a second for all of them, while each
// end and each 15-second warning still comes on its own countdown's second
// (and the end on its millisecond). The event loop is played here on the fake
// clock: the clock goes to the soonest wake-up of a countdown's timer, and that
// timer times out.
#include "FConstruction.h"
#include "Image.h"
#include "bzel.h"
#include "countdowntest.h"
#include "secondtimer.h"
#include "textbox.h"
#include "timetext.h"

#include <QTest>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <vector>

using namespace zel;
using namespace zel::test;

namespace {

constexpr int kOr = kDecompteOr;
constexpr int kLibre = kDecompteLibre;

struct Start {
    int countdown; // a city box, kOr or kLibre
    qint64 after;  // ms after the previous start
    // The time given (the gold stopwatch always runs 15 minutes); none: the
    // player stops it.
    const char* at;
};

struct Case {
    const char* name;
    std::vector<Start> starts;
    // How long after its own second any countdown may show its change: the
    // shared second falls just before the widest gap between their seconds.
    qint64 maxLag;
};

class SharedSecondTest : public SoundingCountdownTest {
protected:
    void SetUp() override {
        SoundingCountdownTest::SetUp();
        w = new FConstruction;
        w->show();
    }

    // After the event loop ran for its time.
    void start(const Start& s, const Case& c) {
        runFor(s.after, c);
        if (!s.at) { // stopped by the player
            if (s.countdown == kOr)
                QTest::mouseClick(w->IOr[0], Qt::LeftButton);
            else if (s.countdown == kLibre)
                QTest::mouseClick(w->ILibre[0], Qt::LeftButton);
            else
                w->T_Click(s.countdown);
            EXPECT_FALSE(w->decompte(s.countdown).running());
            runs.erase(s.countdown);
            shown.erase(s.countdown);
            return;
        }
        if (s.countdown == kOr) {
            QTest::mouseClick(w->IOr[0], Qt::LeftButton);
        } else if (s.countdown == kLibre) {
            fake.answer(QString::fromLatin1(s.at));
            fake.answer(QString());
            QTest::mouseClick(w->ILibre[0], Qt::LeftButton);
        } else {
            w->T[s.countdown]->setFocus();
            w->T[s.countdown]->selectWhole();
            QTest::keyClicks(w->T[s.countdown], QString::fromLatin1(s.at));
            QTest::keyClick(w->T[s.countdown], Qt::Key_Return);
        }
        const int seconds = s.countdown == kOr ? 15 * 60 : *LitTemps(QString::fromLatin1(s.at));
        runs[s.countdown] = {fake.trueClock, seconds, std::nullopt};
        shown[s.countdown] = this->shownText(s.countdown);
    }

    QString shownText(int k) const {
        if (k == kOr) return w->IOr[0]->toolTip();
        if (k == kLibre) return w->ILibre[0]->toolTip();
        return w->T[k]->text();
    }

    // The soonest timer to wake up, if any wakes up by the moment until.
    SecondTimer* soonest(qint64 until) const {
        SecondTimer* next = nullptr;
        for (SecondTimer* t : w->findChildren<SecondTimer*>())
            if (t->wakeAt() >= 0 && (!next || t->wakeAt() < next->wakeAt())) next = t;
        return next && next->wakeAt() <= until ? next : nullptr;
    }

    // Plays the event loop for ms; at each wake-up, checks what every
    // countdown shows and records what the wake-up brought.
    void runFor(qint64 ms, const Case& c) {
        const qint64 until = fake.trueClock + ms;
        while (SecondTimer* next = soonest(until)) {
            fake.pass(std::max<qint64>(0, next->wakeAt() - fake.trueClock));
            const qint64 woke = fake.trueClock;
            const auto sounds = fake.soundsPlayed.size();
            // Every timer due by then times out on that wake-up (the clock
            // may have gone on meanwhile: the wait of an ending tick).
            for (SecondTimer* due = next; due; due = soonest(fake.trueClock))
                QMetaObject::invokeMethod(due, "timeout");
            wakes.insert(woke);
            for (auto k = sounds; k < fake.soundsPlayed.size(); ++k)
                heard.emplace_back(fake.soundsPlayed[k], fake.trueClock);
            check(c);
        }
        fake.pass(until - fake.trueClock);
    }

    void check(const Case& c) {
        const qint64 now = fake.trueClock;
        for (auto& [k, run] : runs) {
            if (run.endedAt) continue;
            const qint64 elapsed = (now - run.start) / 1000;
            const qint64 left = std::max<qint64>(0, run.seconds - elapsed);
            const QString text = shownText(k);
            if (left == 0) {
                // Ended: it shows so at the tick of its own last second.
                EXPECT_TRUE(w->decompte(k).ended() || !w->decompte(k).running())
                    << c.name << " countdown " << k;
                run.endedAt = now;
                continue;
            }
            ASSERT_TRUE(w->decompte(k).running()) << c.name << " countdown " << k;
            // What its own tick at this moment would show; the second
            // before only until the shared second comes, and when it changed
            // at this wake-up, how long after its own second.
            const qint64 into = (now - run.start) % 1000;
            if (text != EcritTemps(double(left))) {
                EXPECT_TRUE(into < c.maxLag && text == EcritTemps(double(left + 1)))
                    << c.name << " countdown " << k << " at " << now - run.start << " ms shows "
                    << text.toStdString();
            }
            if (text != shown[k]) {
                EXPECT_LE(into, c.maxLag)
                    << c.name << " countdown " << k << " at " << now - run.start << " ms";
                // Nothing is held up here: every second is shown, one by one.
                EXPECT_EQ(*LitTemps(shown[k]) - *LitTemps(text), 1)
                    << c.name << " countdown " << k << " at " << now - run.start << " ms";
                shown[k] = text;
            }
        }
    }

    struct Run {
        qint64 start = 0;
        int seconds = 0;
        std::optional<qint64> endedAt;
    };
    FConstruction* w = nullptr;
    std::map<int, Run> runs;
    std::map<int, QString> shown;
    std::set<qint64> wakes;                        // the moments the program woke up
    std::vector<std::pair<QString, qint64>> heard; // each cue and when it was played
};

// The cases start their countdowns (and stop one) within a few seconds; the
// first run checks a stretch with no end nor warning in it, then the run goes
// on past every end.
const Case kCases[] = {
    {"ten countdowns started across one second",
     {{0, 0, "0:00:40"},
      {1, 100, "0:00:41"},
      {2, 100, "0:00:42"},
      {3, 100, "0:00:43"},
      {4, 100, "0:00:44"},
      {5, 100, "0:00:45"},
      {6, 100, "0:00:46"},
      {7, 100, "0:00:47"},
      {kOr, 100, ""},
      {kLibre, 100, "0:00:50"}},
     900},
    {"three started within a tenth of a second, and a fourth at half a second",
     {{2, 0, "0:00:30"}, {5, 40, "0:00:31"}, {kLibre, 60, "0:00:45"}, {7, 400, "0:00:33"}},
     500},
    {"countdowns started on the same millisecond",
     {{0, 0, "0:00:30"}, {4, 0, "0:00:35"}, {kLibre, 0, "0:00:40"}},
     0},
    {"one countdown alone is shown on its own second", {{3, 0, "0:00:30"}}, 0},
    {"a countdown stopped and another started while the shared second moves",
     {{0, 0, "0:00:40"}, {1, 700, "0:00:41"}, {0, 2100, nullptr}, {2, 50, "0:00:42"}},
     300},
    {"a countdown started 999 ms into another's second",
     {{1, 0, "0:00:30"}, {6, 999, "0:00:31"}},
     1},
};

TEST_F(SharedSecondTest, EveryCountdownShowsWhatItsOwnTickWouldOnOneWakeUpASecond) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        for (const Start& s : c.starts)
            start(s, c);

        // Twenty seconds with no start, stop, end nor warning: one wake-up a second,
        // after the last start has settled.
        runFor(1000, c);
        wakes.clear();
        runFor(20'000, c);
        EXPECT_EQ(wakes.size(), 20u) << c.name;
        for (auto it = wakes.begin(); std::next(it) != wakes.end(); ++it)
            EXPECT_EQ(*std::next(it) - *it, 1000) << c.name;
        EXPECT_TRUE(heard.empty()) << c.name;

        // On to every end.
        runFor(16 * 60'000, c);
        for (const auto& [k, run] : runs) {
            if (k == kOr || k == kLibre) {
                EXPECT_FALSE(w->decompte(k).running()) << c.name << " countdown " << k;
            } else {
                EXPECT_TRUE(w->decompte(k).ended()) << c.name << " countdown " << k;
                EXPECT_EQ(w->T[k]->text(), QStringLiteral("0:00:00"));
            }
            // Each end came on its own millisecond: its timer woke a little
            // ahead and waited for that moment.
            const qint64 due = run.start + 1000LL * run.seconds;
            EXPECT_EQ(run.endedAt, std::optional<qint64>(due)) << c.name << " countdown " << k;
            EXPECT_TRUE(fake.clockWaits.contains(due)) << c.name << " countdown " << k;
            EXPECT_TRUE(wakes.count(due - SecondTimer::kEndAheadMs))
                << c.name << " countdown " << k;
        }
        // Each cue at its countdown's own moment: the free countdown's
        // warning 15 seconds before its end, every end's cue at the end.
        using Heard = std::multiset<std::pair<QString, qint64>>;
        Heard expected;
        for (const auto& [k, run] : runs) {
            const qint64 due = run.start + 1000LL * run.seconds;
            if (k == kLibre) {
                expected.emplace(QStringLiteral("FinLibre15"), due - 15'000);
                expected.emplace(QStringLiteral("FinLibre"), due);
            } else if (k == kOr) {
                expected.emplace(QStringLiteral("FinOr"), due);
            } else {
                expected.emplace(bZel::NomSon(k), due);
            }
        }
        EXPECT_EQ(Heard(heard.begin(), heard.end()), expected) << c.name;
        EXPECT_FALSE(soonest(fake.trueClock + 3'600'000)) << c.name << ": a timer still runs";

        for (const auto& [k, run] : runs)
            if (k < kCityBoxes) w->T_Click(k);
        runs.clear();
        shown.clear();
        heard.clear();
        wakes.clear();
        fake.clockWaits.clear();
        fake.soundsPlayed.clear();
        fake.messages.clear();
        fake.pass(777); // the next case starts at another moment of a second
    }
}

} // namespace
