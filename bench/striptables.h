// The settings the main window's benchmarks start from: four cities, so all
// eight city boxes show; the window at (1500, 1500) twips, not on top, with
// its end messages and end sounds on; the French number format.
#pragma once

#include "bzel.h"

inline void fillStripTables() {
    zel::NumberFormat::setUser(zel::NumberFormat::french());
    for (int k = 0; k < zel::kCities; ++k) {
        bZel::Villes(k, bZel::VillesColumn::X) = QString::number(100 + k);
        bZel::Villes(k, bZel::VillesColumn::Y) = QString::number(200 + k);
    }
    using bZel::Colonne;
    using bZel::Ligne;
    bZel::Fenetres(Ligne::FConstruction, Colonne::Left) = 1500.0;
    bZel::Fenetres(Ligne::FConstruction, Colonne::Top) = 1500.0;
    bZel::Fenetres(Ligne::FConstruction, Colonne::ToujoursVisible) = 0.0;
    bZel::Fenetres(Ligne::FConstruction, Colonne::Message) = 1.0;
    bZel::Fenetres(Ligne::FConstruction, Colonne::Son) = 1.0;
}
