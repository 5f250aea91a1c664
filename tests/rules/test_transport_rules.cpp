// The transport calculator's arithmetic without its window: the batch
// amounts and their total, the consumption, the wagons and the reader of a
// pasted resource table.
#include "rulestest.h"
#include "transport_rules.h"
#include "transportcases.h"

#include <cmath>
#include <limits>

using namespace zel;
using namespace zel::test;

namespace {

// ComputeBatch takes its costs as a plain array, so the row of kUnitCosts is copied into one. Both
// the four resource amounts and the hourly consumption come out of these five values.
std::array<double, 5> costsOf(int unit) {
    std::array<double, 5> c{};
    for (int i = 0; i < 5; ++i)
        c[i] = kUnitCosts[unit][i];
    return c;
}

// --- Batches ---------------------------------------------------------------

class Batches : public FrenchFormat {};

TEST_F(Batches, AmountsTotalAndConsumptionOfACount) {
    struct Case {
        int unit;
        double count;
        double amounts[4]; // -1: the unit needs none of it
        double total;
        double perHour;
    };
    // Amounts are count times cost: ten Milicien at 80, 100 and 50 give 800, 1000 and 500, in
    // total 2300. A negative count is computed like any other. No expected amount may be exactly
    // -1, because that value marks an absent one.
    const Case cases[] = {
        {Milicien, 10, {800, 1000, 500, -1}, 2300, 30},
        {Catapulte, 10, {50000, 50000, 12000, 80000}, 192000, 2500},
        {Milicien, 33, {2640, 3300, 1650, -1}, 7590, 99},
        {Archer, 11, {3300, 3850, 3300, -1}, 10450, 99},
        {Ravitaillement, 1, {50, 150, 50, -1}, 250, 2},
        {Ravitaillement, 0.1, {5, 15, 5, -1}, 25, 0.2},
        {Milicien, 2, {160, 200, 100, -1}, 460, 6}, // "2,5" typed: a comma ends the number
        {Milicien, 2.5, {200, 250, 125, -1}, 575, 7.5},
        {Milicien, 1500, {120000, 150000, 75000, -1}, 345000, 4500},
        {Milicien, 12, {960, 1200, 600, -1}, 2760, 36},
        {Milicien, -2, {-160, -200, -100, -1}, -460, -6},
        // 80.8 + 101 + 50.5: each addition rounds, ties to even (232.5 gives 232).
        {Milicien, 1.01, {80.8, 101, 50.5, -1}, 232, 3.03},
        // Totals are not bound to 32 bits.
        {Catapulte, 1000000, {5e9, 5e9, 1.2e9, 8e9}, 19200000000, 250000000},
        // At the bound: 999 999 999 993 600 resources.
        {Catapulte,
         52083333333,
         {260416666665000, 260416666665000, 62499999999600, 416666666664000},
         999999999993600,
         13020833333250},
    };
    for (const Case& c : cases) {
        const Batch b = ComputeBatch(c.count, costsOf(c.unit));
        ASSERT_EQ(b.outcome, Batch::Outcome::Computed) << c.unit << " x " << c.count;
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(b.amounts[i].has_value(), c.amounts[i] != -1) << c.unit << " " << i;
            if (b.amounts[i]) {
                // Amounts may carry a fraction that binary doubles cannot hold exactly, such as
                // 1.01 x 80 = 80.8, so they are compared with a tolerance. The total is rounded to
                // a whole number at each addition and can be compared exactly.
                EXPECT_DOUBLE_EQ(*b.amounts[i], c.amounts[i]) << c.unit << " " << i;
            }
        }
        EXPECT_EQ(b.total, c.total) << c.unit << " x " << c.count;
        EXPECT_DOUBLE_EQ(b.perHour, c.perHour) << c.unit << " x " << c.count;
        EXPECT_EQ(QuantityText(b.total), QString::number(qint64(c.total)));
    }
}

TEST_F(Batches, NoCountChangesNothingAndAHugeOneIsRefused) {
    EXPECT_EQ(ComputeBatch(0, costsOf(Milicien)).outcome, Batch::Outcome::NoCount);
    EXPECT_EQ(ComputeBatch(-0.0, costsOf(Milicien)).outcome, Batch::Outcome::NoCount);
    // A Catapulte costs 19200 resources in all, so 52083333334 of them make 1 000 000 000 012 800,
    // just past the bound, while one fewer is still computed. The magnitude counts, so -1e14 is
    // refused too, and counts near the double's limit must be refused even where the product would
    // overflow.
    for (double count :
         {100000000000.0, -1e14, 1e300, 1e308, 52083333334.0, std::numeric_limits<double>::max()})
        EXPECT_EQ(ComputeBatch(count, costsOf(Catapulte)).outcome, Batch::Outcome::TooLarge)
            << count;
    // No unit chosen: every cost reads 0, nothing is needed.
    const Batch none = ComputeBatch(10, {});
    EXPECT_EQ(none.outcome, Batch::Outcome::Computed);
    EXPECT_EQ(none.total, 0);
    for (const auto& a : none.amounts)
        EXPECT_FALSE(a.has_value());
}

TEST_F(Batches, AConsumptionGivesTheLargestWholeBatchWithinIt) {
    struct Case {
        double consumption, perUnit;
        double count; // NaN: refused as too large
    };
    // NaN can stand for a refusal because no computed count is NaN. It does not compare equal even
    // to itself, so the check below has to use std::isnan.
    const double refused = std::numeric_limits<double>::quiet_NaN();
    // The quotient is rounded down: 100 / 3 gives 33. Down also holds below zero, where -1 / 3
    // gives -1 and not 0. A quotient too large for a batch gives no value, as with 3e15 / 3.
    const Case cases[] = {
        {100, 3, 33},          {99, 9, 11},           {99.9, 3, 33},
        {1000, 3, 333},        {999, 3, 333},         {2, 3, 0},
        {-3, 3, -1},           {-1, 3, -1},           {1e20, 3, refused},
        {1e300, 250, refused}, {1.7e308, 2, refused}, {3e15, 3, refused},
    };
    for (const Case& c : cases) {
        const auto count = BatchForConsumption(c.consumption, c.perUnit);
        ASSERT_EQ(count.has_value(), !std::isnan(c.count)) << c.consumption;
        if (count) {
            EXPECT_EQ(*count, c.count) << c.consumption;
        }
    }
}

// Re-summing reads each amount text by the leading-number rule: in a comma
// format a fraction is cut off, in a dot format it is rounded.
TEST_F(Batches, AResumOfTheAmountTextsRoundsEachAddition) {
    struct Case {
        NumberFormat format;
        double all, withoutOre;
    };
    // In the French format the texts "80,8", "101" and "50,5" read as 80, 101 and 50, giving 231.
    // In the dot format 80.8 makes the total 81, 101 makes it 182, and 50.5 makes 232.5, which
    // rounds to 232. Ore is the third amount, so leaving it out gives 181 and 182.
    const Case cases[] = {
        {NumberFormat::french(), 231, 181},
        {NumberFormat::dot(), 232, 182},
    };
    const double amounts[3] = {80.8, 101, 50.5};
    for (const Case& c : cases) {
        double all = 0, withoutOre = 0;
        for (int i = 0; i < 3; ++i) {
            // The amount goes through its text on purpose: the sum depends on what is shown, not
            // on the double behind it.
            const double read = LeadingNumber(NumberText(amounts[i], c.format));
            all = AddToTotal(all, read);
            if (i != 2) withoutOre = AddToTotal(withoutOre, read);
        }
        EXPECT_EQ(all, c.all) << c.format.decimal.toStdString();
        EXPECT_EQ(withoutOre, c.withoutOre) << c.format.decimal.toStdString();
    }
    // The sum is rounded, not the amount before it is added: 1 + 1.5 is 2.5 and gives 2, where
    // rounding 1.5 first would give 3. Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives
    // 4.
    const std::tuple<double, double, double> sums[] = {{0, 2.5, 2},   {0, 3.5, 4},   {1, 1.5, 2},
                                                       {0, -2.5, -2}, {10, 0.4, 10}, {10, 0.6, 11}};
    for (auto [total, amount, sum] : sums)
        EXPECT_EQ(AddToTotal(total, amount), sum) << total << " + " << amount;
}

TEST_F(Batches, TheQuantityIsWrittenAsAWholeNumberInFull) {
    // 1e20 and -1e19 lie outside the range of a 64-bit integer, so the text cannot come from a
    // cast to one. Negative zero loses its sign, and NaN is written as 0.
    const std::pair<double, const char*> cases[] = {
        {2300, "2300"},
        {0, "0"},
        {-0.0, "0"},
        {-460, "-460"},
        {999999999993600, "999999999993600"},
        {1e20, "100000000000000000000"},
        {-1e19, "-10000000000000000000"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (auto [total, text] : cases)
        EXPECT_EQ(QuantityText(total), QString::fromLatin1(text)) << total;
}

// --- Wagons ----------------------------------------------------------------

TEST_F(Batches, WagonsAreTheCeilingOfTheQuantityOverTheCapacity) {
    using Outcome = WagonCount::Outcome;
    struct Case {
        double quantity;
        Cell capacity;
        Outcome outcome;
        const char* wagons; // as the window shows them, when counted
    };
    // The capacity may be a number, a text that reads as one, or empty. Empty, zero and unreadable
    // cells all count as no capacity, which keeps the division from running on zero; a negative
    // one is told apart. A valid capacity can still fail: 1e300 / 1e-300 overflows to infinity.
    // The ceiling of -0.0005 is a negative zero and must show as "0".
    const Case cases[] = {
        {2300, Cell(1000.0), Outcome::Counted, "3"},
        {2000, Cell(1000.0), Outcome::Counted, "2"},
        {2001, Cell(1000.0), Outcome::Counted, "3"},
        {0, Cell(1000.0), Outcome::Counted, "0"},
        {10200, Cell(1000.0), Outcome::Counted, "11"},
        {10, Cell(2.5), Outcome::Counted, "4"},
        {-2500, Cell(1000.0), Outcome::Counted, "-2"}, // the ceiling for negative quantities too
        {-0.5, Cell(1000.0), Outcome::Counted, "0"},
        {1e300, Cell(1000.0), Outcome::Counted, "1E+297"},
        {2300, Cell(QStringLiteral("500")), Outcome::Counted, "5"},
        {1e300, Cell(1e-300), Outcome::NoFiniteCount, nullptr},
        {2300, Cell(), Outcome::NoCapacity, nullptr},
        {2300, Cell(0.0), Outcome::NoCapacity, nullptr},
        {2300, Cell(QStringLiteral("x")), Outcome::NoCapacity, nullptr},
        {2300, Cell(-500.0), Outcome::NegativeCapacity, nullptr},
        {2300, Cell(-0.5), Outcome::NegativeCapacity, nullptr},
        {2300, Cell(QStringLiteral("-3")), Outcome::NegativeCapacity, nullptr},
    };
    for (const Case& c : cases) {
        const WagonCount n = CountWagons(c.quantity, c.capacity);
        EXPECT_EQ(n.outcome, c.outcome) << c.quantity << " / " << c.capacity.text().toStdString();
        if (c.wagons) {
            EXPECT_EQ(NumberText(n.wagons), QString::fromLatin1(c.wagons))
                << c.quantity << " / " << c.capacity.text().toStdString();
        }
    }
}

// --- The pasted table ------------------------------------------------------

class PasteReader : public FrenchFormat {};

TEST_F(PasteReader, TablesAreReadWhateverTheirLineBreaks) {
    // Each amount on hand stands five entries after the amount needed, food at 5 and 10, ore at 8
    // and 13. Food lacks 12,000 - 4,000 = 8000 and ore 3200 - 1000 = 2200, in total 10200. The
    // comma groups thousands here, even in a format where it is the decimal mark.
    const QStringList result = {QStringLiteral("8" NB "000 Nourriture"),
                                QStringLiteral("2" NB "200 Minerai")};
    QStringList longer = table();
    longer << QStringLiteral("Total") << QStringLiteral("99999") << QString();
    QStringList comma = table();
    // The result still says "Nourriture", so the names in it do not come from the pasted labels.
    comma[0] = QStringLiteral("Nourri,ture,");
    QStringList notes = table();
    notes[4] = QStringLiteral("Nécessaire");
    notes[9] = QStringLiteral("En stock");
    QStringList tabs = table();
    tabs[5] = QStringLiteral("\t12,000\t");
    tabs[13] = QStringLiteral(" 1 000 unités");

    struct Case {
        const char* name;
        QString text;
    };
    // Every case must give the same two lines and the same total. The mixed one changes its line
    // break after the seventh line, so a reader that settles on the first break it meets would
    // fail.
    const Case cases[] = {
        {"CR LF", crlf(table())},
        {"CR LF after the last line too", crlf(table()) + QStringLiteral("\r\n")},
        {"LF", table().join(u'\n')},
        {"CR", table().join(u'\r')},
        {"the paste area's own breaks", table().join(QChar::ParagraphSeparator)},
        {"line separators", table().join(QChar::LineSeparator)},
        {"mixed", crlf(table().mid(0, 7)) + u'\n' + table().mid(7).join(u'\n')},
        {"more lines", crlf(longer)},
        {"a label holding commas", crlf(comma)},
        {"texts in the lines not read", crlf(notes)},
        {"blanks and tabs around the numbers", crlf(tabs)},
    };
    for (const Case& c : cases) {
        const auto t = ReadPastedTable(c.text);
        ASSERT_TRUE(t.has_value()) << c.name;
        EXPECT_EQ(t->lines, result) << c.name;
        EXPECT_EQ(t->total, 10200) << c.name;
        EXPECT_EQ(NumberText(t->total), QStringLiteral("10200")) << c.name;
        EXPECT_EQ(NumberText(CountWagons(t->total, Cell(1000.0)).wagons), QStringLiteral("11"));
    }
}

TEST_F(PasteReader, ATextThatIsNoTableIsRefused) {
    QStringList shorter = table();
    shorter.removeLast();
    // 1E+308 minus -1E+308 is 2E+308, which overflows to infinity although both numbers are valid
    // doubles.
    QStringList overflowing = table();
    overflowing[5] = QStringLiteral("1E+308");
    overflowing[10] = QStringLiteral("-1E+308");
    // Here each difference is still finite, and only their sum, about 3.4E+308, overflows. The
    // total therefore needs its own check after the differences have passed.
    QStringList twoHuge = table();
    twoHuge[5] = QStringLiteral("1.7E+308");
    twoHuge[8] = QStringLiteral("1.7E+308");
    struct Case {
        const char* name;
        QString text;
    };
    // The table needs indexes 0 to 13. A line break at the end of a shorter table does not supply
    // the missing last line, even though splitting there leaves an empty piece.
    const Case cases[] = {
        {"line 13 missing", crlf(shorter)},
        {"line 13 missing, last line ended", crlf(shorter) + QStringLiteral("\r\n")},
        {"one line", QStringLiteral("Nourriture 12,000 4,000")},
        {"the table on one line", table().join(u'\t')},
        {"commas only", QStringLiteral(",,,,,")},
        {"a line break alone", QStringLiteral("\r\n")},
        {"one character", QStringLiteral("a")},
        {"nothing", QString()},
        // Differences past the double's range: no table the game shows.
        {"a difference past the range", crlf(overflowing)},
        {"a total past the range", crlf(twoHuge)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(ReadPastedTable(c.text).has_value()) << c.name;
}

TEST_F(PasteReader, AmountsAreReadByTheLeadingNumberRule) {
    struct Case {
        NumberFormat format;
        const char* needed;
        const char* onHand;
        const char* line; // of the result
        const char* tq;   // the total's number text
        const char* wagons;
    };
    // The result line shows a rounded amount, while the total keeps its fraction: 1000.5 is listed
    // as 1001. The total's text decides the wagons: "1000,5" reads back as 1000 and needs one,
    // "1000.5" needs two. A shortage of 0.125 is still listed, as "00", because the test for
    // something missing comes before rounding. Text without a number reads as 0, so "abc" less
    // -100 gives 100.
    const Case cases[] = {
        {NumberFormat::french(), "1.500", "0", "02 Nourriture", "1,5", "1"},
        {NumberFormat::french(), "2500 (+300)", "0", "2" NB "500 Nourriture", "2500", "3"},
        {NumberFormat::french(), "12 500", "500 en stock", "12" NB "000 Nourriture", "12000", "12"},
        {NumberFormat::french(), "12" NB "500", "0", "12" NB "500 Nourriture", "12500", "13"},
        {NumberFormat::french(), "12\u00A0500", "0", "12" NB "500 Nourriture", "12500", "13"},
        {NumberFormat::french(), "1000.5", "0", "1" NB "001 Nourriture", "1000,5", "1"},
        {NumberFormat::dot(), "1000.5", "0", "1,001 Nourriture", "1000.5", "2"},
        {NumberFormat::french(), "0.25", "0.125", "00 Nourriture", "0,125", "0"},
        {NumberFormat::dot(), "0.25", "0.125", "00 Nourriture", "0.125", "1"},
        {NumberFormat::french(), "abc", "-100", "100 Nourriture", "100", "1"},
        {NumberFormat::french(), "1E+20", "0",
         "100" NB "000" NB "000" NB "000" NB "000" NB "000" NB "000 Nourriture", "1E+20", "1E+17"},
    };
    for (const Case& c : cases) {
        // The user's format is shared state that the reader and NumberText both consult, so it has
        // to be set before the table is read.
        NumberFormat::setUser(c.format);
        QStringList lines = table();
        lines[5] = QString::fromUtf8(c.needed);
        lines[10] = QString::fromLatin1(c.onHand);
        // Ore now has more on hand than needed. That surplus must not lower the total, which stays
        // the food's shortage alone.
        lines[8] = QStringLiteral("0"); // ore: nothing missing
        const auto t = ReadPastedTable(crlf(lines));
        ASSERT_TRUE(t.has_value()) << c.needed;
        EXPECT_EQ(t->lines, QStringList{QString::fromUtf8(c.line)}) << c.needed;
        const QString tq = NumberText(t->total);
        EXPECT_EQ(tq, QString::fromLatin1(c.tq)) << c.needed;
        // The window counts the wagons from the quantity box's text.
        EXPECT_EQ(NumberText(CountWagons(LeadingNumber(tq), Cell(1000.0)).wagons),
                  QString::fromLatin1(c.wagons))
            << c.needed;
    }
}

// A table with nothing missing is an answer, not a failure: no line, a
// quantity of 0.
TEST_F(PasteReader, ATableWithNothingMissingGivesNoLineAndNoQuantity) {
    QStringList enough = table();
    // Needed equals on hand for both food and ore, so the differences are exactly zero, and zero
    // does not count as missing.
    enough[5] = QStringLiteral("4,000");
    enough[8] = QStringLiteral("1000");
    const auto t = ReadPastedTable(crlf(enough));
    ASSERT_TRUE(t.has_value());
    EXPECT_TRUE(t->lines.isEmpty());
    EXPECT_EQ(t->total, 0);

    QStringList other = table();
    // With 9,000 wood on hand, 1,000 is missing. The new line falls between food and ore because
    // the result keeps the table's order, and the total becomes 8000 + 1000 + 2200 = 11200.
    other[6] = QStringLiteral("10,000"); // now wood is missing too
    const auto more = ReadPastedTable(crlf(other));
    ASSERT_TRUE(more.has_value());
    EXPECT_EQ(more->lines,
              (QStringList{"8" NB "000 Nourriture", "1" NB "000 Bois", "2" NB "200 Minerai"}));
    EXPECT_EQ(more->total, 11200);
}

} // namespace
