// The transport window's frame, controls, focus order, stored place and
// its opening and closing through the launcher's registry.
#include "bzel.h"
#include "forms.h"
#include "look.h"
#include "textbox.h"
#include "transportfixture.h"
#include "twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <string>
#include <vector>

using namespace zel;
using namespace zel::test;

namespace {

class Window : public Transport {
protected:
    FTransport* openByName() {
        forms::define(Fenetre::FTransport, [] { return new FTransport; });
        auto* w = qobject_cast<FTransport*>(forms::show(Fenetre::FTransport));
        EXPECT_TRUE(w);
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        return w;
    }
    static void closeAndDiscard(QWidget* w) {
        QPointer<QWidget> gone = w;
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(gone.isNull());
    }
};

// The shown controls at the places players know, in twips: a control moved
// without coming onto another (NothingShownOverlapsOrLeavesTheWindow) is
// caught here. The cost table's lists are never shown: their places are no
// one's, and only what they hold counts (test_calculation.cpp).
TEST_F(Window, EveryControlStandsAtItsPlace) {
    struct Row {
        const char* name;
        int left, top, width, height;
        const char* text; // caption or text, nullptr: not checked
        const char* tooltip;
        bool shown;
    };
    const Row rows[] = {
        {"zL(0)", 120, 150, 795, 255, "Quantité", "", true},
        {"TQ", 900, 120, 1035, 255, "", "", true},
        {"LWagons", 2040, 150, 1815, 255, "nb de wagons : ", "", true},
        {"zL(1)", 120, 630, 675, 255, "Former", "", true},
        {"TU", 780, 600, 615, 255, "", "", true},
        {"LU", 1440, 570, 2475, 315, "", "", true},
        {"ChR(0)", 780, 1020, 3135, 315, "Nourriture", "Nourriture", true},
        {"ChR(1)", 780, 1320, 3135, 315, "Bois", "Bois", true},
        {"ChR(2)", 780, 1620, 3135, 315, "Minerai", "Minerai", true},
        {"ChR(3)", 780, 1920, 3135, 315, "Pierre", "Pierre", true},
        {"zL(2)", 780, 2430, 2355, 255, "Consommation par heure", "", true},
        {"TN", 3060, 2400, 855, 255, "", "", true},
        {"zL(3)", 120, 2880, 1695, 795,
         "Coller ici le tableau des ressources nécéssaires tel qu'il apparaît dans Zel", "", true},
        {"TCopy", 1860, 2820, 2055, 885, "", "", true},
        {"BTcopy", 3720, 2820, 210, 210, "X", nullptr, true},
    };
    auto* w = open();
    for (const Row& r : rows) {
        auto* c = w->findChild<QWidget*>(QString::fromLatin1(r.name));
        ASSERT_TRUE(c) << r.name;
        EXPECT_EQ(c->geometry(), twipsRect(r.left, r.top, r.width, r.height)) << r.name;
        EXPECT_EQ(c->isVisible(), r.shown) << r.name;
        if (r.tooltip) {
            EXPECT_EQ(c->toolTip(), QString::fromUtf8(r.tooltip)) << r.name;
        }
        QString text;
        if (auto* l = qobject_cast<QLabel*>(c)) text = l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(c)) text = b->text();
        if (auto* e = qobject_cast<QLineEdit*>(c)) text = e->text();
        if (auto* p = qobject_cast<QPlainTextEdit*>(c)) text = p->toPlainText();
        if (auto* l = qobject_cast<QComboBox*>(c)) {
            text = l->currentText();
            EXPECT_EQ(l->currentIndex(), -1) << r.name << ": none chosen";
            EXPECT_FALSE(l->isEditable()) << r.name;
        }
        EXPECT_EQ(text, QString::fromUtf8(r.text)) << r.name;
        EXPECT_EQ(c->font().family(), zel::verdana(8.25).family()) << r.name;
        EXPECT_DOUBLE_EQ(c->font().pointSizeF(), 8.25) << r.name;
    }
    for (int col = 0; col < int(w->LUR.size()); ++col) {
        const QComboBox* l = w->LUR[std::size_t(col)];
        EXPECT_EQ(l->objectName(), QStringLiteral("LUR(%1)").arg(col));
        EXPECT_FALSE(l->isVisible()) << l->objectName().toStdString();
        EXPECT_EQ(l->currentIndex(), -1) << l->objectName().toStdString() << ": none chosen";
        EXPECT_FALSE(l->isEditable()) << l->objectName().toStdString();
        EXPECT_EQ(l->font().family(), zel::verdana(8.25).family());
    }
    QStringList units;
    for (int i = 0; i < w->LU->count(); ++i)
        units << w->LU->itemText(i);
    EXPECT_EQ(units, bZel::NomsUnites());
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(w->ChR[i]->isChecked()) << i;
}

// The part of a control the player sees: the text of a label (drawn on the
// window's own colour), the box and caption of a check box, the whole of any
// other control, which draws its frame.
QRect drawn(const QWidget* c) {
    const QRect g = c->geometry();
    if (auto* l = qobject_cast<const QLabel*>(c)) {
        const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
        return l->fontMetrics()
            .boundingRect(l->contentsRect(), flags, l->text())
            .translated(g.topLeft());
    }
    if (auto* b = qobject_cast<const QCheckBox*>(c)) {
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        return b->style()
            ->subElementRect(QStyle::SE_CheckBoxClickRect, &option, b)
            .translated(g.topLeft());
    }
    return g;
}

// What the player sees, whatever the places in twips: every shown control
// and every text whole inside the window, no two of them on each other (but
// the clearing button, which lies over the paste area's corner on purpose),
// before and after a calculation has rewritten the captions.
TEST_F(Window, NothingShownOverlapsOrLeavesTheWindow) {
    auto* w = open();
    auto check = [&](const char* when, std::size_t controls) {
        std::vector<QWidget*> shown;
        for (QWidget* c : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (c->isVisible()) shown.push_back(c);
        ASSERT_EQ(shown.size(), controls) << when;
        for (QWidget* c : shown) {
            const std::string name = c->objectName().toStdString();
            EXPECT_TRUE(w->rect().contains(c->geometry())) << name << ", " << when;
            EXPECT_TRUE(c->geometry().contains(drawn(c))) << name << ": its text is cut, " << when;
        }
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const QWidget* a = shown[i];
                const QWidget* b = shown[j];
                if ((a == w->TCopy && b == w->BTcopy) || (a == w->BTcopy && b == w->TCopy))
                    continue;
                EXPECT_FALSE(drawn(a).intersects(drawn(b)))
                    << a->objectName().toStdString() << " and " << b->objectName().toStdString()
                    << ", " << when;
            }
    };
    check("at the opening", 15);
    choose(w, 11); // Catapulte: every resource
    type(w->TU, QStringLiteral("100"));
    enter(w->TU);
    check("after a batch of catapults", 15);
    choose(w, 1); // Milicien: no stone, one box fewer
    check("after a batch of militia", 14);
}

TEST_F(Window, ColoursAndAlignments) {
    auto* w = open();
    EXPECT_EQ(background(w), colours::white);
    for (QWidget* c :
         std::initializer_list<QWidget*>{w->zL[0], w->zL[1], w->zL[2], w->zL[3], w->LWagons, w->LU,
                                         w->ChR[0], w->ChR[1], w->ChR[2], w->ChR[3]})
        EXPECT_EQ(textColor(c), colours::blue) << c->objectName().toStdString();
    for (QLabel* l : {w->zL[0], w->zL[1], w->zL[2], w->zL[3], w->LWagons})
        EXPECT_EQ(background(l), colours::white) << l->objectName().toStdString();
    for (QCheckBox* b : w->ChR)
        EXPECT_EQ(b->palette().color(b->backgroundRole()),
                  QApplication::palette().color(QPalette::Base))
            << b->objectName().toStdString();
    for (TextBox* t : {w->TQ, w->TU, w->TN}) {
        EXPECT_EQ(textColor(t), colours::darkBlue) << t->objectName().toStdString();
        EXPECT_EQ(t->alignment(), Qt::AlignCenter) << t->objectName().toStdString();
    }
    EXPECT_EQ(textColor(w->TCopy), QApplication::palette().color(QPalette::Text));
    EXPECT_EQ(w->TCopy->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(w->TCopy->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(w->zL[3]->wordWrap());
    EXPECT_TRUE(w->zL[3]->alignment() & Qt::AlignHCenter);
    // The button lies over the paste area's corner, above it.
    const QPoint corner = w->BTcopy->geometry().center();
    EXPECT_TRUE(w->TCopy->geometry().contains(corner));
    EXPECT_EQ(w->childAt(corner), w->BTcopy);
}

TEST_F(Window, TheFrame) {
    auto* w = open();
    EXPECT_EQ(w->objectName(), QStringLiteral("FTransport"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ZeL - Transport"));
    EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
    const Qt::WindowFlags f = w->windowFlags();
    EXPECT_TRUE(f & Qt::WindowTitleHint);
    EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
    // The client area as laid out, and it keeps that size.
    EXPECT_EQ(w->size(), QSize(twipsToPx(4035), twipsToPx(3795)));
    EXPECT_EQ(w->minimumSize(), w->size());
    EXPECT_EQ(w->maximumSize(), w->size());
    const QIcon own(QStringLiteral(":/pictures/transport.svg"));
    ASSERT_FALSE(own.isNull());
    EXPECT_EQ(w->windowIcon().pixmap(32).toImage(), own.pixmap(32).toImage());
}

TEST_F(Window, TabFollowsTheLayoutAndTheWindowOpensInTheQuantity) {
    auto* w = open();
    EXPECT_EQ(focusName(), QStringLiteral("TQ"));
    QStringList order;
    for (int n = 0; n < 10; ++n) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << focusName();
    }
    EXPECT_EQ(order, (QStringList{"TU", "LU", "ChR(0)", "ChR(1)", "ChR(2)", "ChR(3)", "TN", "TCopy",
                                  "BTcopy", "TQ"}));
    // A box hidden by a calculation drops out of the round.
    choose(w, 1); // Milicien: no stone
    type(w->TU, QStringLiteral("1"));
    enter(w->TU);
    w->ChR[2]->setFocus();
    QTest::keyClick(w->ChR[2], Qt::Key_Tab);
    EXPECT_EQ(focusName(), QStringLiteral("TN"));
}

// When the program ends from the main window, this window is destroyed
// without its closing step: a moved place is not stored.
TEST_F(Window, DestroyedWithoutClosingItStoresNothing) {
    auto* w = open();
    w->move(100, 100);
    delete w;
    EXPECT_EQ(bZel::Fenetres(Ligne::FTransport, Colonne::Left).number(), 9030);
    EXPECT_TRUE(readParam().isEmpty());
}

TEST_F(Window, ShowingItAgainWhileOpenBringsTheSameWindow) {
    FTransport* w = openByName();
    ASSERT_TRUE(w);
    type(w->TU, QStringLiteral("7"));
    bZel::Fenetres(Ligne::FTransport, Colonne::Left) = 0.0; // the load step does not run again
    EXPECT_EQ(forms::show(Fenetre::FTransport), w);
    EXPECT_EQ(forms::find(Fenetre::FTransport), w);
    EXPECT_EQ(w->pos(), QPoint(602, 20));
    EXPECT_EQ(w->TU->text(), QStringLiteral("7"));
}

TEST_F(Window, ReopeningShowsAnEmptyWindow) {
    FTransport* w = openByName();
    ASSERT_TRUE(w);
    choose(w, 11); // Catapulte
    type(w->TU, QStringLiteral("3"));
    enter(w->TU);
    clickBox(w, 1);
    paste(w, QStringLiteral("a\r\nb\r\nc\r\nd\r\n\r\n9\r\n9\r\n9\r\n9\r\n\r\n1\r\n1\r\n1\r\n1"));
    ASSERT_FALSE(w->TCopy->toPlainText().isEmpty());
    closeAndDiscard(w);
    EXPECT_FALSE(forms::find(Fenetre::FTransport));

    w = openByName();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->LU->currentIndex(), -1);
    for (QComboBox* c : w->LUR)
        EXPECT_EQ(c->currentIndex(), -1);
    const char* names[4] = {"Nourriture", "Bois", "Minerai", "Pierre"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w->ChR[i]->text(), QString::fromLatin1(names[i]));
        EXPECT_TRUE(w->ChR[i]->isVisible());
        EXPECT_FALSE(w->ChR[i]->isChecked());
        EXPECT_TRUE(w->ChRTag[i].isEmpty());
    }
    for (TextBox* t : {w->TQ, w->TU, w->TN})
        EXPECT_EQ(t->text(), QString()) << t->objectName().toStdString();
    EXPECT_EQ(wagons(w), QStringLiteral("nb de wagons : "));
    EXPECT_EQ(w->TCopy->toPlainText(), QString());
    EXPECT_FALSE(w->CalculEnCours);
    EXPECT_FALSE(w->CollageEnCours);
    EXPECT_EQ(focusName(), QStringLiteral("TQ"));
}

} // namespace
