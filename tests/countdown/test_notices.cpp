// Every end of the main window reaches the desktop too: a notice when the
// window's message option is on, beside the box and withdrawn when the box
// closes, or alone and gone after a while; a click on it brings the box or
// the window forward; and the window is marked urgent whatever the options.
#include "FConstruction.h"
#include "Image.h"
#include "annonce.h"
#include "bzel.h"
#include "countdowntest.h"
#include "forwardingplatform.h"
#include "secondtimer.h"
#include "textbox.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <utility>
#include <vector>

using namespace zel;
using namespace zel::test;

namespace {

class Notices : public SoundingCountdownTest {
protected:
    FConstruction* start() {
        auto* w = new FConstruction;
        opened.emplace_back(w);
        w->show();
        QCoreApplication::processEvents(); // the start-up list comes once shown
        // Active before the first end: its coming to the front would take a
        // notice without a box off again.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    void tick(FConstruction* w, int i) {
        fake.pass(1000);
        w->Timer1_Timer(i);
    }
    void endCity(FConstruction* w, int i) {
        w->T[i]->setFocus();
        QTest::keyClicks(w->T[i], QStringLiteral("0"));
        QTest::keyClick(w->T[i], Qt::Key_Return);
        tick(w, i);
        tick(w, i);
    }
    void endGold(FConstruction* w) {
        QTest::mouseClick(w->IOr[0], Qt::LeftButton);
        while (w->TimerOr->isActive()) {
            fake.pass(1000);
            w->TimerOr_Timer();
        }
    }
    void endLibre(FConstruction* w, const QString& message) {
        fake.answer(QStringLiteral("0:03"));
        fake.answer(message);
        QTest::mouseClick(w->ILibre[0], Qt::LeftButton);
        while (w->TimerLibre->isActive()) {
            fake.pass(1000);
            w->TimerLibre_Timer();
        }
    }
    // A city countdown and the gold stopwatch that ended while the program
    // was closed: the next window lists them.
    void endWhileClosed() {
        auto* w = start();
        w->T[3]->setFocus();
        QTest::keyClicks(w->T[3], QStringLiteral("1"));
        QTest::keyClick(w->T[3], Qt::Key_Return);
        QTest::mouseClick(w->IOr[0], Qt::LeftButton);
        delete w;
        fake.pass(20 * 60'000);
        fake.urgent.clear();
        start();
    }

    // Whether a notice stood on the desktop while the box was open.
    void watchTheBox() {
        fake.whileMessageOpen = [this](const Message&) {
            outWhileBoxOpen = !fake.notices.empty() && !fake.notices.back().withdrawn;
        };
    }
    bool outWhileBoxOpen = false;
    std::vector<QPointer<FConstruction>> opened;
};

TEST_F(Notices, EachEndSendsItsTextWhenTheMessageOptionIsOnAndWithdrawsItWithTheBox) {
    const QString ville = QStringLiteral("Fin de Formation pour la ville  2");
    const QString libre = QStringLiteral("Les chariots & les <béliers>");
    const QString gold = QStringLiteral("Fin du chronomètre pour la récolte d'or");
    struct Case {
        const char* end;
        std::function<void()> run; // ends it on a fresh window
        QString notice;            // the notice's text, option on
        QString boxOn, boxOff;     // the box's text, "" for none
    };
    const Case cases[] = {
        {"city", [this] { endCity(start(), 3); }, ville, ville, ""},
        {"gold", [this] { endGold(start()); }, gold, "", ""},
        {"free, with its message", [&] { endLibre(start(), libre); }, libre, libre, libre},
        {"free, no message", [this] { endLibre(start(), QString()); },
         QStringLiteral("Fin du décompte libre"), "", ""},
        {"start-up list", [this] { endWhileClosed(); }, ville + QStringLiteral("\r\n") + gold,
         ville + QStringLiteral("\r\n") + gold, gold},
    };
    for (const auto& c : cases) {
        for (const bool option : {true, false}) {
            SCOPED_TRACE(std::string(c.end) + (option ? ", option on" : ", option off"));
            for (auto& w : std::exchange(opened, {}))
                delete w;
            QFile::remove(QDir(dir.path()).filePath(QStringLiteral("zel.decomptes")));
            bZel::Fenetres(Ligne::FConstruction, Colonne::Message) = option ? 1.0 : 0.0;
            fake.notices.clear();
            fake.messages.clear();
            fake.urgent.clear();
            outWhileBoxOpen = false;
            watchTheBox();
            c.run();

            EXPECT_EQ(fake.urgent, QStringList{QStringLiteral("FConstruction")});
            const QString box = option ? c.boxOn : c.boxOff;
            ASSERT_EQ(fake.messages.size(), box.isEmpty() ? 0u : 1u);
            if (!box.isEmpty()) {
                EXPECT_EQ(fake.messages[0].text, box);
            }
            if (!option) {
                EXPECT_TRUE(fake.notices.empty());
                continue;
            }
            ASSERT_EQ(fake.notices.size(), 1u);
            EXPECT_EQ(fake.notices[0].title, QStringLiteral("ZeL"));
            EXPECT_EQ(fake.notices[0].body, c.notice);
            // Out while the box is open, withdrawn once it is closed, and
            // critical meanwhile; without a box, an ordinary notice that goes
            // by itself, nothing else taking it off.
            EXPECT_EQ(outWhileBoxOpen, !box.isEmpty());
            EXPECT_EQ(fake.notices[0].withdrawn, !box.isEmpty());
            EXPECT_EQ(fake.notices[0].passMs, box.isEmpty() ? bZel::kNoticeSansBoiteMs : 0);
            EXPECT_TRUE(fake.notices[0].lead);
            fake.whileMessageOpen = nullptr;
        }
    }
}

// The program's own notices, on a desktop without a session bus: no address
// and no bus in the runtime folder.
class NoBus : public Notices {
protected:
    void SetUp() override {
        Notices::SetUp();
        ASSERT_TRUE(runtime.isValid());
        address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        folder = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        installPlatform(&real);
    }
    void TearDown() override {
        installPlatform(&fake);
        if (!address.isNull()) qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        if (!folder.isNull())
            qputenv("XDG_RUNTIME_DIR", folder);
        else
            qunsetenv("XDG_RUNTIME_DIR");
        Notices::TearDown();
    }

    // The fake platform for everything but the notices, and the number each
    // notice was given.
    class RealNotices final : public ForwardingPlatform {
    public:
        using ForwardingPlatform::ForwardingPlatform;
        quint32 notify(const QString& title, const QString& body, int passMs,
                       std::function<void()> lead) override {
            given << qtPlatform().notify(title, body, passMs, std::move(lead));
            return given.back();
        }
        void withdraw(quint32 notice) override { qtPlatform().withdraw(notice); }
        QList<quint32> given;
    };

    QTemporaryDir runtime;
    QByteArray address, folder;
    RealNotices real{fake};
};

TEST_F(NoBus, TheEndGoesOnAsBeforeAndNoNoticeIsMade) {
    auto* w = start();
    // While the box is open: the notice was already given up, not queued
    // for a bus that may come.
    QList<quint32> givenWhileOpen;
    fake.whileMessageOpen = [&](const Message&) { givenWhileOpen = real.given; };
    endCity(w, 0);
    endGold(w);
    EXPECT_EQ(givenWhileOpen, QList<quint32>{0});
    EXPECT_EQ(real.given, (QList<quint32>{0, 0}));
    ASSERT_EQ(fake.boxesShown.size(), 1u);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, QStringLiteral("Fin de Construction pour la ville  1"));
    EXPECT_EQ(fake.soundsPlayed, (QStringList{"fc1", "FinOr"}));
    EXPECT_EQ(fake.urgent, (QStringList{"FConstruction", "FConstruction"}));
    EXPECT_FALSE(w->Timer1[0]->isActive());
}

// A notice without a box has done its work once the player is back on the
// strip: it goes then, before its time.
TEST_F(Notices, ANoticeWithoutABoxGoesWhenThePlayerIsBackOnTheStrip) {
    QWidget browser;
    struct Case {
        const char* gesture;
        std::function<void(FConstruction*)> run;
        bool goes;
    };
    const Case cases[] = {
        {"a click on the strip", [](FConstruction* w) { QTest::mouseClick(w, Qt::LeftButton); },
         true},
        {"a click in a city box",
         [](FConstruction* w) { QTest::mouseClick(w->T[2], Qt::LeftButton); }, true},
        {"a key in the strip", [](FConstruction* w) { QTest::keyClick(w->T[0], Qt::Key_Left); },
         true},
        {"the strip activated",
         [](FConstruction* w) {
             w->activateWindow();
             EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == w; }));
         },
         true},
        {"a click in another window",
         [&](FConstruction*) { QTest::mouseClick(&browser, Qt::LeftButton); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gesture);
        fake.notices.clear();
        auto* w = start();
        browser.show();
        browser.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &browser; }));
        endGold(w);
        ASSERT_EQ(fake.notices.size(), 1u);
        EXPECT_FALSE(fake.notices[0].withdrawn);
        c.run(w);
        EXPECT_EQ(fake.notices[0].withdrawn, c.goes);
        delete w;
    }
}

// A click on an end's notice: the box comes forward while it is open, the
// window otherwise, even from minimised, and it is marked urgent too.
TEST_F(Notices, AClickOnTheNoticeBringsTheBoxOrTheWindowForward) {
    auto* w = start();
    // Another program's window has the focus.
    QWidget browser;
    browser.setObjectName(QStringLiteral("browser"));
    auto away = [&] {
        browser.show();
        browser.activateWindow();
        return QTest::qWaitFor([&] { return QApplication::activeWindow() == &browser; });
    };

    // A box: a real modal window stands for the platform's.
    fake.whileMessageOpen = [&](const Message&) {
        QDialog box;
        box.setObjectName(QStringLiteral("box"));
        box.setModal(true);
        box.show();
        ASSERT_TRUE(away());
        fake.urgent.clear();
        ASSERT_EQ(fake.notices.size(), 1u);
        fake.notices[0].lead();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &box; }));
    };
    endCity(w, 0);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.urgent, QStringList{"box"});

    // No box (the gold stopwatch), the window minimised.
    w->showMinimized();
    ASSERT_TRUE(away());
    endGold(w);
    ASSERT_EQ(fake.notices.size(), 2u);
    fake.urgent.clear();
    fake.notices[1].lead();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == w; }));
    EXPECT_FALSE(w->isMinimized());
    EXPECT_EQ(fake.urgent, QStringList{"FConstruction"});

    // The window gone, the click does nothing.
    delete w;
    fake.urgent.clear();
    fake.notices[1].lead();
    EXPECT_TRUE(fake.urgent.isEmpty());
}

TEST_F(Notices, TwoEndsInARowEachWithdrawTheirOwn) {
    auto* w = start();
    // The second end comes while the first box is still open.
    fake.whileMessageOpen = [&](const Message&) { endCity(w, 5); };
    endCity(w, 4);
    ASSERT_EQ(fake.notices.size(), 2u);
    EXPECT_EQ(fake.notices[0].body, QStringLiteral("Fin de Construction pour la ville  3"));
    EXPECT_EQ(fake.notices[1].body, QStringLiteral("Fin de Formation pour la ville  3"));
    EXPECT_TRUE(fake.notices[0].withdrawn);
    EXPECT_TRUE(fake.notices[1].withdrawn);
    EXPECT_EQ(fake.urgent.size(), 2);
}

} // namespace
