// The editing rules the city grid and the unit grid of the parameters window
// share, over both: their lists kept on one row by the mouse and the keyboard,
// the names column that cannot be edited, Enter as a double click, Cancel.
// What each grid's cells accept is in test_city_grid.cpp and test_unit_grid.cpp.
#include "paramtest.h"

#include <QFocusEvent>
#include <QSignalSpy>

#include <memory>
#include <ostream>
#include <vector>

using namespace zel;
using namespace zel::test;

namespace {

struct GridCase {
    const char* name;
    // The grid's lists, the names first, and the other grid's.
    std::vector<QListWidget*> (*lists)(FParam*);
    std::vector<QListWidget*> (*others)(FParam*);
    QStringList names;       // what the names list shows
    std::vector<int> clicks; // the row clicked in each list, in turn
    int namesRow;            // a row of the names list double-clicked
    // An edit of the first editable column (list 1), by Enter: its row, an
    // answer it stores as typed, and a part of the box's prompt.
    int editRow;
    const char* answer;
    const char* promptPart;
    int cancelRow; // a row where lists 1 and 2 both ask for a value
};

// Printed by its name: the test's listed name then stays the same from run
// to run, where GoogleTest would print the case's bytes, pointers included.
void PrintTo(const GridCase& g, std::ostream* os) {
    *os << g.name;
}

std::vector<QListWidget*> cityLists(FParam* w) {
    return {w->LV.begin(), w->LV.end()};
}
std::vector<QListWidget*> unitLists(FParam* w) {
    return {w->LU.begin(), w->LU.end()};
}

const GridCase kGrids[] = {
    {"Cities",
     cityLists,
     unitLists,
     QStringList{"Ville I", "Ville II", "Ville III", "Ville IV"},
     {2, 3, 0},
     1,
     3,
     "7",
     "X de la Ville IV",
     2},
    {"Units",
     unitLists,
     cityLists,
     bZel::NomsUnites(),
     {1, 4, 7, 10},
     4,
     11,
     "500",
     "mis par l'unité Catapulte",
     2},
};

class Grids : public ParamTest, public ::testing::WithParamInterface<GridCase> {
protected:
    std::vector<QListWidget*> lists(FParam* w) const { return GetParam().lists(w); }
};

TEST_P(Grids, ClickingARowOfAnyListSelectsItInAllOfThem) {
    auto* w = open();
    const auto all = lists(w);
    ASSERT_EQ(GetParam().clicks.size(), all.size());
    for (std::size_t k = 0; k < all.size(); ++k) {
        const int row = GetParam().clicks[k];
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (QListWidget* list : all)
            spies.push_back(std::make_unique<QSignalSpy>(list, &QListWidget::currentRowChanged));
        clickRow(all[k], row);
        for (std::size_t j = 0; j < all.size(); ++j) {
            EXPECT_EQ(all[j]->currentRow(), row) << "clicked list " << k;
            EXPECT_TRUE(all[j]->item(row)->isSelected()) << "list " << j;
            // Each list moves once: the rows selected in code do not loop.
            EXPECT_EQ(spies[j]->count(), 1) << "list " << j;
        }
    }
    // The other grid keeps its own row.
    for (QListWidget* list : GetParam().others(w))
        EXPECT_EQ(list->currentRow(), -1) << list->objectName().toStdString();
}

TEST_P(Grids, ArrowKeysMoveTheListsTogether) {
    auto* w = open();
    const auto all = lists(w);
    clickRow(all.back(), 0);
    QTest::keyClick(all.back(), Qt::Key_Down);
    QTest::keyClick(all.back(), Qt::Key_Down);
    for (QListWidget* list : all)
        EXPECT_EQ(list->currentRow(), 2) << list->objectName().toStdString();
}

TEST_P(Grids, TheKeyboardEntersAListWithoutSelectingARow) {
    auto* w = open();
    const auto all = lists(w);
    QFocusEvent tab(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(all[0], &tab);
    for (QListWidget* list : all)
        EXPECT_TRUE(list->selectedItems().isEmpty()) << list->objectName().toStdString();
    EXPECT_EQ(all[1]->currentRow(), -1);
    QTest::keyClick(all[0], Qt::Key_Down);
    for (QListWidget* list : all) {
        EXPECT_EQ(list->currentRow(), 1);
        EXPECT_TRUE(list->item(1)->isSelected());
    }
    // Enter on the cursor's row of a list entered by the keyboard edits that row.
    w->LoadParam();
    QCoreApplication::sendEvent(all[1], &tab);
    ASSERT_EQ(all[1]->currentRow(), 0);
    fake.answer(QStringLiteral("250"));
    QTest::keyClick(all[1], Qt::Key_Return);
    EXPECT_EQ(cell(all[1], 0), QStringLiteral("250"));
    EXPECT_EQ(all.back()->currentRow(), 0);
}

TEST_P(Grids, TheNamesCannotBeEdited) {
    auto* w = open();
    const auto all = lists(w);
    dblClickRow(all[0], GetParam().namesRow);
    EXPECT_TRUE(fake.inputs.empty());
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, QStringLiteral("Vous ne pouvez pas modifier cette liste."));
    EXPECT_EQ(fake.messages[0].icon, MsgIcon::None);
    EXPECT_EQ(fake.messages[0].title, QStringLiteral("Paramètres"));
    EXPECT_EQ(rows(all[0]), GetParam().names);
}

TEST_P(Grids, EnterOrReturnEditsTheSelectedCellLikeADoubleClick) {
    const GridCase& g = GetParam();
    for (Qt::Key key : {Qt::Key_Enter, Qt::Key_Return}) {
        auto* w = open();
        w->LoadParam();
        fake.inputs.clear();
        const auto all = lists(w);
        clickRow(all[1], g.editRow);
        fake.answer(QString::fromUtf8(g.answer));
        QTest::keyClick(all[1], key);
        EXPECT_EQ(cell(all[1], g.editRow), QString::fromUtf8(g.answer)) << key;
        ASSERT_EQ(fake.inputs.size(), 1u) << key;
        EXPECT_TRUE(fake.inputs[0].prompt.contains(QString::fromUtf8(g.promptPart)))
            << fake.inputs[0].prompt.toStdString();
    }
}

TEST_P(Grids, CancelOrAnEmptiedBoxChangesNothing) {
    const int row = GetParam().cancelRow;
    auto* w = open();
    const auto all = lists(w);
    const QString before1 = cell(all[1], row), before2 = cell(all[2], row);
    dblClickRow(all[1], row); // no answer scripted: Cancel
    fake.answer(QString());
    dblClickRow(all[2], row);
    EXPECT_EQ(fake.inputs.size(), 2u);
    EXPECT_EQ(cell(all[1], row), before1);
    EXPECT_EQ(cell(all[2], row), before2);
    EXPECT_TRUE(fake.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Both, Grids, ::testing::ValuesIn(kGrids),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
