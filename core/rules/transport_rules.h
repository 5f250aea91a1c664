// The transport calculator's arithmetic: what a batch of units costs and
// consumes, how many supply wagons carry a quantity, and the reader of a
// resource table pasted from the game.
#pragma once

#include "cell.h"
#include "names.h"

#include <QString>
#include <QStringList>

#include <array>
#include <iterator>
#include <optional>

namespace zel {

// The resources a batch costs: food, wood, ore, stone, in this order in the
// cost table, the window's boxes and the pasted table.
inline constexpr int kResources = 4;
// The cost table's columns: the resources, then the consumption per hour.
inline constexpr int kCostColumns = kResources + 1;
inline constexpr int kPerHourColumn = kResources;

// Per-unit cost, rows in the order of the unit kinds; columns food, wood,
// ore, stone, then the consumption per hour of one unit.
inline constexpr int kUnitCosts[][kCostColumns] = {
    {50, 150, 50, 0, 2},           // Unité de Ravitaillement
    {80, 100, 50, 0, 3},           // Milicien
    {100, 200, 150, 0, 5},         // Eclaireur
    {150, 500, 100, 0, 6},         // Fantassin
    {200, 150, 400, 0, 7},         // Paladin
    {300, 350, 300, 0, 9},         // Archer
    {1000, 600, 500, 0, 18},       // Cavalerie
    {2000, 500, 2500, 0, 35},      // Cavalerie lourde
    {600, 1500, 350, 0, 10},       // Wagon de ravitaillement
    {2500, 3000, 1800, 0, 50},     // Baliste
    {4000, 6000, 1500, 0, 100},    // Bélier
    {5000, 5000, 1200, 8000, 250}, // Catapulte
};
static_assert(std::size(kUnitCosts) == kUnitKinds, "a cost row for each unit kind");

// Quantities are whole numbers written in full in the quantity box and read
// back from it; from 1E+15 on the number text turns to the exponent form and
// a double no longer holds every whole number, so a batch that large is refused.
inline constexpr double kQuantityLimit = 1e15;

// One addition to a total of resources: the sum rounded to the nearest whole
// number, ties to the even neighbour.
double AddToTotal(double total, double amount);

// The quantity as the quantity box shows a total: a whole number in plain digits.
QString QuantityText(double total);

// What a batch of `count` units costs, `costs` being the chosen unit's row of
// the cost table (all 0 while none is chosen).
struct Batch {
    enum class Outcome {
        NoCount,  // a count of 0: nothing changes
        TooLarge, // the amounts would reach kQuantityLimit
        Computed,
    };
    Outcome outcome = Outcome::NoCount;
    // Per resource; none where the unit needs none of it.
    std::array<std::optional<double>, kResources> amounts{};
    double total = 0;   // the quantity to carry
    double perHour = 0; // the batch's consumption
};
Batch ComputeBatch(double count, const std::array<double, kCostColumns>& costs);

// The largest whole batch whose consumption does not exceed `consumption`,
// for units that each consume `perUnit` (above 0); none when that batch
// would reach kQuantityLimit.
std::optional<double> BatchForConsumption(double consumption, double perUnit);

// The number of wagons for a quantity: the ceiling of quantity / capacity.
struct WagonCount {
    enum class Outcome {
        Counted,
        NoCapacity,       // no capacity above 0 stored (empty, 0, no number)
        NegativeCapacity, // a capacity is stored, below 0: no count of wagons
        NoFiniteCount,    // the quotient is no finite number
    };
    Outcome outcome = Outcome::Counted;
    double wagons = 0; // when counted
};
WagonCount CountWagons(double quantity, const Cell& capacity);

// The reader of a pasted resource table. Commas are removed and every line
// break, whatever its form, parts two lines; lines 0 to 3 are the labels, 5
// to 8 the amounts needed, 10 to 13 the amounts on hand, each read by the
// leading-number rule. One result line for each row that lacks something,
// in row order: the grouped difference, " ", the label. None when the text
// is no table (fewer than 14 lines) or its differences add up to no finite
// number.
struct PastedTable {
    QStringList lines;
    double total = 0;
};
std::optional<PastedTable> ReadPastedTable(const QString& text);

} // namespace zel
