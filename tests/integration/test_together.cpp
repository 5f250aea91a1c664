// The windows together, as a player uses them: the parameters editor acting
// on the open attack and transport windows, settings saved in one window and
// used by another, and places remembered through the file.
#include "FAttaque.h"
#include "FConstruction.h"
#include "FParam.h"
#include "FTransport.h"
#include "Image.h"
#include "bzel.h"
#include "controls.h"
#include "forms.h"
#include "textbox.h"
#include "zeltest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace zel;
using namespace zel::test;

namespace {

// The fixture loads the sample parameters and registers the attack, transport and parameters
// windows, which the tests then open through forms as the program does. A change made in one
// window is followed to where it should arrive: the shared bZel tables, the parameters file, or
// another window that is open or opened later. The main window is not registered; the tests that
// need it build it themselves. Clock, message boxes, sounds, layering calls and program endings go
// through the fake, which records them for the checks.
class Together : public ZelTest {
protected:
    void SetUp() override {
        ZelTest::SetUp();
        writeParam(sampleParam());
        ASSERT_TRUE(bZel::ReadParam());
        forms::define(Fenetre::FAttaque, [] { return new FAttaque; });
        forms::define(Fenetre::FTransport, [] { return new FTransport; });
        forms::define(Fenetre::FParam, [] { return new FParam; });
    }

    // Gives null when the form is of another class, so the tests check the pointer before using
    // it.
    template <class W> W* show(Fenetre f) { return qobject_cast<W*>(forms::show(f)); }

    // Closing only posts the deletion, and no event loop runs here to carry it out, so it is
    // delivered by hand. The pointer must not be used afterwards.
    static void closeNow(QWidget* w) {
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Keeps the order of the calls, so index 0 is the one made on opening and the last is the
    // newest.
    std::vector<OnTopCall> onTopOf(const QString& window) const {
        std::vector<OnTopCall> calls;
        for (const auto& c : fake.onTop)
            if (c.window == window) calls.push_back(c);
        return calls;
    }
};

// The calls add up through the test: none while the attack window is closed, one when it opens,
// two once the box is cleared. The count must still be two after the transport box is ticked.
TEST_F(Together, AlwaysOnTopActsAtOnceOnTheOpenAttackWindowOnly) {
    auto* param = show<FParam>(Fenetre::FParam);
    ASSERT_NE(param, nullptr);
    // Closed attack window: only the table changes.
    param->ChFenetre[3]->setChecked(true);
    EXPECT_EQ(bZel::Fenetres(Ligne::FAttaque, Colonne::ToujoursVisible).number(), 1);
    EXPECT_TRUE(onTopOf(QStringLiteral("FAttaque")).empty());

    // It opens on top, then the box takes it out of the layer at once.
    auto* attaque = show<FAttaque>(Fenetre::FAttaque);
    ASSERT_NE(attaque, nullptr);
    ASSERT_EQ(onTopOf(QStringLiteral("FAttaque")).size(), 1u);
    EXPECT_TRUE(onTopOf(QStringLiteral("FAttaque"))[0].topmost);
    param->ChFenetre[3]->setChecked(false);
    ASSERT_EQ(onTopOf(QStringLiteral("FAttaque")).size(), 2u);
    EXPECT_FALSE(onTopOf(QStringLiteral("FAttaque"))[1].topmost);

    // The transport box acts on the open transport window, not the attack one.
    auto* transport = show<FTransport>(Fenetre::FTransport);
    ASSERT_NE(transport, nullptr);
    param->ChFenetre[6]->setChecked(true);
    ASSERT_EQ(onTopOf(QStringLiteral("FTransport")).size(), 1u);
    EXPECT_TRUE(onTopOf(QStringLiteral("FTransport"))[0].topmost);
    EXPECT_EQ(onTopOf(QStringLiteral("FAttaque")).size(), 2u);
}

// The option is switched off after the launch, so the missing message shows that it is read when
// the wave ends, not when it starts.
TEST_F(Together, TheAttackMessageOptionChangedDuringACountdownCounts) {
    addSound(QStringLiteral("2emeVague"));
    auto* attaque = show<FAttaque>(Fenetre::FAttaque);
    auto* param = show<FParam>(Fenetre::FParam);
    ASSERT_TRUE(attaque && param);
    attaque->TCoor->setFocus();
    QTest::keyClicks(attaque->TCoor, QStringLiteral("200,100"));
    QTest::keyClick(attaque->TCoor, Qt::Key_Return);
    ASSERT_TRUE(attaque->BLancer->isEnabled());
    attaque->BLancer_Click();
    ASSERT_TRUE(param->ChFenetre[4]->isChecked()); // message on in the file
    param->ChFenetre[4]->setChecked(false);        // switched off meanwhile
    // Plays one second a turn until the remaining time is empty or zero. The limit of 100000 turns
    // keeps a countdown that never ends from hanging the test.
    for (int n = 0;
         n < 100000 && !attaque->TReste->text().isEmpty() && attaque->TReste->text() != u"0:00:00";
         ++n) {
        fake.pass(1000);
        attaque->Timer2_Timer();
    }
    // Needed beside the next check, which would also pass if the countdown had never finished.
    EXPECT_EQ(fake.soundsPlayed, QStringList{"2emeVague"}); // it did end, with its cue
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(Together, UnitTimingsSavedInTheEditorReachTheNextAttackWindow) {
    auto* param = show<FParam>(Fenetre::FParam);
    ASSERT_NE(param, nullptr);
    // Milicien: initial time 20, 100 cells in 0:16:40 (c = 9.8989, kept as 09.90).
    param->LU[1]->setCurrentRow(1);
    fake.answer(QStringLiteral("20"));
    param->LU_DblClick(1);
    param->LU[2]->setCurrentRow(1);
    fake.answer(QStringLiteral("0:16:40"));
    param->LU_DblClick(2);
    ASSERT_EQ(param->LU[2]->item(1)->text(), QStringLiteral("09.90"));
    param->BRec_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(forms::find(Fenetre::FParam), nullptr); // saved and closed
    EXPECT_TRUE(readParam().contains("|20:09.90:oui|"));

    // City I is at 120,45: a target 3,4 cells away is 5 cells off.
    auto* attaque = show<FAttaque>(Fenetre::FAttaque);
    ASSERT_NE(attaque, nullptr);
    attaque->TCoor->setFocus();
    QTest::keyClicks(attaque->TCoor, QStringLiteral("123.49"));
    QTest::keyClick(attaque->TCoor, Qt::Key_Return);
    EXPECT_EQ(attaque->LDist->text(), QStringLiteral("5.00"));
    // The first of the 5 cells is in the initial time, hence the 4. The 59.6 s show as a full
    // minute, so the fraction is not simply cut off.
    EXPECT_EQ(attaque->TMili->text(), QStringLiteral("0:01:00")); // 20 + 9.9 x 4 = 59.6 s
}

TEST_F(Together, ARefusedCapacityStillHandsTheGridsToTheOtherWindows) {
    auto* param = show<FParam>(Fenetre::FParam);
    ASSERT_NE(param, nullptr);
    param->LV[1]->setCurrentRow(0);
    fake.answer(QStringLiteral("0"));
    param->LV_DblClick(1);
    // A capacity of 0,5 is refused with the message about 0.
    param->TW->setText(QStringLiteral("0,5"));
    param->BRec_Click();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text,
              QStringLiteral("La capacité du wagon ne peut pas être égale à 0."));
    EXPECT_EQ(readParam(), sampleParam()); // not written
    auto* attaque = show<FAttaque>(Fenetre::FAttaque);
    ASSERT_NE(attaque, nullptr);
    EXPECT_EQ(attaque->LVille->itemText(0), QStringLiteral("I - 0,45"));
}

TEST_F(Together, ANewCapacityCountsInTheOpenTransportWindowAtOnce) {
    auto* transport = show<FTransport>(Fenetre::FTransport);
    ASSERT_NE(transport, nullptr);
    transport->TQ->setFocus();
    QTest::keyClicks(transport->TQ, QStringLiteral("2500"));
    QTest::keyClick(transport->TQ, Qt::Key_Return);
    // 2500 / 1000 is 2.5, and a part-filled wagon counts as a whole one.
    EXPECT_EQ(transport->LWagons->text(), QStringLiteral("nb de wagons : 3")); // 1000 a wagon
    auto* param = show<FParam>(Fenetre::FParam);
    ASSERT_NE(param, nullptr);
    param->TW->setText(QStringLiteral("500"));
    param->BRec_Click();
    transport->TQ->setFocus();
    // The quantity is left as it was; Return alone makes the window count again, now 2500 / 500 =
    // 5.
    QTest::keyClick(transport->TQ, Qt::Key_Return);
    EXPECT_EQ(transport->LWagons->text(), QStringLiteral("nb de wagons : 5"));
    EXPECT_TRUE(readParam().contains("|9030:300:0:500:0\r\n"));
}

TEST_F(Together, PlacesAreRememberedThroughTheFile) {
    auto* attaque = show<FAttaque>(Fenetre::FAttaque);
    auto* transport = show<FTransport>(Fenetre::FTransport);
    ASSERT_TRUE(attaque && transport);
    attaque->move(attaque->pos() + QPoint(10, 5));
    transport->move(transport->pos() + QPoint(-3, 0));
    // Read before closing, since the windows are deleted by then.
    const QPoint attaqueAt = attaque->pos(), transportAt = transport->pos();
    closeNow(attaque);
    closeNow(transport);
    // With the table emptied, the places can only come back from the file.
    bZel::Fenetres.clear();
    ASSERT_TRUE(bZel::ReadParam()); // the next start
    attaque = show<FAttaque>(Fenetre::FAttaque);
    transport = show<FTransport>(Fenetre::FTransport);
    ASSERT_TRUE(attaque && transport);
    EXPECT_EQ(attaque->pos(), attaqueAt);
    EXPECT_EQ(transport->pos(), transportAt);
}

TEST_F(Together, ReloadShowsTheFileAndLeavesTheOpenWindowsLayersAlone) {
    auto* attaque = show<FAttaque>(Fenetre::FAttaque);
    auto* param = show<FParam>(Fenetre::FParam);
    ASSERT_TRUE(attaque && param);
    param->ChFenetre[3]->setChecked(true);
    // Counted after the tick, which makes a layering call of its own on the open attack window.
    // Reload then sets box and table back to 0 without adding another.
    const auto calls = fake.onTop.size();
    param->BReload_Click();
    EXPECT_FALSE(param->ChFenetre[3]->isChecked()); // the file's value
    EXPECT_EQ(fake.onTop.size(), calls);
    EXPECT_EQ(bZel::Fenetres(Ligne::FAttaque, Colonne::ToujoursVisible).number(), 0);
}

TEST_F(Together, TheLauncherOpensEachRealWindowOnce) {
    FConstruction main;
    main.show();
    QTest::mouseClick(main.IAttaque, Qt::LeftButton);
    QTest::mouseClick(main.IAttaque, Qt::LeftButton, {}, QPoint(), 600); // not a double click
    QTest::mouseClick(main.ITransport, Qt::LeftButton);
    QTest::mouseClick(main.IParam, Qt::LeftButton);
    int attaques = 0;
    // Goes through every top-level widget of the application, so a second attack window would be
    // counted even if forms knew only one of them.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<FAttaque*>(w)) ++attaques;
    EXPECT_EQ(attaques, 1);
    EXPECT_NE(qobject_cast<FAttaque*>(forms::find(Fenetre::FAttaque)), nullptr);
    EXPECT_NE(qobject_cast<FTransport*>(forms::find(Fenetre::FTransport)), nullptr);
    EXPECT_NE(qobject_cast<FParam*>(forms::find(Fenetre::FParam)), nullptr);
}

TEST_F(Together, ClosingTheMainWindowLeavesAMovedAttackWindowsPlaceUnsaved) {
    // Made with new, not on the stack as in the test above, because its close image leads to its
    // deletion.
    auto* main = new FConstruction;
    main->show();
    main->IAttaque_Click();
    auto* attaque = qobject_cast<FAttaque*>(forms::find(Fenetre::FAttaque));
    ASSERT_NE(attaque, nullptr);
    attaque->move(attaque->pos() + QPoint(40, 40));
    main->move(main->pos() + QPoint(-20, 0));
    main->IFermer_Click(); // saves the main window's own place, then ends
    EXPECT_EQ(fake.endings, std::vector<int>{0});
    // The 40 pixels would have made it 13380 + 40 x 15 = 13980. The main window's own move is
    // stored: 16275 - 20 x 15 = 15975.
    EXPECT_EQ(bZel::Fenetres(Ligne::FAttaque, Colonne::Left).number(), 13380);
    EXPECT_TRUE(readParam().contains("|13380:300:0:1:1|"));
    EXPECT_TRUE(readParam().contains("\r\n15975:300:1:1:1|"));
}

} // namespace
