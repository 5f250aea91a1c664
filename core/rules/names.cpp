/*
 * Maps windows and city indexes to fixed texts without keeping state; a value outside the known
 * ones gives an empty string.
 */
#include "names.h"

#include <iterator>

namespace zel {

QString nom(Fenetre fenetre) {
    switch (fenetre) {
    case Fenetre::FConstruction:
        return QStringLiteral("FConstruction");
    case Fenetre::FAttaque:
        return QStringLiteral("FAttaque");
    case Fenetre::FTransport:
        return QStringLiteral("FTransport");
    case Fenetre::FParam:
        return QStringLiteral("FParam");
    }
    // No default label above, so compilers can warn when a new window lacks its case.
    return {};
}

QString cityNumeral(int city) {
    static const char* const numerals[] = {"I", "II", "III", "IV"};
    static_assert(std::size(numerals) == kCities, "a numeral for each city");
    // City 4, the spare row, fails the test and never reads past numerals[3].
    return city >= 0 && city < kCities ? QString::fromLatin1(numerals[city]) : QString();
}

} // namespace zel
