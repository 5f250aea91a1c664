// The event behaviour the windows rely on: key presses before the text
// changes, selections that outlive the focus, and single windows by name.
#include "forms.h"
#include "textbox.h"
#include "zeltest.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace zel;
using namespace zel::test;

namespace {

// Each test starts with an active window holding two boxes, the focus in the first. The second is
// there to take the focus away.
class Controls : public ZelTest {
protected:
    void SetUp() override {
        ZelTest::SetUp();
        window = new QWidget;
        // The window deletes itself when closed, and both boxes go with it as its children.
        window->setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(window);
        box = new TextBox(window);
        other = new QLineEdit(window);
        layout->addWidget(box);
        layout->addWidget(other);
        window->show();
        window->activateWindow();
        // Focus events reach the boxes only in the active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        box->setFocus();
    }
    QWidget* window = nullptr;
    TextBox* box = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(Controls, TheKeyHandlerRunsBeforeTheTextChanges) {
    QStringList seen;
    // The handler gets the character code by reference: what it leaves there is what the box
    // types, and 0 types nothing.
    box->onKeyPress = [&](int& key) {
        seen << QString::number(key) + u'=' + box->text();
        if (key == '.') key = ':'; // changed
        if (key == 'x') key = 0;   // swallowed
    };
    QTest::keyClicks(box, QStringLiteral("1.x2"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Left); // no character: the handler is not called
    EXPECT_EQ(box->text(), QStringLiteral("1:"));
    // Each entry pairs a code with the text before that key acts. The dot (46) finds "1" and goes
    // in as a colon, x (120) finds "1:" and is dropped, so 2 (50) still finds "1:". Backspace (8)
    // then finds "1:2", and Return (13) finds "1:" again.
    EXPECT_EQ(seen, (QStringList{"49=", "46=1", "120=1:", "50=1:", "8=1:2", "13=1:"}));
}

TEST_F(Controls, CharacterCodesOfTheKeysThatTypeSomething) {
    const std::tuple<int, Qt::KeyboardModifiers, QString, int> cases[] = {
        {Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), 'a'},
        {Qt::Key_Period, Qt::KeypadModifier, QStringLiteral("."), '.'},
        {Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"), 13},
        {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), 13},
        {Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"), 27},
        {Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"), 22},
        {Qt::Key_Left, Qt::NoModifier, QString(), 0},
        {Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"), 0},
        {Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"), 0},
    };
    for (const auto& [key, mods, text, code] : cases) {
        // The event is built by hand, so its text does not depend on a keyboard layout. Delete and
        // Tab do carry a character, yet must give 0: the code cannot simply be the first character
        // of the text.
        QKeyEvent e(QEvent::KeyPress, key, mods, text);
        EXPECT_EQ(characterCode(&e), code) << key;
    }
}

TEST_F(Controls, TheSelectionStaysWhenTheFocusLeaves) {
    box->setText(QStringLiteral("12345"));
    // The arguments are start and length: three characters from position 1 of "12345" are "234".
    box->setSel(1, 3);
    other->setFocus();
    EXPECT_FALSE(box->hasFocus());
    EXPECT_EQ(box->selStart(), 1);
    EXPECT_EQ(box->selLength(), 3);
    box->setFocus(); // back by code: the selection shows again
    EXPECT_EQ(box->selectedText(), QStringLiteral("234"));
}

TEST_F(Controls, TheSelectionLeftOnFocusOutIsTheOneShownThen) {
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("1234"));
    box->selectWhole();
    other->setFocus();
    EXPECT_EQ(box->selLength(), 4);
    EXPECT_EQ(box->selStart(), 0);

    // Back in the box the selection shows again; typing over it clears it,
    // and leaving then keeps no selection, only the caret.
    box->setFocus();
    EXPECT_EQ(box->selectedText(), QStringLiteral("1234"));
    // The 5 replaces the four selected characters, so the box holds "5" with the caret at 1, as
    // checked below.
    QTest::keyClick(box, Qt::Key_5);
    other->setFocus();
    EXPECT_EQ(box->text(), QStringLiteral("5"));
    EXPECT_EQ(box->selLength(), 0);
    EXPECT_EQ(box->selStart(), 1);

    // A selection made with the keyboard is kept as well.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
    other->setFocus();
    EXPECT_FALSE(box->hasFocus());
    EXPECT_EQ(box->selLength(), 1);
}

TEST_F(Controls, WritingTheTextInCodeLeavesNoSelection) {
    box->setText(QStringLiteral("12345"));
    box->selectWhole();
    other->setFocus();
    ASSERT_EQ(box->selLength(), 5);
    // The box has no focus here, so the selection it remembers must be dropped too. Otherwise the
    // five characters kept from "12345" would return with the focus over a text of one.
    box->setText(QStringLiteral("9"));
    EXPECT_EQ(box->selLength(), 0);
    box->setFocus();
    EXPECT_EQ(box->selLength(), 0);
    box->selectWhole();
    box->setText(QStringLiteral("77")); // also while it has the focus
    EXPECT_EQ(box->selLength(), 0);
}

TEST_F(Controls, TabIntoTheBoxDoesNotSelectEverything) {
    box->setText(QStringLiteral("abc"));
    box->setSel(0, 0);
    other->setFocus();
    // QLineEdit by itself selects the whole text when the focus comes by Tab. The event is sent
    // directly to give that reason, after an empty selection was left behind.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(box, &in);
    EXPECT_EQ(box->selectedText(), QString());
}

TEST_F(Controls, AClickIsReportedOnRelease) {
    QSignalSpy clicks(box, &TextBox::clicked);
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::mouseClick(box, Qt::RightButton);
    // Two clicks were made and one is counted: the right button does not report.
    EXPECT_EQ(clicks.count(), 1);
}

class Forms : public ZelTest {};

TEST_F(Forms, AWindowExistsOnceAndStartsAfreshAfterClosing) {
    int created = 0;
    forms::define(Fenetre::FAttaque, [&] {
        ++created;
        auto* w = new QWidget;
        w->setObjectName(nom(Fenetre::FAttaque));
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    });
    EXPECT_EQ(forms::find(Fenetre::FAttaque), nullptr);
    QWidget* first = forms::show(Fenetre::FAttaque);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    // The same pointer comes back and the factory is not run again, so created stays at 1.
    EXPECT_EQ(forms::show(Fenetre::FAttaque), first); // brought forward only
    EXPECT_EQ(created, 1);
    EXPECT_EQ(forms::find(Fenetre::FAttaque), first);

    first->close(); // deletes itself
    // close() only posts the deletion. No event loop runs here, so the posted event is delivered
    // by hand before find is asked again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(forms::find(Fenetre::FAttaque), nullptr);
    QWidget* second = forms::show(Fenetre::FAttaque);
    // The count proves that a new window was made. Comparing pointers would not, since the new one
    // may lie at the address just freed.
    EXPECT_EQ(created, 2);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(forms::show(Fenetre::FParam), nullptr); // not defined
    EXPECT_EQ(forms::find(Fenetre::FParam), nullptr);
}

TEST_F(Forms, AMinimisedWindowIsRestoredWhenShownAgain) {
    forms::define(Fenetre::FTransport, [] {
        auto* w = new QWidget;
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    });
    QWidget* w = forms::show(Fenetre::FTransport);
    w->showMinimized();
    // Showing a window that already exists runs no factory, so this call itself has to undo the
    // minimising.
    forms::show(Fenetre::FTransport);
    EXPECT_FALSE(w->isMinimized());
}

} // namespace
