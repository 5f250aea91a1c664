// The main window's tests start from four cities at (100 + k, 200 + k) and
// the window's stored place; each fixture then sets the options it tests.
#pragma once

#include "bzel.h"
#include "zeltest.h"

namespace zel::test {

// The pictures of the gold and free buttons, idle and running.
inline const QString kOr = QStringLiteral(":/pictures/or.svg");
inline const QString kOrMarche = QStringLiteral(":/pictures/or_marche.svg");
inline const QString kLibre = QStringLiteral(":/pictures/libre.svg");
inline const QString kLibreMarche = QStringLiteral(":/pictures/libre_marche.svg");

class CountdownTest : public ZelTest {
protected:
    void SetUp() override {
        ZelTest::SetUp();
        for (int k = 0; k < kCities; ++k) {
            bZel::Villes(k, bZel::VillesColumn::X) = QString::number(100 + k);
            bZel::Villes(k, bZel::VillesColumn::Y) = QString::number(200 + k);
        }
        bZel::Fenetres(Ligne::FConstruction, Colonne::Left) = 16275.0;
        bZel::Fenetres(Ligne::FConstruction, Colonne::Top) = 300.0;
    }
};

// With the end message and sound options on and the file of every cue of the
// window in place.
class SoundingCountdownTest : public CountdownTest {
protected:
    void SetUp() override {
        CountdownTest::SetUp();
        bZel::Fenetres(Ligne::FConstruction, Colonne::Message) = 1.0;
        bZel::Fenetres(Ligne::FConstruction, Colonne::Son) = 1.0;
        for (int i = 0; i < kCityBoxes; ++i)
            addSound(bZel::NomSon(i));
        for (const char* cue : {"FinOr", "FinLibre15", "FinLibre"})
            addSound(QString::fromLatin1(cue));
    }
};

} // namespace zel::test
