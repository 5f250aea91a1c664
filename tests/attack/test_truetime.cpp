// The wave countdown keeps true time: its ticks read the platform's true
// clock (the fake one here), TReste shows what each took off, the elapsed
// count and the bar follow the real elapsed time up to the wait, and the
// warning and the end are heard and said once. How many seconds each tick
// takes off is the countdown model's rule (tests/rules/test_countdown.cpp).
#include "FAttaque.h"
#include "bzel.h"
#include "controls.h"
#include "secondtimer.h"
#include "zeltest.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <vector>

using namespace zel;
using namespace zel::test;

namespace {

class WaveTrueTime : public ZelTest {
protected:
    void SetUp() override {
        ZelTest::SetUp();
        bZel::Villes(0, VillesColumn::X) = "0";
        bZel::Villes(0, VillesColumn::Y) = "0";
        for (int u = 0; u < 12; ++u) {
            bZel::Unites(u, UnitesColumn::ConstantTime) = "06.00";
            bZel::Unites(u, UnitesColumn::Army) = " ";
        }
        bZel::Fenetres(Ligne::FAttaque, Colonne::Message) = 1.0;
        bZel::Fenetres(Ligne::FAttaque, Colonne::Son) = 1.0;
        addSound(QStringLiteral("2emeVague15"));
        addSound(QStringLiteral("2emeVague"));
        w = new FAttaque;
    }

    // The army alone (archers) one cell away: the militia leave first and
    // the wait is the militia's time plus 30 s less the army's.
    void launch(int wait) {
        bZel::Unites(1, UnitesColumn::InitialTime) = QString::number(600 + wait - 30);
        bZel::Unites(5, UnitesColumn::InitialTime) = "600";
        for (int u = 0; u < 12; ++u)
            w->ChU[u]->setChecked(u == 5);
        w->TCoor->setFocus();
        w->TCoor->clear();
        QTest::keyClicks(w->TCoor, QStringLiteral("0,1"));
        QTest::keyClick(w->TCoor, Qt::Key_Return);
        ASSERT_EQ(w->T->text(), EcritTemps(wait));
        w->BLancer->click();
        ASSERT_TRUE(w->Timer2->isActive());
    }

    FAttaque* w = nullptr;
};

TEST_F(WaveTrueTime, TheWaveCountdownTakesOffTheSecondsThatReallyPassed) {
    struct Step {
        qint64 pass;       // the clock moves on (negative: steps back), then a tick
        const char* shown; // TReste; "" once the window is cleared
        int elapsed;       // SecondesEcoulees (0 once cleared)
    };
    struct Scenario {
        const char* name;
        int wait;
        std::vector<Step> steps;
        int warnings, ends;
    };
    const Scenario scenarios[] = {
        {"a normal run", 3, {{1000, "0:00:02", 1}, {1000, "0:00:01", 2}, {1000, "", 0}}, 0, 1},
        {"an early tick, then a late one",
         100,
         {{999, "0:01:40", 0}, {1, "0:01:39", 1}, {6300, "0:01:33", 7}, {700, "0:01:32", 8}},
         0,
         0},
        {"a late tick across fifteen seconds warns once",
         40,
         {{1000, "0:00:39", 1}, {30'000, "0:00:09", 31}, {1000, "0:00:08", 32}},
         1,
         0},
        {"asleep across the warning and the end: the end alone, once",
         100,
         {{1000, "0:01:39", 1}, {2'400'000, "", 0}, {1000, "", 0}},
         0,
         1},
    };
    for (const auto& s : scenarios) {
        fake.soundsPlayed.clear();
        fake.messages.clear();
        int elapsedAtEnd = -1, barAtEnd = -1;
        fake.whileMessageOpen = [&](const Message&) {
            elapsedAtEnd = w->SecondesEcoulees;
            barAtEnd = w->largeurLJ();
        };
        launch(s.wait);
        for (const Step& step : s.steps) {
            fake.pass(step.pass);
            if (w->Timer2->isActive()) w->Timer2_Timer();
            EXPECT_EQ(w->TReste->text(), QString::fromLatin1(step.shown)) << s.name;
            EXPECT_EQ(w->SecondesEcoulees, step.elapsed) << s.name;
            if (w->Timer2->isActive()) {
                EXPECT_EQ(w->largeurLJ(), int(std::floor(step.elapsed * 2475.0 / s.wait)))
                    << s.name;
            }
        }
        EXPECT_EQ(fake.soundsPlayed.count(QStringLiteral("2emeVague15")), s.warnings) << s.name;
        EXPECT_EQ(fake.soundsPlayed.count(QStringLiteral("2emeVague")), s.ends) << s.name;
        ASSERT_EQ(int(fake.messages.size()), s.ends) << s.name;
        if (s.ends) {
            // The count and the bar stop at the wait, and the message states it.
            EXPECT_EQ(elapsedAtEnd, s.wait) << s.name;
            EXPECT_EQ(barAtEnd, 2475) << s.name;
            EXPECT_EQ(
                fake.messages[0].text,
                QStringLiteral("Temps écoulé = %1 secondes\r\n\r\nLancer l'armée.").arg(s.wait))
                << s.name;
        }
        w->LStop_Click();
    }
}

TEST_F(WaveTrueTime, ARelaunchCountsItsWaitAfresh) {
    launch(100);
    fake.pass(1000);
    w->Timer2_Timer();
    fake.pass(2000);
    w->Timer2_Timer();
    EXPECT_EQ(w->TReste->text(), QStringLiteral("0:01:37"));
    EXPECT_EQ(w->SecondesEcoulees, 3);
    EXPECT_EQ(w->decompte().text(), w->TReste->text());
    // A new launch counts its wait afresh, from a whole second after it.
    fake.pass(500);
    w->BLancer->setEnabled(true);
    w->BLancer->click();
    fake.pass(500);
    w->Timer2_Timer();
    EXPECT_EQ(w->TReste->text(), QStringLiteral("0:01:40"));
    fake.pass(500);
    w->Timer2_Timer();
    EXPECT_EQ(w->TReste->text(), QStringLiteral("0:01:39"));
    EXPECT_EQ(w->SecondesEcoulees, 1);
}

} // namespace
