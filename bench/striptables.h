// The settings the main window's benchmarks start from: four cities, so all
// eight city boxes show; the window at (1500, 1500) twips, not on top, with
// its end messages and end sounds on; the French number format.
#pragma once

#include "bzel.h"

inline void fillStripTables() {
    zel::NumberFormat::setUser(zel::NumberFormat::french());
    for (int k = 0; k < 4; ++k) {
        bZel::Villes(k, 0) = QString::number(100 + k);
        bZel::Villes(k, 1) = QString::number(200 + k);
    }
    bZel::Fenetres(0, 0) = 1500.0;
    bZel::Fenetres(0, 1) = 1500.0;
    bZel::Fenetres(0, 2) = 0.0;
    bZel::Fenetres(0, 3) = 1.0; // end messages
    bZel::Fenetres(0, 4) = 1.0; // end sounds
}
