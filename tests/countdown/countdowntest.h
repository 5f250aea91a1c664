// The main window's tests start from four cities at (100 + k, 200 + k) and
// the window's stored place; each fixture then sets the options it tests.
#pragma once

#include "bzel.h"
#include "zeltest.h"

namespace zel::test {

class CountdownTest : public ZelTest {
protected:
    void SetUp() override {
        ZelTest::SetUp();
        for (int k = 0; k < 4; ++k) {
            bZel::Villes(k, 0) = QString::number(100 + k);
            bZel::Villes(k, 1) = QString::number(200 + k);
        }
        bZel::Fenetres(Ligne::FConstruction, Colonne::Left) = 16275.0;
        bZel::Fenetres(Ligne::FConstruction, Colonne::Top) = 300.0;
    }
};

} // namespace zel::test
