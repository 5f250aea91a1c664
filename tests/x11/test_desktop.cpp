// The program under the window managers and compositors players use (run.sh
// starts the one ZEL_DESKTOP names), beside a focused full-screen window that
// stands for the browser the game is played in: the strip above it, opened
// at its place, dragged and saved; the end box above it, with the focus.
// Then which platform plugin the program takes, and screens that come and go.
#include "installed.h"
#include "xtools.h"

#include <QFile>
#include <QPalette>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include <signal.h>

using namespace zel::x11;

namespace {

QString desktop() {
    return qEnvironmentVariable("ZEL_DESKTOP", QStringLiteral("openbox"));
}

// Window ids in a root property ("window id # 0x..., 0x..."), in order.
QList<unsigned long> rootWindows(const char* name) {
    const QString text =
        run(QStringLiteral("xprop"), {QStringLiteral("-root"), QLatin1String(name)});
    QList<unsigned long> ids;
    const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto it = hex.globalMatch(text.mid(text.indexOf(u'='))); it.hasNext();)
        ids << it.next().captured().toULong(nullptr, 16);
    return ids;
}

unsigned long activeWindow() {
    return rootWindows("_NET_ACTIVE_WINDOW").value(0);
}

// Whether the window manager stacks one client window above another.
bool stackedAbove(unsigned long upper, unsigned long lower) {
    const QList<unsigned long> order = rootWindows("_NET_CLIENT_LIST_STACKING"); // bottom first
    const qsizetype u = order.indexOf(upper), l = order.indexOf(lower);
    return u >= 0 && l >= 0 && u > l;
}

// The browser's colour: what the screen shows where the game covers it.
const QColor kGame{20, 90, 40};

class Desktop : public Installed {
protected:
    void SetUp() override {
        const QString failed = qEnvironmentVariable("ZEL_DESKTOP_FAILED");
        if (!failed.isEmpty()) GTEST_SKIP() << failed.toStdString();
        Installed::SetUp();
    }
    void TearDown() override {
        Installed::TearDown();
        game.reset();
    }

    // The game, full screen, with the focus.
    unsigned long showGame() {
        game = std::make_unique<QWidget>();
        game->setWindowTitle(QStringLiteral("Le jeu"));
        QPalette colours = game->palette();
        colours.setColor(QPalette::Window, kGame);
        game->setPalette(colours);
        game->setAutoFillBackground(true);
        game->showFullScreen();
        const unsigned long id = game->winId();
        EXPECT_TRUE(waitFor(
            [&] {
                return property(id, QStringLiteral("_NET_WM_STATE"))
                    .contains(QStringLiteral("_NET_WM_STATE_FULLSCREEN"));
            },
            15000));
        EXPECT_TRUE(focus(id));
        EXPECT_TRUE(waitFor([&] { return windowInfo(id).geometry.width() >= 1280; }, 15000));
        return id;
    }
    // Gives the focus to a window, as a click in it or a taskbar would.
    static bool focus(unsigned long id) {
        xdotool({QStringLiteral("windowactivate"), QString::number(id)});
        return waitFor([&] { return activeWindow() == id; }, 15000);
    }
    // The window of the program that is not the strip, once there is one.
    unsigned long otherWindow(unsigned long strip, int limitMs = 15000) {
        unsigned long box = 0;
        waitFor(
            [&] {
                for (unsigned long w : windowsOf(zel.processId()))
                    if (w != strip) box = w;
                return box != 0;
            },
            limitMs);
        return box;
    }
    static bool onTopLayer(unsigned long id) {
        return property(id, QStringLiteral("_NET_WM_STATE"))
            .contains(QStringLiteral("_NET_WM_STATE_ABOVE"));
    }
    // Whether the screen shows the strip's title strip (beige to gold) at a
    // point, rather than the game.
    static bool stripShownAt(QPoint at) { return colourAt(at) != kGame; }

    std::unique_ptr<QWidget> game;
};

// Where a window manager lets a focused full-screen window cover a window of
// the always-on-top layer: KWin and openbox put the active full-screen window
// above that layer; mutter keeps it below.
bool fullScreenCoversKeepAbove() {
    return desktop() == QLatin1String("kwin") || desktop() == QLatin1String("openbox");
}

TEST_F(Desktop, TheStripStaysAboveTheFocusedFullScreenGameAndADragIsSaved) {
    QByteArray onTop = kParam;
    onTop.replace("6000:4500:0:1:1|", "6000:4500:1:1:1|");
    setParam(onTop);
    const unsigned long gameId = showGame();
    start();
    const unsigned long id = window();
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(waitFor([&] { return windowInfo(id).geometry == QRect(400, 300, 175, 102); }))
        << desktop().toStdString();
    EXPECT_TRUE(waitFor([&] { return onTopLayer(id); }));

    // The player goes back to the game.
    ASSERT_TRUE(focus(gameId));
    const QPoint grab(421, 308); // the title strip, between two buttons
    if (fullScreenCoversKeepAbove()) {
        EXPECT_TRUE(waitFor([&] { return stackedAbove(gameId, id) && !stripShownAt(grab); }));
        screenshot("strip-covered");
        // Brought forward from the task switcher, it can be dragged again.
        ASSERT_TRUE(focus(id));
    }
    EXPECT_TRUE(waitFor([&] { return stackedAbove(id, gameId) && stripShownAt(grab); }))
        << desktop().toStdString();
    screenshot("strip-above-game");

    drag(1, grab, grab + QPoint(30, 20));
    EXPECT_TRUE(waitFor([&] { return windowInfo(id).geometry.topLeft() == QPoint(430, 320); }))
        << desktop().toStdString();
    EXPECT_TRUE(stackedAbove(id, gameId));
    screenshot("strip-dragged");
    click(1, QPoint(430, 320) + QPoint(164, 9)); // the middle of IFermer
    ASSERT_TRUE(ends());
    EXPECT_EQ(zel.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(zel.exitCode(), 0);
    EXPECT_TRUE(param().contains("\r\n6450:4800:1:1:1|13380:300:0:1:1|")) << param().toStdString();
}

TEST_F(Desktop, AnEndBoxComesAboveTheFullScreenGameWithTheFocus) {
    start(); // not always on top: the game covers it once it has the focus
    const unsigned long id = window();
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(focus(id));
    click(1, {400 + 36 + 28, 300 + 20 + 8}); // the middle of T(0)
    xdotool({QStringLiteral("type"), QStringLiteral("0.00.04")});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    const unsigned long gameId = showGame();
    EXPECT_TRUE(waitFor([&] { return stackedAbove(gameId, id); }));

    const unsigned long box = otherWindow(id);
    ASSERT_NE(box, 0u);
    EXPECT_TRUE(waitFor([&] { return activeWindow() == box; })) << desktop().toStdString();
    EXPECT_TRUE(waitFor([&] { return stackedAbove(box, gameId); })) << desktop().toStdString();
    const QRect shown = windowInfo(box).geometry;
    EXPECT_TRUE(QRect(0, 0, 1280, 1024).contains(shown.center()));
    // Shown, once the compositor has drawn it.
    EXPECT_TRUE(waitFor([&] { return colourAt(shown.center()) != kGame; }));
    screenshot("end-box-above-game");

    xdotool({QStringLiteral("key"), QStringLiteral("Return")}); // the box has the keyboard
    EXPECT_TRUE(waitFor([&] { return windowsOf(zel.processId()).size() == 1; }));
    ASSERT_TRUE(focus(id));
    click(1, QPoint(400, 300) + QPoint(164, 9)); // IFermer, not moved
    ASSERT_TRUE(ends());
    EXPECT_EQ(zel.exitCode(), 0);
    EXPECT_EQ(param(), kParam);
}

// The platform the program takes, with the player's environment.
class PlatformChoice : public Installed {
protected:
    // The platform plugins the running program has loaded.
    QString plugins() const {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(zel.processId()));
        if (!maps.open(QIODevice::ReadOnly)) return {};
        QStringList found;
        const QRegularExpression plugin(QStringLiteral("platforms/(lib\\S+\\.so)"));
        for (auto it = plugin.globalMatch(QString::fromLocal8Bit(maps.readAll())); it.hasNext();)
            found << it.next().captured(1);
        found.removeDuplicates();
        return found.join(u' ');
    }
    // Started as a desktop session would, the player's choice as given.
    void startAs(const char* chosen, const QString& wayland) {
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (chosen) environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QLatin1String(chosen));
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), wayland);
        start();
    }
};

TEST_F(PlatformChoice, WithAnXDisplayItRunsOnXcbEvenInAWaylandSession) {
    // No compositor behind this name: what counts is that xcb is asked first.
    startAs(nullptr, QStringLiteral("wayland-none"));
    const unsigned long id = window();
    ASSERT_NE(id, 0u);
    EXPECT_EQ(plugins(), QStringLiteral("libqxcb.so"));
    EXPECT_EQ(windowInfo(id).geometry.topLeft(), QPoint(400, 300));
    click(1, QPoint(400, 300) + QPoint(164, 9));
    ASSERT_TRUE(ends());
    EXPECT_EQ(zel.exitCode(), 0);
}

TEST_F(PlatformChoice, AnUnknownPlatformChosenByThePlayerEndsWithQtsMessageNotACrash) {
    zel.setProcessChannelMode(QProcess::SeparateChannels);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nonsense"));
    zel.setProgram(path("zel"));
    zel.setProcessEnvironment(environment);
    zel.start();
    ASSERT_TRUE(zel.waitForStarted(10000));
    ASSERT_TRUE(ends());
    EXPECT_EQ(zel.exitStatus(), QProcess::NormalExit); // not killed by SIGABRT
    EXPECT_EQ(zel.exitCode(), 3);
    const QString err = QString::fromLocal8Bit(zel.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("Could not find the Qt platform plugin \"nonsense\"")))
        << err.toStdString();
    EXPECT_EQ(param(), kParam);
}

// In a Wayland session with XWayland (run.sh's weston). Weston's XWayland
// (Debian 12's, 22.1) ends when a program sends it pointer events through
// XTEST, and its window manager keeps neither _NET_ACTIVE_WINDOW nor the
// always-on-top state: what is checked here is the platform taken and the
// place; the drag, the layer and the focus are checked under the X11
// window managers.
class WaylandSession : public PlatformChoice {
protected:
    void SetUp() override {
        const QString failed = qEnvironmentVariable("ZEL_DESKTOP_FAILED");
        if (!failed.isEmpty()) GTEST_SKIP() << failed.toStdString();
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
        PlatformChoice::SetUp();
    }
};

TEST_F(WaylandSession, TheProgramRunsOnXWaylandAtItsStoredPlace) {
    startAs(nullptr, qEnvironmentVariable("WAYLAND_DISPLAY"));
    const unsigned long id = window();
    ASSERT_NE(id, 0u);
    EXPECT_EQ(plugins(), QStringLiteral("libqxcb.so"));
    EXPECT_TRUE(waitFor([&] { return windowInfo(id).geometry == QRect(400, 300, 175, 102); }));
    screenshot("xwayland-strip");
    // Ended as a session ends it: nothing written.
    ::kill(pid_t(zel.processId()), SIGTERM);
    ASSERT_TRUE(ends());
    EXPECT_EQ(param(), kParam);
}

TEST_F(WaylandSession, OnTheWaylandPluginItRunsAndWritesNoPlace) {
    startAs("wayland", qEnvironmentVariable("WAYLAND_DISPLAY"));
    EXPECT_TRUE(waitFor([&] { return plugins().contains(QStringLiteral("libqwayland")); }));
    // No X window: the strip is the compositor's to place.
    QTest::qWait(2000);
    EXPECT_TRUE(windowsOf(zel.processId()).isEmpty());
    EXPECT_EQ(zel.state(), QProcess::Running);
    screenshot("wayland-plugin-strip");
    // Ended as a session ends it: the file as it was.
    ::kill(pid_t(zel.processId()), SIGTERM);
    ASSERT_TRUE(ends());
    EXPECT_EQ(param(), kParam);
}

} // namespace
