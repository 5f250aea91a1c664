// Where each of the three windows that keep a place opens, and when it
// stores one: at its stored place while the player can still grab it there,
// otherwise on the nearest screen, whole; the place is written back only
// after the player has moved the window, by the way that window saves it.
#include "FAttaque.h"
#include "FConstruction.h"
#include "FTransport.h"
#include "Image.h"
#include "bzel.h"
#include "zeltest.h"

#include <QPointer>
#include <QTest>

#include <array>
#include <memory>
#include <string>
#include <vector>

using namespace zel;
using namespace zel::test;

namespace {

// The strip, the attack planner and the transport window, in that order in
// every table below.
constexpr std::size_t kPlaced = 3;

struct PlacedWindow {
    Ligne row;
    QWidget* (*make)();
    // Where the load step put it, in twips, as the window keeps it.
    QPoint (*opening)(QWidget*);
    // Moved by the player by this many pixels.
    void (*move)(QWidget*, QPoint by);
    // Closed the way that stores a moved place.
    void (*close)(QWidget*);
    bool closingEndsTheProgram;
};

template <class W> QPoint openingOf(QWidget* w) {
    auto* window = static_cast<W*>(w);
    return {int(window->LeftOuverture), int(window->TopOuverture)};
}

void moveBy(QWidget* w, QPoint by) {
    w->move(w->pos() + by);
}

// The strip has no frame: it is dragged by its title strip (with any
// button), and stored by its close image.
void dragStrip(QWidget* w, QPoint by) {
    auto* strip = static_cast<FConstruction*>(w);
    const QPoint from(20, 5);
    QTest::mousePress(strip->LTitre, Qt::RightButton, {}, from);
    QTest::mouseMove(strip->LTitre, from + by);
    QTest::mouseRelease(strip->LTitre, Qt::RightButton, {}, from + by);
}

const std::array<PlacedWindow, kPlaced> kWindows = {{
    {Ligne::FConstruction, []() -> QWidget* { return new FConstruction; }, openingOf<FConstruction>,
     dragStrip,
     [](QWidget* w) { QTest::mouseClick(static_cast<FConstruction*>(w)->IFermer, Qt::LeftButton); },
     true},
    {Ligne::FAttaque, []() -> QWidget* { return new FAttaque; }, openingOf<FAttaque>, moveBy,
     [](QWidget* w) { w->close(); }, false},
    {Ligne::FTransport, []() -> QWidget* { return new FTransport; }, openingOf<FTransport>, moveBy,
     [](QWidget* w) { w->close(); }, false},
}};

std::string nameOf(const PlacedWindow& w) {
    return nom(windowOf(w.row)).toStdString();
}

void deleteClosed() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// From the sample file: the strip at 16275, 300, the attack planner at
// 13380, 300 and the transport window at 9030, 300 (twips), four cities.
class Places : public ZelTest {
protected:
    void SetUp() override {
        ZelTest::SetUp();
        writeParam(sampleParam());
        ASSERT_TRUE(bZel::ReadParam());
        original = readParam();
    }

    QByteArray original;
};

TEST_F(Places, EachWindowOpensAtItsStoredPlaceOrOnTheNearestScreen) {
    struct Case {
        Cell left, top; // twips
        std::array<QPoint, kPlaced> px;
        const char* why = "";
    };
    struct Screens {
        const char* name;
        QList<QRect> areas; // twips; none: the platform's one screen of 1280 x 1024
        std::vector<Case> cases;
    };
    const QPoint same(-1, -1); // the case's first place, for every window
    const Screens layouts[] = {
        {"one screen",
         {},
         {
             {15000.0, 1500.0, {QPoint(1000, 100), same, same}},
             {40005.0,
              -3000.0,
              {QPoint(1105, 0), QPoint(1107, 0), QPoint(1011, 0)},
              "out of reach above: on the screen, whole"},
         }},
        {"a second, larger screen to the right of the first",
         {{0, 0, 1280 * 15, 1024 * 15}, {1280 * 15, 0, 2560 * 15, 4000 * 15}},
         {
             {16275.0, 300.0, {QPoint(1085, 20), same, same}},
             {40005.0,
              45000.0,
              {QPoint(2667, 3000), same, same},
              "past 16 bits, nothing overflows"},
             {-2250.0, 150.0, {QPoint(-150, 10), same, same}, "partly off, its top still in reach"},
             {-3000.0,
              150.0,
              {QPoint(0, 10), QPoint(0, 10), QPoint(-200, 10)},
              "out of reach but for the widest"},
             {100000.0,
              300.0,
              {QPoint(3665, 20), QPoint(3667, 20), QPoint(3571, 20)},
              "off the right of the second screen"},
             {0.0, 0.0, {QPoint(0, 0), same, same}},
         }},
        {"a second, larger screen below the first",
         {{0, 0, 1280 * 15, 1024 * 15}, {0, 1024 * 15, 4000 * 15, 3000 * 15}},
         {
             {9030.0, 300.0, {QPoint(602, 20), same, same}},
             {Cell(), Cell(), {QPoint(0, 0), same, same}, "no place stored"},
             {-3000.0,
              150.0,
              {QPoint(0, 10), QPoint(0, 10), QPoint(-200, 10)},
              "out of reach but for the widest"},
             {-60000.0, 150.0, {QPoint(0, 10), same, same}, "out of reach"},
             {45000.0, 33000.0, {QPoint(3000, 2200), same, same}},
             {-600.0, -9000.0, {QPoint(0, 0), same, same}, "above every screen"},
         }},
        {"a second screen above the first",
         {{0, 0, 1280 * 15, 1024 * 15}, {0, -4000 * 15, 4000 * 15, 4000 * 15}},
         {
             {40005.0, -3000.0, {QPoint(2667, -200), same, same}, "past 16 bits, on that screen"},
         }},
    };
    for (const Screens& layout : layouts) {
        fake.screenAreas = layout.areas;
        for (const Case& c : layout.cases) {
            for (std::size_t k = 0; k < kPlaced; ++k) {
                const PlacedWindow& window = kWindows[k];
                const QPoint px = c.px[k] == same ? c.px[0] : c.px[k];
                const std::string what = nameOf(window) + " at " + c.left.text().toStdString() +
                                         ", " + c.top.text().toStdString() + " on " + layout.name +
                                         " " + c.why;
                bZel::Fenetres(window.row, Colonne::Left) = c.left;
                bZel::Fenetres(window.row, Colonne::Top) = c.top;
                std::unique_ptr<QWidget> w(window.make());
                EXPECT_EQ(w->pos(), px) << what;
                EXPECT_EQ(window.opening(w.get()), px * 15) << what;
                // The stored place is only replaced by a move of the player's.
                EXPECT_EQ(bZel::Fenetres(window.row, Colonne::Left).text(), c.left.text()) << what;
                EXPECT_EQ(bZel::Fenetres(window.row, Colonne::Top).text(), c.top.text()) << what;
            }
        }
    }
    EXPECT_EQ(readParam(), original);
}

TEST_F(Places, EachWindowStoresItsPlaceOnlyOnceMoved) {
    // The windows line of the file once the window has moved by 30, 20 px.
    const std::array<QByteArray, kPlaced> movedLines = {
        "16725:600:1:1:1|13380:300:0:1:1|9030:300:0:1000:0",
        "16275:300:1:1:1|13830:600:0:1:1|9030:300:0:1000:0",
        "16275:300:1:1:1|13380:300:0:1:1|9480:600:0:1000:0",
    };
    const QPoint by(30, 20);
    for (std::size_t k = 0; k < kPlaced; ++k) {
        const PlacedWindow& window = kWindows[k];
        const std::string name = nameOf(window);
        writeParam(original);
        bZel::Fenetres.clear();
        ASSERT_TRUE(bZel::ReadParam()) << name;
        fake.endings.clear();
        const Cell left = bZel::Fenetres(window.row, Colonne::Left);
        const Cell top = bZel::Fenetres(window.row, Colonne::Top);
        const QPoint stored(int(left.number()) / 15, int(top.number()) / 15);
        const std::vector<int> endings =
            window.closingEndsTheProgram ? std::vector<int>{0} : std::vector<int>{};

        // Opened and closed where it opened: nothing written.
        QPointer<QWidget> w = window.make();
        w->show();
        EXPECT_EQ(w->pos(), stored) << name;
        window.close(w);
        deleteClosed();
        EXPECT_TRUE(w.isNull()) << name << ": closed and gone";
        EXPECT_EQ(readParam(), original) << name;
        EXPECT_EQ(bZel::Fenetres(window.row, Colonne::Left).text(), left.text()) << name;
        EXPECT_EQ(bZel::Fenetres(window.row, Colonne::Top).text(), top.text()) << name;
        EXPECT_EQ(fake.endings, endings) << name;
        fake.endings.clear();

        // Moved, then closed: its own cells change, in the table and the file.
        w = window.make();
        w->show();
        window.move(w, by);
        EXPECT_EQ(w->pos(), stored + by) << name;
        window.close(w);
        deleteClosed();
        EXPECT_EQ(bZel::Fenetres(window.row, Colonne::Left).number(), left.number() + by.x() * 15)
            << name;
        EXPECT_EQ(bZel::Fenetres(window.row, Colonne::Top).number(), top.number() + by.y() * 15)
            << name;
        const QList<QByteArray> lines = readParam().split('\n');
        const QList<QByteArray> before = original.split('\n');
        ASSERT_EQ(lines.size(), before.size()) << name;
        EXPECT_EQ(lines[0], before[0]) << name;
        EXPECT_EQ(lines[1], before[1]) << name;
        EXPECT_EQ(lines[2].toStdString(), movedLines[k].toStdString() + "\r") << name;
        EXPECT_EQ(fake.endings, endings) << name;
        EXPECT_TRUE(fake.messages.empty()) << name;

        // The next run opens it there.
        bZel::Fenetres.clear();
        ASSERT_TRUE(bZel::ReadParam()) << name;
        std::unique_ptr<QWidget> next(window.make());
        EXPECT_EQ(next->pos(), stored + by) << name;
        EXPECT_EQ(window.opening(next.get()), (stored + by) * 15) << name;
    }
}

} // namespace
