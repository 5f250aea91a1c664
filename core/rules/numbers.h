// How the program reads numbers from text and writes them back.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

class QLocale;

namespace zel {

// The user's number format: decimal separator and thousands separator.
struct NumberFormat {
    QString decimal = QStringLiteral(".");
    QString group = QStringLiteral(",");

    static NumberFormat fromLocale(const QLocale& locale);
    static NumberFormat french(); // ",", U+202F
    static NumberFormat dot();    // ".", ","

    // The format every window uses. The program sets it from the system
    // locale as it starts (app/main.cpp); read before any set, it is the
    // system locale's as well. Tests set it to pin a format.
    static const NumberFormat& user();
    static void setUser(const NumberFormat& format);
};

// Leading-number rule: blanks, tabs and line feeds are skipped wherever they
// stand; an optional sign, digits, one "." and an optional exponent are read up
// to the first character that cannot continue the number. No number reads 0.
double LeadingNumber(QStringView text);

// Number text: at most 15 significant digits, "-" when negative, no "+", no
// grouping, the user's decimal separator, exponent form from 1E+15 up and
// below 1E-04.
QString NumberText(double value, const NumberFormat& format = NumberFormat::user());

// Strict conversion of a text written in the user's number format.
std::optional<double> LocaleNumber(QStringView text,
                                   const NumberFormat& format = NumberFormat::user());

// Grouped text, the "0,0" pattern: rounded to a whole number (halves away from
// zero), at least two digits, thousands separated by the user's separator.
QString GroupedText(double value, const NumberFormat& format = NumberFormat::user());

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value);

// Where a half of the last decimal is seen when FixedText rounds.
enum class Halves {
    // In the double as it is: 1.005, held as 1.00499999..., rounds down.
    OfTheDouble,
    // In the decimal the double stands for: the scaled value is first cleaned
    // to a millionth of the last decimal, so 1.005 rounds up.
    OfTheDecimal,
};

// Fixed-decimal text: the value rounded to `decimals` places, halves away
// from zero, written with "." whatever the locale, the whole part in plain
// digits padded with zeros to `wholeDigits`, and "-" before a negative value
// that does not round to zero. Every finite value is written in full (a
// magnitude past 2^53 has no fraction and is written digit for digit);
// NaN and infinities, which no reader takes for a number, write as zero.
QString FixedText(double value, int decimals, int wholeDigits = 1,
                  Halves halves = Halves::OfTheDouble);

// The number check of the parameters window: the typed text is exactly the
// number text of its leading number (in the user's format), so only plainly
// written numbers pass.
bool EstNombreSaisi(const QString& answer);

// The constant time of a unit as stored: rounded half up (away from zero) to
// the hundredth, at least two digits before "." and two after, "." whatever
// the locale, so the leading-number rule reads it back to the hundredth
// (5.996 gives 06.00, -5.25 gives -05.25).
QString TexteTempsConstant(double secondesParCase);

} // namespace zel
