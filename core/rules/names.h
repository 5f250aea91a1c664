// The program's windows, its counts (cities, countdown boxes, unit kinds) and
// the cells of the settings tables, by name: a misspelt window or cell does
// not compile, and a count is changed in one place.
#pragma once

#include <QString>

namespace zel {

// The windows of the program. Each is defined, shown and found through this
// list; its objectName is its name here (nom), which tests and the layering
// find it by.
enum class Fenetre { FConstruction, FAttaque, FTransport, FParam };

// "FConstruction", "FAttaque", "FTransport", "FParam".
QString nom(Fenetre fenetre);

// The cities I to IV: rows 0 to 3 of Villes, in every list of cities.
inline constexpr int kCities = 4;
// "I", "II", "III", "IV" for cities 0 to 3.
QString cityNumeral(int city);
// Each city has two countdown boxes, construction then training: box 2k and
// box 2k + 1 are city k's, T(0) to T(7) in the countdown window.
inline constexpr int kBoxesPerCity = 2;
inline constexpr int kCityBoxes = kCities * kBoxesPerCity;

// The unit kinds, 0 to 11 in the order of NomsUnites: rows of Unites, the
// attack window's boxes, the transport window's list and its cost table.
inline constexpr int kUnitKinds = 12;
// The militia of the attack window: always this kind, whatever its box says.
inline constexpr int kMilitia = 1;

// The spare rows. A parameter file with a fifth city or a thirteenth unit
// record (edited by hand) is read, not refused: the record goes into this
// row, which no window shows, and the writer writes kCities and kUnitKinds
// records only, so the spare record is gone after the next save. A sixth
// record is refused.
inline constexpr int kSpareCityRow = kCities;
inline constexpr int kSpareUnitRow = kUnitKinds;

// A coordinate of the map, a city's or a target's: 0 to kCoordMax on both axes.
inline constexpr double kCoordMax = 749;

// The columns of Villes, as texts; a third column is never used. Either one
// "-" hides the city and every city after it.
enum class VillesColumn {
    X, // "0" ... "749", or "-"
    Y,
};

// The columns of Unites, as texts; a fourth column is never used.
enum class UnitesColumn {
    InitialTime,  // seconds to cross the first cell; "0" when not entered
    ConstantTime, // seconds for each further cell, read by the leading-number rule
    Army,         // "oui" when in the army by default, else " "
};

// The rows of Fenetres: the windows that keep a place and options.
enum class Ligne { FConstruction, FAttaque, FTransport };

// The window whose row of Fenetres this is.
constexpr Fenetre windowOf(Ligne row) {
    switch (row) {
    case Ligne::FConstruction:
        return Fenetre::FConstruction;
    case Ligne::FAttaque:
        return Fenetre::FAttaque;
    case Ligne::FTransport:
        return Fenetre::FTransport;
    }
    return Fenetre::FConstruction;
}

// The columns of Fenetres. The transport window has no countdown: its third
// column holds the capacity of one supply wagon, and its fourth is read and
// written back but used by no window. A sixth column read from the file is
// kept for no one (the file's reader reaches it by position).
enum class Colonne {
    Left,                    // of the outer frame, in twips
    Top,                     // of the outer frame, in twips
    ToujoursVisible,         // an option: on when not 0 (optionOn)
    Message,                 // an option: on only when 1 (optionOn)
    Son,                     // an option: on only when 1 (optionOn)
    CapaciteWagon = Message, // on the FTransport row only
};
// The columns the parameter file writes for each window, Left to Son.
inline constexpr int kFenetresColumnsWritten = int(Colonne::Son) + 1;

// Whether an option is on as its cell holds it: above all windows whenever
// the value is not 0; a message or a sound only when it is exactly 1, so a
// hand-edited 2 leaves them off. Every reader of an option asks this.
constexpr bool optionOn(Colonne option, double value) {
    return option == Colonne::ToujoursVisible ? value != 0 : value == 1;
}

} // namespace zel
