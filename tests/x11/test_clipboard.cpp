// Pastes into the transport window from another program on a real X server:
// the clipboard's owner is xclip, which answers as many requests for the text
// as it is told and then quits, as one-shot clipboard tools and owners that
// quit or change the clipboard meanwhile do. Real keys, real clicks on the
// context menu, a real middle button. A paste that asks the owner for the
// text twice gets nothing the second time (and Qt's own insertion of that
// nothing into the paste area crashed the program).
#include "FTransport.h"
#include "bzel.h"
#include "realplatform.h"
#include "textbox.h"
#include "transportcases.h"
#include "xtools.h"

#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace zel;
using namespace zel::test;
using namespace zel::x11;

// The French thousands separator (narrow no-break space).
#define NB "\u202F"

namespace {

const QString kInvalide = QStringLiteral("Format de données invalide pour cette zone de texte.");
const QString kResult = QStringLiteral("8" NB "000 Nourriture\n2" NB "200 Minerai");

// Opens the box's context menu with a real right click at a point of it, and
// chooses the menu's paste with a real click. False, the menu closed, when
// the menu offers no paste.
bool pasteFromMenu(QWidget* box, QPoint at) {
    click(3, box->mapToGlobal(at));
    QMenu* menu = nullptr;
    if (!waitFor([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu && windowInfo(menu->winId()).viewable;
        })) {
        ADD_FAILURE() << "no context menu";
        return false;
    }
    // The paste, in whatever words: the entry that shows the paste key.
    const QString key =
        u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    QAction* paste = nullptr;
    for (QAction* action : menu->actions())
        if (action->text().endsWith(key)) paste = action;
    if (!paste || !paste->isEnabled()) {
        EXPECT_NE(paste, nullptr) << "no paste in the menu";
        menu->close();
        return false;
    }
    click(1, menu->mapToGlobal(menu->actionGeometry(paste).center()));
    return true;
}

// The ways a player pastes into a box: the clipboard with either paste key
// or the context menu, the selection with the middle button (at the box's
// right end, where the box's text ends). Whether the paste was offered.
struct Way {
    const char* name;
    QClipboard::Mode mode;
    bool (*paste)(QWidget* box);
};

const Way kWays[] = {
    {"Ctrl+V", QClipboard::Clipboard,
     [](QWidget*) {
         xdotool({QStringLiteral("key"), QStringLiteral("ctrl+v")});
         return true;
     }},
    {"Shift+Insert", QClipboard::Clipboard,
     [](QWidget*) {
         xdotool({QStringLiteral("key"), QStringLiteral("shift+Insert")});
         return true;
     }},
    {"the context menu", QClipboard::Clipboard,
     [](QWidget* box) {
         return pasteFromMenu(box, {box->width() - 4, box->height() / 2});
     }},
    {"the middle button", QClipboard::Selection,
     [](QWidget* box) {
         click(2, box->mapToGlobal(QPoint(box->width() - 4, box->height() / 2)));
         return true;
     }},
};

class Clipboard : public RealXTest {
protected:
    void SetUp() override {
        RealXTest::SetUp();
        bZel::Fenetres(Ligne::FTransport, Colonne::ToujoursVisible) = 0.0;
        bZel::Fenetres(Ligne::FTransport, Colonne::CapaciteWagon) = 1000.0;
    }

    void TearDown() override {
        if (owner) {
            owner->kill();
            owner->waitForFinished(1000);
        }
        RealXTest::TearDown();
    }

    // The window shown and active, the paste area holding the focus.
    FTransport* open() {
        auto* w = new FTransport;
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        w->TCopy->setFocus();
        return w;
    }

    // xclip owns the clipboard or the selection with the text, and answers
    // one request for it before it quits; once the program has heard of the
    // new owner.
    void own(QClipboard::Mode mode, const QByteArray& text) {
        QSignalSpy changed(QApplication::clipboard(), &QClipboard::changed);
        owner = std::make_unique<QProcess>();
        owner->start(QStringLiteral("xclip"),
                     {QStringLiteral("-selection"),
                      mode == QClipboard::Selection ? QStringLiteral("primary")
                                                    : QStringLiteral("clipboard"),
                      QStringLiteral("-loops"), QStringLiteral("1"),
                      QStringLiteral("-quiet")}); // in the foreground
        ASSERT_TRUE(owner->waitForStarted(5000));
        owner->write(text);
        owner->closeWriteChannel();
        ASSERT_TRUE(waitFor([&] {
            for (const QList<QVariant>& signal : changed)
                if (signal.value(0).value<QClipboard::Mode>() == mode) return true;
            return false;
        })) << "xclip did not take the clipboard";
    }

    bool ownerGone() const { return owner->state() == QProcess::NotRunning; }

    // A key after the paste: once its effect shows, the program has handled
    // the paste that came before it.
    static bool handled(FTransport* w) {
        xdotool({QStringLiteral("key"), QStringLiteral("Tab")});
        const bool moved = waitFor([&] { return w->BTcopy->hasFocus(); });
        w->TCopy->setFocus();
        return moved;
    }

    std::unique_ptr<QProcess> owner;
};

// A text far larger than any table, still made of short lines: its transfer
// comes in many parts (INCR).
QByteArray farTooLarge() {
    QByteArray text = crlf(table()).toUtf8();
    while (text.size() <= PasteArea::kLimit * 4)
        text += "\r\n7";
    return text;
}

TEST_F(Clipboard, APasteFromAnOwnerThatAnswersOnceIsReadAndTheProgramLives) {
    struct Case {
        const char* name;
        QByteArray text;
        QString area; // the area afterwards
        QString tq;   // the quantity afterwards ("500" before)
        bool refused; // the format message
    };
    const Case cases[] = {
        {"a table with CR LF", crlf(table()).toUtf8(), kResult, QStringLiteral("10200"), false},
        {"a table with LF", table().join(u'\n').toUtf8(), kResult, QStringLiteral("10200"), false},
        {"one line", "Nourriture 12,000 4,000", QString(), QStringLiteral("500"), true},
        {"far too large", farTooLarge(), QString(), QStringLiteral("500"), true},
    };
    FTransport* w = open();
    for (const Way& way : kWays) {
        for (const Case& c : cases) {
            const std::string name = std::string(way.name) + ", " + c.name;
            w->TCopy->clear();
            w->TQ->setText(QStringLiteral("500"));
            w->CalculeW();
            fake.messages.clear();
            own(way.mode, c.text);
            ASSERT_TRUE(way.paste(w->TCopy)) << name;
            ASSERT_TRUE(handled(w)) << name;
            // The owner answered its one request and left, and the program
            // lives on with what that answer held.
            EXPECT_TRUE(waitFor([&] { return ownerGone(); })) << name;
            EXPECT_EQ(w->TCopy->toPlainText(), c.area) << name;
            EXPECT_EQ(w->TQ->text(), c.tq) << name;
            if (c.refused) {
                ASSERT_EQ(fake.messages.size(), 1u) << name;
                EXPECT_EQ(fake.messages[0].text, kInvalide) << name;
            } else {
                EXPECT_TRUE(fake.messages.empty()) << name;
                EXPECT_EQ(w->LWagons->text(), QStringLiteral("nb de wagons : 11")) << name;
            }
        }
    }
    delete w;
}

// The owner answered someone else and quit before the player pasted: the
// paste brings nothing, and nothing the window shows changes.
TEST_F(Clipboard, APasteAfterTheOwnerHasGoneBringsNothing) {
    FTransport* w = open();
    for (const Way& way : kWays) {
        w->TCopy->setPlainText(crlf(table())); // read at once: a result on show
        ASSERT_EQ(w->TCopy->toPlainText(), kResult);
        fake.messages.clear();
        own(way.mode, crlf(table()).toUtf8());
        QSignalSpy changed(QApplication::clipboard(), &QClipboard::changed);
        const QString answer =
            run(QStringLiteral("xclip"),
                {QStringLiteral("-o"), QStringLiteral("-selection"),
                 way.mode == QClipboard::Selection ? QStringLiteral("primary")
                                                   : QStringLiteral("clipboard")});
        ASSERT_EQ(answer, crlf(table())) << way.name;
        ASSERT_TRUE(waitFor([&] { return ownerGone(); })) << way.name;
        // The program has heard that nobody owns it any more.
        ASSERT_TRUE(waitFor([&] { return !changed.isEmpty(); })) << way.name;

        way.paste(w->TCopy); // the menu offers no paste then
        ASSERT_TRUE(handled(w)) << way.name;
        EXPECT_EQ(w->TCopy->toPlainText(), kResult) << way.name;
        EXPECT_EQ(w->TQ->text(), QStringLiteral("10200")) << way.name;
        EXPECT_EQ(w->LWagons->text(), QStringLiteral("nb de wagons : 11")) << way.name;
        EXPECT_TRUE(fake.messages.empty()) << way.name;
    }
    delete w;
}

// The quantity box, a one-line box, takes a one-shot owner's paste in every
// way too, the menu's paste as one step to undo of its own as the keys' is.
TEST_F(Clipboard, TheQuantityBoxTakesAPasteFromAnOwnerThatAnswersOnce) {
    FTransport* w = open();
    for (const Way& way : kWays) {
        w->TQ->clear();
        w->TQ->setFocus();
        xdotool({QStringLiteral("type"), QStringLiteral("12")});
        ASSERT_TRUE(waitFor([&] { return w->TQ->text() == QStringLiteral("12"); })) << way.name;
        own(way.mode, "34");
        ASSERT_TRUE(way.paste(w->TQ)) << way.name;
        EXPECT_TRUE(waitFor([&] { return w->TQ->text() == QStringLiteral("1234"); }))
            << way.name << ": " << w->TQ->text().toStdString();
        EXPECT_TRUE(waitFor([&] { return ownerGone(); })) << way.name;

        // Typed after it, undone step by step.
        xdotool({QStringLiteral("type"), QStringLiteral("5")});
        for (const char* before : {"1234", "12", ""}) {
            xdotool({QStringLiteral("key"), QStringLiteral("ctrl+z")});
            EXPECT_TRUE(waitFor([&] { return w->TQ->text() == QLatin1String(before); }))
                << way.name << ": " << w->TQ->text().toStdString() << " instead of " << before;
        }
    }
    EXPECT_TRUE(fake.messages.empty());
    delete w;
}

} // namespace
