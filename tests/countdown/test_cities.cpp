// The eight city countdowns of the main window, driven through its controls.
#include "FConstruction.h"
#include "bzel.h"
#include "countdowntest.h"
#include "look.h"
#include "secondtimer.h"
#include "textbox.h"
#include "twips.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

using namespace zel;
using namespace zel::test;

namespace {

// The fixture opens the window on four cities with the end message, sound option and every cue
// file in place. A test types into a box or sets its text, presses Return to start it, then drives
// the one-second handler by hand, so nothing waits for real time. Box i belongs to city i / 2 + 1;
// an even i is its Construction box and an odd i its Formation box.
class Cities : public SoundingCountdownTest {
protected:
    FConstruction* open() {
        auto* w = new FConstruction;
        w->show();
        return w;
    }

    // The keys are added to what the box holds unless its text is selected, so a test that needs
    // exactly these keys empties the box first.
    static void type(FConstruction* w, int i, const QString& keys) {
        w->T[i]->setFocus();
        QTest::keyClicks(w->T[i], keys);
    }
    static void enter(FConstruction* w, int i) { QTest::keyClick(w->T[i], Qt::Key_Return); }
    // A tick of countdown i that comes a second after the last.
    void tick(FConstruction* w, int i) {
        // The clock moves before the handler runs, so that the handler finds a full second gone
        // by.
        fake.pass(1000);
        w->Timer1_Timer(i);
    }

    // The timer alone tells whether a countdown runs; the background is checked apart from it,
    // since idle and ended boxes are both stopped.
    static bool running(FConstruction* w, int i) { return w->Timer1[i]->isActive(); }
    static QColor back(FConstruction* w, int i) { return background(w->T[i]); }
};

TEST_F(Cities, TypedTimesStartOrAreRefused) {
    struct Case {
        const char* typed;
        const char* shownWhileTyped;
        const char* afterEnter;
        bool starts;
    };
    // A lone number is minutes and two fields are minutes and seconds: 25 gives 0:25:00 and 2h30
    // gives 0:02:30. Dots turn into colons while typing, but the h stays until Enter. A refused
    // entry, such as 90 or 24:00:00, leaves the box empty.
    const Case cases[] = {
        {"25", "25", "0:25:00", true},     {"1.30.00", "1:30:00", "1:30:00", true},
        {"90", "90", "", false},           {"", "", "", false},
        {"0", "0", "0:00:00", true},       {"24:00:00", "24:00:00", "", false},
        {"2h30", "2h30", "0:02:30", true},
    };
    auto* w = open();
    for (const auto& c : cases) {
        // The case before may have left the countdown running; the click stops it and the clear
        // empties the box, so each case starts idle.
        w->T_Click(0);
        w->T[0]->clear();
        type(w, 0, QString::fromLatin1(c.typed));
        EXPECT_EQ(w->T[0]->text(), QString::fromLatin1(c.shownWhileTyped)) << c.typed;
        enter(w, 0);
        EXPECT_EQ(w->T[0]->text(), QString::fromLatin1(c.afterEnter)) << c.typed;
        EXPECT_EQ(running(w, 0), c.starts) << c.typed;
        EXPECT_EQ(back(w, 0), c.starts ? colours::lightOrange : colours::white) << c.typed;
    }
    // A refusal shows in the box alone, with no message.
    EXPECT_TRUE(fake.messages.empty());
}

// A start at zero takes two ticks: the first shows 0:00:01, the second 0:00:00, and only that one
// stops the timer, colours the box and gives the cue and message.
TEST_F(Cities, ACountdownStartedAtZeroEndsRedOnTheSecondTick) {
    auto* w = open();
    type(w, 2, QStringLiteral("0"));
    enter(w, 2);
    tick(w, 2);
    EXPECT_EQ(w->T[2]->text(), QStringLiteral("0:00:01"));
    EXPECT_TRUE(running(w, 2));
    EXPECT_TRUE(fake.soundsPlayed.isEmpty());
    tick(w, 2);
    EXPECT_EQ(w->T[2]->text(), QStringLiteral("0:00:00"));
    EXPECT_FALSE(running(w, 2));
    EXPECT_EQ(back(w, 2), colours::red);
    EXPECT_EQ(fake.soundsPlayed, QStringList{"fc2"});
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, QStringLiteral("Fin de Construction pour la ville  2"));
    EXPECT_EQ(fake.messages[0].title, QStringLiteral("ZeL"));
    EXPECT_EQ(fake.messages[0].icon, MsgIcon::None);
}

TEST_F(Cities, EachCountdownEndsWithItsOwnCueAndMessage) {
    auto* w = open();
    for (int i = 0; i < kCityBoxes; ++i) {
        // Set at one second, each countdown ends on its single tick. The sounds and messages pile
        // up over the loop, hence the checks on the last of each.
        w->T[i]->setText(QStringLiteral("0:00:01"));
        enter(w, i);
        tick(w, i);
        EXPECT_EQ(fake.soundsPlayed.last(), bZel::NomSon(i));
        EXPECT_EQ(fake.messages.back().text,
                  QStringLiteral("Fin de %1 pour la ville  %2")
                      .arg(i % 2 ? QStringLiteral("Formation") : QStringLiteral("Construction"))
                      .arg(i / 2 + 1));
    }
}

TEST_F(Cities, AStartReadiesItsCueWhenTheSoundOptionIsOn) {
    auto* w = open();
    type(w, 3, QStringLiteral("10"));
    enter(w, 3);
    // Box 3 is the Formation box of city 2, hence ff2. The list is never cleared, so finding it
    // unchanged below shows that boxes 4 and 5 added nothing.
    EXPECT_EQ(fake.soundsPrepared, QStringList{"ff2"});
    EXPECT_TRUE(fake.soundsOpened.isEmpty()); // nothing sounds before the end
    bZel::Fenetres(Ligne::FConstruction, Colonne::Son) = 0.0;
    type(w, 4, QStringLiteral("10"));
    enter(w, 4);
    EXPECT_EQ(fake.soundsPrepared, QStringList{"ff2"});
    // With the option on again, the missing file is the only reason left for box 5 to ready no
    // cue.
    removeSound(bZel::NomSon(5));
    bZel::Fenetres(Ligne::FConstruction, Colonne::Son) = 1.0;
    type(w, 5, QStringLiteral("10"));
    enter(w, 5); // no file: nothing to ready
    EXPECT_EQ(fake.soundsPrepared, QStringList{"ff2"});
    EXPECT_TRUE(running(w, 3) && running(w, 4) && running(w, 5));
}

// The end message's box is readied, hidden, as a countdown starts, so that
// it shows at once at the end; with the message option off none is.
TEST_F(Cities, AStartReadiesTheEndBoxWhenTheMessageOptionIsOn) {
    auto* w = open();
    for (const double option : {1.0, 0.0}) {
        // Emptied so that the box readied in the first round is not counted in the second.
        fake.boxesPrepared.clear();
        bZel::Fenetres(Ligne::FConstruction, Colonne::Message) = option;
        const int i = option == 1.0 ? 2 : 6;
        type(w, i, QStringLiteral("10"));
        enter(w, i);
        ASSERT_TRUE(running(w, i));
        ASSERT_EQ(fake.boxesPrepared.size(), option == 1.0 ? 1u : 0u) << option;
        if (option == 1.0) {
            EXPECT_EQ(fake.boxesPrepared[0].icon, MsgIcon::None);
            EXPECT_EQ(fake.boxesPrepared[0].title, QStringLiteral("ZeL"));
        }
    }
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(Cities, TheOptionsAreReadAtTheEndOfEachCountdown) {
    auto* w = open();
    w->T[1]->setText(QStringLiteral("0:00:01"));
    enter(w, 1);
    bZel::Fenetres(Ligne::FConstruction, Colonne::Message) = 0.0; // changed while it runs
    // The cue was readied at the start with the option on, yet must stay silent: the value at the
    // end decides.
    bZel::Fenetres(Ligne::FConstruction, Colonne::Son) = 2.0;     // only 1 means on
    tick(w, 1);
    EXPECT_EQ(back(w, 1), colours::red);
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_TRUE(fake.soundsPlayed.isEmpty());
}

TEST_F(Cities, AClickOrAKeyFreezesARunningCountdown) {
    auto* w = open();
    type(w, 3, QStringLiteral("10"));
    enter(w, 3);
    tick(w, 3);
    EXPECT_EQ(w->T[3]->text(), QStringLiteral("0:09:59"));
    QTest::mouseClick(w->T[3], Qt::LeftButton);
    EXPECT_FALSE(running(w, 3));
    EXPECT_EQ(back(w, 3), colours::white);
    EXPECT_EQ(w->T[3]->text(), QStringLiteral("0:09:59"));
    // The whole text is selected after the click, so the next key would replace it.
    EXPECT_EQ(w->T[3]->selectedText(), QStringLiteral("0:09:59"));

    enter(w, 3); // Enter restarts it from the time it showed
    EXPECT_TRUE(running(w, 3));
    EXPECT_EQ(w->T[3]->text(), QStringLiteral("0:09:59"));

    QTest::keyClick(w->T[3], Qt::Key_5); // a key replaces the remaining time
    EXPECT_FALSE(running(w, 3));
    EXPECT_EQ(w->T[3]->text(), QStringLiteral("5"));
    EXPECT_EQ(back(w, 3), colours::white);
}

TEST_F(Cities, AnEndedBoxStaysRedUntilEnterOrAClick) {
    auto* w = open();
    w->T[0]->setText(QStringLiteral("0:00:01"));
    enter(w, 0);
    tick(w, 0);
    // Typing alone does not make an ended box idle.
    type(w, 0, QStringLiteral("7"));
    EXPECT_EQ(back(w, 0), colours::red);
    w->T[0]->setText(QStringLiteral("abc"));
    enter(w, 0); // refused: idle again
    EXPECT_EQ(back(w, 0), colours::white);
    EXPECT_EQ(w->T[0]->text(), QString());
}

// The tick reads the box's own text. When that is no time the countdown stops without a message,
// and the text stays for the player to correct, unlike a refused Enter, which empties the box.
TEST_F(Cities, ATextThatNoLongerReadsAsATimeMakesTheCountdownIdle) {
    auto* w = open();
    type(w, 4, QStringLiteral("5"));
    enter(w, 4);
    w->T[4]->setText(QStringLiteral("0:04:xx")); // pasted with the mouse
    tick(w, 4);
    EXPECT_FALSE(running(w, 4));
    EXPECT_EQ(back(w, 4), colours::white);
    EXPECT_EQ(w->T[4]->text(), QStringLiteral("0:04:xx"));
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(Cities, ACountdownEndsWhileAnotherMessageIsOpen) {
    auto* w = open();
    for (int i : {0, 5}) {
        w->T[i]->setText(QStringLiteral("0:00:01"));
        enter(w, i);
    }
    bool firstStoppedMeanwhile = false;
    fake.whileMessageOpen = [&](const Message&) {
        // Box 0 must have stopped before its message opens, or its timer would go on ticking under
        // the open box.
        firstStoppedMeanwhile = !running(w, 0);
        tick(w, 5); // the other timer keeps ticking under the box
    };
    // This one call covers both ends: box 5 ends inside it, while the message of box 0 is still
    // open.
    tick(w, 0);
    EXPECT_TRUE(firstStoppedMeanwhile);
    ASSERT_EQ(fake.messages.size(), 2u);
    EXPECT_EQ(fake.messages[0].text, QStringLiteral("Fin de Construction pour la ville  1"));
    EXPECT_EQ(fake.messages[1].text, QStringLiteral("Fin de Formation pour la ville  3"));
    EXPECT_EQ(fake.soundsPlayed, (QStringList{"fc1", "ff3"}));
    EXPECT_EQ(back(w, 0), colours::red);
    EXPECT_EQ(back(w, 5), colours::red);
}

TEST_F(Cities, AMinimisedWindowIsRestoredOnceTheMessageIsClosed) {
    auto* w = open();
    w->showMinimized();
    // Without this check the last expectation could pass on a window that was never minimised.
    ASSERT_TRUE(w->isMinimized());
    bool minimisedDuringMessage = false;
    fake.whileMessageOpen = [&](const Message&) { minimisedDuringMessage = w->isMinimized(); };
    w->T[6]->setText(QStringLiteral("0:00:01"));
    enter(w, 6);
    tick(w, 6);
    EXPECT_TRUE(minimisedDuringMessage);
    EXPECT_FALSE(w->isMinimized());
}

TEST_F(Cities, TheWindowIsSizedToTheCitiesShown) {
    // Which city is hidden first -> cities shown, height in twips.
    const std::tuple<int, int, int> cases[] = {
        {-1, 4, 1530}, {3, 3, 1230}, {2, 2, 930}, {1, 1, 630}, {0, 0, 330},
    };
    for (auto [hidden, shown, height] : cases) {
        for (int k = 0; k < kCities; ++k)
            bZel::Villes(k, VillesColumn::X) = QString::number(100 + k);
        // A dash in either coordinate hides the city; Y is used here and X in the next test.
        if (hidden >= 0) bZel::Villes(hidden, VillesColumn::Y) = QStringLiteral("-");
        // Built anew each round, after the cells are set, because the window takes its count and
        // size from them as it is constructed.
        FConstruction w;
        EXPECT_EQ(w.villesAffichees(), shown) << hidden;
        EXPECT_EQ(w.height(), twipsToPx(height)) << hidden;
        EXPECT_EQ(w.width(), twipsToPx(2625)) << hidden;
        for (int i = 0; i < kCityBoxes; ++i) {
            // With three cities shown, boxes 0 to 5 are visible and 6 and 7 are not.
            const bool visible = i / 2 < shown;
            EXPECT_EQ(w.T[i]->focusPolicy() == Qt::StrongFocus, visible) << hidden << i;
            if (!visible) {
                // A hidden city's boxes keep the bare word, without coordinates.
                EXPECT_EQ(w.T[i]->toolTip(),
                          i % 2 ? QStringLiteral("Formation") : QStringLiteral("Construction"));
            }
        }
        if (hidden >= 0) bZel::Villes(hidden, VillesColumn::Y) = QString::number(200 + hidden);
    }
}

TEST_F(Cities, AHiddenCityHidesTheOnesAfterIt) {
    bZel::Villes(1, VillesColumn::X) = QStringLiteral("-");
    FConstruction w;
    // Cities 3 and 4 still have coordinates, but the count stops at the first hidden one.
    EXPECT_EQ(w.villesAffichees(), 1);
    EXPECT_EQ(w.height(), twipsToPx(630));
}

TEST_F(Cities, TooltipsCarryTheCoordinates) {
    // Unlike a dash, an empty cell does not hide the city, so all four are still shown.
    bZel::Villes(2, VillesColumn::Y).clear(); // an empty cell adds nothing
    FConstruction w;
    EXPECT_EQ(w.LVille[0]->toolTip(), QStringLiteral("100,200"));
    EXPECT_EQ(w.T[0]->toolTip(), QStringLiteral("Temps restant de construction pour 100,200"));
    EXPECT_EQ(w.T[1]->toolTip(), QStringLiteral("Temps restant de formation pour 100,200"));
    EXPECT_EQ(w.LVille[2]->toolTip(), QStringLiteral("102,"));
    EXPECT_EQ(w.villesAffichees(), 4);
}

TEST_F(Cities, TabGoesThroughTheShownBoxesInOrder) {
    bZel::Villes(2, VillesColumn::X) = QStringLiteral("-");
    FConstruction w;
    // The boxes Tab stops at, following the focus chain from T(0).
    QStringList order;
    QWidget* at = w.T[0];
    // Five stops are the four shown boxes and T(0) again, which proves the chain closes. The limit
    // of 40 steps ends the loop if too few boxes take Tab.
    for (int n = 0; n < 40 && order.size() < 5; ++n, at = at->nextInFocusChain())
        if (at->focusPolicy() & Qt::TabFocus) order << at->objectName();
    EXPECT_EQ(order, (QStringList{"T(0)", "T(1)", "T(2)", "T(3)", "T(0)"}));
}

TEST_F(Cities, ClosingTheWindowEndsTheProgram) {
    auto* w = open();
    w->close();
    EXPECT_EQ(fake.endings, std::vector<int>{0});
}

// The wiring to real one-second timers.
TEST_F(Cities, ARealTimerTicksOncePerSecond) {
    fake.realClocks = true;
    auto* w = open();
    type(w, 7, QStringLiteral("0"));
    enter(w, 7);
    // A start at zero needs two real ticks, about two seconds, so four seconds leave room for a
    // slow machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return back(w, 7) == colours::red; }, 4000));
    EXPECT_EQ(w->T[7]->text(), QStringLiteral("0:00:00"));
    EXPECT_EQ(fake.soundsPlayed, QStringList{"ff4"});
}

} // namespace
