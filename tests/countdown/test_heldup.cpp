// A countdown of the main window in a process that is really held up: a
// helper stops the test program with SIGSTOP for three seconds, then
// continues it. The event loop, the Qt timer and the clock are all real.
#include "FConstruction.h"
#include "countdowntest.h"
#include "secondtimer.h"
#include "textbox.h"

#include <QProcess>
#include <QTest>

#include <unistd.h>

using namespace zel;
using namespace zel::test;

namespace {

class HeldUp : public CountdownTest {};

// The text must be right at once afterwards.
TEST_F(HeldUp, ACountdownHeldUpForSecondsIsRightAtOnceAfterwards) {
    fake.realClocks = true;
    auto* w = new FConstruction;
    w->show();
    // Read before the start, which writes the kept countdowns to the disk.
    const qint64 started = platform().trueClockMs();
    w->T[1]->setFocus();
    QTest::keyClicks(w->T[1], QStringLiteral("1"));
    QTest::keyClick(w->T[1], Qt::Key_Return);
    // Left to run for a few ticks first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->T[1]->text() == u"0:00:58"; }, 5000));

    QProcess helper;
    // The shell's parent is this program; it is continued whatever happens.
    helper.start(QStringLiteral("sh"),
                 {QStringLiteral("-c"), QStringLiteral("trap 'kill -CONT %1' EXIT; "
                                                       "kill -STOP %1; sleep 3")
                                            .arg(::getpid())});
    ASSERT_TRUE(helper.waitForStarted(5000));
    ASSERT_TRUE(helper.waitForFinished(20000));
    const qint64 held = platform().trueClockMs() - started;
    ASSERT_GE(held, 5000); // two seconds of ticks, then three stopped

    // The overdue tick comes at once, and the text is the true time left
    // (the timer's own count would be three seconds behind).
    const auto right = [&] {
        return LitTemps(w->T[1]->text()).value_or(-1) ==
               60 - int((platform().trueClockMs() - started) / 1000);
    };
    EXPECT_TRUE(QTest::qWaitFor(right, 1000));
    // And it stays on its own seconds.
    QTest::qWait(1500);
    EXPECT_TRUE(QTest::qWaitFor(right, 1000));
}

} // namespace
