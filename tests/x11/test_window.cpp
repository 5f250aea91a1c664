// The main window on a real X server with a window manager: where and how it
// is mapped, a drag with the real pointer, and the always-on-top layer.
#include "FConstruction.h"
#include "Image.h"
#include "bzel.h"
#include "realplatform.h"
#include "twips.h"
#include "xtools.h"
#include "zeltest.h"

#include <QPointer>
#include <QTest>

using namespace zel;
using namespace zel::test;
using namespace zel::x11;

namespace {

class RealWindow : public RealXTest {
protected:
    void SetUp() override {
        RealXTest::SetUp();
        // Not always on top, unless a test says so.
        bZel::Fenetres(Ligne::FConstruction, Colonne::ToujoursVisible) = 0.0;
    }

    // Shows the window and waits until the X server shows it.
    FConstruction* open() {
        auto* w = new FConstruction;
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        EXPECT_TRUE(waitFor([&] { return windowInfo(w->winId()).viewable; }));
        return w;
    }

    static bool above(const QWidget* w) {
        return property(w->winId(), QStringLiteral("_NET_WM_STATE"))
            .contains(QStringLiteral("_NET_WM_STATE_ABOVE"));
    }
};

TEST_F(RealWindow, IsMappedFramelessAtItsStoredPlaceAndSize) {
    struct Case {
        double left, top;       // twips
        const char* hiddenCity; // the first hidden city, or none
        int height;             // pixels
    };
    const Case cases[] = {{4500, 3000, nullptr, 102}, {16275, 300, "2", 62}, {0, 0, "1", 42}};
    for (const auto& c : cases) {
        bZel::Fenetres(Ligne::FConstruction, Colonne::Left) = c.left;
        bZel::Fenetres(Ligne::FConstruction, Colonne::Top) = c.top;
        if (c.hiddenCity)
            bZel::Villes(QByteArray(c.hiddenCity).toInt(), VillesColumn::X) = QStringLiteral("-");
        FConstruction* w = open();
        const QRect expected(twipsToPx(c.left), twipsToPx(c.top), 175, c.height);
        EXPECT_EQ(windowInfo(w->winId()).geometry, expected) << c.left;
        EXPECT_EQ(w->frameGeometry(), expected) << c.left;
        // No decorations asked of the window manager, and none given.
        const QStringList hints =
            property(w->winId(), QStringLiteral("_MOTIF_WM_HINTS")).split(QStringLiteral(", "));
        ASSERT_GE(hints.size(), 3) << c.left;
        EXPECT_TRUE(hints[0].toUInt(nullptr, 16) & 2) << c.left; // decorations given
        EXPECT_EQ(hints[2].toUInt(nullptr, 16), 0u) << c.left;   // ... and none
        EXPECT_EQ(property(w->winId(), QStringLiteral("_NET_FRAME_EXTENTS")),
                  QStringLiteral("0, 0, 0, 0"))
            << c.left;
        EXPECT_FALSE(above(w));
        delete w;
    }
}

TEST_F(RealWindow, ARealDragMovesItAndTheCloseImageSavesTheNewPlace) {
    struct Case {
        int button; // X button number: 1 left, 3 right
        QPoint by;
    };
    const Case cases[] = {{1, {-40, 30}}, {3, {-25, 12}}}; // it starts at the right edge
    for (const auto& c : cases) {
        writeParam(sampleParam());
        bZel::Fenetres.clear();
        ASSERT_TRUE(bZel::ReadParam());
        bZel::Fenetres(Ligne::FConstruction, Colonne::ToujoursVisible) = 0.0;
        fake.endings.clear();
        QPointer<FConstruction> w = open();
        const QRect start = windowInfo(w->winId()).geometry;
        ASSERT_EQ(start.topLeft(), QPoint(1085, 20));

        // Grab the strip between two buttons and let go elsewhere.
        const QPoint grab = start.topLeft() + QPoint(21, 8);
        drag(c.button, grab, grab + c.by);
        EXPECT_TRUE(waitFor([&] {
            return windowInfo(w->winId()).geometry.topLeft() == start.topLeft() + c.by;
        })) << c.button;
        EXPECT_EQ(w->pos(), start.topLeft() + c.by) << c.button;
        EXPECT_FALSE(w->Deplacement) << c.button;

        click(1, w->mapToGlobal(w->IFermer->geometry().center()));
        ASSERT_TRUE(waitFor([&] { return !fake.endings.empty(); })) << c.button;
        const QByteArray line = readParam().split('\n').value(2);
        const QByteArray expected = QByteArray::number(16275 + 15 * c.by.x()) + ':' +
                                    QByteArray::number(300 + 15 * c.by.y()) + ":0:1:1|";
        EXPECT_TRUE(line.startsWith(expected)) << line.toStdString();
        EXPECT_TRUE(waitFor([&] { return w.isNull(); })) << c.button; // closed and destroyed
    }
}

TEST_F(RealWindow, AlwaysOnTopSetsAndClearsTheLayerWithoutMovingIt) {
    FConstruction* w = open();
    const QRect place = windowInfo(w->winId()).geometry;
    ASSERT_FALSE(above(w));

    bZel::SetOnTop(w, bZel::Ordre::Topmost);
    EXPECT_TRUE(waitFor([&] { return above(w); }));
    EXPECT_EQ(windowInfo(w->winId()).geometry, place);
    EXPECT_TRUE(windowInfo(w->winId()).viewable);
    EXPECT_EQ(w->frameGeometry(), place);

    bZel::SetOnTop(w, bZel::Ordre::NoTopmost);
    EXPECT_TRUE(waitFor([&] { return !above(w); }));
    EXPECT_EQ(windowInfo(w->winId()).geometry, place);
    EXPECT_TRUE(windowInfo(w->winId()).viewable);
    delete w;

    // With its option set, the window opens in the layer, at its place.
    bZel::Fenetres(Ligne::FConstruction, Colonne::ToujoursVisible) = 1.0;
    w = open();
    EXPECT_TRUE(waitFor([&] { return above(w); }));
    EXPECT_EQ(windowInfo(w->winId()).geometry.topLeft(), place.topLeft());
    delete w;
}

} // namespace
