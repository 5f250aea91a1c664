// The main window's countdowns keep true time: their ticks read the
// platform's true clock (the fake one here; test_heldup.cpp holds the
// process up for real), and what a late or early tick brings shows on the
// box or the button, with its cue and message once. How many seconds each
// tick takes off is the countdown model's rule (tests/rules/test_countdown.cpp).
#include "FConstruction.h"
#include "Image.h"
#include "bzel.h"
#include "countdowntest.h"
#include "look.h"
#include "secondtimer.h"
#include "textbox.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <vector>

using namespace zel;
using namespace zel::test;

namespace {

// A step of a scenario: the clock moves on by pass ms (negative: it steps
// back), the countdown's timer ticks if it still runs, and it then shows.
struct Step {
    qint64 pass;
    const char* shown;
};

struct Scenario {
    const char* name;
    const char* start; // the time the countdown is given
    std::vector<Step> steps;
    int ends;         // 0 or 1: the end's cue (and message) heard that many times
    int warnings = 0; // the 15-second cue, for the free countdown
};

class TrueTime : public SoundingCountdownTest {
protected:
    void SetUp() override {
        SoundingCountdownTest::SetUp();
        w = new FConstruction;
        w->show();
    }

    void startCity(int i, const QString& typed) {
        w->T[i]->setFocus();
        w->T[i]->selectWhole();
        QTest::keyClicks(w->T[i], typed);
        QTest::keyClick(w->T[i], Qt::Key_Return);
    }

    FConstruction* w = nullptr;
};

// The eight city boxes all count the same way: one table, box 3.
TEST_F(TrueTime, ACityCountdownTakesOffTheSecondsThatReallyPassed) {
    const Scenario scenarios[] = {
        {"an early tick, then a late one",
         "0:01:00",
         {{999, "0:01:00"}, {1, "0:00:59"}, {6300, "0:00:53"}},
         0},
        {"forty minutes asleep in a two-hour countdown",
         "2:00:00",
         {{1000, "1:59:59"}, {2'400'000, "1:19:59"}, {1000, "1:19:58"}},
         0},
        {"a sleep across the end ends it at the first tick, once",
         "0:10:00",
         {{1000, "0:09:59"}, {2'400'000, "0:00:00"}, {1000, "0:00:00"}, {5000, "0:00:00"}},
         1},
    };
    const int i = 3;
    for (const auto& s : scenarios) {
        fake.messages.clear();
        fake.soundsPlayed.clear();
        w->showMinimized();
        startCity(i, QString::fromLatin1(s.start));
        ASSERT_TRUE(w->Timer1[i]->isActive()) << s.name;
        for (const Step& step : s.steps) {
            fake.pass(step.pass);
            if (w->Timer1[i]->isActive()) w->Timer1_Timer(i);
            EXPECT_EQ(w->T[i]->text(), QString::fromLatin1(step.shown)) << s.name;
        }
        EXPECT_EQ(fake.soundsPlayed.count(QStringLiteral("ff2")), s.ends) << s.name;
        EXPECT_EQ(int(fake.messages.size()), s.ends) << s.name;
        EXPECT_EQ(w->Timer1[i]->isActive(), s.ends == 0) << s.name;
        EXPECT_EQ(background(w->T[i]), s.ends ? colours::red : colours::lightOrange) << s.name;
        // The ordinary end, whenever it comes: the minimised window is restored.
        EXPECT_EQ(w->isMinimized(), s.ends == 0) << s.name;
        if (s.ends) {
            EXPECT_EQ(fake.messages[0].text, QStringLiteral("Fin de Formation pour la ville  2"));
        }
        w->T_Click(i);
        w->showNormal();
    }
}

TEST_F(TrueTime, AfterALateTickTheNextComesOnTheCountdownsOwnSecond) {
    startCity(0, QStringLiteral("5"));
    EXPECT_EQ(w->Timer1[0]->interval(), 1000);
    fake.pass(6300); // held up: the tick comes 6.3 s after the start
    w->Timer1_Timer(0);
    EXPECT_EQ(w->T[0]->text(), QStringLiteral("0:04:54"));
    // The next tick is due at the seventh second, not a whole second from now.
    EXPECT_TRUE(w->Timer1[0]->isActive());
    EXPECT_EQ(w->Timer1[0]->interval(), 700);
    fake.pass(700);
    w->Timer1_Timer(0);
    EXPECT_EQ(w->T[0]->text(), QStringLiteral("0:04:53"));
    EXPECT_EQ(w->Timer1[0]->interval(), 1000);
}

// A timer wakes up to a millisecond or two after its moment: the one of the
// ending tick is set a little ahead and waits for the moment itself.
TEST_F(TrueTime, TheEndingTickWakesAheadAndComesOnItsMillisecond) {
    startCity(1, QStringLiteral("0:00:02"));
    const qint64 started = fake.trueClock;
    EXPECT_EQ(w->Timer1[1]->interval(), 1000); // not the last second yet
    fake.pass(1000);
    QMetaObject::invokeMethod(w->Timer1[1], "timeout");
    ASSERT_EQ(w->T[1]->text(), QStringLiteral("0:00:01"));
    EXPECT_TRUE(fake.clockWaits.isEmpty());
    EXPECT_EQ(w->Timer1[1]->interval(), 1000 - SecondTimer::kEndAheadMs);

    // The timer comes on time, ahead of the end: its first tick ends it.
    fake.pass(1000 - SecondTimer::kEndAheadMs);
    QMetaObject::invokeMethod(w->Timer1[1], "timeout");
    EXPECT_EQ(fake.clockWaits, QList<qint64>{started + 2000});
    EXPECT_EQ(w->T[1]->text(), QStringLiteral("0:00:00"));
    EXPECT_EQ(background(w->T[1]), colours::red);
    EXPECT_EQ(fake.messages.size(), 1u);
    EXPECT_FALSE(w->Timer1[1]->isActive());

    // Taken up part way through its last second, less than the lead left:
    // set for the moment itself, no wait.
    fake.clockWaits.clear();
    startCity(1, QStringLiteral("0:00:02"));
    fake.pass(1000);
    w->Timer1_Timer(1);
    fake.pass(998);
    w->Timer1_Timer(1); // early: takes none
    EXPECT_EQ(w->T[1]->text(), QStringLiteral("0:00:01"));
    EXPECT_EQ(w->Timer1[1]->interval(), 2);
    fake.pass(2);
    QMetaObject::invokeMethod(w->Timer1[1], "timeout");
    EXPECT_TRUE(fake.clockWaits.isEmpty());
    EXPECT_EQ(w->T[1]->text(), QStringLiteral("0:00:00"));
}

TEST_F(TrueTime, TheEndOnRealTimersComesOnTheFirstTickAtOrAfterItsMoment) {
    fake.realClocks = true;
    startCity(4, QStringLiteral("0:00:01"));
    const qint64 due = fake.trueClockMs() + w->decompte(4).untilNext(fake.trueClockMs());
    std::vector<std::pair<qint64, bool>> ticks; // when each tick came, and whether it ended
    QObject::connect(w->Timer1[4], &QTimer::timeout, w,
                     [&] { ticks.emplace_back(fake.trueClockMs(), w->decompte(4).ended()); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ticks.empty(); }, 5000));
    EXPECT_GE(ticks[0].first, due);
    EXPECT_TRUE(ticks[0].second);
    EXPECT_EQ(w->T[4]->text(), QStringLiteral("0:00:00"));
}

TEST_F(TrueTime, AWaitForTheTrueClockEndsAtItsMomentAndNeverWaitsLong) {
    fake.realClocks = true;
    const qint64 now = fake.trueClockMs();
    fake.waitForTrueClock(now + 3);
    EXPECT_GE(fake.trueClockMs(), now + 3);
    // A moment past, or far ahead (a clock read long before): no wait.
    const qint64 before = fake.trueClockMs();
    fake.waitForTrueClock(before - 500);
    fake.waitForTrueClock(before + 60'000);
    EXPECT_LT(fake.trueClockMs(), before + 60'000);
}

TEST_F(TrueTime, ATimeGivenWhileItRunsIsWhereTheCountdownGoesOnFrom) {
    startCity(2, QStringLiteral("10"));
    fake.pass(1000);
    w->Timer1_Timer(2);
    ASSERT_EQ(w->T[2]->text(), QStringLiteral("0:09:59"));

    // Typed: the key stops it, Enter starts it from the new text.
    fake.pass(400);
    startCity(2, QStringLiteral("1:00:00"));
    fake.pass(700); // the old schedule's second: too early for the new text
    w->Timer1_Timer(2);
    EXPECT_EQ(w->T[2]->text(), QStringLiteral("1:00:00"));
    fake.pass(300);
    w->Timer1_Timer(2);
    EXPECT_EQ(w->T[2]->text(), QStringLiteral("0:59:59"));

    // Pasted with the mouse while it runs: it goes on from the pasted text,
    // a whole second after the paste.
    fake.pass(500);
    QApplication::clipboard()->setText(QStringLiteral("0:20:00"));
    w->T[2]->selectAll();
    w->T[2]->paste();
    ASSERT_EQ(w->T[2]->text(), QStringLiteral("0:20:00"));
    EXPECT_TRUE(w->Timer1[2]->isActive());
    fake.pass(500);
    w->Timer1_Timer(2);
    EXPECT_EQ(w->T[2]->text(), QStringLiteral("0:20:00"));
    fake.pass(500);
    w->Timer1_Timer(2);
    EXPECT_EQ(w->T[2]->text(), QStringLiteral("0:19:59"));
    fake.pass(3000);
    w->Timer1_Timer(2);
    EXPECT_EQ(w->T[2]->text(), QStringLiteral("0:19:56"));
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(TrueTime, TheGoldStopwatchTakesOffTheSecondsThatReallyPassed) {
    const Scenario scenarios[] = {
        {"an early tick, then a late one",
         "",
         {{600, "0:15:00"}, {400, "0:14:59"}, {4500, "0:14:55"}},
         0},
        {"asleep across the end", "", {{1000, "0:14:59"}, {3'600'000, ""}, {1000, ""}}, 1},
    };
    const QString idle = w->IOr[0]->toolTip();
    for (const auto& s : scenarios) {
        fake.soundsPlayed.clear();
        QTest::mouseClick(w->IOr[0], Qt::LeftButton);
        ASSERT_TRUE(w->TimerOr->isActive()) << s.name;
        for (const Step& step : s.steps) {
            fake.pass(step.pass);
            if (w->TimerOr->isActive()) w->TimerOr_Timer();
            EXPECT_EQ(w->IOr[0]->toolTip(), *step.shown ? QString::fromLatin1(step.shown) : idle)
                << s.name;
        }
        EXPECT_EQ(fake.soundsPlayed.count(QStringLiteral("FinOr")), s.ends) << s.name;
        EXPECT_EQ(w->TimerOr->isActive(), s.ends == 0) << s.name;
        if (w->TimerOr->isActive()) QTest::mouseClick(w->IOr[0], Qt::LeftButton);
    }
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(TrueTime, TheFreeCountdownTakesOffTheSecondsThatReallyPassed) {
    const Scenario scenarios[] = {
        {"a late tick across fifteen seconds warns once",
         "0:30",
         {{1000, "0:00:29"}, {19'000, "0:00:10"}, {1000, "0:00:09"}},
         0,
         1},
        {"asleep across the warning and the end: the end alone",
         "0:30",
         {{1000, "0:00:29"}, {600'000, ""}, {1000, ""}},
         1,
         0},
        {"asleep after the warning: the end once", "0:16", {{1000, "0:00:15"}, {90'000, ""}}, 1, 1},
    };
    const QString idle = w->ILibre[0]->toolTip();
    for (const auto& s : scenarios) {
        fake.soundsPlayed.clear();
        fake.messages.clear();
        fake.answer(QString::fromLatin1(s.start));
        fake.answer(QStringLiteral("Fin du décompte"));
        QTest::mouseClick(w->ILibre[0], Qt::LeftButton);
        ASSERT_TRUE(w->TimerLibre->isActive()) << s.name;
        for (const Step& step : s.steps) {
            fake.pass(step.pass);
            if (w->TimerLibre->isActive()) w->TimerLibre_Timer();
            EXPECT_EQ(w->ILibre[0]->toolTip(), *step.shown ? QString::fromLatin1(step.shown) : idle)
                << s.name;
        }
        EXPECT_EQ(fake.soundsPlayed.count(QStringLiteral("FinLibre15")), s.warnings) << s.name;
        EXPECT_EQ(fake.soundsPlayed.count(QStringLiteral("FinLibre")), s.ends) << s.name;
        EXPECT_EQ(int(fake.messages.size()), s.ends) << s.name;
        if (s.ends) {
            EXPECT_EQ(fake.messages[0].text, QStringLiteral("Fin du décompte")) << s.name;
        }
        if (w->TimerLibre->isActive()) QTest::mouseClick(w->ILibre[0], Qt::LeftButton);
    }
}

} // namespace
