// The wave countdown keeps true time: its ticks read the platform's true
// clock (the fake one here). The scenarios of early, late and sleeping ticks
// are replayed for every countdown of every window in one table
// (tests/integration/test_truetime.cpp); here, a relaunch.
#include "FAttaque.h"
#include "bzel.h"
#include "controls.h"
#include "secondtimer.h"
#include "zeltest.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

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
