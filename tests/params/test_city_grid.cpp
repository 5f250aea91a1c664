// The city grid of the parameters window: each coordinate edited through an
// input box with its checks (the rules it shares with the unit grid are in
// test_grids.cpp).
#include "paramtest.h"

using namespace zel;
using namespace zel::test;

namespace {

// What an answer does to the cell X of city I (120 before): stored as typed,
// or refused with the number or the range message.
enum class Outcome { Stored, NotANumber, OutOfRange };

// The answer is held as UTF-8 and decoded before it is typed; the raw text also labels a failed
// check, so the case can be told from the output.
struct AnswerCase {
    const char* answer;
    Outcome outcome;
};

// A row number means the same city in the lists and in the table, counted from zero: row 0 is
// Ville I, row 3 is Ville IV.
class CityGrid : public ParamTest {
protected:
    // Runs the cases in one window, on the X of Ville I. The number format has to be set before
    // the call. A failed ASSERT leaves this helper at once, so the cases after it are not run.
    void checkAnswers(FParam* w, const AnswerCase* cases, std::size_t count) {
        for (std::size_t n = 0; n < count; ++n) {
            const AnswerCase& c = cases[n];
            const QString answer = QString::fromUtf8(c.answer);
            // An edit changes the list and not the table, so refilling from the table undoes what
            // the previous case stored.
            w->LoadParam(); // 120 again
            fake.messages.clear();
            fake.answer(answer);
            dblClickRow(w->LV[1], 0);
            switch (c.outcome) {
            case Outcome::Stored:
                EXPECT_EQ(cell(w->LV[1], 0), answer) << c.answer;
                EXPECT_TRUE(fake.messages.empty()) << c.answer;
                break;
            case Outcome::NotANumber:
            case Outcome::OutOfRange:
                EXPECT_EQ(cell(w->LV[1], 0), QStringLiteral("120")) << c.answer;
                // Exactly one message: a text that fails the number check must not go on to the
                // range check and be refused twice.
                ASSERT_EQ(fake.messages.size(), 1u) << c.answer;
                EXPECT_EQ(fake.messages[0].text,
                          answer +
                              (c.outcome == Outcome::NotANumber
                                   ? QStringLiteral(" n'est une valeur numérique valide.")
                                   : QStringLiteral(" n'est pas compris dans la plage [0,749].")))
                    << c.answer;
                EXPECT_EQ(fake.messages[0].icon, MsgIcon::None);
                EXPECT_EQ(fake.messages[0].title, QStringLiteral("ZeL"));
                break;
            }
            // A refusal does not ask again.
            EXPECT_EQ(fake.pendingAnswers(), 0u) << c.answer;
        }
    }
    // Double-clicks X (k = 1) or Y (k = 2) of a city and answers the box.
    void edit(FParam* w, int k, int row, const QString& answer) {
        // The answer is queued first, because the box opens and takes it during the double click.
        fake.answer(answer);
        dblClickRow(w->LV[k], row);
    }
};

// No answer is scripted, so both boxes are cancelled; what they showed is still recorded, in the
// order they opened.
TEST_F(CityGrid, TheInputBoxNamesTheCoordinateAndTheCity) {
    auto* w = open();
    dblClickRow(w->LV[1], 1);
    dblClickRow(w->LV[2], 3);
    ASSERT_EQ(fake.inputs.size(), 2u);
    const QString tiret = QStringLiteral(
        "\r\nSaisissez un tiret pour ne plus afficher cette ville dans l'application");
    EXPECT_EQ(fake.inputs[0].prompt,
              QStringLiteral("\r\n\r\n\r\n\r\nSaisissez la coordonnée X de la "
                             "Ville II") +
                  tiret);
    EXPECT_EQ(fake.inputs[0].title, QStringLiteral("Coordonnées"));
    EXPECT_EQ(fake.inputs[0].defaultText, QStringLiteral("300"));
    // The first prompt spells the margin out as four line breaks and this one uses the constant,
    // so changing the constant's value does not go unnoticed.
    EXPECT_EQ(fake.inputs[1].prompt,
              bZel::MargeSaisie + QStringLiteral("Saisissez la coordonnée Y de la Ville IV") +
                  tiret);
    EXPECT_EQ(fake.inputs[1].defaultText, QStringLiteral("508"));
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(CityGrid, AnswersInAFrenchFormatPassTheNumberAndRangeChecksOrNot) {
    // A number passes only in its plain spelling: "012", "+12" and "12 " are all worth 12 and are
    // refused. Both ends of the range are accepted, and the lone dash is stored though it is no
    // number.
    const AnswerCase cases[] = {
        {"12", Outcome::Stored},        {"0", Outcome::Stored},
        {"749", Outcome::Stored},       {"-", Outcome::Stored},
        {"750", Outcome::OutOfRange},   {"-1", Outcome::OutOfRange},
        {"-3", Outcome::OutOfRange},    {"12.5", Outcome::NotANumber},
        {"12,5", Outcome::NotANumber},  {"012", Outcome::NotANumber},
        {"007", Outcome::NotANumber},   {"+12", Outcome::NotANumber},
        {" 12", Outcome::NotANumber},   {"12 ", Outcome::NotANumber},
        {" 5", Outcome::NotANumber},    {"12a", Outcome::NotANumber},
        {"--", Outcome::NotANumber},    {"abc", Outcome::NotANumber},
        {"1 000", Outcome::NotANumber},
    };
    checkAnswers(open(), cases, std::size(cases));
}

TEST_F(CityGrid, AnswersInADotFormatPassTheNumberCheckWithTheirFraction) {
    NumberFormat::setUser(NumberFormat::dot());
    // The range is checked on the whole value, not on its integer part: 748.9 is stored, while
    // 749.5 is refused although it would truncate to 749. The trailing zero of "12.50" fails the
    // number check.
    const AnswerCase cases[] = {
        {"12.5", Outcome::Stored},      {"748.9", Outcome::Stored},
        {"749.5", Outcome::OutOfRange}, {"12,5", Outcome::NotANumber},
        {"12.50", Outcome::NotANumber}, {"12", Outcome::Stored},
    };
    checkAnswers(open(), cases, std::size(cases));
}

TEST_F(CityGrid, ConfirmingTheDefaultPutsTheSameTextBackAfterTheChecks) {
    // Set before the window opens, since opening fills the lists from the table.
    bZel::Villes(1, VillesColumn::Y) =
        QStringLiteral("0612"); // a hand-edited file; filling does not check
    auto* w = open();
    EXPECT_EQ(cell(w->LV[2], 1), QStringLiteral("0612"));
    edit(w, 2, 1, QStringLiteral("0612")); // the player confirms what the box shows
    ASSERT_EQ(fake.inputs.size(), 1u);
    EXPECT_EQ(fake.inputs[0].defaultText, QStringLiteral("0612"));
    // The cell reads 0612 whether the answer was stored or refused, so the message is what shows
    // that the check ran.
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, QStringLiteral("0612 n'est une valeur numérique valide."));
    EXPECT_EQ(cell(w->LV[2], 1), QStringLiteral("0612"));

    // A valid default passes: the count stays at 1, which is the message left from 0612.
    edit(w, 1, 0, cell(w->LV[1], 0));
    EXPECT_EQ(cell(w->LV[1], 0), QStringLiteral("120"));
    EXPECT_EQ(fake.messages.size(), 1u);
}

TEST_F(CityGrid, ADashHidesOnlyTheCoordinateItReplaces) {
    auto* w = open();
    // Row 1 is Ville II, at 300 and 612: its X becomes a dash and its Y stays.
    edit(w, 1, 1, QStringLiteral("-"));
    EXPECT_EQ(cell(w->LV[1], 1), QStringLiteral("-"));
    EXPECT_EQ(cell(w->LV[2], 1), QStringLiteral("612"));
    // The table changes only when the window saves.
    EXPECT_EQ(bZel::Villes(1, VillesColumn::X).text(), QStringLiteral("300"));
}

} // namespace
