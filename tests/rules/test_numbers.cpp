// The number rules: reading a leading number, the number text, the strict
// locale conversion, the grouped text, the rounding of totals, the fixed
// decimals, the number check and the constant-time text.
#include "numbers.h"
#include "printqstring.h"

#include <QLocale>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>

using namespace zel;

namespace {

// The text is UTF-16, so a row can hold a tab, a line end or a carriage return and reach the rule
// unchanged.
struct ReadCase {
    const char16_t* text;
    double value;
};

// Spaces, tabs and line feeds are passed over even inside a number: "1\t5\n0" reads as 150 and "1
// . 5" as 1.5. A carriage return is not, so "\r12" gives 0. Reading stops at the first character
// that cannot continue the number, and the decimal sign is the point whatever the user's format:
// "2,5" gives 2.
TEST(LeadingNumber, ReadsTheNumberAtTheHeadOfTheText) {
    // An exponent without digits is left out, not an error: "1E+" gives 1. A number past the range
    // of a double gives 0 rather than infinity, so a caller cannot tell "1E400" from "0" or from
    // "abc".
    const ReadCase cases[] = {
        {u"", 0},
        {u"abc", 0},
        {u"12", 12},
        {u"2,5", 2},
        {u"2.5", 2.5},
        {u"1 500", 1500},
        {u"1\t5\n0", 150},
        {u"12abc", 12},
        {u"-3", -3},
        {u"+4", 4},
        {u"- 5", -5},
        {u"1.2.3", 1.2},
        {u"1E3", 1000},
        {u"2e-2", 0.02},
        {u"1E", 1},
        {u"1E+", 1},
        {u".5", 0.5},
        {u"-.5", -0.5},
        {u" 007", 7},
        {u"2500 (+300)", 2500},
        {u"12:30", 12},
        {u"1E400", 0},
        {u"-", 0},
        {u".", 0},
        {u"\r12", 0},
        {u"00.51", 0.51},
        {u"143.64", 143.64},
        {u"1 . 5", 1.5},
        {u"1E-400", 0},
        {u"-1e400", 0},
        {u"1.79769313486231E+308", 1.79769313486231e308},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_DOUBLE_EQ(LeadingNumber(text), c.value) << text.toStdString();
    }
}

// The two texts of a row differ only in the decimal separator. NumberText does not group digits,
// unlike GroupedText.
struct TextCase {
    double value;
    const char16_t* french;
    const char16_t* dot;
};

// Fifteen significant digits hide the noise of binary sums: 0.1 + 0.2 comes out as 0.3. The
// notation is chosen after rounding: 999999999999999.4 still fits in fifteen digits, while
// 999999999999999.6 rounds up to a sixteenth and becomes 1E+15. On the small side 0.0001 is
// written plainly and 0.00001 as 1E-05, with at least two exponent digits. Minus zero loses its
// sign.
TEST(NumberText, WritesFifteenDigitsWithTheUsersSeparator) {
    const TextCase cases[] = {
        {0, u"0", u"0"},
        {-0.0, u"0", u"0"},
        {2300, u"2300", u"2300"},
        {62.5, u"62,5", u"62.5"},
        {-5, u"-5", u"-5"},
        {0.2, u"0,2", u"0.2"},
        {0.1 + 0.2, u"0,3", u"0.3"},
        {1.0 / 3, u"0,333333333333333", u"0.333333333333333"},
        {2.0 / 3, u"0,666666666666667", u"0.666666666666667"},
        {123456789012345, u"123456789012345", u"123456789012345"},
        {1e15, u"1E+15", u"1E+15"},
        {1234567890123456, u"1,23456789012346E+15", u"1.23456789012346E+15"},
        {-2.5e20, u"-2,5E+20", u"-2.5E+20"},
        {1e100, u"1E+100", u"1E+100"},
        {0.0001, u"0,0001", u"0.0001"},
        {0.00012, u"0,00012", u"0.00012"},
        {0.00001, u"1E-05", u"1E-05"},
        {1.5e-7, u"1,5E-07", u"1.5E-07"},
        {999999999999999.4, u"999999999999999", u"999999999999999"},
        {999999999999999.6, u"1E+15", u"1E+15"},
        {16275, u"16275", u"16275"},
        // Rounded to 15 digits the largest doubles would pass the largest
        // double and read back as no number: they round down instead.
        {DBL_MAX, u"1,79769313486231E+308", u"1.79769313486231E+308"},
        {-DBL_MAX, u"-1,79769313486231E+308", u"-1.79769313486231E+308"},
        {1.79769313486231e308, u"1,79769313486231E+308", u"1.79769313486231E+308"},
        {DBL_TRUE_MIN, u"4,94065645841247E-324", u"4.94065645841247E-324"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberText(c.value, NumberFormat::french()), QString::fromUtf16(c.french))
            << c.value;
        EXPECT_EQ(NumberText(c.value, NumberFormat::dot()), QString::fromUtf16(c.dot)) << c.value;
    }
}

// What NumberText writes must be accepted by LocaleNumber in the same format, exponents included.
// The largest doubles are here because a text rounded upwards would overflow and be refused.
TEST(NumberText, ReadsBackThroughTheLocaleConversion) {
    for (double v :
         {62.5, -0.125, 1.0 / 3, 123456.789, 1e-7, 3e20, DBL_MAX, -DBL_MAX, DBL_TRUE_MIN}) {
        for (const auto& f : {NumberFormat::french(), NumberFormat::dot()}) {
            const auto back = LocaleNumber(NumberText(v, f), f);
            ASSERT_TRUE(back.has_value()) << v;
            // Fifteen digits lose at most a few parts in 1e15, hence the relative margin. For
            // DBL_TRUE_MIN the margin itself underflows to 0, so that value has to come back
            // exactly.
            EXPECT_NEAR(*back, v, std::fabs(v) * 1e-14) << v;
        }
    }
}

// When ok is false the value is a filler and is not compared.
struct LocaleCase {
    const char16_t* text;
    bool ok;
    double value;
};

// Unlike LeadingNumber, the whole text has to be a number: "12a" gives no value here where the
// other rule reads 12. Overflow also gives no value instead of 0. In the French format an ordinary
// space, U+00A0 and U+202F all pass as group separators, and a point is refused.
TEST(LocaleNumber, AcceptsOnlyTheUsersFormat) {
    const LocaleCase french[] = {
        {u"12,9", true, 12.9},
        {u"0,5", true, 0.5},
        {u",5", true, 0.5},
        {u"-3", true, -3},
        {u"+4", true, 4},
        {u"12", true, 12},
        {u" 7 ", true, 7},
        {u"1 500", true, 1500},
        {u"1\u202F500", true, 1500},
        {u"1\u00A0500", true, 1500},
        {u"1E3", true, 1000},
        {u"", false, 0},
        {u"   ", false, 0},
        {u"abc", false, 0},
        {u"12.9", false, 0},
        {u"12a", false, 0},
        {u"1,2,3", false, 0},
        {u",", false, 0},
        {u"-", false, 0},
        {u"1E", false, 0},
        {u"1 500 ", true, 1500},
        {u"1e999", false, 0},
    };
    for (const auto& c : french) {
        const QString text = QString::fromUtf16(c.text);
        const auto v = LocaleNumber(text, NumberFormat::french());
        EXPECT_EQ(v.has_value(), c.ok) << text.toStdString();
        // The line above has already reported a mismatch. The value is read only when there is
        // one, since dereferencing an empty optional is undefined.
        if (v && c.ok) {
            EXPECT_DOUBLE_EQ(*v, c.value) << text.toStdString();
        }
    }
    // Here the comma only groups: "1,500" is fifteen hundred, not one and a half, and a comma with
    // no digits after it is refused.
    const LocaleCase dot[] = {
        {u"12.5", true, 12.5}, {u"1,500", true, 1500}, {u"0.5", true, 0.5},
        {u"12,", false, 0},    {u"1.2.3", false, 0},
    };
    for (const auto& c : dot) {
        const QString text = QString::fromUtf16(c.text);
        const auto v = LocaleNumber(text, NumberFormat::dot());
        EXPECT_EQ(v.has_value(), c.ok) << text.toStdString();
        if (v && c.ok) {
            EXPECT_DOUBLE_EQ(*v, c.value) << text.toStdString();
        }
    }
}

struct GroupCase {
    double value;
    const char16_t* french;
    const char16_t* dot;
};

TEST(GroupedText, RoundsPadsAndGroups) {
    const GroupCase cases[] = {
        {5, u"05", u"05"},
        {0, u"00", u"00"},
        {800, u"800", u"800"},
        {1000, u"1\u202F000", u"1,000"},
        {12500, u"12\u202F500", u"12,500"},
        {192000, u"192\u202F000", u"192,000"},
        {1234567, u"1\u202F234\u202F567", u"1,234,567"},
        {2.5, u"03", u"03"},
        {2.4, u"02", u"02"},
        {0.5, u"01", u"01"},
        {-5, u"-05", u"-05"},
        {-2.5, u"-03", u"-03"},
        {-1500, u"-1\u202F500", u"-1,500"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GroupedText(c.value, NumberFormat::french()), QString::fromUtf16(c.french))
            << c.value;
        EXPECT_EQ(GroupedText(c.value, NumberFormat::dot()), QString::fromUtf16(c.dot)) << c.value;
    }
}

// Only exact ties go to the even side: 2.5 gives 2 and 3.5 gives 4, while 2.6 gives 3. GroupedText
// turns the same 2.5 into 03, so the two roundings cannot stand in for each other.
TEST(RoundHalfEven, TiesGoToTheEvenNeighbour) {
    const std::pair<double, double> cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0},   {1.5, 2},
        {2.4, 2}, {2.6, 3}, {-2.6, -3}, {7, 7},     {80.8, 81},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(RoundHalfEven(in), out) << in;
}

TEST(NumberFormat, FromLocaleTakesTheLocalesSeparators) {
    const NumberFormat fr = NumberFormat::fromLocale(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(fr.decimal, QStringLiteral(","));
    // The expected text is built from fr.group because the French group separator depends on the
    // locale data: U+00A0 in some versions, U+202F in others.
    EXPECT_EQ(GroupedText(12500, fr), QStringLiteral("12") + fr.group + QStringLiteral("500"));
    const NumberFormat en =
        NumberFormat::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(en.decimal, QStringLiteral("."));
    EXPECT_EQ(NumberText(62.5, en), QStringLiteral("62.5"));
}

// A C library locale with a decimal comma, the one QApplication sets from a
// French desktop's environment (a French Windows'): an installed one, or one
// made here with localedef into the given folder. Null when there is none.
const char* commaLocale(const QString& folder) {
    // Names differ between systems, so several are tried. A successful setlocale leaves that
    // locale in force for the whole process, and the caller has to put the former one back.
    for (const char* name :
         {"fr_FR.UTF-8", "fr_FR.utf8", "de_DE.UTF-8", "de_DE.utf8", "French_France.1252"})
        if (std::setlocale(LC_NUMERIC, name)) return name;
    QProcess localedef;
    // An output name with a slash makes localedef write to that path instead of the system's
    // locale archive, so no special rights are needed.
    localedef.start(QStringLiteral("localedef"),
                    {QStringLiteral("-i"), QStringLiteral("fr_FR"), QStringLiteral("-f"),
                     QStringLiteral("UTF-8"), folder + QStringLiteral("/fr_FR.UTF-8")});
    // waitForFinished is also false when localedef is not installed or runs past a minute; both
    // count as no locale.
    if (!localedef.waitForFinished(60000) || localedef.exitCode() != 0) return nullptr;
    // This comes before setlocale because glibc looks in LOCPATH when it searches for a locale by
    // name.
    qputenv("LOCPATH", folder.toLocal8Bit());
    return std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") ? "fr_FR.UTF-8" : nullptr;
}

TEST(NumberRules, IgnoreTheCLibrarysNumericLocale) {
    // Copied into a string, because a later setlocale call may overwrite the text its pointer
    // refers to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    QTemporaryDir folder;
    if (!commaLocale(folder.path()))
        GTEST_SKIP() << "no locale with a decimal comma, and localedef could not make one";
    // Without a comma really in force, the checks below would pass and prove nothing.
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");

    // Under this locale printf would write a comma and strtod would stop at a point. A rule
    // leaning on either would give "62,5" in the dot format, or read "2.5" as 2.
    EXPECT_EQ(NumberText(62.5, NumberFormat::french()), QStringLiteral("62,5"));
    EXPECT_EQ(NumberText(62.5, NumberFormat::dot()), QStringLiteral("62.5"));
    EXPECT_EQ(NumberText(-2.5e20, NumberFormat::french()), QStringLiteral("-2,5E+20"));
    EXPECT_EQ(NumberText(DBL_MAX, NumberFormat::dot()), QStringLiteral("1.79769313486231E+308"));
    EXPECT_EQ(LeadingNumber(u"2.5"), 2.5);
    EXPECT_EQ(LeadingNumber(u"2,5"), 2);
    EXPECT_EQ(LeadingNumber(u"1E400"), 0);
    EXPECT_EQ(LocaleNumber(u"12,9", NumberFormat::french()), 12.9);
    EXPECT_EQ(LocaleNumber(u"12.5", NumberFormat::dot()), 12.5);
    EXPECT_EQ(GroupedText(1234567.5, NumberFormat::french()),
              QStringLiteral("1\u202F234\u202F568"));
    // 1e300 has 301 whole digits; the point and two decimals make 304.
    EXPECT_EQ(FixedText(1e300, 2).size(), 304);
    EXPECT_EQ(TexteTempsConstant(5.25), QStringLiteral("05.25"));

    // The numeric locale belongs to the process, so tests run after this one would otherwise
    // inherit the comma.
    std::setlocale(LC_NUMERIC, previous.c_str());
    qunsetenv("LOCPATH");
}

// The Halves argument says which number is rounded. The double nearest 1.005 lies just below it,
// so OfTheDouble gives 1.00, while OfTheDecimal goes by the decimal 1.005 and gives 01.01.
TEST(FixedText, RoundsHalvesAwayFromZeroAndPadsTheWholePart) {
    constexpr auto D = Halves::OfTheDouble;
    constexpr auto E = Halves::OfTheDecimal;
    // wholeDigits is a minimum that does not count the sign: -5.25 with 2 gives -05.25, and a
    // longer whole part is never cut.
    struct Case {
        double value;
        int decimals, wholeDigits;
        Halves halves;
        const char* text;
    };
    // The literal 9007199254740993.0 is not a double: it becomes 9007199254740992 before FixedText
    // sees it, which is why the expected text ends in 2.
    const Case cases[] = {
        // Distances: two decimals, the double's own halves.
        {5, 2, 1, D, "5.00"},
        {0, 2, 1, D, "0.00"},
        {1.41421356, 2, 1, D, "1.41"},
        {722.9993, 2, 1, D, "723.00"},
        {0.125, 2, 1, D, "0.13"},
        {1.005, 2, 1, D, "1.00"}, // 1.00499999999999989...
        // Constant times: two decimals, at least two whole digits, decimal halves.
        {1.005, 2, 2, E, "01.01"},
        {5.996, 2, 2, E, "06.00"},
        {-5.25, 2, 2, E, "-05.25"},
        {-0.004, 2, 2, E, "00.00"}, // rounds to zero: no sign
        {-0.005, 2, 2, E, "-00.01"},
        // Minutes and seconds: whole, two digits; hours: whole, as they come.
        {7, 0, 2, D, "07"},
        {59, 0, 2, D, "59"},
        {0, 0, 2, D, "00"},
        {277777777, 0, 1, D, "277777777"},
        {2.5, 0, 1, D, "3"},
        {-2.5, 0, 1, D, "-3"},
        {-0.4, 0, 1, D, "0"},
        {-0.0, 2, 1, D, "0.00"},
        {12.3456, 3, 1, D, "12.346"},
        // Past 2^53 a double is a whole number: written digit for digit.
        {9007199254740993.0, 2, 1, D, "9007199254740992.00"},
        {123456789012345678.0, 2, 2, E, "123456789012345680.00"},
        {-1e20, 2, 2, E, "-100000000000000000000.00"},
        {1e22, 0, 1, D, "10000000000000000000000"},
        // No number: zero, as the leading-number rule would read it.
        {std::numeric_limits<double>::quiet_NaN(), 2, 2, E, "00.00"},
        {std::numeric_limits<double>::infinity(), 2, 1, D, "0.00"},
        {-std::numeric_limits<double>::infinity(), 0, 2, D, "00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FixedText(c.value, c.decimals, c.wholeDigits, c.halves),
                  QString::fromLatin1(c.text))
            << c.value << " " << c.decimals;

    // Every finite double is written in full and reads back as itself once
    // it has no fraction left to round.
    for (double v : {1e150, -1.75e159, 1.3407807929942596e154, -1.0101010101010101e305,
                     std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()}) {
        const QString text = FixedText(v, 2, 2, E);
        EXPECT_TRUE(text.endsWith(QStringLiteral(".00"))) << v;
        EXPECT_EQ(text.startsWith(u'-'), v < 0) << v;
        // Equality is exact, so all the digits, over 300 for the largest values, must be both
        // written and read.
        EXPECT_EQ(LeadingNumber(text), v) << v;
    }
}

// Each row agrees with one rule: the text passes when reading it with LeadingNumber and writing
// the result with NumberText in the user's format gives the same text. "012" would come back as
// "12". "12,5" fails even in French, since LeadingNumber stops at the comma and "12" comes back.
TEST(EstNombreSaisi, PassesOnlyPlainlyWrittenNumbers) {
    struct Case {
        const char* typed;
        bool french, dot;
    };
    const Case cases[] = {
        {"12", true, true},      {"-3", true, true},       {"0", true, true},
        {"240", true, true},     {"12.5", false, true},    {"12,5", false, false},
        {"0.5", false, true},    {".5", false, false},     {"012", false, false},
        {"+12", false, false},   {" 12", false, false},    {"12 ", false, false},
        {"12a", false, false},   {"1:00", false, false},   {"-0", false, false},
        {"", false, false},      {"abc", false, false},    {"1E+307", true, true},
        {"1E+15", true, true},   {"1E+309", false, false}, // no double: reads as 0
        {"1e+15", false, false}, {"749", true, true},
    };
    for (const Case& c : cases) {
        // EstNombreSaisi takes no format argument, so the shared user format has to be set before
        // each call.
        NumberFormat::setUser(NumberFormat::french());
        EXPECT_EQ(EstNombreSaisi(QString::fromLatin1(c.typed)), c.french) << c.typed;
        NumberFormat::setUser(NumberFormat::dot());
        EXPECT_EQ(EstNombreSaisi(QString::fromLatin1(c.typed)), c.dot) << c.typed;
    }
    // The loop ends on the dot format; tests that run later in this process find French.
    NumberFormat::setUser(NumberFormat::french());
}

// Rounding can carry into the whole part: 99.999 becomes 100.00. Negative values mirror positive
// ones, so -5.996 gives -06.00.
TEST(TexteTempsConstant, RoundsHalfUpAndReadsBackToTheHundredth) {
    struct Case {
        double c;
        const char* text;
    };
    const Case cases[] = {
        {5.996, "06.00"},     {9.995, "10.00"},      {99.999, "100.00"}, {1.005, "01.01"},
        {0.125, "00.13"},     {0.124, "00.12"},      {0, "00.00"},       {36.0606, "36.06"},
        {143.6363, "143.64"}, {-5.25, "-05.25"},     {-5.996, "-06.00"}, {-0.004, "00.00"},
        {-0.005, "-00.01"},   {-123.456, "-123.46"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TexteTempsConstant(c.c), QString::fromLatin1(c.text)) << c.c;

    // Whatever its sign, the text gives c to the hundredth by the leading-number rule.
    for (int n = -200000; n <= 200000; n += 37) {
        // Dividing by 997 gives fractions that rarely fall on a hundredth. For n = -15, c is about
        // -0.015045 and the text "-00.02", off by 0.004955, just inside the limit.
        const double c = n / 997.0;
        const QString text = TexteTempsConstant(c);
        // Half a hundredth is the most that rounding can shift; the 1e-9 covers floating-point
        // error.
        EXPECT_LE(std::fabs(LeadingNumber(text) - c), 0.005 + 1e-9) << text.toStdString();
        EXPECT_TRUE(text.contains(u'.'));
        // The position of the point, less one for a sign, is the count of whole digits.
        EXPECT_GE(text.indexOf(u'.') - (text.startsWith(u'-') ? 1 : 0), 2) << text.toStdString();
    }
}

// The parameters window takes any number as an initial time, 1E+307 too; a
// time for 100 cells then gives an absurd constant, which is still written
// in full and read back as it is.
TEST(TexteTempsConstant, AbsurdTimingsAreWrittenInFull) {
    // Doubles near 1e307 lie so far apart that the 3600 vanishes in the subtraction, leaving about
    // -1.01e305.
    const double fromHugeInitial = (3600 - 1e307) / 99; // 1:00:00 for 100 cells
    const QString text = TexteTempsConstant(fromHugeInitial);
    EXPECT_TRUE(text.startsWith(QStringLiteral("-101010101010100"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(".00")));
    // One sign, 306 whole digits, then the point and two decimals.
    EXPECT_EQ(text.size(), 1 + 306 + 3);
    EXPECT_EQ(LeadingNumber(text), fromHugeInitial);

    // Near 45035996273704.96 neighbouring doubles are 1/128 apart, still finer than a hundredth,
    // so the decimals remain meaningful and must be right.
    const std::pair<double, const char*> cases[] = {
        {1.75e159, nullptr}, // checked by reading back
        {45035996273704.96, "45035996273704.96"},
        {std::numeric_limits<double>::quiet_NaN(), "00.00"},
        {std::numeric_limits<double>::infinity(), "00.00"},
    };
    for (auto [c, expected] : cases) {
        const QString t = TexteTempsConstant(c);
        if (expected)
            EXPECT_EQ(t, QString::fromLatin1(expected)) << c;
        else
            EXPECT_EQ(LeadingNumber(t), c) << c;
    }
}

} // namespace
