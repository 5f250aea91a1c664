// The Qt platform's message box on a real X server with a window manager:
// its frame, as the manager drew it, fits the screen's available area and its
// OK button is on the screen, for a short message as for one far taller than
// the screen, which scrolls inside. The real pointer clicks OK to close it.
// The free countdown's message, markup and all, is shown as the player typed
// it, by the box of a real end.
#include "FConstruction.h"
#include "bzel.h"
#include "forwardingplatform.h"
#include "messagebox.h"
#include "platform.h"
#include "xtools.h"
#include "zeltest.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

using namespace zel;
using namespace zel::x11;

namespace {

struct Seen {
    bool mapped = false;
    QRect frame;  // the client's X geometry with the manager's frame extents around it
    QRect button; // the OK button on the screen, from the client's X geometry
    bool closedByClick = false;
    QStringList looks; // what the window manager is told of the box, and where the focus is
    QString text;      // what its label holds, as it holds it
    Qt::TextFormat format = Qt::AutoText;
    bool wideEnough = false; // the label as wide as every character of its text drawn
};

const char* const kLooks[] = {
    "WM_NAME",       "_NET_WM_NAME",    "WM_TRANSIENT_FOR", "_NET_WM_WINDOW_TYPE",
    "_NET_WM_STATE", "WM_NORMAL_HINTS", "_MOTIF_WM_HINTS"};

// How a box comes: built as it is shown, readied ahead (hidden), or readied
// and put on the screen ahead of its loop (an end's box).
enum class Way { Built, Readied, ShownAhead };

// Shows the real box, looks at it from outside while it is open, and
// closes it with a click on its OK button.
Seen showAndLook(const QString& text, Way way = Way::Built) {
    Seen seen;
    QTimer::singleShot(0, [&] {
        QMessageBox* box = nullptr;
        seen.mapped = waitFor([&] {
            box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return box && windowInfo(box->winId()).viewable &&
                   !property(box->winId(), QStringLiteral("_NET_FRAME_EXTENTS")).isEmpty();
        });
        if (!box) return;
        const QRect client = windowInfo(box->winId()).geometry;
        const QStringList extents = property(box->winId(), QStringLiteral("_NET_FRAME_EXTENTS"))
                                        .split(QStringLiteral(", "));
        if (extents.size() == 4)
            seen.frame = client.adjusted(-extents[0].toInt(), -extents[2].toInt(),
                                         extents[1].toInt(), extents[3].toInt());
        for (const char* name : kLooks)
            seen.looks << property(box->winId(), QString::fromLatin1(name));
        if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            seen.text = label->text();
            seen.format = label->textFormat();
            int widest = 0;
            for (const QString& line : label->text().split(u'\n'))
                widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
            seen.wideEnough = label->contentsRect().width() >= widest;
        }
        seen.looks << (QApplication::focusWidget()
                           ? QApplication::focusWidget()->metaObject()->className()
                           : "none");
        if (auto* ok = box->findChild<QPushButton*>()) {
            seen.button = QRect(client.topLeft() + ok->mapTo(box, QPoint(0, 0)), ok->size());
            click(1, seen.button.center());
            seen.closedByClick = waitFor([&] { return !box->isVisible(); }, 3000);
        }
        if (box->isVisible()) box->accept(); // never left open
    });
    if (way != Way::Built) qtPlatform().messageBoxPrepare(MsgIcon::None, QStringLiteral("ZeL"));
    if (way == Way::ShownAhead)
        qtPlatform().messageBoxShow(text, MsgIcon::None, QStringLiteral("ZeL"));
    qtPlatform().messageBox(text, MsgIcon::None, QStringLiteral("ZeL"));
    return seen;
}

class RealBox : public test::ZelTest {};

TEST_F(RealBox, ItsFrameAndItsOkButtonAreOnTheScreen) {
    QString words, lines;
    while (words.size() < 24 * 1024)
        words += QStringLiteral("message ");
    while (lines.size() < 24 * 1024)
        lines += QStringLiteral("Rendez-vous\r\n");
    struct Case {
        const char* name;
        QString text;
        bool oneLine; // drawn whole on one line, no wrap
    };
    const Case cases[] = {
        {"a short message", QStringLiteral("Fin de Construction pour la ville  1"), true},
        {"markup", QStringLiteral("Rentrer & <b>vite</b> < 5 min"), true},
        {"24 KB of words", words, false},
        {"24 KB of lines", lines, false},
    };
    // Shown as it is built, readied ahead then shown, and shown ahead of its loop.
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    for (const Case& c : cases) {
        for (const Way way : {Way::Built, Way::Readied, Way::ShownAhead}) {
            const Seen seen = showAndLook(c.text, way);
            ASSERT_TRUE(seen.mapped) << c.name;
            EXPECT_TRUE(room.contains(seen.frame))
                << c.name << ": frame " << seen.frame.width() << "x" << seen.frame.height() << "+"
                << seen.frame.x() << "+" << seen.frame.y();
            EXPECT_TRUE(room.contains(seen.button)) << c.name;
            EXPECT_TRUE(seen.closedByClick) << c.name;
            // The text as it was given, never read as markup.
            EXPECT_EQ(seen.text, labelText(c.text)) << c.name;
            EXPECT_EQ(seen.format, Qt::PlainText) << c.name;
            if (c.oneLine) EXPECT_TRUE(seen.wideEnough) << c.name;
        }
    }
}

// A box readied ahead, hidden, and one put on the screen before its loop
// runs are the box shown without either: the same title, kind, modality,
// hints and place, the focus on its button.
TEST_F(RealBox, AReadiedBoxIsTheSameBox) {
    const QString text = QStringLiteral("Fin de Formation pour la ville  3");
    const Seen plain = showAndLook(text);
    const Seen readied = showAndLook(text, Way::Readied);
    const Seen ahead = showAndLook(text, Way::ShownAhead);
    ASSERT_TRUE(plain.mapped && readied.mapped && ahead.mapped);
    ASSERT_EQ(plain.looks.size(), int(std::size(kLooks)) + 1);
    EXPECT_TRUE(plain.looks[0].contains(QStringLiteral("ZeL"))) << plain.looks[0].toStdString();
    EXPECT_EQ(plain.looks.last(), QStringLiteral("QPushButton"));
    EXPECT_EQ(readied.looks, plain.looks);
    EXPECT_EQ(readied.frame, plain.frame);
    EXPECT_EQ(readied.button, plain.button);
    EXPECT_TRUE(readied.closedByClick);
    EXPECT_EQ(ahead.looks, plain.looks);
    EXPECT_EQ(ahead.frame, plain.frame);
    EXPECT_EQ(ahead.button, plain.button);
    EXPECT_TRUE(ahead.closedByClick);
}

// The platform of the tests with the Qt platform's boxes: the real message box
// of an end, on the X server.
class RealBoxes final : public test::ForwardingPlatform {
public:
    using ForwardingPlatform::ForwardingPlatform;
    void messageBox(const QString& text, MsgIcon icon, const QString& title) override {
        qtPlatform().messageBox(text, icon, title);
    }
    void messageBoxPrepare(MsgIcon icon, const QString& title) override {
        qtPlatform().messageBoxPrepare(icon, title);
    }
    void messageBoxShow(const QString& text, MsgIcon icon, const QString& title) override {
        qtPlatform().messageBoxShow(text, icon, title);
    }
};

TEST_F(RealBox, TheFreeCountdownsMessageIsShownAsTyped) {
    RealBoxes boxes(fake);
    installPlatform(&boxes);
    writeParam(sampleParam());
    ASSERT_TRUE(bZel::ReadParam());
    const QString typed = QStringLiteral("Rentrer & <b>vite</b> < 5 min");
    FConstruction w;
    w.show();
    fake.answer(QStringLiteral("0:00:01"));
    fake.answer(typed);
    w.ILibre_Click(0);
    fake.pass(1000);
    // The end shows its box and waits on it, until the real pointer clicks OK.
    Seen seen;
    QTimer::singleShot(0, [&] {
        seen = [&] {
            Seen s;
            QMessageBox* box = nullptr;
            s.mapped = waitFor([&] {
                box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                return box && windowInfo(box->winId()).viewable;
            });
            if (!box) return s;
            if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                s.text = label->text();
                s.format = label->textFormat();
                s.wideEnough =
                    label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(typed);
            }
            if (auto* ok = box->findChild<QPushButton*>()) {
                click(1, ok->mapToGlobal(ok->rect().center()));
                s.closedByClick = waitFor([&] { return !box->isVisible(); }, 3000);
            }
            if (box->isVisible()) box->accept(); // never left open
            return s;
        }();
    });
    w.TimerLibre_Timer();
    ASSERT_TRUE(seen.mapped);
    EXPECT_EQ(seen.text, typed);
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_TRUE(seen.wideEnough);
    EXPECT_TRUE(seen.closedByClick);
}

} // namespace
