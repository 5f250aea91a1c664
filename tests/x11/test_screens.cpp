// Screens as the X server tells them, two monitors side by side on one wide
// screen (run.sh's Xvfb is 2560 pixels wide here): the strip opens at its
// place on the second, keeps running when that monitor is removed under it,
// and next opens on the one left, where it can be reached.
#include "installed.h"
#include "screenplace.h"
#include "xtools.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace zel::x11;

namespace {

// The strip at 1680, 300 pixels: 400 pixels into the second monitor.
const QByteArray kOnTheSecond = [] {
    QByteArray p = kParam;
    p.replace("6000:4500:0:1:1|", "25200:4500:0:1:1|");
    return p;
}();

QString xrandr(const QStringList& arguments) {
    return run(QStringLiteral("xrandr"), arguments);
}

// The monitors the X server has, as xrandr lists them.
int monitors() {
    return xrandr({QStringLiteral("--listmonitors")})
        .section(u'\n', 0, 0)
        .section(u' ', -1)
        .toInt();
}

// Both screens as Qt's xcb plugin (this program's) sees them.
bool qtSees(int count) {
    return waitFor([&] { return QGuiApplication::screens().size() == count; });
}

class Screens : public Installed {
protected:
    void SetUp() override {
        Installed::SetUp();
        ASSERT_TRUE(
            xrandr({QStringLiteral("--query")}).contains(QStringLiteral("current 2560 x 1024")));
        // The server makes its own monitor of the whole screen at its first
        // query; the two then replace it.
        xrandr({QStringLiteral("--query")});
        xrandr({QStringLiteral("--setmonitor"), QStringLiteral("GAUCHE"),
                QStringLiteral("1280/340x1024/270+0+0"), QStringLiteral("screen")});
        xrandr({QStringLiteral("--setmonitor"), QStringLiteral("DROITE"),
                QStringLiteral("1280/340x768/200+1280+0"), QStringLiteral("none")});
        ASSERT_EQ(monitors(), 2) << xrandr({QStringLiteral("--listmonitors")}).toStdString();
        ASSERT_TRUE(qtSees(2));
    }
    void TearDown() override {
        Installed::TearDown();
        xrandr({QStringLiteral("--delmonitor"), QStringLiteral("DROITE")});
    }
    void closeUnmoved(unsigned long id) {
        click(1, windowInfo(id).geometry.topLeft() + QPoint(164, 9)); // IFermer
        ASSERT_TRUE(ends());
        EXPECT_EQ(zel.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(zel.exitCode(), 0);
    }
};

TEST_F(Screens, TheStripOpensOnTheSecondMonitorAndComesBackOnceItIsGone) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    EXPECT_EQ(screens[1]->geometry(), QRect(1280, 0, 1280, 768));
    setParam(kOnTheSecond);
    start();
    unsigned long id = window();
    ASSERT_NE(id, 0u);
    EXPECT_EQ(windowInfo(id).geometry, QRect(1680, 300, 175, 102));
    screenshot("screens-two");
    closeUnmoved(id);
    EXPECT_EQ(param(), kOnTheSecond);

    // Unplugged while the program runs: it goes on, and the window manager
    // (openbox) pulls the window back until a piece of it (17 pixels) shows on
    // the monitor left; closed there, that is the place it keeps.
    start();
    id = window();
    ASSERT_NE(id, 0u);
    xrandr({QStringLiteral("--delmonitor"), QStringLiteral("DROITE")});
    ASSERT_EQ(monitors(), 1);
    ASSERT_TRUE(qtSees(1));
    EXPECT_TRUE(waitFor([&] { return windowInfo(id).geometry.left() < 1280; }));
    const QRect pulled = windowInfo(id).geometry;
    EXPECT_EQ(pulled.size(), QSize(175, 102));
    EXPECT_GT(pulled.right(), 1280 - 175) << pulled.left(); // not wholly on the monitor
    EXPECT_EQ(zel.state(), QProcess::Running);
    EXPECT_TRUE(windowInfo(id).viewable);
    screenshot("screens-second-removed");
    closeUnmoved(id);
    EXPECT_TRUE(param().contains("\r\n" + QByteArray::number(pulled.left() * 15) + ":4500:"))
        << param().toStdString();

    // Too little of it to grab with ease, and then a place on the monitor that
    // is gone: the next start opens on the one left, at the height it had,
    // whole, and keeps the file as it is.
    for (const QByteArray& stored : {param(), kOnTheSecond}) {
        setParam(stored);
        start();
        id = window();
        ASSERT_NE(id, 0u);
        EXPECT_EQ(windowInfo(id).geometry, QRect(1280 - 175, 300, 175, 102));
        screenshot("screens-back-on-the-first");
        closeUnmoved(id);
        EXPECT_EQ(param(), stored);
    }
}

TEST_F(Screens, BelowTheShorterMonitorItOpensOnItWhole) {
    QByteArray low = kParam;
    low.replace("6000:4500:0:1:1|", "25200:12750:0:1:1|"); // 1680, 850: under its bottom
    setParam(low);
    start();
    const unsigned long id = window();
    ASSERT_NE(id, 0u);
    EXPECT_EQ(windowInfo(id).geometry, QRect(1680, 768 - 102, 175, 102));
    closeUnmoved(id);
    EXPECT_EQ(param(), low);
}

} // namespace
