// The main window's countdowns keep true time: their ticks read the
// platform's true clock (the fake one here; test_heldup.cpp holds the
// process up for real). The scenarios of early, late and sleeping ticks are
// replayed for every countdown of every window in one table
// (tests/integration/test_truetime.cpp); here, when the next tick of a city
// box comes, and a time given while it runs.
#include "FConstruction.h"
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

} // namespace
