// The unit grid of the parameters window (the rules it shares with the city
// grid are in test_grids.cpp): the order in which the columns are filled, the initial time, the
// constant time from the time for 100 cells, and the default-army flag.
#include "paramtest.h"

#include <cmath>

using namespace zel;
using namespace zel::test;

namespace {

class UnitGrid : public ParamTest {
protected:
    // Double-clicks column k of a unit and answers the box.
    void edit(FParam* w, int k, int row, const QString& answer) {
        fake.answer(answer);
        dblClickRow(w->LU[k], row);
    }
    // Puts a unit's three cells as the file would hold them, and refills.
    static void setUnit(FParam* w, int row, const char* initial, const char* constant,
                        const char* flag) {
        bZel::Unites(row, UnitesColumn::InitialTime) = QString::fromUtf8(initial);
        bZel::Unites(row, UnitesColumn::ConstantTime) = QString::fromUtf8(constant);
        bZel::Unites(row, UnitesColumn::Army) = QString::fromUtf8(flag);
        w->LoadParam();
    }
    static QStringList unitRow(FParam* w, int row) {
        return {cell(w->LU[1], row), cell(w->LU[2], row), cell(w->LU[3], row)};
    }
};

const QString kMilicien = QStringLiteral("l'unité Milicien");

TEST_F(UnitGrid, TheInitialTimeBoxNamesTheUnit) {
    auto* w = open();
    dblClickRow(w->LU[1], 1);
    ASSERT_EQ(fake.inputs.size(), 1u);
    EXPECT_EQ(fake.inputs[0].title, QStringLiteral("Temps initial de l'unité Milicien"));
    EXPECT_EQ(fake.inputs[0].prompt,
              QStringLiteral("\r\n\r\n\r\n\r\nSaisissez le temps en secondes "
                             "mis par l'unité Milicien\r\npour parcourir "
                             "une case"));
    EXPECT_EQ(fake.inputs[0].defaultText, QStringLiteral("180"));
    EXPECT_EQ(unitRow(w, 1), (QStringList{"180", "20.20", "oui"})); // Cancel
}

TEST_F(UnitGrid, InitialTimesPassTheNumberCheckOrAreRefused) {
    struct Case {
        const char* answer;
        bool passes;
    };
    // No range check here: -3 and 0 are stored.
    const Case french[] = {
        {"12", true},    {"-3", true},    {"0", true},    {"240", true},
        {"12.5", false}, {"12,5", false}, {"012", false}, {"+12", false},
        {" 12", false},  {"12 ", false},  {"12a", false}, {"1:00", false},
    };
    const Case dot[] = {{"12.5", true}, {"12,5", false}, {"0.5", true}, {".5", false}};
    auto* w = open();
    auto check = [&](const Case* cases, std::size_t count) {
        for (std::size_t n = 0; n < count; ++n) {
            const Case& c = cases[n];
            const QString answer = QString::fromUtf8(c.answer);
            setUnit(w, 2, "60", "06.06", " ");
            fake.messages.clear();
            edit(w, 1, 2, answer);
            if (c.passes) {
                EXPECT_EQ(cell(w->LU[1], 2), answer) << c.answer;
                EXPECT_TRUE(fake.messages.empty()) << c.answer;
            } else {
                EXPECT_EQ(cell(w->LU[1], 2), QStringLiteral("60")) << c.answer;
                ASSERT_EQ(fake.messages.size(), 1u) << c.answer;
                EXPECT_EQ(fake.messages[0].text, answer + " n'est une valeur numérique valide.");
                EXPECT_EQ(fake.messages[0].title, QStringLiteral("ZeL"));
                EXPECT_EQ(fake.messages[0].icon, MsgIcon::None);
            }
            // The constant time is never recomputed from a new initial time.
            EXPECT_EQ(cell(w->LU[2], 2), QStringLiteral("06.06")) << c.answer;
        }
    };
    check(french, std::size(french));
    NumberFormat::setUser(NumberFormat::dot());
    check(dot, std::size(dot));
}

TEST_F(UnitGrid, AnInitialTimeOfZeroTakesTheUnitOutOfTheArmyOnly) {
    auto* w = open();
    edit(w, 1, 1, QStringLiteral("0"));
    EXPECT_EQ(unitRow(w, 1), (QStringList{"0", "20.20", " "}));
    edit(w, 1, 3, QStringLiteral("200")); // any other answer leaves the flag alone
    EXPECT_EQ(unitRow(w, 3), (QStringList{"200", "24.24", "oui"}));
}

TEST_F(UnitGrid, TheConstantTimeComesFromTheTimeForAHundredCells) {
    struct Case {
        const char* initial;
        const char* answer;
        const char* cell;
    };
    const Case cases[] = {
        {"30", "1:00:00", "36.06"},
        {"10", "0:01:00", "00.51"},
        {"6", "0:10:00", "06.00"},
        {"180", "4:00:00", "143.64"},
        {"30", "0:00:30", "00.00"},
        {"10", "0:10", "05.96"},
        {"1", "23:59:59", "872.71"},
        {"30", " 1:00:00 ", "36.06"}, // blanks around are forgiven
        // Shorter than the initial time: a negative time that reads back to the hundredth.
        {"120", "0:01:00", "-00.61"},
        {"600", "0:01:00", "-05.45"},
    };
    auto* w = open();
    for (const Case& c : cases) {
        setUnit(w, 1, c.initial, "0", "oui");
        edit(w, 2, 1, QString::fromUtf8(c.answer));
        EXPECT_EQ(unitRow(w, 1), (QStringList{c.initial, c.cell, "oui"})) << c.answer;
    }
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(UnitGrid, AHundredthsCarryGoesIntoTheSeconds) {
    // c = (594 - 0.396) / 99 = 5.996, possible with a "." format's fractional initial time.
    NumberFormat::setUser(NumberFormat::dot());
    auto* w = open();
    edit(w, 1, 5, QStringLiteral("0.396"));
    edit(w, 2, 5, QStringLiteral("0:09:54"));
    EXPECT_EQ(cell(w->LU[2], 5), QStringLiteral("06.00"));
    EXPECT_TRUE(fake.messages.empty());
}

// Any number passes as an initial time, 1E+307 too; the constant time it
// then gives is absurd, but written in full and kept, and nothing stops.
TEST_F(UnitGrid, AnAbsurdInitialTimeGivesAConstantWrittenInFull) {
    auto* w = open();
    edit(w, 1, 4, QStringLiteral("1E+307"));
    edit(w, 2, 4, QStringLiteral("1:00:00"));
    const QString constant = cell(w->LU[2], 4);
    EXPECT_TRUE(constant.startsWith(QStringLiteral("-101010101010100"))) << constant.toStdString();
    EXPECT_TRUE(constant.endsWith(QStringLiteral(".00")));
    EXPECT_EQ(LeadingNumber(constant), (3600 - 1e307) / 99);
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(UnitGrid, TheConstantTimeBoxNamesTheUnitAndShowsThePerCellValue) {
    auto* w = open();
    dblClickRow(w->LU[2], 1);
    ASSERT_EQ(fake.inputs.size(), 1u);
    EXPECT_EQ(fake.inputs[0].title, QStringLiteral("Temps constant de l'unité Milicien"));
    EXPECT_EQ(fake.inputs[0].prompt,
              bZel::MargeSaisie + QStringLiteral("Saisissez le temps sous la forme "
                                                 "hh:mm:ss mis par l'unité Milicien\r\n"
                                                 "pour parcourir 100 cases"));
    EXPECT_EQ(fake.inputs[0].defaultText, QStringLiteral("20.20"));
    EXPECT_EQ(unitRow(w, 1), (QStringList{"180", "20.20", "oui"})); // Cancel
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(UnitGrid, AConstantTimeOfZeroClearsTheFlagAndOtherTextsAreRefused) {
    auto* w = open();
    edit(w, 2, 1, QStringLiteral("0"));
    EXPECT_EQ(unitRow(w, 1), (QStringList{"180", "0", " "}));
    EXPECT_TRUE(fake.messages.empty());

    for (const char* bad : {"abc", "24:00:00", "1:60", "90", "1.30.00", "0:00:00:01"}) {
        fake.messages.clear();
        edit(w, 2, 3, QString::fromLatin1(bad));
        EXPECT_EQ(unitRow(w, 3), (QStringList{"180", "24.24", "oui"})) << bad;
        ASSERT_EQ(fake.messages.size(), 1u) << bad;
        EXPECT_EQ(fake.messages[0].text,
                  QString::fromLatin1(bad) +
                      " n'est pas valide. Saisissez le temps sous la forme hh:mm:ss.");
        EXPECT_EQ(fake.messages[0].title, QStringLiteral("ZeL"));
    }
}

TEST_F(UnitGrid, TheColumnsAreFilledInOrder) {
    struct Case {
        const char* initial;
        const char* constant;
        int column;
        bool refused;
    };
    const QString constantFirst =
        QStringLiteral("Le temps initial de l'unité Milicien doit d'abord être spécifiée.");
    const QString bothFirst = QStringLiteral("Le temps initial et le temps constant de l'unité "
                                             "Milicien doivent d'abord être spécifiés.");
    const Case cases[] = {
        {"0", "0", 2, true},       {"-5", "0", 2, true},     {"abc", "0", 2, true},
        {"30", "0", 2, false},     {"0", "20.20", 3, true},  {"-5", "20.20", 3, true},
        {"30", "0", 3, true},      {"30", "00.00", 3, true}, {"30", "-05.25", 3, true},
        {"30", "00.01", 3, false},
    };
    auto* w = open();
    for (const Case& c : cases) {
        setUnit(w, 1, c.initial, c.constant, " ");
        fake.messages.clear();
        fake.inputs.clear();
        dblClickRow(w->LU[c.column], 1);
        if (c.refused) {
            EXPECT_TRUE(fake.inputs.empty()) << c.initial << " " << c.constant;
            ASSERT_EQ(fake.messages.size(), 1u);
            EXPECT_EQ(fake.messages[0].text, c.column == 2 ? constantFirst : bothFirst);
            EXPECT_EQ(fake.messages[0].title, QStringLiteral("Paramètres"));
            EXPECT_EQ(fake.messages[0].icon, MsgIcon::None);
            EXPECT_EQ(unitRow(w, 1), (QStringList{c.initial, c.constant, " "}));
        } else {
            EXPECT_TRUE(fake.messages.empty()) << c.initial << " " << c.constant;
            EXPECT_EQ(fake.inputs.size(), c.column == 2 ? 1u : 0u);
        }
    }
}

TEST_F(UnitGrid, TheArmyFlagAlternatesOnceBothTimesArePositive) {
    auto* w = open();
    dblClickRow(w->LU[3], 0);
    EXPECT_EQ(cell(w->LU[3], 0), QStringLiteral("oui"));
    dblClickRow(w->LU[3], 0);
    EXPECT_EQ(cell(w->LU[3], 0), QStringLiteral(" "));
    setUnit(w, 0, "240", "33.33", "0"); // any text but "oui" counts as not in the army
    dblClickRow(w->LU[3], 0);
    EXPECT_EQ(cell(w->LU[3], 0), QStringLiteral("oui"));
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_TRUE(fake.inputs.empty());
}

// Enter on any list of the row edits it (test_grids.cpp); on the army
// column it switches the flag, as a double click does.
TEST_F(UnitGrid, EnterSwitchesTheArmyFlagLikeADoubleClick) {
    auto* w = open();
    clickRow(w->LU[3], 11);
    QTest::keyClick(w->LU[3], Qt::Key_Return);
    EXPECT_EQ(cell(w->LU[3], 11), QStringLiteral("oui"));
    fake.answer(QStringLiteral("500"));
    QTest::keyClick(w->LU[1], Qt::Key_Return); // same row, by the synchronisation
    EXPECT_EQ(cell(w->LU[1], 11), QStringLiteral("500"));
}

} // namespace
