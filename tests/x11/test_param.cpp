// The parameters window on a real X server with a window manager that tells
// the frame only once the window is mapped.
#include "FParam.h"
#include "bzel.h"
#include "forms.h"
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

class RealParam : public RealXTest {
protected:
    void SetUp() override {
        RealXTest::SetUp();
        forms::define(Fenetre::FParam, [] { return new FParam; });
    }

    // The outer frame as the X server has it: the window and the frame
    // extents the window manager put around it.
    static QRect frameOf(const QWidget* w) {
        const QRect client = windowInfo(w->winId()).geometry;
        const QStringList extents =
            property(w->winId(), QStringLiteral("_NET_FRAME_EXTENTS")).split(QStringLiteral(", "));
        if (extents.size() != 4 || client.isEmpty()) return {};
        return client.adjusted(-extents[0].toInt(), -extents[2].toInt(), extents[1].toInt(),
                               extents[3].toInt());
    }
};

TEST_F(RealParam, OpensCentredOnItsRealFrame) {
    for (int opening = 0; opening < 2; ++opening) {
        QPointer<QWidget> w = forms::show(Fenetre::FParam);
        ASSERT_TRUE(w);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        ASSERT_TRUE(waitFor([&] { return windowInfo(w->winId()).viewable; }));
        // Centred across the screen, 400 twips above its middle, by the outer
        // frame: within a pixel (the rule gives halves).
        const QRect screen(QPoint(0, 0), QSize(1280, 1024));
        const auto centred = [&](const QRect& frame) {
            return !frame.isEmpty() && frame.size() != w->size() &&
                   std::abs(frame.x() - (screen.width() - frame.width()) / 2.0) <= 1 &&
                   std::abs(frame.y() - ((screen.height() - frame.height()) / 2.0 - 400 / 15.0)) <=
                       1;
        };
        const bool ok = waitFor([&] { return centred(frameOf(w)); }, 5000);
        EXPECT_TRUE(ok) << "frame " << frameOf(w).x() << "," << frameOf(w).y() << " "
                        << frameOf(w).width() << "x" << frameOf(w).height() << ", opening "
                        << opening;
        // Qt agrees with the X server.
        EXPECT_EQ(w->frameGeometry(), frameOf(w)) << opening;
        // It stays there: nothing moves it again a moment later.
        QTest::qWait(300);
        EXPECT_TRUE(centred(frameOf(w))) << opening;
        w->close();
        ASSERT_TRUE(waitFor([&] { return w.isNull(); }));
    }
}

} // namespace
