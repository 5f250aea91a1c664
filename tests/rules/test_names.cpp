// The names and counts the program shares: each option's rule, the cities'
// numerals, and the window of each row of Fenetres.
#include "names.h"

#include <gtest/gtest.h>

using namespace zel;

namespace {

// Message and Son share one expectation because they part from ToujoursVisible at the same values:
// 2 switches ToujoursVisible on and leaves the other two off. 1.0000001 shows that the comparison
// with 1 allows no tolerance, and -0.0 counts as zero.
TEST(OptionOn, AlwaysOnTopWhenNotZeroAMessageOrASoundOnlyAtOne) {
    struct Case {
        double value;
        bool onTop, messageOrSound;
    };
    const Case cases[] = {
        {0, false, false},  {1, true, true},      {2, true, false},         {-1, true, false},
        {0.5, true, false}, {-0.0, false, false}, {1.0000001, true, false}, {1e300, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(optionOn(Colonne::ToujoursVisible, c.value), c.onTop) << c.value;
        EXPECT_EQ(optionOn(Colonne::Message, c.value), c.messageOrSound) << c.value;
        EXPECT_EQ(optionOn(Colonne::Son, c.value), c.messageOrSound) << c.value;
    }
}

TEST(CityNumeral, NamesTheFourCitiesAndNoOther) {
    const char* numerals[] = {"I", "II", "III", "IV"};
    // kCities must not exceed the four entries of the array, or the loop reads past its end.
    for (int city = 0; city < kCities; ++city)
        EXPECT_EQ(cityNumeral(city), QString::fromLatin1(numerals[city])) << city;
    // Qt treats a null and an empty QString as equal, so either one passes here.
    EXPECT_EQ(cityNumeral(-1), QString());
    EXPECT_EQ(cityNumeral(kCities), QString());
}

TEST(WindowOf, EachRowOfFenetresIsItsWindowsOwn) {
    EXPECT_EQ(nom(windowOf(Ligne::FConstruction)), QStringLiteral("FConstruction"));
    EXPECT_EQ(nom(windowOf(Ligne::FAttaque)), QStringLiteral("FAttaque"));
    EXPECT_EQ(nom(windowOf(Ligne::FTransport)), QStringLiteral("FTransport"));
}

} // namespace
