// The main window's countdowns and the attack window's wave countdown follow
// the same shared second: the program wakes once a second for both windows,
// while the wave's 15-second warning and each end come on their own
// countdown's second. The event loop is played on the fake clock: the clock
// goes to the soonest wake-up of a countdown's timer, and every timer due by
// then times out.
#include "FAttaque.h"
#include "FConstruction.h"
#include "bzel.h"
#include "controls.h"
#include "secondtimer.h"
#include "textbox.h"
#include "timetext.h"
#include "windowtables.h"
#include "zeltest.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <set>
#include <utility>
#include <vector>

using namespace zel;
using namespace zel::test;

namespace {

class SharedAcrossWindows : public ZelTest {
protected:
    void SetUp() override {
        ZelTest::SetUp();
        fillCitiesAndUnits();
        for (Ligne l : {Ligne::FConstruction, Ligne::FAttaque}) {
            bZel::Fenetres(l, Colonne::Message) = 1.0;
            bZel::Fenetres(l, Colonne::Son) = 1.0;
        }
        addSound(bZel::NomSon(0));
        addSound(QStringLiteral("2emeVague15"));
        addSound(QStringLiteral("2emeVague"));
        strip = new FConstruction;
        strip->show();
        attack = new FAttaque;
        attack->show();
    }

    // The wave of the army alone one cell away, with a wait of the given seconds.
    void launch(int wait) {
        launchWave(attack, wait, QStringLiteral("0,1"));
        ASSERT_TRUE(attack->Timer2->isActive());
    }

    SecondTimer* soonest(qint64 until) const {
        SecondTimer* next = nullptr;
        for (QWidget* w : {static_cast<QWidget*>(strip), static_cast<QWidget*>(attack)})
            for (SecondTimer* t : w->findChildren<SecondTimer*>())
                if (t->wakeAt() >= 0 && (!next || t->wakeAt() < next->wakeAt())) next = t;
        return next && next->wakeAt() <= until ? next : nullptr;
    }

    void runFor(qint64 ms) {
        const qint64 until = fake.trueClock + ms;
        while (SecondTimer* next = soonest(until)) {
            fake.pass(std::max<qint64>(0, next->wakeAt() - fake.trueClock));
            wakes.insert(fake.trueClock);
            const auto sounds = fake.soundsPlayed.size();
            for (SecondTimer* due = next; due; due = soonest(fake.trueClock))
                QMetaObject::invokeMethod(due, "timeout");
            for (auto k = sounds; k < fake.soundsPlayed.size(); ++k)
                heard.emplace(fake.soundsPlayed[k], fake.trueClock);
        }
        fake.pass(until - fake.trueClock);
    }

    FConstruction* strip = nullptr;
    FAttaque* attack = nullptr;
    std::set<qint64> wakes;
    std::set<std::pair<QString, qint64>> heard;
};

TEST_F(SharedAcrossWindows, BothWindowsWakeOnOneSecondAndEachCueComesOnItsOwn) {
    strip->T[0]->setFocus();
    QTest::keyClicks(strip->T[0], QStringLiteral("0:00:30"));
    QTest::keyClick(strip->T[0], Qt::Key_Return);
    const qint64 boxStart = fake.trueClock;
    runFor(400);
    launch(20);
    const qint64 waveStart = fake.trueClock;

    // Until the wave's warning, one wake-up a second for both windows, the
    // box and the wave each showing what its own tick would show then.
    runFor(1000);
    wakes.clear();
    for (int n = 0; n < 3; ++n) {
        runFor(1000);
        const qint64 now = fake.trueClock;
        EXPECT_EQ(strip->T[0]->text(), EcritTemps(30 - double((now - boxStart) / 1000)));
        EXPECT_EQ(attack->TReste->text(), EcritTemps(20 - double((now - waveStart) / 1000)));
    }
    EXPECT_EQ(wakes.size(), 3u);
    EXPECT_TRUE(heard.empty());

    runFor(60'000);
    const std::set<std::pair<QString, qint64>> expected = {
        {QStringLiteral("2emeVague15"), waveStart + 5000},
        {QStringLiteral("2emeVague"), waveStart + 20'000},
        {bZel::NomSon(0), boxStart + 30'000},
    };
    EXPECT_EQ(heard, expected);
    EXPECT_TRUE(fake.clockWaits.contains(waveStart + 20'000));
    EXPECT_TRUE(fake.clockWaits.contains(boxStart + 30'000));
    EXPECT_FALSE(soonest(fake.trueClock + 3'600'000));
}

} // namespace
