// The attack and parameters windows on a real X server with a window manager:
// their border is fixed, the window manager is told so (a minimum size equal
// to the maximum) and offers no resize, and a resize asked of it by another
// program leaves them at their size, whether the manager refuses it (openbox,
// mutter, KWin) or passes it on (weston's XWayland). The parameters window
// shows every control whole inside its frame.
#include "FAttaque.h"
#include "FParam.h"
#include "bzel.h"
#include "forms.h"
#include "realplatform.h"
#include "twips.h"
#include "xtools.h"
#include "zeltest.h"

#include <QPointer>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QTest>

using namespace zel;
using namespace zel::test;
using namespace zel::x11;

namespace {

// Whether the window was given, even for a moment, a size other than its own.
class ResizesSeen final : public QObject {
public:
    explicit ResizesSeen(QWidget* window) : window_(window) { window->installEventFilter(this); }
    ~ResizesSeen() override {
        if (window_) window_->removeEventFilter(this);
    }
    bool other = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize &&
            static_cast<QResizeEvent*>(event)->size() != window_->minimumSize())
            other = true;
        return false;
    }

private:
    QPointer<QWidget> window_;
};

class FixedWindows : public RealXTest {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsSet("ZEL_DESKTOP_FAILED"))
            GTEST_SKIP() << qPrintable(qEnvironmentVariable("ZEL_DESKTOP_FAILED"));
        RealXTest::SetUp();
        forms::define(Fenetre::FAttaque, [] { return new FAttaque; });
        forms::define(Fenetre::FParam, [] { return new FParam; });
    }

    // A size in WM_NORMAL_HINTS as xprop prints it ("... minimum size: 173 by 479").
    static QSize hintedSize(const QString& hints, const char* which) {
        const QRegularExpression re(
            QStringLiteral("%1 size: (\\d+) by (\\d+)").arg(QLatin1String(which)));
        const auto m = re.match(hints);
        return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
    }
};

TEST_F(FixedWindows, KeepTheirSizeWhateverTheWindowManagerIsAsked) {
    struct Case {
        Fenetre fenetre;
        QSize size; // the client area, pixels
    };
    const Case cases[] = {
        {Fenetre::FAttaque, QSize(twipsToPx(2595), twipsToPx(7185))},
        {Fenetre::FParam, QSize(twipsToPx(3975), twipsToPx(6195))},
    };
    for (const Case& c : cases) {
        const char* name = nom(c.fenetre).toLatin1().constData();
        QPointer<QWidget> w = forms::show(c.fenetre);
        ASSERT_TRUE(w) << name;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w)) << name;
        ASSERT_TRUE(waitFor([&] { return windowInfo(w->winId()).viewable; })) << name;
        const QString id = QString::number(w->winId());
        EXPECT_EQ(windowInfo(w->winId()).geometry.size(), c.size) << name;
        // The layout's controls keep a margin of 120 twips inside that area,
        // whatever the frame around it: every one of them is shown whole.
        if (c.fenetre == Fenetre::FParam) {
            for (const QWidget* control : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                EXPECT_TRUE(QRect(QPoint(0, 0), c.size).contains(control->geometry()))
                    << control->objectName().toStdString();
        }

        // Told to the window manager: as small as it is large.
        const QString hints = property(w->winId(), QStringLiteral("WM_NORMAL_HINTS"));
        const QString all = run(QStringLiteral("xprop"),
                                {QStringLiteral("-id"), id, QStringLiteral("WM_NORMAL_HINTS")});
        EXPECT_EQ(hintedSize(all, "minimum"), c.size) << name << ": " << all.toStdString();
        EXPECT_EQ(hintedSize(all, "maximum"), c.size) << name << ": " << all.toStdString();
        // A manager that says what it offers offers no resize.
        const QString actions = property(w->winId(), QStringLiteral("_NET_WM_ALLOWED_ACTIONS"));
        EXPECT_FALSE(actions.contains(QStringLiteral("_NET_WM_ACTION_RESIZE")))
            << name << ": " << actions.toStdString();

        // Another program asks for another size, then for a move. The window
        // manager refuses the size and makes the move (openbox, mutter, KWin),
        // or passes the size on and makes no move (weston): either shows that
        // it has dealt with the size.
        for (const QPoint by : {QPoint(7, 5), QPoint(-7, -5)}) {
            ResizesSeen seen(w);
            const QPoint from = windowInfo(w->winId()).geometry.topLeft();
            xdotool({QStringLiteral("windowsize"), id, QString::number(c.size.width() + 50),
                     QString::number(c.size.height() + 50), QStringLiteral("windowmove"), id,
                     QString::number(from.x() + by.x()), QString::number(from.y() + by.y())});
            EXPECT_TRUE(waitFor([&] {
                return seen.other || windowInfo(w->winId()).geometry.topLeft() != from;
            })) << name;
            EXPECT_TRUE(waitFor([&] {
                return windowInfo(w->winId()).geometry.size() == c.size && w->size() == c.size;
            })) << name
                << ": " << windowInfo(w->winId()).geometry.width() << "x"
                << windowInfo(w->winId()).geometry.height() << ", Qt " << w->width() << "x"
                << w->height();
        }
        w->close();
        ASSERT_TRUE(waitFor([&] { return w.isNull(); })) << name;
    }
}

} // namespace
