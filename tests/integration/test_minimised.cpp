// What an end does to the strip when the player has minimised it: a city
// box's end brings it back once its box (if any) is closed, whatever the
// message option says; the gold stopwatch, the free countdown and the attack
// wave leave it where it is.
#include "FAttaque.h"
#include "FConstruction.h"
#include "Image.h"
#include "bzel.h"
#include "controls.h"
#include "secondtimer.h"
#include "windowtables.h"
#include "zeltest.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

using namespace zel;
using namespace zel::test;

namespace {

// Each countdown end is a small function that starts a countdown, moves the fake clock to its end
// and calls the timer handler by hand, so no real time passes. The test runs a table of these ends
// against a fresh minimised strip, with the message option on and then off. A hook on the fake
// records how the strip stands while a message box is open, and the checks after the end compare
// sound, box count and window state with the table.
class Minimised : public ZelTest {
protected:
    void SetUp() override {
        ZelTest::SetUp();
        fillCitiesAndUnits();
        bZel::Fenetres(Ligne::FConstruction, Colonne::Son) = 1.0;
        bZel::Fenetres(Ligne::FAttaque, Colonne::Son) = 1.0;
        for (const char* cue : {"fc1", "FinOr", "FinLibre", "2emeVague"})
            addSound(QString::fromLatin1(cue));
    }
};

// Brings one countdown of `strip` (or of a window beside it) to its end.
using End = std::function<void(FConstruction* strip, FakePlatform& fake)>;

// Typing a time and pressing Return starts the box; the clock must move before the handler is
// called, or the second would not have run out.
void endCityBox(FConstruction* strip, FakePlatform& fake) {
    strip->T[0]->setText(QStringLiteral("0:00:01"));
    QTest::keyClick(strip->T[0], Qt::Key_Return);
    fake.pass(1000);
    strip->Timer1_Timer(0);
}

void endGold(FConstruction* strip, FakePlatform& fake) {
    QTest::mouseClick(strip->IOr[0], Qt::LeftButton);
    fake.pass(15 * 60 * 1000);
    strip->TimerOr_Timer();
}

// Both answers are queued before the click, in the order they are asked for: the time first, then
// the message.
void endFree(FConstruction* strip, FakePlatform& fake, const QString& message) {
    fake.answer(QStringLiteral("0:01"));
    fake.answer(message);
    QTest::mouseClick(strip->ILibre[0], Qt::LeftButton);
    fake.pass(1000);
    strip->TimerLibre_Timer();
}

// The army alone (archers) one cell away from city I, a wait of one second.
void endWave(FConstruction*, FakePlatform& fake) {
    auto attack = std::make_unique<FAttaque>();
    // Gives 571 for unit 1 against 600 for unit 5; the 1 in the sum is the wanted wait in seconds.
    bZel::Unites(1, UnitesColumn::InitialTime) = QString::number(600 + 1 - 30);
    bZel::Unites(5, UnitesColumn::InitialTime) = "600";
    // Sets all twelve boxes, so the army does not depend on which ones the window ticks when it
    // opens.
    for (int u = 0; u < 12; ++u)
        attack->ChU[u]->setChecked(u == 5);
    attack->TCoor->setFocus();
    QTest::keyClicks(attack->TCoor, QStringLiteral("0,1"));
    QTest::keyClick(attack->TCoor, Qt::Key_Return);
    attack->BLancer->click();
    // A failed assertion here leaves only this function; the test then goes on to its own checks.
    ASSERT_TRUE(attack->Timer2->isActive());
    fake.pass(1000);
    attack->Timer2_Timer();
}

TEST_F(Minimised, OnlyACityBoxsEndRestoresTheStripAndOnlyOnceItsBoxIsClosed) {
    struct Case {
        const char* name;
        End end;
        const char* cue;
        // Whether a box is expected under each setting of the option. The free countdown has the
        // same value in both, as its own message decides.
        bool boxWithMessageOn, boxWithMessageOff;
        bool restores;
    };
    const Case cases[] = {
        {"a city box", endCityBox, "fc1", true, false, true},
        {"the gold stopwatch", endGold, "FinOr", false, false, false},
        {"the free countdown with a message",
         [](FConstruction* s, FakePlatform& f) { endFree(s, f, QStringLiteral("Rentrer")); },
         "FinLibre", true, true, false},
        {"the free countdown without a message",
         [](FConstruction* s, FakePlatform& f) { endFree(s, f, QString()); }, "FinLibre", false,
         false, false},
        {"the attack wave", endWave, "2emeVague", true, false, false},
    };
    for (const Case& c : cases) {
        for (bool message : {true, false}) {
            const std::string what =
                std::string(c.name) + (message ? ", message option on" : ", message option off");
            bZel::Fenetres(Ligne::FConstruction, Colonne::Message) = message ? 1.0 : 0.0;
            bZel::Fenetres(Ligne::FAttaque, Colonne::Message) = message ? 1.0 : 0.0;
            // The fake lives through all ten runs, so what the previous one recorded is dropped
            // first.
            fake.messages.clear();
            fake.soundsPlayed.clear();
            auto strip = std::make_unique<FConstruction>();
            strip->show();
            strip->showMinimized();
            ASSERT_TRUE(strip->isMinimized()) << what;
            int boxes = 0;
            bool minimisedUnderTheBox = false;
            // The state has to be noted while the box is open: once it is closed, a city box's end
            // has already restored the strip.
            fake.whileMessageOpen = [&](const Message&) {
                ++boxes;
                minimisedUnderTheBox = strip->isMinimized();
            };

            c.end(strip.get(), fake);

            // Comparing the whole list also rules out a second cue or a repeated one.
            EXPECT_EQ(fake.soundsPlayed, QStringList{QString::fromLatin1(c.cue)}) << what;
            const bool box = message ? c.boxWithMessageOn : c.boxWithMessageOff;
            EXPECT_EQ(boxes, box ? 1 : 0) << what;
            // Without a box the hook never runs and the flag keeps its initial false, so it means
            // something only here.
            if (box) {
                EXPECT_TRUE(minimisedUnderTheBox) << what;
            }
            EXPECT_EQ(strip->isMinimized(), !c.restores) << what;
            // The hook holds references to locals of this turn of the loop, so it is removed
            // before they go.
            fake.whileMessageOpen = nullptr;
        }
    }
}

} // namespace
