// The urgent mark of an end on a real X server with a window manager: the
// strip, behind the game's window, asks for the player in both forms window
// managers read (the ICCCM urgency hint, which sway's XWayland and i3 read,
// and the EWMH state), until the player comes back to it. Run under mutter
// and KWin: openbox 3.6 flashes a marked window's frame from a timer that
// may outlive the window, and crashed on it when a test's windows went soon
// after their mark.
#include "FConstruction.h"
#include "bzel.h"
#include "realplatform.h"
#include "xtools.h"
#include "zeltest.h"

#include <QTest>

using namespace zel;
using namespace zel::test;
using namespace zel::x11;

namespace {

// The real layering and the real urgent mark; the boxes and the clocks stay fake.
class RealMark final : public ForwardingPlatform {
public:
    using ForwardingPlatform::ForwardingPlatform;
    void setOnTop(QWidget* w, bool top) override { qtPlatform().setOnTop(w, top); }
    QRect screenTwips(const QWidget* w) override { return qtPlatform().screenTwips(w); }
    QList<QRect> screenAreasTwips() override { return qtPlatform().screenAreasTwips(); }
    void markUrgent(QWidget* w) override {
        ForwardingPlatform::markUrgent(w);
        qtPlatform().markUrgent(w);
    }
};

class RealUrgent : public RealXTest {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsSet("ZEL_DESKTOP_FAILED"))
            GTEST_SKIP() << qPrintable(qEnvironmentVariable("ZEL_DESKTOP_FAILED"));
        RealXTest::SetUp();
        installPlatform(&mark);
        bZel::Fenetres(Ligne::FConstruction, Colonne::ToujoursVisible) = 0.0;
    }

    static bool urgencyHint(const QWidget* w) {
        return run(QStringLiteral("xprop"),
                   {QStringLiteral("-id"), QString::number(w->winId()), QStringLiteral("WM_HINTS")})
            .contains(QStringLiteral("urgency hint bit is set"));
    }
    static bool demandsAttention(const QWidget* w) {
        return property(w->winId(), QStringLiteral("_NET_WM_STATE"))
            .contains(QStringLiteral("_NET_WM_STATE_DEMANDS_ATTENTION"));
    }

    RealMark mark{fake};
};

TEST_F(RealUrgent, AnEndMarksTheStripUntilThePlayerComesBack) {
    FConstruction w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The game's window, over the whole screen, has the player.
    QWidget game;
    game.setWindowTitle(QStringLiteral("Le jeu"));
    game.setGeometry(0, 0, 1280, 1024);
    game.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&game));
    game.activateWindow();
    ASSERT_TRUE(waitFor([&] { return game.isActiveWindow(); }));
    ASSERT_FALSE(urgencyHint(&w));
    ASSERT_FALSE(demandsAttention(&w));

    // The free countdown, without a message of its own, ends.
    fake.answer(QStringLiteral("0:00:01"));
    fake.answer(QString());
    w.ILibre_Click(0);
    fake.pass(1000);
    w.TimerLibre_Timer();
    ASSERT_EQ(fake.urgent, QStringList{QStringLiteral("FConstruction")});
    EXPECT_TRUE(waitFor([&] { return urgencyHint(&w) && demandsAttention(&w); }))
        << "urgency hint " << urgencyHint(&w) << ", demands attention " << demandsAttention(&w);
    // The game's window keeps the player meanwhile, and carries no mark.
    EXPECT_TRUE(game.isActiveWindow());
    EXPECT_FALSE(urgencyHint(&game));

    // The player goes to the strip: both marks go.
    xdotool({QStringLiteral("windowactivate"), QString::number(w.winId())});
    ASSERT_TRUE(waitFor([&] { return w.isActiveWindow(); }));
    EXPECT_TRUE(waitFor([&] { return !urgencyHint(&w) && !demandsAttention(&w); }))
        << "urgency hint " << urgencyHint(&w) << ", demands attention " << demandsAttention(&w);

    // A second end marks it again once the player has left it.
    game.activateWindow();
    ASSERT_TRUE(waitFor([&] { return game.isActiveWindow(); }));
    fake.answer(QStringLiteral("0:00:01"));
    fake.answer(QString());
    w.ILibre_Click(0);
    fake.pass(1000);
    w.TimerLibre_Timer();
    EXPECT_TRUE(waitFor([&] { return urgencyHint(&w) && demandsAttention(&w); }));
    // And it goes again when the player comes back.
    xdotool({QStringLiteral("windowactivate"), QString::number(w.winId())});
    EXPECT_TRUE(waitFor([&] { return !urgencyHint(&w) && !demandsAttention(&w); }));
}

TEST_F(RealUrgent, TheWindowThePlayerIsAtIsNotMarked) {
    FConstruction w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    ASSERT_TRUE(waitFor([&] { return w.isActiveWindow(); }));
    fake.answer(QStringLiteral("0:00:01"));
    fake.answer(QString());
    w.ILibre_Click(0);
    fake.pass(1000);
    w.TimerLibre_Timer();
    ASSERT_EQ(fake.urgent.size(), 1);
    // A title changed after the end: once the X server shows it, whatever
    // the program sent before it is there too.
    w.setWindowTitle(QStringLiteral("après la fin"));
    ASSERT_TRUE(waitFor([&] {
        return property(w.winId(), QStringLiteral("_NET_WM_NAME")).contains(u"après la fin");
    }));
    EXPECT_FALSE(urgencyHint(&w));
    EXPECT_FALSE(demandsAttention(&w));
}

} // namespace
