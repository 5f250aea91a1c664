// The text box's selection as the rules read it once the focus has left.
#include "textbox.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct Window {
    QWidget w;
    zel::TextBox* box = new zel::TextBox(&w);
    zel::TextBox* other = new zel::TextBox(&w);
    Window() {
        auto* layout = new QVBoxLayout(&w);
        layout->addWidget(box);
        layout->addWidget(other);
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    void leave() {
        other->setFocus();
        EXPECT_FALSE(box->hasFocus());
    }
};

TEST(TextBox, TheSelectionLeftOnFocusOutIsTheOneShownThen) {
    Window t;
    t.box->setFocus();
    QTest::keyClicks(t.box, "1234");
    t.box->selectWhole();
    t.leave();
    EXPECT_EQ(t.box->selLength(), 4);
    EXPECT_EQ(t.box->selStart(), 0);

    // Back in the box the selection shows again; typing over it clears it,
    // and leaving then keeps no selection, only the caret.
    t.box->setFocus();
    EXPECT_EQ(t.box->selectedText(), QStringLiteral("1234"));
    QTest::keyClick(t.box, Qt::Key_5);
    t.leave();
    EXPECT_EQ(t.box->text(), QStringLiteral("5"));
    EXPECT_EQ(t.box->selLength(), 0);
    EXPECT_EQ(t.box->selStart(), 1);

    // A selection made with the keyboard is kept as well.
    t.box->setFocus();
    QTest::keyClick(t.box, Qt::Key_Home);
    QTest::keyClick(t.box, Qt::Key_End, Qt::ShiftModifier);
    t.leave();
    EXPECT_EQ(t.box->selLength(), 1);
}

TEST(TextBox, WritingTheTextInCodeLeavesNoSelection) {
    Window t;
    t.box->setText(QStringLiteral("99"));
    t.box->selectWhole();
    EXPECT_EQ(t.box->selLength(), 2);
    t.box->setText(QStringLiteral("33"));
    EXPECT_EQ(t.box->selLength(), 0);
    t.box->setFocus();
    t.box->selectWhole();
    t.leave();
    t.box->setText(QStringLiteral("12"));
    EXPECT_EQ(t.box->selLength(), 0);
}

} // namespace
