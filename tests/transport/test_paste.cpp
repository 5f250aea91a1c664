// The reader of a resource table pasted from the game into the paste area.
#include "bzel.h"
#include "textbox.h"
#include "transportcases.h"
#include "transportfixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

#include <functional>
#include <memory>

using namespace zel;
using namespace zel::test;

namespace {

const QString kInvalide = QStringLiteral("Format de données invalide pour cette zone de texte.");

class Paste : public Transport {
protected:
    static QString area(const FTransport* w) { return w->TCopy->toPlainText(); }
    static bool wholeSelected(const FTransport* w) {
        const QTextCursor c = w->TCopy->textCursor();
        return c.selectionStart() == 0 && c.selectionEnd() == area(w).size();
    }
    // A quantity on show before the paste, to see that a failure keeps it.
    static void quantityBefore(FTransport* w) {
        type(w->TQ, QStringLiteral("500"));
        enter(w->TQ);
    }
};

// The reader's cases are in the rule tests; here a table goes through the
// clipboard and the paste area, which turns each pasted line break into one
// of its own, and the result is shown wholly selected.
TEST_F(Paste, APastedTableShowsWhatIsMissingWhateverItsLineBreaks) {
    const QString result = QStringLiteral("8" NB "000 Nourriture\n2" NB "200 Minerai");
    struct Case {
        const char* name;
        QString text;
    };
    const Case cases[] = {
        {"CR LF", crlf(table())},
        {"CR LF after the last line too", crlf(table()) + QStringLiteral("\r\n")},
        {"LF", table().join(u'\n')},
        {"CR", table().join(u'\r')},
    };
    for (const Case& c : cases) {
        auto* w = open();
        paste(w, c.text);
        EXPECT_EQ(area(w), result) << c.name;
        EXPECT_EQ(w->TCopy->document()->blockCount(), 2) << c.name;
        EXPECT_TRUE(wholeSelected(w)) << c.name;
        EXPECT_EQ(w->TQ->text(), QStringLiteral("10200")) << c.name;
        EXPECT_EQ(wagons(w), QStringLiteral("nb de wagons : 11")) << c.name;
        EXPECT_FALSE(w->CollageEnCours);
        w->close();
    }
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(Paste, ATextThatIsNoTableIsRefused) {
    QStringList shorter = table();
    shorter.removeLast();
    struct Case {
        const char* name;
        QString text;
    };
    const Case cases[] = {
        {"line 13 missing", crlf(shorter)},
        {"one line", QStringLiteral("Nourriture 12,000 4,000")},
        {"a line break alone", QStringLiteral("\r\n")},
    };
    for (const Case& c : cases) {
        auto* w = open();
        quantityBefore(w);
        fake.messages.clear();
        QString shownWhileOpen;
        bool flagWhileOpen = true;
        fake.whileMessageOpen = [&](const Message&) {
            shownWhileOpen = area(w);
            flagWhileOpen = w->CollageEnCours;
        };
        paste(w, c.text);
        ASSERT_EQ(fake.messages.size(), 1u) << c.name;
        EXPECT_EQ(fake.messages[0].text, kInvalide);
        EXPECT_EQ(fake.messages[0].icon, MsgIcon::Stop);
        EXPECT_EQ(fake.messages[0].title, QStringLiteral("ZeL"));
        EXPECT_FALSE(shownWhileOpen.isEmpty()) << c.name << ": emptied once the box is closed";
        EXPECT_FALSE(flagWhileOpen) << c.name;
        EXPECT_EQ(area(w), QString()) << c.name;
        EXPECT_EQ(w->TQ->text(), QStringLiteral("500")) << c.name;
        EXPECT_EQ(wagons(w), QStringLiteral("nb de wagons : 1")) << c.name;
        EXPECT_FALSE(w->CollageEnCours);
        w->close();
    }
}

// A table followed by short lines up to the given length: the reader takes
// it, and the area lays it out quickly, one short line after the other.
QString paddedTable(qsizetype length) {
    QString text = crlf(table());
    const QString filler = QStringLiteral("\r\n7");
    while (text.size() + filler.size() <= length)
        text += filler;
    return text + QString(length - text.size(), u'7');
}

// A paste far larger than any table is refused before it reaches the area:
// the format message, the area left empty all along (never laid out), the
// quantity kept. Up to the limit the area takes it as any other.
TEST_F(Paste, APasteFarLargerThanAnyTableIsRefusedBeforeItIsLaidOut) {
    // Every way a text comes in from outside: the keys, the context menu, a drop.
    struct Way {
        const char* name;
        std::function<void(FTransport*, const QString&)> paste;
    };

    const Way ways[] = {
        {"Ctrl+V", [](FTransport* w,
                      const QString& text) { pasteWith(w, text, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert",
         [](FTransport* w, const QString& text) {
             pasteWith(w, text, Qt::Key_Insert, Qt::ShiftModifier);
         }},
        {"the context menu",
         [](FTransport* w, const QString& text) {
             QApplication::clipboard()->setText(text);
             std::unique_ptr<QMenu> menu(w->TCopy->createStandardContextMenu());
             QAction* coller = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
             ASSERT_NE(coller, nullptr);
             ASSERT_TRUE(coller->isEnabled());
             coller->trigger();
         }},
        {"a drop",
         [](FTransport* w, const QString& text) {
             QMimeData data;
             data.setText(text);
             QWidget* viewport = w->TCopy->viewport();
             const QPointF at(5, 5);
             QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton,
                                   Qt::NoModifier);
             QCoreApplication::sendEvent(viewport, &enter);
             QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(viewport, &drop);
         }},
    };

    for (const Way& way : ways) {
        for (const qsizetype length : {qsizetype(1) << 20, PasteArea::kLimit + 1}) {
            auto* w = open();
            quantityBefore(w);
            paste(w, crlf(table())); // a result on show, wholly selected
            fake.messages.clear();
            int sizeWhileOpen = -1;
            fake.whileMessageOpen = [&](const Message&) {
                sizeWhileOpen = w->TCopy->document()->characterCount();
            };
            way.paste(w, paddedTable(length));
            ASSERT_EQ(fake.messages.size(), 1u) << way.name << " " << length;
            EXPECT_EQ(fake.messages[0].text, kInvalide);
            EXPECT_EQ(fake.messages[0].icon, MsgIcon::Stop);
            EXPECT_LE(sizeWhileOpen, 200) << way.name << ": the pasted text never came in";
            EXPECT_EQ(area(w), QString()) << way.name;
            EXPECT_EQ(w->TQ->text(), QStringLiteral("10200")) << way.name;
            EXPECT_FALSE(w->CollageEnCours);
            w->close();
        }
        fake.messages.clear();
        auto* w = open();
        way.paste(w, paddedTable(PasteArea::kLimit));
        EXPECT_TRUE(fake.messages.empty()) << way.name;
        EXPECT_EQ(w->TQ->text(), QStringLiteral("10200")) << way.name;
        EXPECT_TRUE(wholeSelected(w)) << way.name;
        w->close();
    }
}

TEST_F(Paste, TypingIntoTheEmptyAreaIsRefused) {
    auto* w = open();
    quantityBefore(w);
    for (Qt::Key key : {Qt::Key_A, Qt::Key_1, Qt::Key_Return}) {
        fake.messages.clear();
        w->TCopy->setFocus();
        QTest::keyClick(w->TCopy, key);
        ASSERT_EQ(fake.messages.size(), 1u) << key;
        EXPECT_EQ(fake.messages[0].text, kInvalide);
        EXPECT_EQ(area(w), QString());
        EXPECT_EQ(w->TQ->text(), QStringLiteral("500"));
    }
    // The area still takes a table afterwards.
    fake.messages.clear();
    paste(w, crlf(table()));
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_EQ(w->TQ->text(), QStringLiteral("10200"));
}

// The total goes into the quantity box as a number text in the user's
// format, and the wagons are counted from that text.
TEST_F(Paste, TheQuantityIsWrittenInTheUsersFormatAndTheWagonsReadFromIt) {
    struct Case {
        NumberFormat format;
        const char* tq;
        const char* wagons;
    };
    const Case cases[] = {
        {NumberFormat::french(), "1000,5", "1"}, // the comma ends the number: 1000
        {NumberFormat::dot(), "1000.5", "2"},
    };
    for (const Case& c : cases) {
        NumberFormat::setUser(c.format);
        QStringList lines = table();
        lines[5] = QStringLiteral("1000.5");
        lines[10] = QStringLiteral("0");
        lines[8] = QStringLiteral("0"); // ore: nothing missing
        auto* w = open();
        paste(w, crlf(lines));
        EXPECT_EQ(w->TQ->text(), QString::fromLatin1(c.tq));
        EXPECT_EQ(wagons(w), QStringLiteral("nb de wagons : ") + QString::fromLatin1(c.wagons));
        w->close();
    }
    EXPECT_TRUE(fake.messages.empty());
}

// Left to us: a table with nothing missing is an answer, not a failure: the
// area empties, the quantity is 0 and no wagon is needed.
TEST_F(Paste, ATableWithNothingMissingNeedsNoWagon) {
    QStringList enough = table();
    enough[5] = QStringLiteral("4,000");
    enough[8] = QStringLiteral("1000");
    auto* w = open();
    quantityBefore(w);
    paste(w, crlf(enough));
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_EQ(area(w), QString());
    EXPECT_EQ(w->TQ->text(), QStringLiteral("0"));
    EXPECT_EQ(wagons(w), QStringLiteral("nb de wagons : 0"));
    EXPECT_FALSE(w->CollageEnCours);
}

TEST_F(Paste, ASecondPasteReplacesTheResultAndTheButtonEmptiesTheArea) {
    auto* w = open();
    paste(w, crlf(table()));
    ASSERT_TRUE(wholeSelected(w));
    QStringList other = table();
    other[6] = QStringLiteral("10,000"); // now wood is missing too
    paste(w, crlf(other));
    EXPECT_EQ(area(w),
              QStringLiteral("8" NB "000 Nourriture\n1" NB "000 Bois\n2" NB "200 Minerai"));
    EXPECT_EQ(w->TQ->text(), QStringLiteral("11200"));
    EXPECT_EQ(wagons(w), QStringLiteral("nb de wagons : 12"));

    type(w->TU, QStringLiteral("3"));
    QTest::mouseClick(w->BTcopy, Qt::LeftButton);
    EXPECT_EQ(area(w), QString());
    EXPECT_EQ(focusName(), QStringLiteral("TCopy"));
    EXPECT_EQ(w->TQ->text(), QStringLiteral("11200"));
    EXPECT_TRUE(fake.messages.empty());

    // Emptying an empty area is quiet too.
    QTest::mouseClick(w->BTcopy, Qt::LeftButton);
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(Paste, TheReaderLeavesTheResourceBoxesAndTheQuantityStaysOrdinary) {
    auto* w = open();
    choose(w, 1); // Milicien
    type(w->TU, QStringLiteral("10"));
    enter(w->TU);
    paste(w, crlf(table()));
    EXPECT_EQ(w->TQ->text(), QStringLiteral("10200"));
    EXPECT_EQ(w->ChR[1]->text(), QStringLiteral("1" NB "000 Bois (100)"));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(w->ChR[i]->isChecked()) << i;
    EXPECT_EQ(w->TN->text(), QStringLiteral("30"));

    // Enter in the quantity recomputes from it; a click on a box sums over it.
    w->TQ->setFocus();
    enter(w->TQ);
    EXPECT_EQ(wagons(w), QStringLiteral("nb de wagons : 11"));
    clickBox(w, 0);
    EXPECT_EQ(w->TQ->text(), QStringLiteral("1500"));
    EXPECT_EQ(wagons(w), QStringLiteral("nb de wagons : 2"));
}

// Rewriting the area raises the change again: that run must not read the
// result (two lines would be refused) and the flag is down afterwards.
TEST_F(Paste, TheRewriteDoesNotReadItself) {
    auto* w = open();
    std::vector<bool> flags; // CollageEnCours at each change, in the order they end
    QObject::connect(w->TCopy, &QPlainTextEdit::textChanged, w,
                     [&] { flags.push_back(w->CollageEnCours); });
    paste(w, crlf(table()));
    // The rewrite's change ends first, under the flag; then the paste's own.
    EXPECT_EQ(flags, (std::vector<bool>{true, false}));
    EXPECT_FALSE(w->CollageEnCours);
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_EQ(area(w), QStringLiteral("8" NB "000 Nourriture\n2" NB "200 Minerai"));
}

} // namespace
