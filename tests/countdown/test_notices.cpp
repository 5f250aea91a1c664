// Every end of the main window reaches the desktop too: a notice beside the
// box when the window's message option is on, withdrawn when the box closes,
// and the window marked urgent whatever the options.
#include "FConstruction.h"
#include "Image.h"
#include "bzel.h"
#include "countdowntest.h"
#include "secondtimer.h"
#include "textbox.h"

#include <QDir>
#include <QFile>
#include <QPointer>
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
            // Out while the box is open, withdrawn once it is closed; without
            // a box it stays for the player to dismiss.
            EXPECT_EQ(outWhileBoxOpen, !box.isEmpty());
            EXPECT_EQ(fake.notices[0].withdrawn, !box.isEmpty());
            fake.whileMessageOpen = nullptr;
        }
    }
}

TEST_F(Notices, WithNoNotificationServiceTheEndGoesOnAsBefore) {
    fake.noNotices = true;
    auto* w = start();
    endCity(w, 0);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, QStringLiteral("Fin de Construction pour la ville  1"));
    EXPECT_EQ(fake.soundsPlayed, QStringList{QStringLiteral("fc1")});
    EXPECT_EQ(fake.urgent, QStringList{QStringLiteral("FConstruction")});
    EXPECT_FALSE(w->Timer1[0]->isActive());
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
