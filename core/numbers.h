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

    // The format every window uses; taken from the system locale once,
    // replaced by tests to pin a format.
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

} // namespace zel
