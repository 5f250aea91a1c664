// The parameters window itself: its frame and controls, its place, filling
// from the tables, the option boxes that act at once, save and reload.
#include "paramtest.h"
#include "twips.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace zel;
using namespace zel::test;

namespace {

// The fixture keeps ParamTest's tables, file and fake platform, and adds helpers to show the other
// windows, read the seven boxes as text, finish deferred deletions and load the file again.
class ParamWindow : public ParamTest {
protected:
    static QWidget* openStandIn(Fenetre f) { return forms::show(f); }
    // One mark per box in the order of ChFenetre, "x" for ticked and "-" for clear, so a whole
    // state is compared at once and a failure prints all seven.
    static QStringList optionStates(FParam* w) {
        QStringList out;
        for (QCheckBox* box : w->ChFenetre)
            out << (box->isChecked() ? QStringLiteral("x") : QStringLiteral("-"));
        return out;
    }
    // A window with WA_DeleteOnClose is only marked for deletion when it closes. The event that
    // deletes it is sent by hand here, so a QPointer tells whether the window really went or
    // stayed only after this call.
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // The tables as the file now holds them.
    void rereadFile() {
        // The tables are emptied first, so what a test reads afterwards comes from the file and
        // not from values still in memory.
        bZel::Villes.clear();
        bZel::Unites.clear();
        bZel::Fenetres.clear();
        // A failed assertion leaves this helper only; the calling test goes on to its next line.
        ASSERT_TRUE(bZel::ReadParam());
    }
};

// The cell of Fenetres behind each option box.
struct OptionCell {
    Ligne row;
    Colonne col;
};
// The index is the box's own: entry i belongs to ChFenetre(i). The always-on-top boxes are
// therefore 0, 3 and 6, the numbers the tests below use directly, and the transport window has no
// message or sound box.
const OptionCell kCells[7] = {{Ligne::FConstruction, Colonne::ToujoursVisible},
                              {Ligne::FConstruction, Colonne::Message},
                              {Ligne::FConstruction, Colonne::Son},
                              {Ligne::FAttaque, Colonne::ToujoursVisible},
                              {Ligne::FAttaque, Colonne::Message},
                              {Ligne::FAttaque, Colonne::Son},
                              {Ligne::FTransport, Colonne::ToujoursVisible}};

TEST_F(ParamWindow, OpensFilledFromTheTablesAndActsOnNoOption) {
    // A copy taken before the window opens. Ticking boxes during the fill could write their cells
    // back, and the comparison further down would show it.
    const auto fenetres = bZel::Fenetres;
    auto* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(rows(w->LV[0]), (QStringList{"Ville I", "Ville II", "Ville III", "Ville IV"}));
    EXPECT_EQ(rows(w->LV[1]), (QStringList{"120", "300", "455", "610"}));
    EXPECT_EQ(rows(w->LV[2]), (QStringList{"45", "612", "230", "508"}));
    EXPECT_EQ(rows(w->LU[0]), bZel::NomsUnites());
    EXPECT_EQ(rows(w->LU[1]), (QStringList{"240", "180", "60", "180", "150", "180", "90", "120",
                                           "300", "360", "420", "480"}));
    EXPECT_EQ(rows(w->LU[2]), (QStringList{"33.33", "20.20", "06.06", "24.24", "18.18", "22.22",
                                           "12.12", "15.15", "36.36", "48.48", "54.54", "60.61"}));
    EXPECT_EQ(rows(w->LU[3]),
              (QStringList{" ", "oui", " ", "oui", "oui", "oui", "oui", " ", " ", " ", " ", " "}));
    // Main window 1:1:1, attack 0:1:1, transport 0.
    EXPECT_EQ(optionStates(w), (QStringList{"x", "x", "x", "-", "x", "x", "-"}));
    EXPECT_EQ(w->TW->text(), QStringLiteral("1000"));
    // The fake notes each request to change a window's layer. An empty list means that ticking the
    // always-on-top box during the fill asked for nothing.
    EXPECT_TRUE(fake.onTop.empty());
    EXPECT_FALSE(w->ChargementEnCours);
    EXPECT_TRUE(bZel::Fenetres == fenetres);
    // No row is selected after filling.
    for (QListWidget* list : w->LV)
        EXPECT_EQ(list->currentRow(), -1) << list->objectName().toStdString();
    for (QListWidget* list : w->LU)
        EXPECT_EQ(list->currentRow(), -1) << list->objectName().toStdString();
}

TEST_F(ParamWindow, HasItsFrameAndEveryControlInsideIt) {
    auto* w = open();
    EXPECT_EQ(w->objectName(), QStringLiteral("FParam"));
    EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ZeL - Paramètres"));
    EXPECT_FALSE(w->windowIcon().pixmap(16, 16).isNull()); // compiled in, and drawn
    const Qt::WindowFlags flags = w->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    // Fixed size: the client area the controls are laid out in.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    // At 15 twips to the pixel, the ratio the placement test uses, this is 265 by 413 pixels. It
    // is the size without the frame.
    EXPECT_EQ(w->size(), QSize(twipsToPx(3975), twipsToPx(6195)));

    // Every control shows whole inside the client area, none over another.
    QList<QWidget*> controls;
    // Direct children only: their geometry is given in the window's own coordinates, so it can be
    // held against the window's rectangle and against one another.
    for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        EXPECT_TRUE(w->rect().contains(c->geometry())) << c->objectName().toStdString();
        for (QWidget* other : controls)
            EXPECT_FALSE(c->geometry().intersects(other->geometry()))
                << c->objectName().toStdString() << " over " << other->objectName().toStdString();
        // Added after the comparisons, so a control is never held against itself and each pair is
        // looked at once.
        controls << c;
    }
    // Labels, city lists, unit lists, buttons, option boxes and the capacity field: 23 in all. The
    // count catches a control that has another parent or was never made, which the loop above
    // would pass over.
    EXPECT_EQ(controls.size(), 6 + 3 + 4 + 2 + 7 + 1);
    EXPECT_EQ(w->BRec->text(), QStringLiteral("Enregistrer"));
    EXPECT_EQ(w->BReload->text(), QStringLiteral("Recharger"));
    EXPECT_EQ(w->zL[5]->text(), QStringLiteral("Wagon"));
}

TEST_F(ParamWindow, TheTabKeyFollowsTheWindowsOrderFromTheFirstUnitList) {
    auto* w = open();
    EXPECT_EQ(w->focusWidget(), w->LU[0]);
    QStringList order;
    QWidget* c = w->LU[0];
    // Qt's focus chain is a ring that also holds widgets the Tab key skips, such as labels, so
    // only those with Qt::TabFocus are noted. The walk ends back at the first unit list; the bound
    // of 40 stops it if it collects far more names than expected.
    do {
        if (c->focusPolicy() & Qt::TabFocus) order << c->objectName();
        c = c->nextInFocusChain();
    } while (c != w->LU[0] && order.size() < 40);
    EXPECT_EQ(order,
              (QStringList{"LU(0)", "LV(0)", "LV(1)", "LU(1)", "LV(2)", "LU(2)", "LU(3)",
                           "ChFenetre(0)", "BRec", "BReload", "ChFenetre(1)", "ChFenetre(2)",
                           "ChFenetre(5)", "ChFenetre(4)", "ChFenetre(3)", "ChFenetre(6)", "TW"}));
}

TEST_F(ParamWindow, OpensCentredAcrossTheScreenAndAboveItsMiddle) {
    // The screens are in twips, hence the factor 15. The last two have an origin other than 0,0,
    // so a placement that used only the width and height would fail on them.
    const QRect screens[] = {
        {0, 0, 1280 * 15, 1024 * 15},
        {0, 0, 1920 * 15, 1080 * 15},
        {1280 * 15, 0, 1920 * 15, 1200 * 15}, // a second screen, right of the first
        {0, -768 * 15, 1024 * 15, 768 * 15},  // one above the first
    };
    openStandIn(Fenetre::FConstruction);
    for (const QRect& screen : screens) {
        // Set before the window opens, because its place is worked out then.
        fake.screen = screen;
        QPointer<FParam> w = open();
        const QRect outer = w->frameGeometry();
        const double centreX = (screen.x() + screen.width() / 2.0) / 15;
        // The window's middle lies 400 twips above the screen's, about 27 pixels. On the first
        // screen that is (7680 - 400) / 15 = 485.3 instead of 512; on the last it is (-11520 +
        // 5760 - 400) / 15 = -410.7. The tolerance of one pixel takes up the rounding to whole
        // pixels.
        const double centreY = (screen.y() + screen.height() / 2.0 - 400) / 15;
        EXPECT_NEAR(outer.x() + outer.width() / 2.0, centreX, 1.0) << screen.x();
        EXPECT_NEAR(outer.y() + outer.height() / 2.0, centreY, 1.0) << screen.y();
        // Wherever the player leaves it, it opens there again.
        w->move(5, 5);
        closeWindow(w);
        // The old window has to be gone, or the next open() would bring it forward where it is
        // instead of placing a new one.
        ASSERT_TRUE(w.isNull());
    }
}

TEST_F(ParamWindow, OptionBoxesWriteTheirCellsAtOnceButNotTheFile) {
    auto* w = open();
    for (int i = 0; i < 7; ++i) {
        const auto [row, col] = kCells[i];
        // The boxes do not all start alike, so the expected values follow from the state found.
        // The second click puts the cell back, and both directions are tried on each box.
        const bool before = w->ChFenetre[i]->isChecked();
        w->ChFenetre[i]->click();
        EXPECT_EQ(bZel::Fenetres(row, col).number(), before ? 0 : 1) << i;
        // A cell can hold text as well, and a text "1" also counts as on, so the kind is checked
        // besides the value.
        EXPECT_TRUE(bZel::Fenetres(row, col).isNumber());
        w->ChFenetre[i]->click();
        EXPECT_EQ(bZel::Fenetres(row, col).number(), before ? 1 : 0) << i;
    }
    EXPECT_EQ(readParam(), sampleParam());
    EXPECT_EQ(bZel::Fenetres(Ligne::FTransport, Colonne::CapaciteWagon).number(),
              1000); // the capacity waits for the save
}

TEST_F(ParamWindow, TheAlwaysOnTopTooltipsSayWhyTheOptionDoesNothingUnderWayland) {
    const QString bulle = QStringLiteral("La fenêtre est toujours visible");
    const QString pourquoi = QStringLiteral(
        "\nSans effet sous Wayland : le compositeur ne laisse aucune application garder sa "
        "fenêtre au-dessus des autres. Sous X11 (ou XWayland, QT_QPA_PLATFORM=xcb), elle l'est.");
    for (const bool places : {true, false}) {
        // Set before opening, as each round reads the tooltips of a newly made window.
        fake.places = places;
        auto* w = open();
        for (int i : {0, 3, 6})
            EXPECT_EQ(w->ChFenetre[i]->toolTip(), places ? bulle : bulle + pourquoi) << i;
        // The other options act wherever the program runs.
        EXPECT_EQ(w->ChFenetre[1]->toolTip(),
                  QStringLiteral("Une boîte de message est affichée à la fin d'un décompte"));
        w->close();
        // The deletion is completed here so that the second round builds its own window; one still
        // alive would keep the tooltips of the first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ParamWindow, AlwaysOnTopActsAtOnceOnTheWindowConcernedWhenItIsOpen) {
    struct Case {
        int box;
        Fenetre window;
    };
    const Case cases[] = {
        {0, Fenetre::FConstruction}, {3, Fenetre::FAttaque}, {6, Fenetre::FTransport}};
    // The three windows must be open before the clicks: for a closed one only the table changes,
    // as a later test shows.
    for (const Case& c : cases)
        openStandIn(c.window);
    auto* w = open();
    for (const Case& c : cases) {
        fake.onTop.clear();
        const bool before = w->ChFenetre[c.box]->isChecked();
        w->ChFenetre[c.box]->click();
        w->ChFenetre[c.box]->click();
        ASSERT_EQ(fake.onTop.size(), 2u) << nom(c.window).toStdString();
        EXPECT_EQ(fake.onTop[0].window, nom(c.window));
        // Two clicks give two requests, the new state and then the old one. Box 0 starts ticked,
        // so it asks for false then true; box 3 starts clear, so it asks for true then false.
        EXPECT_EQ(fake.onTop[0].topmost, !before);
        EXPECT_EQ(fake.onTop[1].window, nom(c.window));
        EXPECT_EQ(fake.onTop[1].topmost, before);
    }
    // Message and sound change nothing on screen.
    fake.onTop.clear();
    for (int i : {1, 2, 4, 5})
        w->ChFenetre[i]->click();
    EXPECT_TRUE(fake.onTop.empty());
}

TEST_F(ParamWindow, ClearingTheMainWindowsOptionTakesItOutOfTheTopLayer) {
    openStandIn(Fenetre::FConstruction);
    auto* w = open();
    // Stops the test if the box starts clear, since the click would then tick it and the checks
    // below would mean nothing.
    ASSERT_TRUE(w->ChFenetre[0]->isChecked());
    w->ChFenetre[0]->click();
    ASSERT_EQ(fake.onTop.size(), 1u);
    EXPECT_EQ(fake.onTop[0].window, QStringLiteral("FConstruction"));
    EXPECT_FALSE(fake.onTop[0].topmost);
    EXPECT_EQ(bZel::Fenetres(Ligne::FConstruction, Colonne::ToujoursVisible).number(), 0);
}

TEST_F(ParamWindow, TheAttackOptionOnlyChangesTheTableWhileTheAttackWindowIsClosed) {
    openStandIn(Fenetre::FConstruction);
    // Opened and then closed, so this covers a window that has existed and is gone, while the
    // transport window covers one that never was. Neither may be reached by a click.
    QPointer<QWidget> attaque = openStandIn(Fenetre::FAttaque);
    closeWindow(attaque);
    ASSERT_TRUE(attaque.isNull());
    auto* w = open();
    w->ChFenetre[3]->click();
    w->ChFenetre[6]->click(); // the transport window was never opened
    EXPECT_EQ(bZel::Fenetres(Ligne::FAttaque, Colonne::ToujoursVisible).number(), 1);
    EXPECT_EQ(bZel::Fenetres(Ligne::FTransport, Colonne::ToujoursVisible).number(), 1);
    EXPECT_TRUE(fake.onTop.empty());
}

TEST_F(ParamWindow, StatesSetInCodeNeitherWriteBackNorChangeTheLayering) {
    for (Fenetre f : {Fenetre::FConstruction, Fenetre::FAttaque, Fenetre::FTransport})
        openStandIn(f);
    auto* w = open();
    // Every box is to change on the next fill; values other than 0 and 1 show
    // whether the boxes wrote their own state back.
    bZel::Fenetres(Ligne::FConstruction, Colonne::ToujoursVisible) = 0.0;
    bZel::Fenetres(Ligne::FConstruction, Colonne::Message) = 0.0;
    bZel::Fenetres(Ligne::FConstruction, Colonne::Son) = 0.0;
    bZel::Fenetres(Ligne::FAttaque, Colonne::ToujoursVisible) = 7.0;
    bZel::Fenetres(Ligne::FAttaque, Colonne::Message) = 0.0;
    bZel::Fenetres(Ligne::FAttaque, Colonne::Son) = 0.0;
    bZel::Fenetres(Ligne::FTransport, Colonne::ToujoursVisible) = -2.0;
    // Taken after the edits. A box that wrote its state back would turn the 7 and the -2 into 1,
    // and the tables would no longer match.
    const auto fenetres = bZel::Fenetres;
    w->LoadParam();
    // The opposite of the opening state in all seven places. This matters because a check box
    // sends no toggled signal when it is set to the state it already has, so an unchanged box
    // would prove nothing.
    EXPECT_EQ(optionStates(w), (QStringList{"-", "-", "-", "x", "-", "-", "x"}));
    EXPECT_TRUE(bZel::Fenetres == fenetres);
    EXPECT_TRUE(fake.onTop.empty());
}

TEST_F(ParamWindow, HandEditedOptionCellsShowWhatTheWindowsWillDo) {
    // Always on top is on for any value but 0; message and sound only for 1.
    struct Case {
        zel::Cell value;
        bool onTop, messageOrSound;
    };
    // The two rules part on 2, -1 and 0.5: not 0, so on top, but not 1, so neither message nor
    // sound. The text "1" is read as the number; an empty cell and "abc" count as off under both
    // rules.
    const Case cases[] = {
        {0.0, false, false}, {1.0, true, true},           {2.0, true, false}, {-1.0, true, false},
        {0.5, true, false},  {zel::Cell{}, false, false}, {"1", true, true},  {"abc", false, false},
    };
    auto* w = open();
    for (const Case& c : cases) {
        // All seven cells get the same value, so each case tries both rules in all the rows that
        // have them.
        for (const auto& [row, col] : kCells)
            bZel::Fenetres(row, col) = c.value;
        const auto fenetres = bZel::Fenetres;
        w->LoadParam();
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(w->ChFenetre[i]->isChecked(),
                      kCells[i].col == Colonne::ToujoursVisible ? c.onTop : c.messageOrSound)
                << "ChFenetre(" << i << ") for " << c.value.text().toStdString();
        EXPECT_TRUE(bZel::Fenetres == fenetres); // shown, not mended
    }
    EXPECT_TRUE(fake.onTop.empty());
}

TEST_F(ParamWindow, SaveRefusesACapacityThatIsZeroOrNotANumber) {
    const QString zero = QStringLiteral("La capacité du wagon ne peut pas être égale à 0.");
    const QString notANumber = QStringLiteral("La capacité du wagon doit être un nombre.");
    struct Case {
        const char* typed;
        const QString& message;
    };
    // The comma is the decimal sign, so "12.9" is no number. The floor is taken before the test
    // for zero: "0,5" and "0,99" come down to 0 and are refused with the message for zero.
    const Case cases[] = {
        {"0", zero},          {"0,5", zero},       {"0,99", zero},
        {"", notANumber},     {"abc", notANumber}, {"12a", notANumber},
        {"12.9", notANumber}, {"-0", zero},        {"1,2,3", notANumber},
    };
    for (const Case& c : cases) {
        QPointer<FParam> w = open();
        fake.messages.clear();
        fake.answer(QStringLiteral("75"));
        // A grid edit goes along with the bad capacity, to show that the grids are copied to the
        // tables before the capacity is checked.
        dblClickRow(w->LU[1], 2);
        w->TW->setText(QString::fromUtf8(c.typed));
        w->BRec->click();
        ASSERT_EQ(fake.messages.size(), 1u) << c.typed;
        EXPECT_EQ(fake.messages[0].text, c.message) << c.typed;
        EXPECT_EQ(fake.messages[0].icon, MsgIcon::Stop);
        EXPECT_EQ(fake.messages[0].title, QStringLiteral("ZeL"));
        // Any pending deletion is carried out first; without it the window would still seem alive
        // even if the save had closed it.
        flush();
        ASSERT_FALSE(w.isNull()) << c.typed;
        EXPECT_TRUE(w->isVisible());
        // The grids reached the tables all the same, but not the file.
        EXPECT_EQ(bZel::Unites(2, UnitesColumn::InitialTime).text(), QStringLiteral("75"));
        EXPECT_EQ(bZel::Fenetres(Ligne::FTransport, Colonne::CapaciteWagon).number(), 1000);
        EXPECT_EQ(readParam(), sampleParam()) << c.typed;
        EXPECT_FALSE(QFile::exists(paramPath() + QStringLiteral(".new")));
        closeWindow(w);
    }
}

TEST_F(ParamWindow, SaveStoresTheFloorOfTheCapacityAndWritesTheFile) {
    struct Case {
        const char* typed;
        double stored;
        const char* shownNext;
    };
    // The floor goes downwards for negative values too: "-0,5" becomes -1, not 0, and is therefore
    // accepted. The narrow no-break space is the French thousands separator, and blanks around the
    // number are ignored.
    const Case cases[] = {
        {"12,9", 12, "12"},           {"-3", -3, "-3"}, {"-0,5", -1, "-1"}, {"1000", 1000, "1000"},
        {"2\u202F500", 2500, "2500"}, {" 7 ", 7, "7"},
    };
    for (const Case& c : cases) {
        QPointer<FParam> w = open();
        w->TW->setText(QString::fromUtf8(c.typed));
        w->BRec->click();
        EXPECT_TRUE(fake.messages.empty()) << c.typed;
        EXPECT_TRUE(bZel::Fenetres(Ligne::FTransport, Colonne::CapaciteWagon).isNumber());
        EXPECT_EQ(bZel::Fenetres(Ligne::FTransport, Colonne::CapaciteWagon).number(), c.stored)
            << c.typed;
        flush();
        EXPECT_TRUE(w.isNull()) << c.typed; // saved windows close
        // The check before this saw the tables in memory; reading the file again shows that the
        // same number was written.
        rereadFile();
        EXPECT_EQ(bZel::Fenetres(Ligne::FTransport, Colonne::CapaciteWagon).number(), c.stored)
            << c.typed;
        w = open();
        EXPECT_EQ(w->TW->text(), QString::fromLatin1(c.shownNext));
        closeWindow(w);
    }
}

TEST_F(ParamWindow, SaveCopiesBothGridsToTheTablesAndTheFile) {
    QPointer<FParam> w = open();
    fake.answer(QStringLiteral("-"));
    dblClickRow(w->LV[1], 2);
    fake.answer(QStringLiteral("749"));
    dblClickRow(w->LV[2], 0);
    fake.answer(QStringLiteral("30"));
    dblClickRow(w->LU[1], 7);
    fake.answer(QStringLiteral("1:00:00"));
    // The answer "1:00:00" is turned into a constant time using the initial time of 30 typed just
    // before: (3600 - 30) / 99 = 36.06, the text expected below. Swapping the two edits would
    // change the result.
    dblClickRow(w->LU[2], 7);
    // No answer is prepared here: a double click in this list switches the row between " " and
    // "oui" without asking.
    dblClickRow(w->LU[3], 7);
    EXPECT_TRUE(fake.messages.empty());
    bZel::Villes(4, VillesColumn::X) =
        QStringLiteral("5"); // the fifth city row is not the window's
    w->BRec->click();
    EXPECT_EQ(bZel::Villes(2, VillesColumn::X).text(), QStringLiteral("-"));
    EXPECT_EQ(bZel::Villes(0, VillesColumn::Y).text(), QStringLiteral("749"));
    EXPECT_EQ(bZel::Villes(4, VillesColumn::X).text(), QStringLiteral("5"));
    rereadFile();
    EXPECT_EQ(bZel::Villes(2, VillesColumn::X).text(), QStringLiteral("-"));
    EXPECT_EQ(bZel::Villes(2, VillesColumn::Y).text(), QStringLiteral("230"));
    EXPECT_EQ(bZel::Villes(0, VillesColumn::Y).text(), QStringLiteral("749"));
    EXPECT_EQ(bZel::Unites(7, UnitesColumn::InitialTime).text(), QStringLiteral("30"));
    EXPECT_EQ(bZel::Unites(7, UnitesColumn::ConstantTime).text(), QStringLiteral("36.06"));
    EXPECT_EQ(bZel::Unites(7, UnitesColumn::Army).text(), QStringLiteral("oui"));
    // The untouched row must come back from the file as a single blank, not as an empty text.
    EXPECT_EQ(bZel::Unites(0, UnitesColumn::Army).text(), QStringLiteral(" "));
    flush();
    EXPECT_TRUE(w.isNull());
}

TEST_F(ParamWindow, ASaveThatCannotWriteTheFileLeavesTheProgramToEnd) {
    // A file the player made read-only is not replaced.
    ASSERT_TRUE(
        QFile::setPermissions(paramPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QPointer<FParam> w = open();
    w->TW->setText(QStringLiteral("12"));
    w->BRec->click();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].icon, MsgIcon::Stop);
    // The fake notes the exit code instead of ending the process, so the test can go on and look
    // at the file and the window.
    EXPECT_EQ(fake.endings, std::vector<int>{1});
    EXPECT_EQ(readParam(), sampleParam());
    flush();
    EXPECT_FALSE(w.isNull()); // not closed as if saved
}

TEST_F(ParamWindow, ReloadShowsTheFilesValuesAndLeavesTheLayeringAlone) {
    for (Fenetre f : {Fenetre::FConstruction, Fenetre::FAttaque})
        openStandIn(f);
    auto* w = open();
    w->ChFenetre[0]->click(); // main window out of the top layer
    w->ChFenetre[3]->click(); // attack window into it
    w->ChFenetre[1]->click();
    // Two requests, from boxes 0 and 3; box 1 is a message option and asks for none. The count is
    // the mark for the check after the reload, where both boxes change back and it must still be
    // 2.
    ASSERT_EQ(fake.onTop.size(), 2u);
    fake.answer(QStringLiteral("5"));
    dblClickRow(w->LV[1], 0);
    fake.answer(QStringLiteral("99"));
    dblClickRow(w->LU[1], 4);
    w->TW->setText(QStringLiteral("77"));

    // The clicks and edits above never reached the file, so it still holds the sample values and
    // the reload undoes them all, in the tables as well as on screen.
    w->BReload->click();
    EXPECT_EQ(optionStates(w), (QStringList{"x", "x", "x", "-", "x", "x", "-"}));
    EXPECT_EQ(bZel::Fenetres(Ligne::FConstruction, Colonne::ToujoursVisible).number(), 1);
    EXPECT_EQ(bZel::Fenetres(Ligne::FAttaque, Colonne::ToujoursVisible).number(), 0);
    EXPECT_EQ(bZel::Fenetres(Ligne::FConstruction, Colonne::Message).number(), 1);
    EXPECT_EQ(fake.onTop.size(), 2u);
    EXPECT_EQ(cell(w->LV[1], 0), QStringLiteral("120"));
    EXPECT_EQ(cell(w->LU[1], 4), QStringLiteral("150"));
    EXPECT_EQ(w->TW->text(), QStringLiteral("1000"));
    EXPECT_TRUE(fake.messages.empty());
    // The grids are on no row, all together.
    for (QListWidget* list : w->LV)
        EXPECT_EQ(list->currentRow(), -1);
    for (QListWidget* list : w->LU)
        EXPECT_EQ(list->currentRow(), -1);
}

TEST_F(ParamWindow, ReloadFromABrokenFileStopsWithoutRefilling) {
    auto* w = open();
    fake.answer(QStringLiteral("5"));
    dblClickRow(w->LV[1], 0);
    // Spoilt only once the window is open, so that the first fill comes from good tables and the
    // reload is what meets the bad file.
    writeParam("broken\r\n");
    const auto villes = bZel::Villes;
    w->BReload->click();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].icon, MsgIcon::Stop);
    EXPECT_EQ(fake.endings, std::vector<int>{1});
    EXPECT_EQ(cell(w->LV[1], 0), QStringLiteral("5"));
    // A failed read leaves the tables whole, neither emptied nor partly filled. The edited 5 is in
    // the list alone, which shows that the list was not filled again.
    EXPECT_TRUE(bZel::Villes == villes);
}

TEST_F(ParamWindow, ClosingWithoutSavingLosesTheGridEditsButKeepsTheOptions) {
    QPointer<FParam> w = open();
    fake.answer(QStringLiteral("5"));
    dblClickRow(w->LV[1], 0);
    fake.answer(QStringLiteral("0"));
    dblClickRow(w->LU[1], 1);
    w->TW->setText(QStringLiteral("77"));
    // Unlike the edits above, which wait for the save, this click writes its cell at once, and so
    // it outlives the window.
    w->ChFenetre[6]->click();
    closeWindow(w);
    ASSERT_TRUE(w.isNull());
    EXPECT_EQ(bZel::Villes(0, VillesColumn::X).text(), QStringLiteral("120"));
    EXPECT_EQ(bZel::Unites(1, UnitesColumn::InitialTime).text(), QStringLiteral("180"));
    EXPECT_EQ(bZel::Fenetres(Ligne::FTransport, Colonne::ToujoursVisible).number(), 1);
    EXPECT_EQ(readParam(), sampleParam());

    // The new window is filled from the tables in memory. The transport option shows as ticked
    // although the file, still the sample, has it off.
    w = open();
    EXPECT_EQ(cell(w->LV[1], 0), QStringLiteral("120"));
    EXPECT_EQ(cell(w->LU[1], 1), QStringLiteral("180"));
    EXPECT_EQ(cell(w->LU[3], 1), QStringLiteral("oui"));
    EXPECT_EQ(w->TW->text(), QStringLiteral("1000"));
    EXPECT_TRUE(w->ChFenetre[6]->isChecked());
}

TEST_F(ParamWindow, ShowingItAgainWhileOpenOnlyBringsItForward) {
    auto* w = open();
    fake.answer(QStringLiteral("5"));
    dblClickRow(w->LV[1], 0);
    w->move(40, 40);
    const QPoint moved = w->pos();
    EXPECT_EQ(open(), w);
    // The 5 exists only in the list, as nothing was saved. A second fill would have put the
    // table's 120 back.
    EXPECT_EQ(cell(w->LV[1], 0), QStringLiteral("5"));
    EXPECT_EQ(w->pos(), moved);
}

} // namespace
