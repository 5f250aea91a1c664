// The gold stopwatch and the free countdown of the main window: their time is
// the tooltip of their image, their state its picture.
#include "FConstruction.h"
#include "Image.h"
#include "bzel.h"
#include "countdowntest.h"
#include "secondtimer.h"
#include "textbox.h"

#include <QTest>
#include <QTimer>
#include <QToolTip>

using namespace zel;
using namespace zel::test;

namespace {

// The tooltip doubles as the idle sign: it holds the remaining time while a timer runs and must
// return to exactly this text once it stops.
const QString kOrRepos =
    QStringLiteral("Démarrer/Arrêter le chronomètre pour la récolte d'or (15mn)");
const QString kLibreRepos = QStringLiteral("Décompte libre");

class Stopwatch : public CountdownTest {
protected:
    // The options and the cues are in place before the window is built, so each test starts from a
    // window that has seen both.
    void SetUp() override {
        CountdownTest::SetUp();
        // The window's own options are off: these two timers do not read them.
        bZel::Fenetres(Ligne::FConstruction, Colonne::Message) = 0.0;
        bZel::Fenetres(Ligne::FConstruction, Colonne::Son) = 0.0;
        // Cue names are compared literally below: FinOr ends the gold run, FinLibre15 warns at
        // fifteen seconds left, FinLibre ends the free countdown.
        for (const char* cue : {"FinOr", "FinLibre15", "FinLibre"})
            addSound(QString::fromLatin1(cue));
        w = new FConstruction;
        w->show();
    }

    void click(Image* image) { QTest::mouseClick(image, Qt::LeftButton); }
    bool orRunning() const { return w->TimerOr->isActive(); }
    bool libreRunning() const { return w->TimerLibre->isActive(); }
    QString orTip() const { return w->IOr[0]->toolTip(); }
    QString libreTip() const { return w->ILibre[0]->toolTip(); }
    // Ticks that come a second after the last.
    void tickOr() {
        // The fake time moves before the handler is called by hand, so the handler runs with a
        // full second gone by and no real waiting.
        fake.pass(1000);
        w->TimerOr_Timer();
    }
    void tickLibre() {
        fake.pass(1000);
        w->TimerLibre_Timer();
    }
    // Ticks the free countdown until it stops (at most limit ticks).
    int tickLibreToEnd(int limit = 100000) {
        // Returns the number of ticks it took, 0 if the countdown was already stopped. The limit
        // keeps a countdown that fails to stop from hanging the test; the default leaves room for
        // 23:59:59, which is 86399 seconds.
        int n = 0;
        while (libreRunning() && n < limit) {
            tickLibre();
            ++n;
        }
        return n;
    }
    // Starts a free countdown through its image, answering both boxes.
    void startLibre(const QString& time, const QString& message) {
        // Both answers are queued before the click, because the boxes open during the click
        // itself. They are used in order, time first and message second; an empty message means no
        // box at the end.
        fake.answer(time);
        fake.answer(message);
        click(w->ILibre[0]);
    }

    FConstruction* w = nullptr;
};

TEST_F(Stopwatch, BothStartIdleWithTheirIdlePictures) {
    EXPECT_FALSE(orRunning());
    EXPECT_FALSE(libreRunning());
    EXPECT_EQ(orTip(), kOrRepos);
    EXPECT_EQ(libreTip(), kLibreRepos);
    EXPECT_EQ(w->IOr[0]->picture(), kOr);
    // Entry 0 is the image that is clicked and changes; entries 1 and 2 hold the running and the
    // idle picture.
    EXPECT_EQ(w->IOr[1]->picture(), kOrMarche);
    EXPECT_EQ(w->IOr[2]->picture(), kOr);
    EXPECT_EQ(w->ILibre[0]->picture(), kLibre);
    EXPECT_EQ(w->ILibre[1]->picture(), kLibreMarche);
    EXPECT_EQ(w->ILibre[2]->picture(), kLibre);
    EXPECT_EQ(w->TimerOr->interval(), 1000);
    EXPECT_EQ(w->TimerLibre->interval(), 1000);
    // A coarse Qt timer may be off by up to 5%, 50 ms on a one-second interval, which would make a
    // countdown display stutter.
    EXPECT_EQ(w->TimerOr->timerType(), Qt::PreciseTimer);
    EXPECT_EQ(w->TimerLibre->timerType(), Qt::PreciseTimer);
}

TEST_F(Stopwatch, GoldRunsFifteenMinutesAndEndsWithItsCueAlone) {
    // Even with the message option on, no message.
    bZel::Fenetres(Ligne::FConstruction, Colonne::Message) = 1.0;
    click(w->IOr[0]);
    EXPECT_TRUE(orRunning());
    EXPECT_EQ(fake.soundsPrepared, QStringList{"FinOr"}); // readied for its end
    EXPECT_EQ(orTip(), QStringLiteral("0:15:00"));
    EXPECT_EQ(w->IOr[0]->picture(), kOrMarche);

    tickOr();
    EXPECT_EQ(orTip(), QStringLiteral("0:14:59"));
    // One tick is done and the loop adds 898, so 899 of the 900 seconds are gone and one is left.
    // Stopping here shows that neither the end nor its cue comes a second early.
    for (int n = 1; n < 899; ++n)
        tickOr();
    EXPECT_EQ(orTip(), QStringLiteral("0:00:01"));
    EXPECT_TRUE(orRunning());
    EXPECT_TRUE(fake.soundsPlayed.isEmpty());

    tickOr();
    EXPECT_FALSE(orRunning());
    EXPECT_EQ(orTip(), kOrRepos);
    EXPECT_EQ(w->IOr[0]->picture(), kOr);
    EXPECT_EQ(fake.soundsPlayed, QStringList{"FinOr"});
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_TRUE(fake.inputs.empty());
}

TEST_F(Stopwatch, AClickStopsTheGoldStopwatchAndTheNextStartsAfresh) {
    click(w->IOr[0]);
    // Five ticks take 900 seconds down to 895, which is 14:55. The restart below must show the
    // full 15:00 and not resume from there.
    for (int n = 0; n < 5; ++n)
        tickOr();
    EXPECT_EQ(orTip(), QStringLiteral("0:14:55"));
    click(w->IOr[0]);
    EXPECT_FALSE(orRunning());
    EXPECT_EQ(orTip(), kOrRepos);
    EXPECT_EQ(w->IOr[0]->picture(), kOr);
    click(w->IOr[0]);
    EXPECT_EQ(orTip(), QStringLiteral("0:15:00"));
    // A stop by hand is not an end: the cue belongs to reaching zero.
    EXPECT_TRUE(fake.soundsPlayed.isEmpty());
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(Stopwatch, OnlyALeftClickToggles) {
    QTest::mouseClick(w->IOr[0], Qt::RightButton);
    QTest::mouseClick(w->IOr[0], Qt::MiddleButton);
    EXPECT_FALSE(orRunning());
    // A press that is released outside the image is no click either.
    QTest::mousePress(w->IOr[0], Qt::LeftButton, {}, QPoint(8, 8));
    // The release goes to the same widget as the press, so its position is the one thing that
    // tells it from a click.
    QTest::mouseRelease(w->IOr[0], Qt::LeftButton, {}, QPoint(40, 8));
    EXPECT_FALSE(orRunning());
    // A double click is one click: it starts the stopwatch, it does not start
    // and stop it.
    QTest::mousePress(w->IOr[0], Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseRelease(w->IOr[0], Qt::LeftButton, {}, QPoint(8, 8));
    // A widget receives the second press of a double click as a double-click event, followed by an
    // ordinary release. That last release must not count as a second click, or the stopwatch would
    // be stopped again.
    QTest::mouseDClick(w->IOr[0], Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseRelease(w->IOr[0], Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_TRUE(orRunning());
}

TEST_F(Stopwatch, TheFreeCountdownAsksForTheTimeThenRunsWhileTheMessageIsAsked) {
    bool runningWhileAsked = false;
    QString tipWhileAsked;
    fake.answer(QStringLiteral("0:16"));
    // The callback runs while the message box is open, the one moment when it can be seen that the
    // countdown started on the time alone.
    fake.answer(QStringLiteral("Rentrer les troupes"), [&] {
        runningWhileAsked = libreRunning();
        tipWhileAsked = libreTip();
    });
    click(w->ILibre[0]);
    ASSERT_EQ(fake.inputs.size(), 2u);
    EXPECT_EQ(fake.inputs[0].prompt,
              QStringLiteral("Entrez le temps à décompter sous la forme h:mm:ss"));
    EXPECT_EQ(fake.inputs[1].prompt, QStringLiteral("Message à afficher à la fin du décompte :"));
    for (const auto& input : fake.inputs) {
        EXPECT_EQ(input.title, QStringLiteral("Décompte libre"));
        EXPECT_EQ(input.defaultText, QString());
    }
    EXPECT_TRUE(runningWhileAsked);
    EXPECT_EQ(fake.soundsPrepared, (QStringList{"FinLibre15", "FinLibre"}));
    EXPECT_EQ(tipWhileAsked, QStringLiteral("0:00:16"));
    EXPECT_EQ(w->ILibre[0]->picture(), kLibreMarche);
    EXPECT_EQ(w->MessageLibre, QStringLiteral("Rentrer les troupes"));

    tickLibre(); // 0:16 is sixteen seconds: the warning comes at once
    EXPECT_EQ(libreTip(), QStringLiteral("0:00:15"));
    EXPECT_EQ(fake.soundsPlayed, QStringList{"FinLibre15"});
    // One tick left 15 seconds, so fourteen more leave 1 and the next one ends it.
    for (int n = 0; n < 14; ++n)
        tickLibre();
    EXPECT_EQ(libreTip(), QStringLiteral("0:00:01"));
    EXPECT_TRUE(fake.messages.empty());

    QString messageDuringBox;
    // Reads the stored message while the end box is open; together with the last check it fixes
    // the order: show the box, then empty the message.
    fake.whileMessageOpen = [&](const Message&) { messageDuringBox = w->MessageLibre; };
    tickLibre();
    EXPECT_FALSE(libreRunning());
    EXPECT_EQ(libreTip(), kLibreRepos);
    EXPECT_EQ(w->ILibre[0]->picture(), kLibre);
    EXPECT_EQ(fake.soundsPlayed, (QStringList{"FinLibre15", "FinLibre"}));
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, QStringLiteral("Rentrer les troupes"));
    EXPECT_EQ(fake.messages[0].icon, MsgIcon::None);
    EXPECT_EQ(fake.messages[0].title, QStringLiteral("ZeL"));
    EXPECT_EQ(messageDuringBox, QStringLiteral("Rentrer les troupes"));
    EXPECT_EQ(w->MessageLibre, QString()); // emptied once OK was pressed
}

TEST_F(Stopwatch, TheWarningComesOnlyForCountdownsLongerThanFifteenSeconds) {
    struct Case {
        const char* typed;
        const char* started;
        int ticks; // to the end
        bool warned;
    };
    // A lone number is minutes, so "10" takes 600 ticks; two fields are minutes and seconds, three
    // start with hours, and a dot separates like a colon. "0:15" gets no warning because its first
    // tick already leaves 14 seconds. "0" is accepted and ends on the second tick.
    const Case cases[] = {
        {"0:16", "0:00:16", 16, true},   {"0:15", "0:00:15", 15, false},
        {"0:01", "0:00:01", 1, false},   {"10", "0:10:00", 600, true},
        {"0:0:20", "0:00:20", 20, true}, {"1.00", "0:01:00", 60, true},
        {"0", "0:00:00", 2, false},
    };
    for (const auto& c : cases) {
        // Cleared for each case, or a warning from an earlier row would still be found by the
        // check below.
        fake.soundsPlayed.clear();
        startLibre(QString::fromLatin1(c.typed), {});
        EXPECT_EQ(libreTip(), QString::fromLatin1(c.started)) << c.typed;
        EXPECT_EQ(tickLibreToEnd(), c.ticks) << c.typed;
        EXPECT_EQ(fake.soundsPlayed.contains(u"FinLibre15"), c.warned) << c.typed;
        EXPECT_EQ(fake.soundsPlayed.last(), QStringLiteral("FinLibre")) << c.typed;
    }
    EXPECT_TRUE(fake.messages.empty()); // no message was typed
}

TEST_F(Stopwatch, AnUnreadableOrCancelledTimeChangesNothing) {
    // A message stored beforehand makes it visible if a refused time overwrites or empties it.
    w->MessageLibre = QStringLiteral("ancien");
    // Besides empty and non-numeric text, this covers the first values past each range, 24 hours,
    // 60 seconds and 60 minutes, and one field too many.
    const char* answers[] = {"", "abc", "24:00:00", "0:60", "60", "1:2:3:4"};
    for (const char* typed : answers) {
        fake.inputs.clear();
        fake.answer(QString::fromLatin1(typed));
        click(w->ILibre[0]);
        EXPECT_EQ(fake.inputs.size(), 1u) << typed; // the message is not asked
        EXPECT_FALSE(libreRunning()) << typed;
        EXPECT_EQ(libreTip(), kLibreRepos) << typed;
        EXPECT_EQ(w->ILibre[0]->picture(), kLibre) << typed;
        EXPECT_EQ(w->MessageLibre, QStringLiteral("ancien")) << typed;
    }
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(Stopwatch, CancellingOnlyTheMessageEndsWithTheSoundAlone) {
    fake.answer(QStringLiteral("0:02")); // the second box gets no answer: Cancel
    click(w->ILibre[0]);
    EXPECT_TRUE(libreRunning());
    EXPECT_EQ(w->MessageLibre, QString());
    EXPECT_EQ(tickLibreToEnd(), 2);
    // Two seconds is under the warning threshold, so the end cue stands alone.
    EXPECT_EQ(fake.soundsPlayed, QStringList{"FinLibre"});
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(Stopwatch, AClickStopsTheFreeCountdownSilentlyAndKeepsItsMessage) {
    // "5" is five minutes, far from its end when the second click stops it.
    startLibre(QStringLiteral("5"), QStringLiteral("premier"));
    tickLibre();
    click(w->ILibre[0]);
    EXPECT_FALSE(libreRunning());
    EXPECT_EQ(libreTip(), kLibreRepos);
    EXPECT_EQ(w->ILibre[0]->picture(), kLibre);
    EXPECT_EQ(w->MessageLibre, QStringLiteral("premier"));
    EXPECT_TRUE(fake.soundsPlayed.isEmpty());
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_EQ(fake.inputs.size(), 2u); // stopping asks nothing

    startLibre(QStringLiteral("0:03"), QStringLiteral("second"));
    EXPECT_EQ(w->MessageLibre, QStringLiteral("second"));
    tickLibreToEnd();
    // A single box in the whole test: the stopped countdown showed none, and its kept message was
    // replaced by the new one.
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, QStringLiteral("second"));
}

TEST_F(Stopwatch, ACountdownEndingWhileItsMessageIsAskedUsesTheOneStoredBefore) {
    // A message left over by a countdown that was stopped by a click.
    startLibre(QStringLiteral("5"), QStringLiteral("d'avant"));
    // This click stops the countdown and leaves "d'avant" stored, since a stop does not empty the
    // message.
    click(w->ILibre[0]);

    fake.answer(QStringLiteral("0:01"));
    // The tick inside the callback uses up the single second while the box is still open. What is
    // being typed is stored after the box closes, so the end shows the older message.
    fake.answer(QStringLiteral("tapé pendant"), [&] { tickLibre(); });
    click(w->ILibre[0]);
    // Closing the message box afterwards must not bring the ended countdown back to life.
    EXPECT_FALSE(libreRunning());
    EXPECT_EQ(libreTip(), kLibreRepos);
    EXPECT_EQ(fake.soundsPlayed, QStringList{"FinLibre"});
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, QStringLiteral("d'avant"));
    // The message typed meanwhile waits for the end of a later countdown.
    EXPECT_EQ(w->MessageLibre, QStringLiteral("tapé pendant"));
    fake.answer(QStringLiteral("0:01")); // its own message box is cancelled...
    click(w->ILibre[0]);
    EXPECT_EQ(w->MessageLibre, QString()); // ...which replaces the waiting one
}

TEST_F(Stopwatch, TheTwoTimersAndTheCityCountdownsAreIndependent) {
    click(w->IOr[0]);
    startLibre(QStringLiteral("2"), {});
    w->T[0]->setText(QStringLiteral("0:00:05"));
    QTest::keyClick(w->T[0], Qt::Key_Return);
    // The fake time moves for all three, but only the gold handler is called, so the other two
    // displays must stay as they were.
    tickOr();
    EXPECT_EQ(libreTip(), QStringLiteral("0:02:00"));
    EXPECT_EQ(w->T[0]->text(), QStringLiteral("0:00:05"));
    // The timers are stopped one at a time, checking after each stop that those left are still
    // active.
    click(w->ILibre[0]);
    EXPECT_TRUE(orRunning());
    EXPECT_TRUE(w->Timer1[0]->isActive());
    click(w->IOr[0]);
    EXPECT_TRUE(w->Timer1[0]->isActive());
    EXPECT_EQ(orTip(), kOrRepos);
}

TEST_F(Stopwatch, ATipOnScreenFollowsTheCountdown) {
    click(w->IOr[0]); // a click hides any tip; the player then rests the pointer
    w->IOr[0]->setAttribute(Qt::WA_UnderMouse); // (there is no real pointer offscreen)
    QToolTip::showText(w->IOr[0]->mapToGlobal(QPoint(8, 8)), orTip(), w->IOr[0]);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("0:15:00"));
    // Qt does not redraw a tip already on screen when the widget's tooltip text changes, so the
    // handler has to refresh the visible one itself.
    tickOr();
    EXPECT_EQ(QToolTip::text(), QStringLiteral("0:14:59"));
    tickOr();
    EXPECT_EQ(QToolTip::text(), QStringLiteral("0:14:58"));
    // The tip belongs to the whole application, not to the window, so it is hidden here and not
    // left for a later test.
    QToolTip::hideText();
}

// The wiring to the real one-second timers.
TEST_F(Stopwatch, RealTimersTickBothTooltips) {
    fake.realClocks = true;
    click(w->IOr[0]);
    startLibre(QStringLiteral("0:05"), {});
    // Nothing calls the handlers here; the wait runs the event loop so the timers fire by
    // themselves. Both tips must show exactly one elapsed second at the same moment, and 3000 ms
    // leaves slack for a slow machine.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return orTip() == u"0:14:59" && libreTip() == u"0:00:04"; }, 3000));
}

} // namespace
