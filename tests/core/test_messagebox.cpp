// The Qt platform's message box, shown without its modal loop: a message far
// taller than the screen scrolls inside a box that fits the screen's
// available area with its OK button on the screen; a message that fits gives
// the box it always gave; a text that looks like markup is shown as typed, in
// the box as in the input box's prompt.
#include "messagebox.h"
#include "platform.h"
#include "zeltest.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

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

// Texts a player types as the free countdown's message, or that a file
// carries, which Qt would take for markup.
const char* const kMarkup[] = {
    "Rentrer & <b>vite</b> < 5 min",
    "<i>Attaque</i> à 12:00",
    "a < b > c",
    "<html><body>Ville 1</body></html>\r\nsuite & fin",
    "<br>",
};

// The label shows every character it was given, in its own font: markup
// drawn as text takes the width of its tags too.
// A label that names a buddy takes "&" for the mark of a shortcut letter, and
// "&&" for a "&".
void expectShownAsTyped(const QLabel* label, const QString& typed, const char* how) {
    ASSERT_NE(label, nullptr) << how << ": " << typed.toStdString();
    QString given = labelText(typed);
    if (label->buddy()) given.replace(u'&', QStringLiteral("&&"));
    EXPECT_EQ(label->text(), given) << how << ": " << typed.toStdString();
    EXPECT_EQ(label->textFormat(), Qt::PlainText) << how << ": " << typed.toStdString();
    int widest = 0;
    for (const QString& line : labelText(typed).split(u'\n'))
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
    EXPECT_GE(label->contentsRect().width(), widest) << how << ": " << typed.toStdString();
}

TEST_F(Box, ATextThatLooksLikeMarkupIsShownAsTyped) {
    for (const char* typed : kMarkup) {
        const QString text = QString::fromUtf8(typed);
        // The box built and shown.
        {
            MessageBox box(MsgIcon::None, QStringLiteral("ZeL"));
            box.setMessage(text);
            box.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
            expectShownAsTyped(box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")), text,
                               "built");
        }
        // The platform's box of an end, readied then put on the screen ahead of its loop.
        for (const bool readied : {false, true}) {
            if (readied) qtPlatform().messageBoxPrepare(MsgIcon::None, QStringLiteral("ZeL"));
            qtPlatform().messageBoxShow(text, MsgIcon::None, QStringLiteral("ZeL"));
            MessageBox* shown = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<MessageBox*>(w); box && box->isVisible()) shown = box;
            ASSERT_NE(shown, nullptr) << typed;
            ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
            expectShownAsTyped(shown->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")), text,
                               readied ? "readied and shown ahead" : "shown ahead");
            delete shown;
        }
    }
}

TEST_F(Box, AMarkedUpTextTooLongForTheScreenScrollsAsTyped) {
    QString text;
    while (text.size() < 24 * 1024)
        text += QStringLiteral("Rentrer & <b>vite</b> < 5 min\r\n");
    MessageBox box(MsgIcon::None, QStringLiteral("ZeL"));
    box.setMessage(text);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_TRUE(room().contains(box.frameGeometry()));
    auto* scroll = box.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    expectShownAsTyped(qobject_cast<QLabel*>(scroll->widget()), text, "scrolled");
}

TEST_F(Box, TheInputBoxPromptIsShownAsTyped) {
    for (const char* typed : kMarkup) {
        const QString prompt = QString::fromUtf8(typed);
        bool looked = false;
        // The box is closed by its OK button from inside its loop, whatever it shows.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                if (QWidget* other = QApplication::activeModalWidget()) other->close();
                return;
            }
            looked = true;
            expectShownAsTyped(dialog->findChild<QLabel*>(), prompt, "input box");
            dialog->setTextValue(QStringLiteral("<b>1</b>"));
            dialog->accept();
        });
        EXPECT_EQ(qtPlatform().inputBox(prompt, QStringLiteral("ZeL"), QString()),
                  QStringLiteral("<b>1</b>"));
        EXPECT_TRUE(looked) << typed;
    }
}

} // namespace
