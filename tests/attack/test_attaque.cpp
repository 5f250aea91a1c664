// The attack planner, driven through its controls: the typed target, the
// travel times, the launch order, the wave countdown and the window's set-up.
#include "FAttaque.h"
#include "bzel.h"
#include "controls.h"
#include "forms.h"
#include "look.h"
#include "secondtimer.h"
#include "textbox.h"
#include "twips.h"
#include "zeltest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>

using namespace zel;
using namespace zel::test;

namespace {

// Both the set-up test and the ticking test compare against this text, so a change of wording in
// the window has to be made here as well.
const QString kGuardMessage = QStringLiteral("Vous ne pouvez pas sélectionner cette unité sans en "
                                             "avoir renseigné les temps dans les paramètres");

// Fixture for these tests. It fills the settings tables with known values before a window is
// built, then offers helpers that press keys, set up a plan and pass seconds, so that a test reads
// as a short session at the controls.
class Attaque : public ZelTest {
protected:
    // Tables are filled before any window opens, because the window reads the cities and the
    // default army as it is built. A test that changes a city or a default tick must therefore do
    // so before calling open().
    void SetUp() override {
        ZelTest::SetUp();
        const char* villes[4][2] = {{"0", "0"}, {"100", "200"}, {"300", "400"}, {"700", "700"}};
        for (int k = 0; k < 4; ++k) {
            bZel::Villes(k, VillesColumn::X) = villes[k][0];
            bZel::Villes(k, VillesColumn::Y) = villes[k][1];
        }
        // Timings are stored as text and read as numbers. A travel time is the initial time plus
        // the constant time for each cell after the first: at distance 5 a unit with 60 and 06.00
        // takes 60 + 6 x 4 = 84 s. The blank army cell leaves the box unticked at opening.
        for (int u = 0; u < 12; ++u) {
            bZel::Unites(u, UnitesColumn::InitialTime) = "60";
            bZel::Unites(u, UnitesColumn::ConstantTime) = "06.00";
            bZel::Unites(u, UnitesColumn::Army) = " ";
        }
        // Unit 1 is the militia, whose time is worked out whether or not its box is ticked. Its
        // own values, 20 and 9.9, keep its results apart from those of the other units.
        bZel::Unites(1, UnitesColumn::InitialTime) = "20";
        bZel::Unites(1, UnitesColumn::ConstantTime) = "9.9";
        // Positions are in twips, 15 to the pixel here: 15000 and 1500 put the window at pixel
        // 1000,100. The message and sound options start switched on, so a test that wants silence
        // or no box must set them to 0 itself.
        bZel::Fenetres(Ligne::FAttaque, Colonne::Left) = 15000.0;
        bZel::Fenetres(Ligne::FAttaque, Colonne::Top) = 1500.0;
        bZel::Fenetres(Ligne::FAttaque, Colonne::ToujoursVisible) = 0.0;
        bZel::Fenetres(Ligne::FAttaque, Colonne::Message) = 1.0;
        bZel::Fenetres(Ligne::FAttaque, Colonne::Son) = 1.0;
        addSound(QStringLiteral("2emeVague15"));
        addSound(QStringLiteral("2emeVague"));
    }

    // The window deletes itself on close; the fixture deletes any left open.
    static FAttaque* open() { return new FAttaque; }

    // Keys are sent one by one rather than set as text, so the box's own key handling runs, such
    // as turning "." into ",". The box is emptied first, otherwise the keys could be added to an
    // earlier target.
    static void type(FAttaque* w, const QString& keys) {
        w->TCoor->setFocus();
        w->TCoor->clear();
        QTest::keyClicks(w->TCoor, keys);
    }
    static void enter(FAttaque* w) { QTest::keyClick(w->TCoor, Qt::Key_Return); }
    // Typing alone computes nothing; it is Enter that starts the calculation. Tests that need to
    // look at the box between the two steps call type and enter separately.
    static void target(FAttaque* w, const QString& keys) {
        type(w, keys);
        enter(w);
    }

    // With the target one cell away, each travel time is the initial time of
    // its units: a plan with the militia and the army times given in seconds.
    static void plan(FAttaque* w, int mili, int armee) {
        // These writes stay in the tables for the rest of the test, so a later target of 0,1 gives
        // the same plan again. At distance 1 the constant time is multiplied by 0 and drops out.
        // The selected city must be the one at 0,0, as it is in a newly opened window.
        bZel::Unites(1, UnitesColumn::InitialTime) = QString::number(mili);
        bZel::Unites(5, UnitesColumn::InitialTime) = QString::number(armee);
        // Only unit 5 stays ticked, so the army time is that unit's alone. Its constant time must
        // not be the text "0", or the box would refuse the tick and the army time would be zero.
        for (int u = 0; u < 12; ++u)
            w->ChU[u]->setChecked(u == 5);
        target(w, QStringLiteral("0,1"));
    }

    // Ticks that each come a second after the last.
    void tick(FAttaque* w, int times = 1) {
        // The clock moves on before the handler is called, so the handler runs with the second
        // already passed. It is called directly, whether or not Timer2 is active, which lets a
        // test send a stray tick after the end. The window must outlive the whole loop.
        for (int n = 0; n < times; ++n) {
            fake.pass(1000);
            w->Timer2_Timer();
        }
    }

    static QString lancer(FAttaque* w) { return w->BLancer->text(); }
};

// --- The typed target and the distance -------------------------------------

TEST_F(Attaque, TypedTargetsGiveTheirDistanceOrTheirMessage) {
    struct Case {
        const char* typed;
        const char* shown;    // the box's text once typed
        const char* distance; // LDist after Enter, or "" when refused
        const char* message;  // the message shown, or ""
    };
    // The reading and the arithmetic of every kind of target are in the rule
    // tests; here what the box shows, the selection and the messages.
    const Case cases[] = {
        {"12.34", "12,34", "36.06", ""}, // the keypad's "." parts the coordinates
        {"12,34", "12,34", "36.06", ""},
        {"", "", "0.00", ""},
        {"722,38", "722,38", "723.00", ""},
        {"3,4abc", "3,4abc", "5.00", ""},
        {"750,10", "750,10", "", "Coordonnée X incorrecte"},
        {"10,750", "10,750", "", "Coordonnée Y incorrecte"},
        {"999,999", "999,999", "", "Coordonnée X incorrecte"},
        {"0,-1E200", "0,-1E200", "", "Coordonnée Y incorrecte"}, // no finite distance
    };
    // One window serves the whole table, so a row also shows that nothing is left over from the
    // row before, whether that was accepted or refused.
    auto* w = open();
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        const QString shown = QString::fromUtf8(c.shown);
        fake.messages.clear();
        // Starting from 5.00 makes a refusal visible: if the window cleared or recalculated
        // anything, the distance would no longer read 5.00.
        target(w, QStringLiteral("3,4")); // a known previous result
        ASSERT_EQ(w->LDist->text(), QStringLiteral("5.00"));
        const QString mili = w->TMili->text(), arm = w->TArm->text();

        type(w, typed);
        EXPECT_EQ(w->TCoor->text(), shown) << c.typed;
        // Cleared again after typing, so that a message counted below can only come from Enter.
        fake.messages.clear();
        enter(w);
        EXPECT_EQ(w->TCoor->text(), shown) << c.typed; // Enter types nothing
        // An empty expected message marks an accepted target. X is checked before Y and only one
        // message is shown, which is why 999,999 complains about X alone.
        if (*c.message) {
            ASSERT_EQ(fake.messages.size(), 1u) << c.typed;
            EXPECT_EQ(fake.messages[0].text, QString::fromUtf8(c.message)) << c.typed;
            EXPECT_EQ(fake.messages[0].icon, MsgIcon::None);
            EXPECT_EQ(fake.messages[0].title, QStringLiteral("ZeL"));
            // Nothing changes: the previous results stay, the text is not selected.
            EXPECT_EQ(w->LDist->text(), QStringLiteral("5.00")) << c.typed;
            EXPECT_EQ(w->TMili->text(), mili) << c.typed;
            EXPECT_EQ(w->TArm->text(), arm) << c.typed;
            // After a refusal the caret stays at the end of the text with nothing selected, so the
            // player can correct the target instead of typing it again.
            EXPECT_EQ(w->TCoor->selLength(), 0) << c.typed;
            EXPECT_EQ(w->TCoor->cursorPosition(), shown.size()) << c.typed;
        } else {
            EXPECT_TRUE(fake.messages.empty()) << c.typed;
            EXPECT_EQ(w->LDist->text(), QString::fromUtf8(c.distance)) << c.typed;
            // Typing the next target replaces this one.
            EXPECT_EQ(w->TCoor->selStart(), 0) << c.typed;
            EXPECT_EQ(w->TCoor->selLength(), shown.size()) << c.typed;
        }
    }
}

// The city is read when Enter is pressed, not when it is chosen in the list. The first results
// therefore survive a change of city and a new tick, and the same text gives another distance at
// the next Enter.
TEST_F(Attaque, TheDistanceIsMeasuredFromTheSelectedCity) {
    auto* w = open();
    target(w, QStringLiteral("3,4"));
    EXPECT_EQ(w->LDist->text(), QStringLiteral("5.00"));
    // Changing the city or the boxes computes nothing until Enter.
    w->LVille->setCurrentIndex(1);
    w->ChU[7]->setChecked(true);
    EXPECT_EQ(w->LDist->text(), QStringLiteral("5.00"));
    EXPECT_EQ(w->TArm->text(), QStringLiteral("0:00:00"));
    enter(w);
    EXPECT_EQ(w->LDist->text(), QStringLiteral("218.69")); // (100,200) to (3,4)
    // The distance is the square root of 97² + 196², about 218.69, so the army takes 60 + 6 x
    // 217.69, about 1366 s. The expected text is built from the unrounded distance, since using
    // the displayed 218.69 could shift the rounding.
    EXPECT_EQ(w->TArm->text(), w->HMS(60 + 6 * (std::hypot(97.0, 196.0) - 1)));
    w->LVille->setCurrentIndex(3);
    target(w, QStringLiteral("700,700"));
    EXPECT_EQ(w->LDist->text(), QStringLiteral("0.00")); // no wrap-around either way
    // From 700 to 5 on the same row the plain difference is 695. If the map joined up at its edges
    // after 749, the distance would be only 55.
    target(w, QStringLiteral("5,700"));
    EXPECT_EQ(w->LDist->text(), QStringLiteral("695.00"));
}

// --- Travel times ----------------------------------------------------------

TEST_F(Attaque, TheMilitiaTimeIgnoresTheBoxesAndTheArmyTakesItsSlowestFields) {
    // The army time takes the largest initial time and the largest constant time among the ticked
    // units, even when they belong to different units. With units 3 and 4 at distance 5 that is 30
    // from one and 12 from the other, giving 30 + 12 x 4 = 78 s, longer than either unit alone.
    struct Case {
        std::vector<int> ticked;
        const char* target;
        const char* mili;
        const char* armee;
    };
    // Militia (20, 9.9); units 3 (30, 10) and 4 (20, 12); the others (60, 6).
    const Case cases[] = {
        {{}, "3,4", "0:01:00", "0:00:00"},        // 59.6 s; no box: nothing
        {{}, "749,749", "2:54:57", "0:00:00"},    // whatever the distance
        {{3, 4}, "3,4", "0:01:00", "0:01:18"},    // 30 + 12 x 4
        {{3}, "3,4", "0:01:00", "0:01:10"},       // 30 + 10 x 4
        {{1}, "3,4", "0:01:00", "0:01:00"},       // the militia ticked as army
        {{1, 3, 4}, "0,0", "0:00:10", "0:00:18"}, // own cell: I - C
        {{3, 4, 9}, "3,4", "0:01:00", "0:01:48"}, // 60 from one, 12 from another
    };
    bZel::Unites(3, UnitesColumn::InitialTime) = "30";
    bZel::Unites(3, UnitesColumn::ConstantTime) = "10";
    bZel::Unites(4, UnitesColumn::InitialTime) = "20";
    bZel::Unites(4, UnitesColumn::ConstantTime) = "12";
    auto* w = open();
    for (const auto& c : cases) {
        // Boxes are set both on and off, so the ticks of one row do not carry over into the next.
        for (int u = 0; u < 12; ++u)
            w->ChU[u]->setChecked(std::find(c.ticked.begin(), c.ticked.end(), u) != c.ticked.end());
        target(w, QString::fromLatin1(c.target));
        EXPECT_EQ(w->TMili->text(), QString::fromLatin1(c.mili)) << c.target;
        EXPECT_EQ(w->TArm->text(), QString::fromLatin1(c.armee)) << c.target;
    }
}

// A timing is read from the start of its text up to the first character that cannot belong to a
// number. Text with no leading number, or an empty cell, counts as 0 and brings no message, so odd
// settings give short times rather than an error.
TEST_F(Attaque, MissingOrOddTimingsReadAsNumbersOrNothing) {
    bZel::Unites(1, UnitesColumn::InitialTime).clear(); // missing: 0
    bZel::Unites(1, UnitesColumn::ConstantTime) = "9.9 s";
    bZel::Unites(2, UnitesColumn::InitialTime) = "abc";
    bZel::Unites(2, UnitesColumn::ConstantTime) = "12,5"; // a comma ends the number: 12
    auto* w = open();
    w->ChU[2]->setChecked(true);
    target(w, QStringLiteral("3,4"));
    EXPECT_EQ(w->TMili->text(), QStringLiteral("0:00:40")); // 0 + 9.9 x 4
    EXPECT_EQ(w->TArm->text(), QStringLiteral("0:00:48"));  // 0 + 12 x 4
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(Attaque, AMilitiaFasterThanItsFirstCellOnItsOwnCellTakesNoTime) {
    // On its own cell the distance is 0, so the formula takes one constant time away: 5 - 9.9 is
    // -4.9, shown as zero. With no box ticked the army time is zero too, and an army that is not
    // at least 30 s slower puts the militia first with a 30 s wait.
    bZel::Unites(1, UnitesColumn::InitialTime) = "5"; // I - C below zero
    auto* w = open();
    target(w, QStringLiteral("0,0"));
    EXPECT_EQ(w->TMili->text(), QStringLiteral("0:00:00"));
    // A time the plan can use: the army (none ticked) is not 30 s slower.
    EXPECT_EQ(w->LOrdre->text(), QStringLiteral("Les miliciens en 1er"));
    EXPECT_EQ(w->T->text(), QStringLiteral("0:00:30"));
}

TEST_F(Attaque, TravelTimesOfADayOrMoreShowButLeaveNoPlan) {
    auto* w = open();
    // A valid 90 s plan comes first so that there is something to lose. On an empty window the
    // checks below would pass even if an old plan were left standing.
    plan(w, 600, 720);
    ASSERT_EQ(w->T->text(), QStringLiteral("0:01:30"));
    bZel::Unites(1, UnitesColumn::ConstantTime) = "200"; // slow militia: 600 + 200 x 1058.2456
    target(w, QStringLiteral("749,749"));
    EXPECT_EQ(w->TMili->text(), QStringLiteral("58:57:29"));
    // The previous target's plan does not stay beside these times.
    EXPECT_EQ(w->LOrdre->text(), QString());
    EXPECT_EQ(w->T->text(), QString());
    EXPECT_EQ(lancer(w), QString());
    // With the plan gone the launch button must do nothing. A countdown started here could only
    // use the previous target's wait.
    w->BLancer->click();
    EXPECT_FALSE(w->Timer2->isActive());
    EXPECT_EQ(w->TReste->text(), QString());
    // The slow constant time of 200 is still in the table, but at distance 1 it is multiplied by
    // 0. The militia is back to 600 s and the 90 s plan returns.
    target(w, QStringLiteral("0,1")); // a plannable target plans again
    EXPECT_EQ(w->T->text(), QStringLiteral("0:01:30"));
}

TEST_F(Attaque, AWaitOfADayOrMoreLeavesNoPlan) {
    // Militia first; no army time: the wait is the militia's time plus 30 s.
    // (The limit itself is in the rule tests.)
    const std::pair<int, const char*> cases[] = {{86369, "23:59:59"}, {86370, ""}};
    // The longest wait that can be planned is 86399 s: 86369 + 30 gives 23:59:59, and one second
    // more reaches a full day and leaves no plan. Both cases use the same window, so the second
    // also shows the first plan being removed.
    auto* w = open();
    for (auto [mili, attente] : cases) {
        plan(w, mili, 0);
        EXPECT_EQ(w->TArm->text(), QStringLiteral("0:00:00"));
        EXPECT_EQ(w->T->text(), QString::fromLatin1(attente)) << mili;
        // An empty expected wait means no plan, so the order text and the button caption must be
        // empty exactly when the wait is.
        EXPECT_EQ(w->LOrdre->text().isEmpty(), !*attente) << mili;
        EXPECT_EQ(lancer(w).isEmpty(), !*attente) << mili;
    }
}

TEST_F(Attaque, WithoutADepartureCityEnterExplainsAndChangesNothing) {
    // Hiding the first city empties the list, because the list stops at the first hidden one. It
    // has to be done before the window opens, since the list is filled during construction.
    bZel::Villes(0, VillesColumn::Y) = "-";
    auto* w = open();
    EXPECT_EQ(w->LVille->count(), 0);
    target(w, QStringLiteral("3,4"));
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text,
              QStringLiteral("Aucune ville de départ : renseignez les coordonnées de la ville I "
                             "dans les paramètres."));
    EXPECT_EQ(w->LDist->text(), QString());
    EXPECT_EQ(w->TMili->text(), QString());
    EXPECT_EQ(w->TCoor->text(), QStringLiteral("3,4"));
    // The range check still comes first.
    target(w, QStringLiteral("750,1"));
    EXPECT_EQ(fake.messages.back().text, QStringLiteral("Coordonnée X incorrecte"));
}

// --- Launch order ----------------------------------------------------------

TEST_F(Attaque, TheLaunchRuleSendsTheMilitia30SecondsAhead) {
    // If the army is slower than the militia by 30 s or more it leaves first, and the wait is army
    // - militia - 30: 720 - 600 - 30 = 90 s. Otherwise the militia leaves first and the wait is
    // militia + 30 - army: 600 + 30 - 620 = 10 s. Rows 630 and 629 stand on either side of the
    // limit, giving waits of 0 and 1 s.
    struct Case {
        int mili, armee;
        const char* ordre;
        const char* attente;
        const char* bouton;
        const char* apresLancement;
    };
    const Case cases[] = {
        {600, 720, "L'armée en 1er.", "0:01:30", "LANCER armée", "Attente pour miliciens"},
        {600, 620, "Les miliciens en 1er", "0:00:10", "LANCER miliciens", "Attente pour armée"},
        {720, 600, "Les miliciens en 1er", "0:02:30", "LANCER miliciens", "Attente pour armée"},
        {600, 630, "L'armée en 1er.", "0:00:00", "LANCER armée", "Attente pour miliciens"},
        {600, 629, "Les miliciens en 1er", "0:00:01", "LANCER miliciens", "Attente pour armée"},
        {600, 600, "Les miliciens en 1er", "0:00:30", "LANCER miliciens", "Attente pour armée"},
    };
    // The zero wait ends at once: no message in the way.
    bZel::Fenetres(Ligne::FAttaque, Colonne::Message) = 0.0;
    for (const auto& c : cases) {
        auto* w = open();
        plan(w, c.mili, c.armee);
        EXPECT_EQ(w->TMili->text(), EcritTemps(c.mili));
        EXPECT_EQ(w->LOrdre->text(), QString::fromUtf8(c.ordre)) << c.mili << " " << c.armee;
        EXPECT_EQ(w->T->text(), QString::fromUtf8(c.attente)) << c.mili << " " << c.armee;
        EXPECT_EQ(lancer(w), QString::fromUtf8(c.bouton)) << c.mili << " " << c.armee;
        EXPECT_TRUE(w->BLancer->isEnabled());
        // The flag and the displayed order must agree. The order text is the expected value here,
        // since the militia's version is the one that starts with "Les".
        EXPECT_EQ(w->MiliciensEnPremier, QString::fromUtf8(c.ordre).startsWith(u"Les"));
        w->BLancer->click();
        // A zero wait ends at once (its own test); every other one counts.
        const bool counts = QString::fromLatin1(c.attente) != u"0:00:00";
        EXPECT_EQ(w->Timer2->isActive(), counts) << c.mili << " " << c.armee;
        if (counts) {
            // Once launched, the button names the wave still waiting and is disabled, so a second
            // click cannot restart the count until a new plan or a stop enables it again.
            EXPECT_EQ(lancer(w), QString::fromUtf8(c.apresLancement));
            EXPECT_FALSE(w->BLancer->isEnabled());
            EXPECT_EQ(w->TReste->text(), QString::fromUtf8(c.attente));
        }
        delete w;
    }
}

TEST_F(Attaque, LaunchCountsDownWithTheBar) {
    auto* w = open();
    // The wait is 730 - 600 - 30 = 100 s, which makes one tick worth 24.75 of the bar's 2475 units
    // and shows that fractions are dropped.
    plan(w, 600, 730); // wait 100 s
    ASSERT_EQ(w->T->text(), QStringLiteral("0:01:40"));
    QTest::mouseClick(w->BLancer, Qt::LeftButton);
    EXPECT_TRUE(w->Timer2->isActive());
    // Both cues are readied as it starts, so that they sound without delay.
    EXPECT_EQ(fake.soundsPrepared, (QStringList{"2emeVague15", "2emeVague"}));
    EXPECT_TRUE(fake.soundsOpened.isEmpty());
    // And the box of its end message, hidden, with the program's title.
    ASSERT_EQ(fake.boxesPrepared.size(), 1u);
    EXPECT_EQ(fake.boxesPrepared[0].title, QStringLiteral("ZeL"));
    EXPECT_EQ(w->Timer2->interval(), 1000);
    EXPECT_EQ(w->Timer2->timerType(), Qt::PreciseTimer);
    EXPECT_EQ(w->largeurLJ(), 0);
    tick(w);
    EXPECT_EQ(w->TReste->text(), QStringLiteral("0:01:39"));
    EXPECT_EQ(w->largeurLJ(), 24); // 2475 / 100, floored
    EXPECT_EQ(w->LJ->width(), twipsToPx(24));
    // This is the fiftieth tick in all: 50 x 24.75 = 1237.5, floored to 1237. The width is worked
    // out from the elapsed seconds. Adding 24 at each tick would give only 1200.
    tick(w, 49);
    EXPECT_EQ(w->largeurLJ(), 1237);
    EXPECT_EQ(w->TReste->text(), QStringLiteral("0:00:50"));
    tick(w, 49);
    EXPECT_EQ(w->largeurLJ(), 2450);
    EXPECT_TRUE(fake.messages.empty());

    // The final state exists only while the end message is open, as the window is cleared once it
    // closes. The values are therefore captured from inside the message and checked afterwards.
    // Their starting values would fail the checks if the message never came.
    int atEnd = -1;
    QString resteAtEnd;
    bool runningAtEnd = true;
    fake.whileMessageOpen = [&](const Message&) {
        atEnd = w->largeurLJ();
        resteAtEnd = w->TReste->text();
        runningAtEnd = w->Timer2->isActive();
    };
    tick(w); // the hundredth
    EXPECT_EQ(atEnd, 2475);
    EXPECT_EQ(resteAtEnd, QStringLiteral("0:00:00"));
    EXPECT_FALSE(runningAtEnd);
    ASSERT_EQ(fake.messages.size(), 1u);
    // Then the window is cleared.
    EXPECT_EQ(w->largeurLJ(), 0);
    EXPECT_EQ(w->TReste->text(), QString());
    EXPECT_EQ(w->SecondesEcoulees, 0);
}

TEST_F(Attaque, TheBarCoversTheFrameExactlyAtTheEndOfEveryWait) {
    bZel::Fenetres(Ligne::FAttaque, Colonne::Message) = 0.0;
    bZel::Fenetres(Ligne::FAttaque, Colonne::Son) = 0.0;
    // The list mixes waits that divide 2475 exactly, such as 3 and 99, with others that leave a
    // fraction, such as 7 and 101. Rounding must neither fill the bar before the last tick nor
    // leave it short at the end.
    for (int wait : {1, 3, 7, 99, 101, 997}) {
        auto* w = open();
        plan(w, 600, 630 + wait);
        w->BLancer->click();
        // Keeps the last width, to check that the bar never moves back from one tick to the next.
        int previous = 0;
        for (int n = 1; n < wait; ++n) {
            tick(w);
            ASSERT_GE(w->largeurLJ(), previous) << wait;
            ASSERT_LT(w->largeurLJ(), 2475) << wait;
            ASSERT_EQ(w->largeurLJ(), int(std::floor(n * 2475.0 / wait))) << wait << " " << n;
            previous = w->largeurLJ();
        }
        int atEnd = -1;
        // The end message shows the bar before the clearing.
        bZel::Fenetres(Ligne::FAttaque, Colonne::Message) = 1.0;
        // Set again for each wait, because the callback refers to this pass's window and to its
        // own atEnd, which are gone once the pass ends.
        fake.whileMessageOpen = [&](const Message&) { atEnd = w->largeurLJ(); };
        tick(w);
        EXPECT_EQ(atEnd, 2475) << wait;
        bZel::Fenetres(Ligne::FAttaque, Colonne::Message) = 0.0;
        delete w;
    }
}

TEST_F(Attaque, TheFifteenSecondCuePlaysOnlyForLongerWaits) {
    bZel::Fenetres(Ligne::FAttaque, Colonne::Son) = 0.0; // the cue plays whatever the sound option
    bZel::Fenetres(Ligne::FAttaque, Colonne::Message) = 0.0;
    // Each pair is a wait and the tick at which the cue is heard, 0 for not at all. The cue comes
    // when a tick leaves 15 s: tick 1 of 16, tick 85 of 100. A wait of exactly 15 s is already at
    // 14 after its first tick, so it stays silent.
    const std::pair<int, int> cases[] = {{16, 1}, {100, 85}, {15, 0}, {10, 0}, {1, 0}};
    for (auto [wait, tickOfCue] : cases) {
        auto* w = open();
        plan(w, 600, 630 + wait);
        w->BLancer->click();
        // Emptied after the launch, so that only sounds played by the ticks are counted.
        fake.soundsPlayed.clear();
        int heard = 0;
        for (int n = 1; n <= wait; ++n) {
            tick(w);
            if (fake.soundsPlayed.contains(QStringLiteral("2emeVague15")) && heard == 0) heard = n;
        }
        EXPECT_EQ(heard, tickOfCue) << wait;
        EXPECT_EQ(fake.soundsPlayed.count(QStringLiteral("2emeVague15")), tickOfCue ? 1 : 0);
        // With the sound option off the end cue must stay silent while the fifteen-second cue
        // still plays. The option governs the end cue only.
        EXPECT_FALSE(fake.soundsPlayed.contains(QStringLiteral("2emeVague"))) << wait;
        delete w;
    }
}

TEST_F(Attaque, TheEndMessageSaysWhichWaveToSendNow) {
    const std::tuple<int, int, const char*> cases[] = {
        {600, 720, "Temps écoulé = 90 secondes\r\n\r\nLancer les miliciens."},
        {600, 620, "Temps écoulé = 10 secondes\r\n\r\nLancer l'armée."},
    };
    for (auto [mili, armee, text] : cases) {
        auto* w = open();
        plan(w, mili, armee);
        w->BLancer->click();
        fake.messages.clear();
        fake.soundsPlayed.clear();
        fake.boxesShown.clear();
        // The two flags start at the value that would fail, false here and true for the box. If a
        // callback never runs, its check fails instead of passing by chance.
        bool soundBeforeMessage = false;
        // The box is put on the screen before the cue, and waits after it.
        bool soundBeforeBoxShown = true;
        fake.whenBoxShown = [&](const Message&) {
            soundBeforeBoxShown = fake.soundsPlayed.contains(QStringLiteral("2emeVague"));
        };
        fake.whileMessageOpen = [&](const Message&) {
            soundBeforeMessage = fake.soundsPlayed.contains(QStringLiteral("2emeVague"));
        };
        // Runs for as many ticks as the wait needs, and ends because the last tick stops Timer2.
        // If the timer were left active at the end, this loop would not finish.
        while (w->Timer2->isActive())
            tick(w);
        // The callback refers to variables local to this pass, so it is removed before they go out
        // of scope.
        fake.whenBoxShown = nullptr;
        EXPECT_FALSE(soundBeforeBoxShown);
        ASSERT_EQ(fake.boxesShown.size(), 1u);
        EXPECT_EQ(fake.boxesShown[0].text, QString::fromUtf8(text));
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.messages[0].text, QString::fromUtf8(text));
        EXPECT_EQ(fake.messages[0].icon, MsgIcon::None);
        EXPECT_EQ(fake.messages[0].title, QStringLiteral("ZeL"));
        EXPECT_TRUE(soundBeforeMessage);
        // Empty: no results, the button disabled without caption.
        for (QLineEdit* box : {w->TMili, w->TArm, w->T, w->TReste})
            EXPECT_EQ(box->text(), QString()) << box->objectName().toStdString();
        EXPECT_EQ(w->LDist->text(), QString());
        EXPECT_EQ(w->LOrdre->text(), QString());
        EXPECT_EQ(lancer(w), QString());
        EXPECT_FALSE(w->BLancer->isEnabled());
        delete w;
    }
}

TEST_F(Attaque, TheEndSignalsFollowTheOptionsReadAtTheEnd) {
    // The options are numbers and are compared with 1 exactly, so 2 counts as off for both. The
    // box and the cue are independent, which the mixed rows show.
    struct Case {
        double message, son;
        bool boxShown, cuePlayed;
    };
    const Case cases[] = {
        {1, 1, true, true},  {0, 0, false, false}, {1, 0, true, false},
        {0, 1, false, true}, {2, 2, false, false}, // only 1 means on
    };
    for (const auto& c : cases) {
        auto* w = open();
        plan(w, 600, 635); // wait 5 s
        w->BLancer->click();
        // Two ticks with the old options, then three with the new, make up the 5 s wait. Only the
        // values in force at the last tick decide what is shown and played.
        tick(w, 2);
        bZel::Fenetres(Ligne::FAttaque, Colonne::Message) =
            c.message; // changed in the parameters during the countdown
        bZel::Fenetres(Ligne::FAttaque, Colonne::Son) = c.son;
        fake.messages.clear();
        fake.soundsPlayed.clear();
        tick(w, 3);
        EXPECT_EQ(fake.messages.size(), c.boxShown ? 1u : 0u) << c.message << " " << c.son;
        EXPECT_EQ(fake.soundsPlayed.contains(QStringLiteral("2emeVague")), c.cuePlayed)
            << c.message << " " << c.son;
        EXPECT_FALSE(w->Timer2->isActive());
        EXPECT_EQ(w->TReste->text(), QString()); // cleared either way
        delete w;
    }
}

TEST_F(Attaque, TheEndPutsItsMessageOnTheDesktopWhileTheBoxIsOpen) {
    const QString text = QStringLiteral("Temps écoulé = 5 secondes\r\n\r\nLancer les miliciens.");
    for (const bool option : {true, false}) {
        SCOPED_TRACE(option ? "option on" : "option off");
        bZel::Fenetres(Ligne::FAttaque, Colonne::Message) = option ? 1.0 : 0.0;
        // Emptied for each round, because the counts below concern this round only and the first
        // round leaves a notice behind.
        fake.notices.clear();
        fake.urgent.clear();
        auto* w = open();
        plan(w, 600, 635);
        w->BLancer->click();
        bool outWhileBoxOpen = false;
        fake.whileMessageOpen = [&](const Message&) {
            outWhileBoxOpen = fake.notices.size() == 1 && !fake.notices[0].withdrawn;
        };
        tick(w, 5);
        // The call for attention on the window comes in both rounds. Only the desktop notice
        // depends on the message option.
        EXPECT_EQ(fake.urgent, QStringList{QStringLiteral("FAttaque")});
        if (option) {
            ASSERT_EQ(fake.notices.size(), 1u);
            EXPECT_EQ(fake.notices[0].title, QStringLiteral("ZeL"));
            EXPECT_EQ(fake.notices[0].body, text);
            EXPECT_TRUE(outWhileBoxOpen);
            // The notice was still out while the box was open and is withdrawn once the box has
            // closed, so it does not linger after the player has answered.
            EXPECT_TRUE(fake.notices[0].withdrawn);
        } else {
            EXPECT_TRUE(fake.notices.empty());
        }
        fake.whileMessageOpen = nullptr;
        delete w;
    }
}

TEST_F(Attaque, StopDuringACountdownShowsThePlanAgain) {
    auto* w = open();
    w->show();
    plan(w, 600, 720); // army first, wait 90 s
    w->BLancer->click();
    // After 20 of the 90 s, 70 remain. Stopping keeps that remaining time on display but sets the
    // elapsed count and the bar back to zero.
    tick(w, 20);
    ASSERT_EQ(w->TReste->text(), QStringLiteral("0:01:10"));
    QTest::mouseClick(w->LStop, Qt::LeftButton);
    EXPECT_FALSE(w->Timer2->isActive());
    EXPECT_EQ(w->largeurLJ(), 0);
    EXPECT_EQ(w->SecondesEcoulees, 0);
    EXPECT_EQ(w->TReste->text(), QStringLiteral("0:01:10")); // where it stopped
    EXPECT_EQ(w->T->text(), QStringLiteral("0:01:30"));
    EXPECT_EQ(w->LOrdre->text(), QStringLiteral("L'armée en 1er."));
    EXPECT_EQ(lancer(w), QStringLiteral("LANCER armée"));
    EXPECT_TRUE(w->BLancer->isEnabled());
    EXPECT_EQ(w->focusWidget(), w->TCoor);
    // The whole target, the three characters of "0,1", is selected with the focus in the box, so
    // the next keys typed replace it.
    EXPECT_EQ(w->TCoor->selLength(), 3);

    // A new launch starts again from the full wait.
    w->BLancer->click();
    EXPECT_EQ(w->TReste->text(), QStringLiteral("0:01:30"));
    tick(w);
    // One tick of 90 s gives 2475 / 90 = 27.5, floored to 27. Had the 20 earlier seconds been
    // kept, the bar would already be at 577.
    EXPECT_EQ(w->largeurLJ(), 27); // 2475 / 90
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(Attaque, StopWithoutAPlanOnlyStopsAndEmptiesTheBar) {
    // Without a plan, stopping must not invent one: the order and caption stay empty and the
    // button stays enabled, just as the window opened.
    auto* w = open();
    QTest::mouseClick(w->LStop, Qt::LeftButton);
    EXPECT_FALSE(w->Timer2->isActive());
    EXPECT_EQ(w->largeurLJ(), 0);
    EXPECT_EQ(w->LOrdre->text(), QString());
    EXPECT_EQ(w->T->text(), QString());
    EXPECT_EQ(lancer(w), QString());
    EXPECT_TRUE(w->BLancer->isEnabled());
    EXPECT_EQ(w->focusWidget(), w->TCoor);
}

TEST_F(Attaque, TheLaunchButtonDoesNothingWithoutAPlan) {
    auto* w = open();
    // Enabled does not mean that there is a plan. The window opens with the button enabled but
    // without a caption, so the click itself has to check that a plan exists.
    ASSERT_TRUE(w->BLancer->isEnabled()); // as the window opens
    w->BLancer->click();
    EXPECT_FALSE(w->Timer2->isActive());
    EXPECT_EQ(lancer(w), QString());
    EXPECT_TRUE(w->BLancer->isEnabled());
    EXPECT_EQ(w->TReste->text(), QString());
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_TRUE(fake.soundsPlayed.isEmpty());

    // After an end it is disabled until the next plan.
    plan(w, 600, 632);
    QTest::mouseClick(w->BLancer, Qt::LeftButton);
    tick(w, 2);
    EXPECT_FALSE(w->BLancer->isEnabled());
    EXPECT_EQ(lancer(w), QString());
    // The disabled button ignores the click, so the finished countdown cannot be started again
    // from what is left of its plan.
    QTest::mouseClick(w->BLancer, Qt::LeftButton);
    EXPECT_FALSE(w->Timer2->isActive());
    // The timings and the tick set by plan are still in place, so entering the target again is
    // enough to rebuild the plan and enable the button.
    target(w, QStringLiteral("0,1"));
    EXPECT_TRUE(w->BLancer->isEnabled());
    EXPECT_EQ(lancer(w), QStringLiteral("LANCER armée"));
}

TEST_F(Attaque, AZeroWaitSendsTheSecondWaveAtOnce) {
    auto* w = open();
    // The army is exactly 30 s slower, so it leaves first with a wait of 630 - 600 - 30 = 0.
    plan(w, 600, 630);
    ASSERT_EQ(w->T->text(), QStringLiteral("0:00:00"));
    int barDuringMessage = -1;
    fake.whileMessageOpen = [&](const Message&) { barDuringMessage = w->largeurLJ(); };
    // The whole end sequence runs inside this click, without any tick: the timer is not left
    // running, the bar is already full while the message is open, and the window is cleared before
    // the click returns.
    w->BLancer->click();
    EXPECT_FALSE(w->Timer2->isActive());
    EXPECT_EQ(barDuringMessage, 2475);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text,
              QStringLiteral("Temps écoulé = 0 secondes\r\n\r\nLancer les miliciens."));
    // Only the end cue is heard. A wait of zero never passes through the moment when 15 s remain.
    EXPECT_EQ(fake.soundsPlayed, QStringList{"2emeVague"});
    EXPECT_EQ(w->T->text(), QString());
    EXPECT_FALSE(w->BLancer->isEnabled());
    // A stray tick after the end changes nothing.
    tick(w);
    EXPECT_EQ(w->TReste->text(), QString());
    EXPECT_EQ(fake.messages.size(), 1u);
}

TEST_F(Attaque, WaitsPastNineHoursCountDownToTheirEnd) {
    bZel::Fenetres(Ligne::FAttaque, Colonne::Son) = 0.0;
    // Militia first: the wait is the militia's time less the army's, plus 30 s.
    const int waits[] = {32767, 32768, 86399};
    for (int wait : waits) {
        auto* w = open();
        // With the army at 30 s the added 30 s cancels out, so the militia's time is the wait
        // itself.
        plan(w, wait, 30);
        ASSERT_EQ(w->T->text(), EcritTemps(wait));
        w->BLancer->click();
        ASSERT_EQ(w->SecondesTotal, wait);
        // The division drops the half of an odd wait: 32767 is split into 16383 ticks here and
        // 16384 below, which still add up to the full wait.
        tick(w, wait / 2);
        EXPECT_EQ(w->largeurLJ(), int(std::floor(double(wait / 2) * 2475 / wait))) << wait;
        EXPECT_EQ(w->TReste->text(), EcritTemps(wait - wait / 2)) << wait;
        tick(w, wait - wait / 2);
        ASSERT_EQ(fake.messages.size(), 1u) << wait;
        EXPECT_EQ(fake.messages[0].text,
                  QStringLiteral("Temps écoulé = %1 secondes\r\n\r\nLancer l'armée.").arg(wait));
        EXPECT_FALSE(w->Timer2->isActive());
        fake.messages.clear();
        delete w;
    }
}

TEST_F(Attaque, ARelaunchDuringACountdownCountsTheNewWaitFromTheStart) {
    auto* w = open();
    plan(w, 600, 730); // wait 100 s
    w->BLancer->click();
    tick(w, 40);
    ASSERT_EQ(w->largeurLJ(), 990);
    // A new target while it counts: the plan comes back, the countdown goes on.
    bZel::Unites(5, UnitesColumn::InitialTime) = "680"; // wait 50 s
    // The new target replaces the displayed plan and enables the button, but the running countdown
    // keeps its old total: the next tick shows 59 s left of 100, not 49 of 50.
    target(w, QStringLiteral("0,1"));
    EXPECT_TRUE(w->Timer2->isActive());
    EXPECT_EQ(w->T->text(), QStringLiteral("0:00:50"));
    EXPECT_TRUE(w->BLancer->isEnabled());
    EXPECT_EQ(lancer(w), QStringLiteral("LANCER armée"));
    tick(w);
    EXPECT_EQ(w->TReste->text(), QStringLiteral("0:00:59"));
    EXPECT_EQ(w->SecondesEcoulees, 41);

    w->BLancer->click();
    EXPECT_EQ(w->TReste->text(), QStringLiteral("0:00:50"));
    // It is the launch, not the new target, that takes over the new total. It also resets the
    // elapsed seconds, otherwise the 41 already counted would leave only 9 s of the new wait.
    EXPECT_EQ(w->SecondesTotal, 50);
    EXPECT_EQ(w->SecondesEcoulees, 0);
    EXPECT_EQ(w->largeurLJ(), 0);
    tick(w);
    EXPECT_EQ(w->largeurLJ(), 49); // 2475 / 50
    // The forty-ninth of these ticks is the fiftieth since the relaunch and ends the count. The
    // message gives 50 seconds, the new wait, and there is only one, so the first countdown has
    // not ended separately.
    tick(w, 49);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text,
              QStringLiteral("Temps écoulé = 50 secondes\r\n\r\nLancer les miliciens."));
}

TEST_F(Attaque, TheWindowClosedDuringTheEndMessageIsLeftAlone) {
    auto* w = open();
    plan(w, 600, 631);
    w->BLancer->click();
    // The window is deleted while its own tick handler is still waiting for the message to close.
    // On return the handler must notice this before it clears any control or field.
    fake.whileMessageOpen = [&](const Message&) { delete w; };
    tick(w); // must not touch the deleted window after the box
    EXPECT_EQ(fake.messages.size(), 1u);
}

// --- Set-up ----------------------------------------------------------------

TEST_F(Attaque, TheCityListStopsAtTheFirstHiddenCity) {
    // A hiddenCity of -1 hides nothing. "-" in either coordinate hides a city and also ends the
    // list, so a later city with valid coordinates does not appear.
    struct Case {
        int hiddenCity;
        VillesColumn hiddenColumn;
        QStringList entries;
    };
    const Case cases[] = {
        {-1, VillesColumn::X, {"I - 0,0", "II - 100,200", "III - 300,400", "IV - 700,700"}},
        {2, VillesColumn::X, {"I - 0,0", "II - 100,200"}},
        {1, VillesColumn::Y, {"I - 0,0"}}, // city III given but after a hidden one
        {0, VillesColumn::X, {}},
    };
    for (const auto& c : cases) {
        // The cell is kept and put back at the end of the pass, since the next row expects the
        // other cities to be visible again.
        const bZel::Cell kept =
            c.hiddenCity >= 0 ? bZel::Villes(c.hiddenCity, c.hiddenColumn) : bZel::Cell();
        if (c.hiddenCity >= 0) bZel::Villes(c.hiddenCity, c.hiddenColumn) = "-";
        FAttaque w;
        QStringList entries;
        for (int i = 0; i < w.LVille->count(); ++i)
            entries << w.LVille->itemText(i);
        EXPECT_EQ(entries, c.entries) << c.hiddenCity;
        // An empty list has no current entry, which the combo box reports as -1. Otherwise the
        // first city is selected.
        EXPECT_EQ(w.LVille->currentIndex(), c.entries.isEmpty() ? -1 : 0);
        EXPECT_FALSE(w.LVille->isEditable());
        if (c.hiddenCity >= 0) bZel::Villes(c.hiddenCity, c.hiddenColumn) = kept;
    }
    // The texts are taken as stored.
    bZel::Villes(0, VillesColumn::X) = "120";
    bZel::Villes(0, VillesColumn::Y) = " 456";
    bZel::Villes(1, VillesColumn::Y).clear(); // an empty cell is not "-"
    // A new window is needed to see the changed cells, because the list is built with the window.
    // The space in " 456" is shown as stored, and the empty Y leaves nothing after the comma.
    FAttaque w;
    EXPECT_EQ(w.LVille->itemText(0), QStringLiteral("I - 120, 456"));
    EXPECT_EQ(w.LVille->itemText(1), QStringLiteral("II - 100,"));
}

TEST_F(Attaque, TheDefaultArmyIsTickedAndTheGuardRunsAtSetUp) {
    bZel::Unites(3, UnitesColumn::Army) = "oui";
    bZel::Unites(4, UnitesColumn::Army) = "Oui"; // exact and case-sensitive
    bZel::Unites(5, UnitesColumn::Army) = "oui ";
    bZel::Unites(6, UnitesColumn::Army) = "oui";
    bZel::Unites(6, UnitesColumn::ConstantTime) = "0"; // never given timings: refused while opening
    bZel::Unites(7, UnitesColumn::Army) = "oui";
    bZel::Unites(7, UnitesColumn::ConstantTime) = "00.00"; // not the text "0": accepted
    FAttaque w;
    // Only 3 and 7 end up ticked. Units 4 and 5 do not match "oui" exactly, and unit 6 matches but
    // is refused because its constant time is the text "0". That refusal is the single message
    // expected below.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(w.ChU[i]->text(), bZel::NomsUnites()[i]);
        EXPECT_EQ(w.ChU[i]->isChecked(), i == 3 || i == 7) << i;
    }
    EXPECT_EQ(w.ChU[0]->text(), QStringLiteral("Unité de Ravitaillement"));
    EXPECT_EQ(w.ChU[11]->text(), QStringLiteral("Catapulte"));
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, kGuardMessage);
    EXPECT_EQ(fake.messages[0].icon, MsgIcon::None);
    EXPECT_EQ(fake.messages[0].title, QStringLiteral("ZeL"));
}

// The guard compares text, not value. Only "0" exactly is refused, while "00.00", an empty cell
// and " 0" are accepted although they also read as zero.
TEST_F(Attaque, AUnitWithoutTimingsCannotStayTicked) {
    const std::pair<const char*, bool> cases[] = {
        {"0", true}, {"00.00", false}, {"0.5", false}, {"", false}, {" 0", false},
    };
    auto* w = open();
    w->show();
    target(w, QStringLiteral("3,4"));
    const QString arm = w->TArm->text();
    for (auto [constant, refused] : cases) {
        bZel::Unites(8, UnitesColumn::ConstantTime) = constant;
        // Unticked before each click, so that the click always tries to tick the box rather than
        // untick it.
        w->ChU[8]->setChecked(false);
        fake.messages.clear();
        // The click is aimed near the left edge, where the tick mark is drawn. The middle of such
        // a wide control may lie beyond its text, where a click does not count.
        QTest::mouseClick(w->ChU[8], Qt::LeftButton, {}, QPoint(6, w->ChU[8]->height() / 2));
        // A refused box is put back to unticked by the window itself, so it does not remain ticked
        // after the message.
        EXPECT_EQ(w->ChU[8]->isChecked(), !refused) << constant;
        ASSERT_EQ(fake.messages.size(), refused ? 1u : 0u) << constant;
        if (refused) {
            EXPECT_EQ(fake.messages[0].text, kGuardMessage);
        }
        // Unticking never complains.
        w->ChU[8]->setChecked(false);
        EXPECT_EQ(fake.messages.size(), refused ? 1u : 0u) << constant;
        // Ticking computes nothing.
        EXPECT_EQ(w->TArm->text(), arm) << constant;
    }
}

TEST_F(Attaque, TheWindowOpensEmptyAtItsStoredPlace) {
    auto* w = open();
    EXPECT_TRUE(w->isVisible());
    // The stored 15000 and 1500 twips divided by 15 give pixel 1000,100. The opening position is
    // also kept in twips in the two fields checked next.
    EXPECT_EQ(w->pos(), QPoint(1000, 100));
    EXPECT_EQ(w->LeftOuverture, 15000);
    EXPECT_EQ(w->TopOuverture, 1500);
    for (QLineEdit* box :
         std::initializer_list<QLineEdit*>{w->TCoor, w->TMili, w->TArm, w->T, w->TReste})
        EXPECT_EQ(box->text(), QString()) << box->objectName().toStdString();
    EXPECT_EQ(w->LDist->text(), QString());
    EXPECT_EQ(w->LOrdre->text(), QString());
    EXPECT_EQ(lancer(w), QString());
    EXPECT_TRUE(w->BLancer->isEnabled());
    EXPECT_EQ(w->largeurLJ(), 0);
    EXPECT_FALSE(w->Timer2->isActive());
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_EQ(w->Timer1->interval(), 38000);
    EXPECT_EQ(w->focusWidget(), w->TCoor);
    // The always-visible option is 0 in the fixture, so the window must not ask to be kept above
    // the others.
    EXPECT_TRUE(fake.onTop.empty());
}

TEST_F(Attaque, TheLauncherOpensOneWindowThatStartsAfreshEachTime) {
    // The launcher is given a function that builds the window, not the window itself. It calls it
    // when none is open, and otherwise returns the one already there.
    forms::define(Fenetre::FAttaque, [] { return new FAttaque; });
    bZel::Unites(3, UnitesColumn::Army) = "oui";
    auto* first = qobject_cast<FAttaque*>(forms::show(Fenetre::FAttaque));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(forms::show(Fenetre::FAttaque), first);
    first->ChU[3]->setChecked(false);
    first->LVille->setCurrentIndex(2);
    target(first, QStringLiteral("3,4"));
    first->close();
    // A window that deletes itself on close is only marked for deletion, and the deletion waits
    // for the event loop. No loop runs here, so the pending deletions are carried out by hand.
    // Without this, the launcher could still find the first window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(forms::find(Fenetre::FAttaque), nullptr);

    auto* second = qobject_cast<FAttaque*>(forms::show(Fenetre::FAttaque));
    ASSERT_NE(second, nullptr);
    // The unit was unticked in the first window, yet it is ticked here: ticks made in the window
    // are not written back to the settings, and the new window reads the defaults again.
    EXPECT_TRUE(second->ChU[3]->isChecked());
    EXPECT_EQ(second->LVille->currentIndex(), 0);
    EXPECT_EQ(second->TCoor->text(), QString());
    EXPECT_EQ(second->LDist->text(), QString());
}

TEST_F(Attaque, TheWindowFrameHasACloseBoxOnlyAndAFixedSize) {
    // This window lives on the stack, so the test must not close it: with the delete-on-close
    // attribute checked below, closing would delete an object that was not created with new.
    FAttaque w;
    EXPECT_EQ(w.objectName(), QStringLiteral("FAttaque"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Attaque"));
    EXPECT_TRUE(w.testAttribute(Qt::WA_DeleteOnClose));
    // 2595 / 15 = 173 and 7185 / 15 = 479. Equal minimum and maximum sizes are what keep the
    // player from resizing the window.
    EXPECT_EQ(w.size(), QSize(173, 479)); // 2595 x 7185 twips
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    const Qt::WindowFlags flags = w.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(w.windowIcon().isNull());
    // Controls bear their names and stand where the layout puts them.
    const std::tuple<const char*, int, int, int, int> places[] = {
        {"zL(5)", 60, 120, 2055, 255},    {"LVille", 1080, 60, 1485, 315},
        {"ChU(0)", 60, 540, 2535, 195},   {"ChU(11)", 60, 3180, 2535, 195},
        {"TCoor", 1620, 3540, 915, 255},  {"LDist", 1620, 3840, 855, 255},
        {"TMili", 1620, 4080, 915, 255},  {"TArm", 1620, 4380, 915, 255},
        {"LOrdre", 60, 4740, 2475, 315},  {"T", 1620, 5160, 915, 255},
        {"TReste", 1620, 5460, 915, 255}, {"BLancer", 60, 5820, 2475, 495},
        {"zL(1)", 60, 6420, 2475, 255},   {"LJB", 60, 6660, 2475, 255},
        {"LStop", 2190, 6960, 495, 255},
    };
    for (auto [name, l, t, wd, h] : places) {
        // Controls are found by object name, index included, as in "ChU(11)". Renaming one breaks
        // this lookup even if the window looks the same.
        auto* c = w.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->geometry(), twipsRect(l, t, wd, h)) << name;
    }
    EXPECT_EQ(textColor(w.LOrdre), QColor(192, 0, 0));
    EXPECT_TRUE(w.LOrdre->font().bold());
    EXPECT_TRUE(w.BLancer->font().bold());
    EXPECT_DOUBLE_EQ(w.BLancer->font().pointSizeF(), 11.25);
    EXPECT_EQ(background(w.LJ), QColor(192, 0, 0));
    EXPECT_EQ(textColor(w.TCoor), colours::darkBlue);
}

// --- Entering the target box -----------------------------------------------

TEST_F(Attaque, EnteringTheTargetBoxSelectsItsText) {
    auto* w = open();
    // Focus events and the application's focus widget depend on the window being active, so the
    // test waits for that before it moves the focus.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->TCoor->setText(QStringLiteral("312,87"));
    auto whole = [&] { return w->TCoor->selectedText() == QStringLiteral("312,87"); };

    // The focus is moved elsewhere first, because giving it to a box that already has it sends no
    // focus event and would select nothing.
    w->BLancer->setFocus();
    w->TCoor->setFocus(); // by the program
    EXPECT_TRUE(whole());

    w->ChU[11]->setFocus();
    // Tab from the last unit box must lead straight to the target box, so this also fixes that
    // step of the tab order.
    QTest::keyClick(w->ChU[11], Qt::Key_Tab); // by the keyboard
    EXPECT_EQ(QApplication::focusWidget(), w->TCoor);
    EXPECT_TRUE(whole());

    w->BLancer->setFocus();
    // Normally the click that brings the focus would place the caret and drop the selection. The
    // box must keep its text selected after this first click, and let only the next one place the
    // caret.
    QTest::mouseClick(w->TCoor, Qt::LeftButton, {}, QPoint(5, 5)); // by the mouse
    EXPECT_EQ(QApplication::focusWidget(), w->TCoor);
    EXPECT_TRUE(whole());
    QTest::mouseClick(w->TCoor, Qt::LeftButton, {},
                      QPoint(5, 5)); // a click inside places the caret
    EXPECT_FALSE(w->TCoor->hasSelectedText());

    // Typed over: the new target replaces the old one.
    w->BLancer->setFocus();
    w->TCoor->setFocus();
    QTest::keyClicks(w->TCoor, QStringLiteral("3.4"));
    EXPECT_EQ(w->TCoor->text(), QStringLiteral("3,4"));
}

TEST_F(Attaque, BackFromARefusalTheTargetKeepsItsCaret) {
    auto* w = open();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    type(w, QStringLiteral("750,10"));
    // A real window that takes the focus is needed here, as the test's message double does not
    // take it by itself. When the focus comes back, the rule of selecting the text on entry must
    // not apply.
    QWidget box; // stands for the message box, which takes the focus while open
    fake.whileMessageOpen = [&](const Message&) {
        box.show();
        box.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
    };
    enter(w);
    ASSERT_EQ(fake.messages.size(), 1u);
    box.hide();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(QApplication::focusWidget(), w->TCoor);
    // The player corrects the typed text where the caret was.
    EXPECT_FALSE(w->TCoor->hasSelectedText());
    // The caret is still after the sixth and last character of "750,10", where typing left it.
    EXPECT_EQ(w->TCoor->cursorPosition(), 6);
}

// The wiring to a real one-second timer.
TEST_F(Attaque, ARealTimerEndsAOneSecondWait) {
    // Here the seconds come from the running timer instead of direct calls to its handler, so this
    // test would notice a Timer2 that is started but not connected.
    fake.realClocks = true;
    auto* w = open();
    plan(w, 600, 631); // wait 1 s
    w->BLancer->click();
    // The wait keeps the event loop running, which the timer needs in order to fire. The 4 s limit
    // leaves room for a slow machine, and the wait ends as soon as the message arrives.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fake.messages.empty(); }, 4000));
    EXPECT_EQ(fake.messages.at(0).text,
              QStringLiteral("Temps écoulé = 1 secondes\r\n\r\nLancer les miliciens."));
    EXPECT_FALSE(w->Timer2->isActive());
}

} // namespace
