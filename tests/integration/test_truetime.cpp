// Every countdown a window shows keeps true time: its ticks read the
// platform's true clock (the fake one here), and what a late or early tick
// brings shows on its box, button or bar, with its warning, cue and message
// heard and said once. One table replays the countdown model's scenarios
// (tests/rules/test_countdown.cpp, which says how many seconds each tick
// takes off) through each window's own tick handler: a city box and the gold
// and free buttons of the strip, and the attack planner's wave.
#include "FAttaque.h"
#include "FConstruction.h"
#include "Image.h"
#include "bzel.h"
#include "controls.h"
#include "look.h"
#include "secondtimer.h"
#include "textbox.h"
#include "windowtables.h"
#include "zeltest.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <string>
#include <vector>

using namespace zel;
using namespace zel::test;

namespace {

enum class Kind { CityBox, Gold, Free, Wave };

// A step of a scenario: the clock moves on by pass ms (negative: it steps
// back), the countdown's timer ticks if it still runs, and it then shows.
struct Step {
    qint64 pass;
    // The time shown: the city box's text, the button's tooltip ("": idle
    // again) or the wave's remaining time ("": the window cleared).
    const char* shown;
    int elapsed = -1; // the wave's elapsed seconds (0 once cleared)
};

struct Scenario {
    Kind kind;
    const char* name;
    const char* start; // the time given (the gold stopwatch always runs 0:15:00)
    std::vector<Step> steps;
    int ends;         // 0 or 1: the end's cue (and message) heard that many times
    int warnings = 0; // the 15-second cue, for the free countdown and the wave
};

// City box 3 (training, city II) of the strip; the wave of the army alone
// (archers) one cell away from city I, the militia first.
constexpr int kBox = 3;

class TrueTime : public ZelTest {
protected:
    void SetUp() override {
        ZelTest::SetUp();
        for (int k = 0; k < kCities; ++k) {
            bZel::Villes(k, VillesColumn::X) = QString::number(100 + k);
            bZel::Villes(k, VillesColumn::Y) = QString::number(200 + k);
        }
        for (int u = 0; u < 12; ++u) {
            bZel::Unites(u, UnitesColumn::ConstantTime) = "06.00";
            bZel::Unites(u, UnitesColumn::Army) = " ";
        }
        for (Ligne row : {Ligne::FConstruction, Ligne::FAttaque}) {
            bZel::Fenetres(row, Colonne::Message) = 1.0;
            bZel::Fenetres(row, Colonne::Son) = 1.0;
        }
        for (const char* cue :
             {"ff2", "FinOr", "FinLibre15", "FinLibre", "2emeVague15", "2emeVague"})
            addSound(QString::fromLatin1(cue));
        strip = new FConstruction;
        strip->show();
        attack = new FAttaque;
    }

    void start(const Scenario& s) {
        switch (s.kind) {
        case Kind::CityBox:
            strip->T[kBox]->setFocus();
            strip->T[kBox]->selectWhole();
            QTest::keyClicks(strip->T[kBox], QString::fromLatin1(s.start));
            QTest::keyClick(strip->T[kBox], Qt::Key_Return);
            break;
        case Kind::Gold:
            QTest::mouseClick(strip->IOr[0], Qt::LeftButton);
            break;
        case Kind::Free:
            fake.answer(QString::fromLatin1(s.start));
            fake.answer(QStringLiteral("Fin du décompte"));
            QTest::mouseClick(strip->ILibre[0], Qt::LeftButton);
            break;
        case Kind::Wave: {
            const int wait = *LitTemps(QString::fromLatin1(s.start));
            launchWave(attack, wait, QStringLiteral("100,201"));
            ASSERT_FALSE(HasFatalFailure()) << s.name;
            break;
        }
        }
    }

    bool running(Kind kind) const {
        switch (kind) {
        case Kind::CityBox:
            return strip->Timer1[kBox]->isActive();
        case Kind::Gold:
            return strip->TimerOr->isActive();
        case Kind::Free:
            return strip->TimerLibre->isActive();
        case Kind::Wave:
            return attack->Timer2->isActive();
        }
        return false;
    }

    void tick(Kind kind) {
        switch (kind) {
        case Kind::CityBox:
            strip->Timer1_Timer(kBox);
            break;
        case Kind::Gold:
            strip->TimerOr_Timer();
            break;
        case Kind::Free:
            strip->TimerLibre_Timer();
            break;
        case Kind::Wave:
            attack->Timer2_Timer();
            break;
        }
    }

    QString shown(Kind kind) const {
        switch (kind) {
        case Kind::CityBox:
            return strip->T[kBox]->text();
        case Kind::Gold:
            return strip->IOr[0]->toolTip();
        case Kind::Free:
            return strip->ILibre[0]->toolTip();
        case Kind::Wave:
            return attack->TReste->text();
        }
        return {};
    }

    // Stops what still runs, as the player would, for the next scenario.
    void stop(Kind kind) {
        switch (kind) {
        case Kind::CityBox:
            strip->T_Click(kBox);
            strip->showNormal();
            break;
        case Kind::Gold:
            if (running(kind)) QTest::mouseClick(strip->IOr[0], Qt::LeftButton);
            break;
        case Kind::Free:
            if (running(kind)) QTest::mouseClick(strip->ILibre[0], Qt::LeftButton);
            break;
        case Kind::Wave:
            attack->LStop_Click();
            break;
        }
    }

    // Deleted with every window left by the fixture.
    FConstruction* strip = nullptr;
    FAttaque* attack = nullptr;
};

TEST_F(TrueTime, EveryCountdownTakesOffTheSecondsThatReallyPassed) {
    const Scenario scenarios[] = {
        // The eight city boxes all count the same way: box 3 stands for them.
        {Kind::CityBox,
         "an early tick, then a late one",
         "0:01:00",
         {{999, "0:01:00"}, {1, "0:00:59"}, {6300, "0:00:53"}},
         0},
        {Kind::CityBox,
         "forty minutes asleep in a two-hour countdown",
         "2:00:00",
         {{1000, "1:59:59"}, {2'400'000, "1:19:59"}, {1000, "1:19:58"}},
         0},
        {Kind::CityBox,
         "a sleep across the end ends it at the first tick, once",
         "0:10:00",
         {{1000, "0:09:59"}, {2'400'000, "0:00:00"}, {1000, "0:00:00"}, {5000, "0:00:00"}},
         1},
        {Kind::Gold,
         "an early tick, then a late one",
         "",
         {{600, "0:15:00"}, {400, "0:14:59"}, {4500, "0:14:55"}},
         0},
        {Kind::Gold,
         "asleep across the end",
         "",
         {{1000, "0:14:59"}, {3'600'000, ""}, {1000, ""}},
         1},
        {Kind::Free,
         "a late tick across fifteen seconds warns once",
         "0:30",
         {{1000, "0:00:29"}, {19'000, "0:00:10"}, {1000, "0:00:09"}},
         0,
         1},
        {Kind::Free,
         "asleep across the warning and the end: the end alone",
         "0:30",
         {{1000, "0:00:29"}, {600'000, ""}, {1000, ""}},
         1,
         0},
        {Kind::Free,
         "asleep after the warning: the end once",
         "0:16",
         {{1000, "0:00:15"}, {90'000, ""}},
         1,
         1},
        {Kind::Wave,
         "a normal run",
         "0:00:03",
         {{1000, "0:00:02", 1}, {1000, "0:00:01", 2}, {1000, "", 0}},
         1,
         0},
        {Kind::Wave,
         "an early tick, then a late one",
         "0:01:40",
         {{999, "0:01:40", 0}, {1, "0:01:39", 1}, {6300, "0:01:33", 7}, {700, "0:01:32", 8}},
         0,
         0},
        {Kind::Wave,
         "a late tick across fifteen seconds warns once",
         "0:00:40",
         {{1000, "0:00:39", 1}, {30'000, "0:00:09", 31}, {1000, "0:00:08", 32}},
         0,
         1},
        {Kind::Wave,
         "asleep across the warning and the end: the end alone, once",
         "0:01:40",
         {{1000, "0:01:39", 1}, {2'400'000, "", 0}, {1000, "", 0}},
         1,
         0},
    };
    const QString idleGold = strip->IOr[0]->toolTip(), idleFree = strip->ILibre[0]->toolTip();
    for (const Scenario& s : scenarios) {
        const std::string name = std::string(s.name) + (s.kind == Kind::CityBox ? " (city box)"
                                                        : s.kind == Kind::Gold  ? " (gold)"
                                                        : s.kind == Kind::Free  ? " (free)"
                                                                                : " (wave)");
        fake.soundsPlayed.clear();
        fake.messages.clear();
        int elapsedAtEnd = -1, barAtEnd = -1;
        fake.whileMessageOpen = [&](const Message&) {
            elapsedAtEnd = attack->SecondesEcoulees;
            barAtEnd = attack->largeurLJ();
        };
        if (s.kind == Kind::CityBox) strip->showMinimized();
        start(s);
        ASSERT_TRUE(running(s.kind)) << name;
        const int wait = s.kind == Kind::Wave ? *LitTemps(QString::fromLatin1(s.start)) : 0;
        for (const Step& step : s.steps) {
            fake.pass(step.pass);
            if (running(s.kind)) tick(s.kind);
            const QString idle = s.kind == Kind::Gold   ? idleGold
                                 : s.kind == Kind::Free ? idleFree
                                                        : QString();
            EXPECT_EQ(shown(s.kind), *step.shown ? QString::fromLatin1(step.shown) : idle) << name;
            if (s.kind != Kind::Wave) continue;
            EXPECT_EQ(attack->SecondesEcoulees, step.elapsed) << name;
            if (running(s.kind)) {
                EXPECT_EQ(attack->largeurLJ(), int(std::floor(step.elapsed * 2475.0 / wait)))
                    << name;
            }
        }
        EXPECT_EQ(running(s.kind), s.ends == 0) << name;
        switch (s.kind) {
        case Kind::CityBox:
            EXPECT_EQ(fake.soundsPlayed.count(QStringLiteral("ff2")), s.ends) << name;
            ASSERT_EQ(int(fake.messages.size()), s.ends) << name;
            if (s.ends) {
                EXPECT_EQ(fake.messages[0].text,
                          QStringLiteral("Fin de Formation pour la ville  2"));
            }
            EXPECT_EQ(background(strip->T[kBox]), s.ends ? colours::red : colours::lightOrange)
                << name;
            // The ordinary end, whenever it comes: the minimised window is restored.
            EXPECT_EQ(strip->isMinimized(), s.ends == 0) << name;
            break;
        case Kind::Gold:
            EXPECT_EQ(fake.soundsPlayed.count(QStringLiteral("FinOr")), s.ends) << name;
            EXPECT_TRUE(fake.messages.empty()) << name;
            break;
        case Kind::Free:
            EXPECT_EQ(fake.soundsPlayed.count(QStringLiteral("FinLibre15")), s.warnings) << name;
            EXPECT_EQ(fake.soundsPlayed.count(QStringLiteral("FinLibre")), s.ends) << name;
            ASSERT_EQ(int(fake.messages.size()), s.ends) << name;
            if (s.ends) {
                EXPECT_EQ(fake.messages[0].text, QStringLiteral("Fin du décompte")) << name;
            }
            break;
        case Kind::Wave:
            EXPECT_EQ(fake.soundsPlayed.count(QStringLiteral("2emeVague15")), s.warnings) << name;
            EXPECT_EQ(fake.soundsPlayed.count(QStringLiteral("2emeVague")), s.ends) << name;
            ASSERT_EQ(int(fake.messages.size()), s.ends) << name;
            if (s.ends) {
                // The count and the bar stop at the wait, and the message states it.
                EXPECT_EQ(elapsedAtEnd, wait) << name;
                EXPECT_EQ(barAtEnd, 2475) << name;
                EXPECT_EQ(
                    fake.messages[0].text,
                    QStringLiteral("Temps écoulé = %1 secondes\r\n\r\nLancer l'armée.").arg(wait))
                    << name;
            }
            break;
        }
        fake.whileMessageOpen = nullptr;
        stop(s.kind);
    }
}

} // namespace
