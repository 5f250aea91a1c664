// The Qt platform's message box, shown without its modal loop: a message far
// taller than the screen scrolls inside a box that fits the screen's
// available area with its OK button on the screen; a message that fits gives
// the box it always gave.
#include "messagebox.h"
#include "zeltest.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace zel;
using namespace zel::test;

namespace {

// A text of about the given length: words, or lines (CR LF), or one word.
QString longText(const char* kind, int length) {
    const QString piece = QString::fromLatin1(kind) == u"lines" ? QStringLiteral("Rendez-vous\r\n")
                          : QString::fromLatin1(kind) == u"one word" ? QStringLiteral("x")
                                                                     : QStringLiteral("message ");
    QString text;
    while (text.size() < length)
        text += piece;
    return text;
}

class Box : public ZelTest {
protected:
    static QRect room() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    static QPushButton* ok(const QMessageBox& box) {
        const auto buttons = box.findChildren<QPushButton*>();
        return buttons.size() == 1 ? buttons[0] : nullptr;
    }
};

TEST_F(Box, ALongMessageScrollsInsideABoxThatFitsTheScreen) {
    for (const char* kind : {"words", "lines", "one word"}) {
        const QString text = longText(kind, 24 * 1024);
        MessageBox box(MsgIcon::None, QStringLiteral("ZeL"));
        box.setMessage(text);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box)) << kind;
        const QRect frame = box.frameGeometry();
        EXPECT_TRUE(room().contains(frame)) << kind << ": " << frame.height() << " px tall";
        // As tall as the screen lets it, to show as much of the text as it can.
        EXPECT_GE(frame.height(),
                  room().height() - MessageBox::kFrameRoom.top() - MessageBox::kFrameRoom.bottom())
            << kind;
        QPushButton* button = ok(box);
        ASSERT_NE(button, nullptr) << kind;
        const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
        EXPECT_TRUE(room().contains(onScreen)) << kind;
        EXPECT_TRUE(button->isVisible()) << kind;
        // The whole text is there, to scroll through.
        auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), labelText(text)) << kind;
        auto* scroll = box.findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr) << kind;
        EXPECT_EQ(scroll->widget(), label) << kind;
        // Words and lines wrap and scroll down (one word is broken anywhere).
        if (QString::fromLatin1(kind) != u"one word") {
            EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0) << kind;
        }
        EXPECT_EQ(QApplication::focusWidget(), button) << kind;
        box.close();
    }
}

TEST_F(Box, AMessageThatFitsGivesThePlainBox) {
    const QString text = QStringLiteral("Fin de Construction pour la ville  2");
    for (MsgIcon icon : {MsgIcon::None, MsgIcon::Stop}) {
        MessageBox box(icon, QStringLiteral("Paramètres"));
        box.setMessage(text);
        QMessageBox plain(icon == MsgIcon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon,
                          QStringLiteral("Paramètres"), text, QMessageBox::NoButton);
        plain.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.show();
        plain.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
        EXPECT_EQ(box.size(), plain.size());
        EXPECT_EQ(box.findChild<QScrollArea*>(), nullptr);
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Paramètres"));
        EXPECT_EQ(box.icon(), plain.icon());
        EXPECT_TRUE(box.isModal());
        ASSERT_NE(ok(box), nullptr);
        EXPECT_EQ(ok(box)->text(), QStringLiteral("OK"));
        EXPECT_EQ(box.defaultButton(), ok(box));
        EXPECT_EQ(box.escapeButton(), ok(box));
        plain.close();
        box.close();
    }
}

} // namespace
