#include "transport_rules.h"

#include "numbers.h"
#include "paramfile.h"

#include <cmath>

namespace zel {

namespace {

// The pasted text's lines. The paste area turns each line break of a pasted
// text (CR LF from the game on Windows, often LF elsewhere) into one of its
// own and gives it back as LF; each break, whatever its form, separates two
// lines, and a text without any is a single line.
QStringList pastedLines(QString text) {
    text.remove(u',');
    // A page in French may group digits with no-break spaces; they read as
    // the blanks they look like.
    text.replace(QChar(0x00A0), u' ');
    text.replace(QChar(0x202F), u' ');
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(u'\n', QStringLiteral("\r\n"));
    return Decoupe(text, QStringLiteral("\r\n"));
}

} // namespace

double AddToTotal(double total, double amount) {
    return RoundHalfEven(total + amount);
}

QString QuantityText(double total) {
    return FixedText(total, 0);
}

Batch ComputeBatch(double count, const std::array<double, kCostColumns>& costs) {
    Batch batch;
    if (count == 0) return batch;

    double magnitude = 0;
    for (int i = 0; i < kResources; ++i)
        if (costs[i] > 0) magnitude += std::fabs(count * costs[i]);
    if (!(magnitude < kQuantityLimit)) {
        batch.outcome = Batch::Outcome::TooLarge;
        return batch;
    }

    batch.outcome = Batch::Outcome::Computed;
    for (int i = 0; i < kResources; ++i) {
        if (!(costs[i] > 0)) continue;
        const double amount = count * costs[i];
        batch.amounts[i] = amount;
        batch.total = AddToTotal(batch.total, amount);
    }
    batch.perHour = count * costs[kPerHourColumn];
    return batch;
}

std::optional<double> BatchForConsumption(double consumption, double perUnit) {
    const double count = std::floor(consumption / perUnit);
    if (!(std::fabs(count) < kQuantityLimit)) return std::nullopt;
    return count;
}

WagonCount CountWagons(double quantity, const Cell& capacity) {
    const double c = capacity.number();
    if (c < 0) return {WagonCount::Outcome::NegativeCapacity};
    if (!(c > 0)) return {WagonCount::Outcome::NoCapacity};
    const double r = quantity / c;
    if (!std::isfinite(r)) return {WagonCount::Outcome::NoFiniteCount};
    return {WagonCount::Outcome::Counted, std::ceil(r)};
}

std::optional<PastedTable> ReadPastedTable(const QString& text) {
    const QStringList lines = pastedLines(text);
    if (lines.size() < 14) return std::nullopt;
    PastedTable table;
    for (int i = 0; i < kResources; ++i) {
        const double d = LeadingNumber(lines[i + 5]) - LeadingNumber(lines[i + 10]);
        if (d > 0) {
            table.lines << GroupedText(d) + u' ' + lines[i];
            table.total += d;
        }
    }
    // Amounts near the double's limit whose difference overflows: no table
    // the game shows.
    if (!std::isfinite(table.total)) return std::nullopt;
    return table;
}

} // namespace zel
