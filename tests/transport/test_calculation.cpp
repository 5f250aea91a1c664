// The batch calculation of the transport window: resources, quantity, wagons
// and consumption, driven by keys, clicks and the unit list.
#include "bzel.h"
#include "textbox.h"
#include "transportcases.h"
#include "transportfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <functional>

using namespace zel;
using namespace zel::test;

namespace {

// A caption of nullptr means the box is hidden (and unticked) with its plain name.
struct Expected {
    // In the order of the boxes in ChR: food, wood, ore, stone. A pasted table has stone before
    // ore.
    const char* captions[4];
    bool ticked[4];
    const char* tu;
    const char* tq;
    // The figure alone; check puts the words of the label in front of it.
    const char* wagons;
    const char* tn;
    // nullptr leaves the focus unchecked, as after a click on a box.
    const char* focus;
};

struct Step {
    const char* action;
    std::function<void(FTransport*)> act;
    Expected expected;
};

class Calculation : public Transport {
protected:
    // Compares the window with one expected state. These are EXPECTs, so a wrong step reports all
    // its differences under the action's name and the later steps still run.
    void check(FTransport* w, const Expected& e, const char* action) {
        const char* plain[4] = {"Nourriture", "Bois", "Minerai", "Pierre"};
        for (int i = 0; i < 4; ++i) {
            const bool shown = e.captions[i] != nullptr;
            EXPECT_EQ(w->ChR[i]->isVisible(), shown) << action << " box " << i;
            EXPECT_EQ(w->ChR[i]->isChecked(), e.ticked[i]) << action << " box " << i;
            if (shown) {
                EXPECT_EQ(w->ChR[i]->text(), QString::fromUtf8(e.captions[i])) << action;
            } else if (w->ChRTag[i].isEmpty()) {
                // A hidden box has its caption checked when its tag is empty; while the tag still
                // holds text, the caption is left unchecked.
                EXPECT_EQ(w->ChR[i]->text(), QString::fromLatin1(plain[i])) << action;
            }
        }
        EXPECT_EQ(w->TU->text(), QString::fromUtf8(e.tu)) << action;
        EXPECT_EQ(w->TQ->text(), QString::fromUtf8(e.tq)) << action;
        EXPECT_EQ(wagons(w), QStringLiteral("nb de wagons : ") + QString::fromUtf8(e.wagons))
            << action;
        EXPECT_EQ(w->TN->text(), QString::fromUtf8(e.tn)) << action;
        if (e.focus) {
            EXPECT_EQ(focusName(), QString::fromLatin1(e.focus)) << action;
        }
        // The flag must be down again once an action has ended, whether or not it calculated
        // anything.
        EXPECT_FALSE(w->CalculEnCours) << action;
    }
};

// A player's road through the window, one action after the other, each
// checked against what the window then shows (capacity 1000, French format).
TEST_F(Calculation, APlayersRoadThroughTheWindow) {
    // In front stands the amount for the batch, in brackets the cost of one unit: 10 x 80 = 800
    // food. The batch is 800 + 1000 + 500 = 2300, which takes 3 wagons of 1000, and it consumes 10
    // x 3 = 30.
    const char* mil10[4] = {"800 Nourriture (80)", "1" NB "000 Bois (100)", "500 Minerai (50)",
                            nullptr};
    // One Catapulte costs 5000 + 5000 + 1200 + 8000 = 19200, so ten make 192000. Unticking wood
    // takes 50000 off the total and leaves 142000; the captions and the consumption do not change.
    const char* cata10[4] = {"50" NB "000 Nourriture (5000)", "50" NB "000 Bois (5000)",
                             "12" NB "000 Minerai (1200)", "80" NB "000 Pierre (8000)"};
    const char* mil33[4] = {"2" NB "640 Nourriture (80)", "3" NB "300 Bois (100)",
                            "1" NB "650 Minerai (50)", nullptr};
    // A consumption of 99 at 9 for one Archer gives 11 of them, and 11 x 950 = 10450. Back at
    // Milicien, 99 / 3 gives the same 33 as before.
    const char* arch11[4] = {"3" NB "300 Nourriture (300)", "3" NB "850 Bois (350)",
                             "3" NB "300 Minerai (300)", nullptr};
    // The captions come in as a reference to an array of four, so an array of another length does
    // not compile.
    auto with = [](const char* const(&c)[4], std::initializer_list<bool> t, const char* tu,
                   const char* tq, const char* wg, const char* tn, const char* focus) {
        // The ticks start out false and are then copied over from the list, which must not hold
        // more than the four that fit in ticked.
        Expected e{{c[0], c[1], c[2], c[3]}, {}, tu, tq, wg, tn, focus};
        std::copy(t.begin(), t.end(), e.ticked);
        return e;
    };
    // The steps share one window and each expects what the earlier ones left behind, so a step
    // cannot be moved or dropped without recomputing those after it.
    const Step steps[] = {
        {"Milicien chosen, 10 typed in TU, Enter",
         [](FTransport* w) {
             choose(w, Milicien);
             type(w->TU, QStringLiteral("10"));
             enter(w->TU);
         },
         with(mil10, {true, true, true, false}, "10", "2300", "3", "30", "TU")},
        {"then Catapulte chosen: the count stays", [](FTransport* w) { choose(w, Catapulte); },
         with(cata10, {true, true, true, true}, "10", "192000", "192", "2500", "TU")},
        {"then Bois unticked", [](FTransport* w) { clickBox(w, 1); },
         with(cata10, {true, false, true, true}, "10", "142000", "142", "2500", nullptr)},
        {"2000 typed in TQ, Enter",
         [](FTransport* w) {
             // A typed quantity changes the wagons and nothing else: 2000 fills exactly 2. The
             // amounts and ticks of the batch stay, though they no longer add up to it.
             type(w->TQ, QStringLiteral("2000"));
             enter(w->TQ);
         },
         with(cata10, {true, false, true, true}, "10", "2000", "2", "2500", "TQ")},
        {"2001 typed in TQ, Enter",
         [](FTransport* w) {
             // One more than 2 full wagons: a started wagon counts as a whole one.
             type(w->TQ, QStringLiteral("2001"));
             enter(w->TQ);
         },
         with(cata10, {true, false, true, true}, "10", "2001", "3", "2500", "TQ")},
        {"TQ emptied, Enter",
         [](FTransport* w) {
             type(w->TQ, QString());
             enter(w->TQ);
         },
         with(cata10, {true, false, true, true}, "10", "", "0", "2500", "TQ")},
        {"Milicien chosen again: the count confirmed last stays",
         [](FTransport* w) { choose(w, Milicien); },
         with(mil10, {true, true, true, false}, "10", "2300", "3", "30", "TU")},
        {"100 typed in TN, Enter",
         [](FTransport* w) {
             // 100 / 3 is cut to 33 whole units, and the consumption is rewritten as what those
             // use, 33 x 3 = 99. The total is 33 x 230 = 7590, in 8 wagons.
             type(w->TN, QStringLiteral("100"));
             enter(w->TN);
         },
         with(mil33, {true, true, true, false}, "33", "7590", "8", "99", "TN")},
        {"then Archer chosen: the consumption stays", [](FTransport* w) { choose(w, Archer); },
         with(arch11, {true, true, true, false}, "11", "10450", "11", "99", "TN")},
        {"Milicien chosen: the consumption still stays", [](FTransport* w) { choose(w, Milicien); },
         with(mil33, {true, true, true, false}, "33", "7590", "8", "99", "TN")},
        {"2 typed in TN, Enter: too little for one unit",
         [](FTransport* w) {
             // 2 / 3 makes no whole unit, so the count shows 0 while the amounts, total and wagons
             // of the last batch stay. The 2 is kept too, and the next unit chosen is worked out
             // from it.
             type(w->TN, QStringLiteral("2"));
             enter(w->TN);
         },
         with(mil33, {true, true, true, false}, "0", "7590", "8", "2", "TN")},
        {"Unité de Ravitaillement chosen: 2 per hour is one unit",
         [](FTransport* w) { choose(w, Ravitaillement); },
         with({"50 Nourriture (50)", "150 Bois (150)", "50 Minerai (50)", nullptr},
              {true, true, true, false}, "1", "250", "1", "2", "TN")},
        {"0.1 typed in TU, Enter",
         [](FTransport* w) {
             // A fraction of a unit is allowed here: 0.1 x 50 = 5, shown with two digits as 05,
             // and 5 + 15 + 5 = 25 still needs one wagon. The point is typed, yet the consumption
             // 0.2 is written with the French comma.
             type(w->TU, QStringLiteral("0.1"));
             enter(w->TU);
         },
         with({"05 Nourriture (50)", "15 Bois (150)", "05 Minerai (50)", nullptr},
              {true, true, true, false}, "0.1", "25", "1", "0,2", "TU")},
    };
    auto* w = open();
    for (const Step& s : steps) {
        s.act(w);
        check(w, s.expected, s.action);
    }
    // Too small a consumption and an emptied quantity are ordinary input: neither opens a message
    // box.
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(Calculation, TheCountIsReadByTheLeadingNumberRule) {
    struct Case {
        const char* typed;
        const char* food; // caption of ChR(0), nullptr: nothing changed
        const char* tq;
        const char* tn;
    };
    // The rows run in order on one window: those with nullptr expect the result of "12abc", 12 x
    // 230 = 2760, to be still there. "2,5" stops at the comma and counts as 2, giving 160 food,
    // while "2.5" gives 200; the space in "1 500" is skipped. A zero count is ignored, a negative
    // one is calculated.
    const Case cases[] = {
        {"2,5", "160 Nourriture (80)", "460", "6"},
        {"2.5", "200 Nourriture (80)", "575", "7,5"},
        {"1 500", "120" NB "000 Nourriture (80)", "345000", "4500"},
        {"12abc", "960 Nourriture (80)", "2760", "36"},
        {"abc", nullptr, "2760", "36"},
        {"0", nullptr, "2760", "36"},
        {"", nullptr, "2760", "36"},
        {"-2", "-160 Nourriture (80)", "-460", "-6"},
    };
    auto* w = open();
    choose(w, Milicien);
    // Holds the caption expected last, so a row that changes nothing is compared with the row
    // before it.
    QString food = w->ChR[0]->text();
    for (const Case& c : cases) {
        type(w->TU, QString::fromUtf8(c.typed));
        EXPECT_EQ(w->TU->text(), QString::fromUtf8(c.typed)) << "every key is typed";
        enter(w->TU);
        if (c.food) food = QString::fromUtf8(c.food);
        EXPECT_EQ(w->ChR[0]->text(), food) << c.typed;
        EXPECT_EQ(w->TQ->text(), QString::fromLatin1(c.tq)) << c.typed;
        EXPECT_EQ(w->TN->text(), QString::fromLatin1(c.tn)) << c.typed;
        EXPECT_EQ(w->TU->text(), QString::fromUtf8(c.typed)) << c.typed;
        // Enter leaves the text as typed but wholly selected, so the next entry replaces it.
        EXPECT_EQ(w->TU->selectedText(), QString::fromUtf8(c.typed)) << c.typed;
    }
}

TEST_F(Calculation, EnterDoesNothingMoreWhileNoUnitIsChosen) {
    auto* w = open();
    type(w->TU, QStringLiteral("10"));
    enter(w->TU);
    type(w->TN, QStringLiteral("30"));
    enter(w->TN);
    EXPECT_EQ(w->TU->text(), QStringLiteral("10"));
    EXPECT_EQ(w->TN->text(), QStringLiteral("30"));
    EXPECT_EQ(w->TQ->text(), QString());
    EXPECT_EQ(wagons(w), QStringLiteral("nb de wagons : "));
    // No unit has been chosen, so no box is hidden, not even stone, and the empty tags show that
    // no amount was worked out.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(w->ChR[i]->isChecked());
        EXPECT_TRUE(w->ChR[i]->isVisible());
        EXPECT_TRUE(w->ChRTag[i].isEmpty());
    }
}

// Choosing a unit when neither count nor consumption was confirmed computes
// from the count as it stands; a count being edited is not a confirmed one.
TEST_F(Calculation, ChoosingAUnitComputesFromTheCountWhenNothingWasConfirmed) {
    auto* w = open();
    type(w->TU, QStringLiteral("4"));
    choose(w, Milicien);
    // 4 x 230 = 920, though Enter was never pressed. The focus stays in the unit list; it goes
    // back to a box when that box was confirmed.
    EXPECT_EQ(w->TQ->text(), QStringLiteral("920"));
    EXPECT_EQ(focusName(), QStringLiteral("LU"));

    w->TU->setFocus();
    // Confirms the 4 first, so that the 5 typed next has a confirmation to cancel. Were it still
    // in force, the focus would end in TU instead of the list.
    enter(w->TU);
    type(w->TU, QStringLiteral("5")); // typed over the selection: no longer confirmed
    choose(w, Archer);
    // 5 x 950 = 4750, worked out from the unconfirmed count.
    EXPECT_EQ(w->TQ->text(), QStringLiteral("4750"));
    EXPECT_EQ(focusName(), QStringLiteral("LU"));
}

// Choosing again the unit on show is a choice like any other: it recalculates
// after the box confirmed last, or from the count as it stands, so what was
// typed since it was chosen is no longer left stale.
TEST_F(Calculation, ChoosingAgainTheUnitOnShowRecalculates) {
    struct Case {
        const char* road;
        std::function<void(FTransport*)> since; // after Milicien, 10 in TU, Enter
        const char* tu;
        const char* tq;
        const char* tn;
        const char* focus;
    };
    // Typing a new count cancels its confirmation, so the focus stays in the list, with 20 x 230 =
    // 4600. Typing a quantity does not: the 10 confirmed before still rules and 2300 is written
    // over the 5000.
    const Case cases[] = {
        {"a new count typed without Enter",
         [](FTransport* w) { type(w->TU, QStringLiteral("20")); }, "20", "4600", "60", "LU"},
        {"a quantity typed over the result",
         [](FTransport* w) { type(w->TQ, QStringLiteral("5000")); }, "10", "2300", "30", "TU"},
        {"a consumption confirmed",
         [](FTransport* w) {
             type(w->TN, QStringLiteral("100"));
             enter(w->TN);
             // This quantity must be overwritten: the consumption was confirmed last, and it gives
             // 33 units and 33 x 230 = 7590 again.
             type(w->TQ, QStringLiteral("1"));
         },
         "33", "7590", "99", "TN"},
    };
    for (const Case& c : cases) {
        // A new window for each case, so that no box confirmed in one case decides the next.
        auto* w = open();
        choose(w, Milicien);
        type(w->TU, QStringLiteral("10"));
        enter(w->TU);
        c.since(w);
        choose(w, Milicien);
        EXPECT_EQ(w->TU->text(), QString::fromLatin1(c.tu)) << c.road;
        EXPECT_EQ(w->TQ->text(), QString::fromLatin1(c.tq)) << c.road;
        EXPECT_EQ(w->TN->text(), QString::fromLatin1(c.tn)) << c.road;
        EXPECT_EQ(focusName(), QString::fromLatin1(c.focus)) << c.road;
        w->close();
    }
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(Calculation, EveryChoiceMovesTheHiddenCostListsAlong) {
    auto* w = open();
    // The last row, then the first, then one between, so the lists have to move both ways.
    for (int unit : {Catapulte, Ravitaillement, Archer}) {
        choose(w, unit);
        // Each list holds one cost column with a row per unit; a list left on another row would
        // pair this unit with another one's cost.
        for (QComboBox* colonne : w->LUR)
            EXPECT_EQ(colonne->currentIndex(), unit);
    }
    for (QComboBox* colonne : w->LUR)
        EXPECT_EQ(colonne->count(), 12);
    // Catapulte, the only unit that needs stone.
    EXPECT_EQ(w->LUR[3]->itemText(Catapulte), QStringLiteral("8000"));
    // Column 4 is the consumption of one unit: the 250 behind the 2500 shown for ten Catapultes.
    EXPECT_EQ(w->LUR[4]->itemText(Catapulte), QStringLiteral("250"));
}

// CalculeR adds the rounded amounts, ties to the even neighbour; ChR_Click
// reads each amount text by the leading-number rule, so in a comma format a
// fraction is cut off, in a dot format it is rounded.
TEST_F(Calculation, ResummingReadsTheAmountTexts) {
    struct Case {
        NumberFormat format;
        const char* food;
        const char* afterCalcul;
        const char* oreUnticked;
        const char* oreTickedAgain;
    };
    // The calculation rounds 80.8 to 81 and 50.5 to the even 50: 81 + 101 + 50 = 232. The re-sum
    // in French cuts the texts at the comma: 80 + 101 = 181, and 231 with ore. With a point it
    // reads the fractions and rounds: 81 + 101 = 182, and 232 with ore.
    const Case cases[] = {
        {NumberFormat::french(), "80,8", "232", "181", "231"},
        {NumberFormat::dot(), "80.8", "232", "182", "232"},
    };
    for (const Case& c : cases) {
        NumberFormat::setUser(c.format);
        auto* w = open();
        choose(w, Milicien);
        type(w->TU, QStringLiteral("1.01")); // 80.8 + 101 + 50.5
        enter(w->TU);
        // The tag keeps the amount in the user's format, not rounded as in the total; that is why
        // the two sums can differ.
        EXPECT_EQ(w->ChRTag[0], QString::fromLatin1(c.food));
        EXPECT_EQ(w->TQ->text(), QString::fromLatin1(c.afterCalcul)) << c.food;
        clickBox(w, 2);
        EXPECT_EQ(w->TQ->text(), QString::fromLatin1(c.oreUnticked)) << c.food;
        clickBox(w, 2);
        EXPECT_EQ(w->TQ->text(), QString::fromLatin1(c.oreTickedAgain)) << c.food;
        EXPECT_EQ(wagons(w), QStringLiteral("nb de wagons : 1"));
        w->close();
    }
}

TEST_F(Calculation, ACalculationTicksAgainWhatThePlayerUnticked) {
    auto* w = open();
    choose(w, Milicien);
    type(w->TU, QStringLiteral("10"));
    enter(w->TU);
    clickBox(w, 0);
    clickBox(w, 2);
    // Wood alone is left, 10 x 100 = 1000, which fills one wagon exactly.
    EXPECT_EQ(w->TQ->text(), QStringLiteral("1000"));
    EXPECT_EQ(wagons(w), QStringLiteral("nb de wagons : 1"));
    // The same count again, so the ticks are what this calculation has to change.
    type(w->TU, QStringLiteral("10"));
    enter(w->TU);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(w->ChR[i]->isChecked()) << i;
    EXPECT_EQ(w->TQ->text(), QStringLiteral("2300"));
    // Unticking everything leaves nothing to carry.
    for (int i = 0; i < 3; ++i)
        clickBox(w, i);
    // An empty load is written as 0 and needs 0 wagons; the quantity is not blanked.
    EXPECT_EQ(w->TQ->text(), QStringLiteral("0"));
    EXPECT_EQ(wagons(w), QStringLiteral("nb de wagons : 0"));
}

// The boxes ticked and unticked by a calculation raise their clicks; those
// must not re-sum half-filled boxes into the quantity meanwhile.
TEST_F(Calculation, ACalculationWritesTheQuantityOnce) {
    auto* w = open();
    choose(w, Catapulte);
    type(w->TU, QStringLiteral("2"));
    enter(w->TU);
    // Wood and stone are unticked so that the next choice has to tick a box again and also hide
    // one that is already unticked.
    clickBox(w, 1);
    clickBox(w, 3);
    QStringList written;
    // Connected after the setup, so the list starts with the choice below. textChanged is raised
    // by a change made in code too, and a half-filled sum on the way would show up as an extra
    // entry.
    QObject::connect(w->TQ, &QLineEdit::textChanged, w,
                     [&](const QString& text) { written << text; });
    choose(w, Milicien); // ticks wood again, hides and unticks stone
    // One entry, the final total: 2 x 230 = 460.
    EXPECT_EQ(written, QStringList{"460"});
    written.clear();
    type(w->TU, QStringLiteral("3"));
    enter(w->TU);
    EXPECT_EQ(written, QStringList{"690"});
}

TEST_F(Calculation, TheUsersFormatShapesTheTextsAndTheConsumptionTyped) {
    struct Case {
        NumberFormat format;
        const char* consumption; // typed in TN for Milicien
        const char* tu;          // then the count, nullptr: Enter ignored
        const char* food;
        const char* halfUnitTn; // TN for 0.5 Milicien
    };
    // The consumption has to be a number in the user's format as a whole. In French 99,9 / 3 is
    // cut to 33 units and 33 x 80 = 2640 food, while "99.9" is ignored. In the point format the
    // comma groups digits, so "99,9" is 999 and gives 333 units.
    const Case cases[] = {
        {NumberFormat::french(), "99,9", "33", "2" NB "640 Nourriture (80)", "1,5"},
        {NumberFormat::french(), "99.9", nullptr, nullptr, "1,5"},
        {NumberFormat::french(), "1" NB "000", "333", "26" NB "640 Nourriture (80)", "1,5"},
        {NumberFormat::dot(), "99.9", "33", "2,640 Nourriture (80)", "1.5"},
        {NumberFormat::dot(), "99 9", nullptr, nullptr, "1.5"},
        {NumberFormat::dot(), "99,9", "333", "26,640 Nourriture (80)", "1.5"}, // grouped 999
        {NumberFormat::dot(), "1,000", "333", "26,640 Nourriture (80)", "1.5"},
    };
    for (const Case& c : cases) {
        NumberFormat::setUser(c.format);
        auto* w = open();
        choose(w, Milicien);
        // The count takes a point in both formats; the consumption written from it, 0.5 x 3,
        // follows the user's format.
        type(w->TU, QStringLiteral("0.5"));
        enter(w->TU);
        EXPECT_EQ(w->TN->text(), QString::fromLatin1(c.halfUnitTn)) << c.consumption;
        // Kept for the rows whose consumption is ignored: their caption must still be that of the
        // half unit.
        const QString before = w->ChR[0]->text();
        type(w->TN, QString::fromUtf8(c.consumption));
        enter(w->TN);
        EXPECT_EQ(w->TU->text(), QString::fromLatin1(c.tu ? c.tu : "0.5")) << c.consumption;
        EXPECT_EQ(w->ChR[0]->text(), c.food ? QString::fromUtf8(c.food) : before) << c.consumption;
        // An accepted consumption is replaced by what the whole units use, 33 x 3 = 99 or 333 x 3
        // = 999; an ignored one stays as typed.
        EXPECT_EQ(w->TN->text(), c.tu ? QString::number(QString::fromLatin1(c.tu).toInt() * 3)
                                      : QString::fromUtf8(c.consumption))
            << c.consumption;
        w->close();
    }
    EXPECT_TRUE(fake.messages.empty());
}

// Left to us: a consumption that is not a number in the user's format is
// ignored on Enter; the batch on show stays as it is.
TEST_F(Calculation, AConsumptionThatIsNoNumberIsIgnored) {
    auto* w = open();
    choose(w, Archer);
    type(w->TU, QStringLiteral("4"));
    enter(w->TU);
    // Stricter than the count: "12 h" is refused here, where a count of "12abc" is read as 12.
    // "1.5" fails because the format is French.
    for (const char* typed : {"abc", "", "12 h", "1.5", "--3"}) {
        type(w->TN, QString::fromLatin1(typed));
        enter(w->TN);
        EXPECT_EQ(w->TU->text(), QStringLiteral("4")) << typed;
        EXPECT_EQ(w->TN->text(), QString::fromLatin1(typed)) << typed;
        // Still the batch of 4 x 950 = 3800.
        EXPECT_EQ(w->TQ->text(), QStringLiteral("3800")) << typed;
        EXPECT_EQ(w->ChR[1]->text(), QStringLiteral("1" NB "400 Bois (350)")) << typed;
    }
    EXPECT_TRUE(fake.messages.empty());
}

// Left to us: with no usable wagon capacity the count of wagons is unknown,
// shown as "?" with a tooltip that says why; the capacity is read at each
// calculation, so one set in the parameters window counts at once.
TEST_F(Calculation, WithoutAUsableCapacityTheWagonsAreUnknownAndTheTooltipSaysWhy) {
    const QString absente =
        QStringLiteral("La capacité d'un wagon n'est pas renseignée dans les paramètres.");
    const QString negative =
        QStringLiteral("La capacité d'un wagon renseignée dans les paramètres est négative.");
    struct Case {
        Cell capacity;
        const char* quantity;
        const char* wagons;
        QString tooltip;
    };
    // Zero, empty and unreadable capacities count as not filled in, while a negative one, even as
    // text, has its own tooltip. -2500 / 1000 = -2.5 rounds up to -2. 1E+300 over 1e-300 is too
    // large for a double, so the count is unknown, but without a tooltip as the capacity itself is
    // usable.
    const Case cases[] = {
        {Cell(), "2300", "?", absente},
        {Cell(0.0), "2300", "?", absente},
        {Cell(-500.0), "2300", "?", negative}, // filled in, but no count can come of it
        {Cell(QStringLiteral("-3")), "2300", "?", negative},
        {Cell(QStringLiteral("x")), "2300", "?", absente},
        {Cell(1000.0), "2300", "3", QString()},
        {Cell(2.5), "10", "4", QString()},
        {Cell(1000.0), "-2500", "-2", QString()},
        {Cell(1e-300), "1E+300", "?", QString()},
        {Cell(1000.0), "1E+300", "1E+297", QString()},
    };
    auto* w = open();
    for (const Case& c : cases) {
        // Written straight into the settings table while the window is open: the next Enter has to
        // pick it up.
        bZel::Fenetres(Ligne::FTransport, Colonne::CapaciteWagon) = c.capacity;
        type(w->TQ, QString::fromLatin1(c.quantity));
        enter(w->TQ);
        EXPECT_EQ(wagons(w), QStringLiteral("nb de wagons : ") + QString::fromLatin1(c.wagons))
            << c.quantity << " / " << c.capacity.text().toStdString();
        EXPECT_EQ(w->LWagons->toolTip(), c.tooltip) << c.capacity.text().toStdString();
    }
    bZel::Fenetres(Ligne::FTransport, Colonne::CapaciteWagon).clear();
    choose(w, Catapulte);
    // The rows above went through a typed quantity; this goes through a calculation, which still
    // writes its total of 19200 when the wagons are unknown.
    type(w->TU, QStringLiteral("1"));
    enter(w->TU);
    EXPECT_EQ(w->TQ->text(), QStringLiteral("19200"));
    EXPECT_EQ(wagons(w), QStringLiteral("nb de wagons : ?"));
    EXPECT_EQ(w->LWagons->toolTip(), absente);
    bZel::Fenetres(Ligne::FTransport, Colonne::CapaciteWagon) = -1000.0;
    // Unticking food leaves 19200 - 5000 = 14200, and the tooltip changes from missing to
    // negative.
    clickBox(w, 0); // a re-sum counts again, with the capacity as it now stands
    EXPECT_EQ(w->TQ->text(), QStringLiteral("14200"));
    EXPECT_EQ(wagons(w), QStringLiteral("nb de wagons : ?"));
    EXPECT_EQ(w->LWagons->toolTip(), negative);
    EXPECT_TRUE(fake.messages.empty());
}

// Left to us: totals are not bound to 32 bits; they are whole numbers shown in
// full up to 999 999 999 999 999. A batch beyond that is refused with a
// message and nothing changes.
TEST_F(Calculation, HugeBatchesAreShownInFullOrRefused) {
    auto* w = open();
    choose(w, Catapulte);
    // 1,000,000 x 19200 = 19,200,000,000, and the stone alone, 8,000,000,000, is already more than
    // 32 bits can hold.
    type(w->TU, QStringLiteral("1000000"));
    enter(w->TU);
    EXPECT_EQ(w->TQ->text(), QStringLiteral("19200000000"));
    EXPECT_EQ(wagons(w), QStringLiteral("nb de wagons : 19200000"));
    EXPECT_EQ(w->ChR[3]->text(), QStringLiteral("8" NB "000" NB "000" NB "000 Pierre (8000)"));
    EXPECT_EQ(w->TN->text(), QStringLiteral("250000000"));
    clickBox(w, 3); // the re-sum is as wide
    EXPECT_EQ(w->TQ->text(), QStringLiteral("11200000000"));
    // Ticks stone again, so the total is back at 19200000000, the state the refused batches below
    // must leave untouched.
    clickBox(w, 3);
    EXPECT_TRUE(fake.messages.empty());

    const QString refused =
        QStringLiteral("Nombre trop grand : la quantité à transporter ne "
                       "peut pas dépasser 999" NB "999" NB "999" NB "999" NB "999.");
    struct Case {
        TextBox* box;
        const char* typed;
    };
    // 100000000000 x 19200 is about 1.9E+15, past the bound, and the negative row shows that the
    // bound holds for the size, whatever the sign. 1E+308 times the cost overflows a double and is
    // refused the same way. The last two reach the bound through the consumption: 1E+20 / 250 =
    // 4E+17 units.
    const Case cases[] = {
        {w->TU, "100000000000"}, {w->TU, "-1E+14"}, {w->TU, "1E+300"},
        {w->TU, "1E+308"},       {w->TN, "1E+20"},  {w->TN, "1E+300"},
    };
    for (const Case& c : cases) {
        fake.messages.clear();
        type(c.box, QString::fromLatin1(c.typed));
        enter(c.box);
        // An ASSERT, because the lines below read the first message.
        ASSERT_EQ(fake.messages.size(), 1u) << c.typed;
        EXPECT_EQ(fake.messages[0].text, refused);
        EXPECT_EQ(fake.messages[0].icon, MsgIcon::Stop);
        EXPECT_EQ(fake.messages[0].title, QStringLiteral("ZeL"));
        EXPECT_EQ(w->TQ->text(), QStringLiteral("19200000000")) << c.typed;
        EXPECT_EQ(w->ChR[0]->text(),
                  QStringLiteral("5" NB "000" NB "000" NB "000 Nourriture (5000)"))
            << c.typed;
        EXPECT_TRUE(w->ChR[3]->isChecked());
        // A refusal leaves the calculation early, and the flag must be down on that way out too.
        EXPECT_FALSE(w->CalculEnCours);
    }
    // At the bound: 52 083 333 333 Catapultes need 999 999 999 993 600
    // resources, one more is too many.
    fake.messages.clear();
    type(w->TU, QStringLiteral("52083333333"));
    enter(w->TU);
    EXPECT_EQ(w->TQ->text(), QStringLiteral("999999999993600"));
    // 999999999993.6 wagons rounded up: at this size the division still keeps its fraction.
    EXPECT_EQ(wagons(w), QStringLiteral("nb de wagons : 999999999994"));
    type(w->TU, QStringLiteral("52083333334"));
    enter(w->TU);
    EXPECT_EQ(fake.messages.size(), 1u);
    // The refused batch would need 1,000,000,000,012,800, so the total of the one before stays.
    EXPECT_EQ(w->TQ->text(), QStringLiteral("999999999993600"));
}

} // namespace
