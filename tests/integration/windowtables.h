// What the integration tests give the windows they run together: four
// cities and every unit kind one cell a step, and an attack wave launched.
#pragma once

#include "FAttaque.h"
#include "bzel.h"
#include "controls.h"
#include "timetext.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace zel::test {

// Every city shown, and every unit kind in the militia's wave alone.
inline void fillCitiesAndUnits() {
    for (int k = 0; k < kCities; ++k) {
        bZel::Villes(k, VillesColumn::X) = QString::number(k);
        bZel::Villes(k, VillesColumn::Y) = QString::number(k);
    }
    for (int u = 0; u < kUnitKinds; ++u) {
        bZel::Unites(u, UnitesColumn::ConstantTime) = "06.00";
        bZel::Unites(u, UnitesColumn::Army) = " ";
    }
}

// The army of archers alone, sent to `target`: the militia leave `wait`
// seconds after them, and the wave's countdown starts from that wait.
inline void launchWave(FAttaque* attack, int wait, const QString& target) {
    bZel::Unites(1, UnitesColumn::InitialTime) = QString::number(600 + wait - 30);
    bZel::Unites(5, UnitesColumn::InitialTime) = "600";
    for (int u = 0; u < kUnitKinds; ++u)
        attack->ChU[u]->setChecked(u == 5);
    attack->TCoor->setFocus();
    attack->TCoor->clear();
    QTest::keyClicks(attack->TCoor, target);
    QTest::keyClick(attack->TCoor, Qt::Key_Return);
    ASSERT_EQ(attack->T->text(), EcritTemps(wait));
    attack->BLancer->click();
}

} // namespace zel::test
