// Settings cells and the fixed-size grids that hold them.
#pragma once

#include "names.h"

#include <QString>

#include <array>
#include <variant>

namespace zel {

// A settings cell is empty, a text or a number. Readers compare it as text or
// read it as a number; an empty cell is "" as text and 0 as a number.
class Cell {
public:
    Cell() = default;
    Cell(const QString& text) : value_(text) {}
    Cell(const char* text) : value_(QString::fromUtf8(text)) {}
    Cell(double number) : value_(number) {}
    Cell(int number) : value_(double(number)) {}

    bool isEmpty() const { return std::holds_alternative<std::monostate>(value_); }
    bool isText() const { return std::holds_alternative<QString>(value_); }
    bool isNumber() const { return std::holds_alternative<double>(value_); }

    // Text form: the text itself, the number text of a number, "" when empty.
    QString text() const;
    // Numeric form: the number itself, the leading number of a text, 0 when empty.
    double number() const;

    void clear() { value_ = std::monostate{}; }

    bool operator==(const Cell& other) const { return value_ == other.value_; }

private:
    std::variant<std::monostate, QString, double> value_;
};

// A grid of Rows x Cols cells addressed as grid(row, column), both from 0, or
// by the names of Row and Col where they are named; at(row, column) reaches
// a cell by its position, as the parameter file lays the cells out.
template <int Rows, int Cols, class Row = int, class Col = int> class Grid {
public:
    static constexpr int rows = Rows;
    static constexpr int cols = Cols;

    Cell& operator()(Row r, Col c) { return at(int(r), int(c)); }
    const Cell& operator()(Row r, Col c) const { return at(int(r), int(c)); }
    Cell& at(int r, int c) { return cells_.at(std::size_t(r) * Cols + std::size_t(c)); }
    const Cell& at(int r, int c) const { return cells_.at(std::size_t(r) * Cols + std::size_t(c)); }
    void clear() { cells_.fill(Cell{}); }
    // Whether two grids hold the same cells.
    bool operator==(const Grid& other) const { return cells_ == other.cells_; }

private:
    std::array<Cell, std::size_t(Rows) * Cols> cells_{};
};

// Each grid has one column more than any window uses, and Villes and Unites
// their spare row (names.h).
using VillesGrid = Grid<kSpareCityRow + 1, 3, int, VillesColumn>;
using UnitesGrid = Grid<kSpareUnitRow + 1, 4, int, UnitesColumn>;
using FenetresGrid = Grid<3, 6, Ligne, Colonne>;

} // namespace zel
