// The strip's countdowns come back after the program ends: the file beside
// the settings is written when a countdown starts, stops, is changed or ends,
// and the next window takes each one up where it would stand had it run all
// along on the (fake) wall clock.
#include "FConstruction.h"
#include "Image.h"
#include "bzel.h"
#include "countdowntest.h"
#include "keptcountdowns.h"
#include "look.h"
#include "secondtimer.h"
#include "textbox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace zel;
using namespace zel::test;

namespace {

class Kept : public SoundingCountdownTest {
protected:
    // A window as the program starts it, once its first events have run.
    FConstruction* start() {
        auto* w = new FConstruction;
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
    // The program ends however it ends: the window is gone, nothing more runs.
    static void end(FConstruction* w) { delete w; }

    static void type(FConstruction* w, int i, const QString& typed) {
        w->T[i]->setFocus();
        w->T[i]->selectWhole();
        QTest::keyClicks(w->T[i], typed);
        QTest::keyClick(w->T[i], Qt::Key_Return);
    }
    void startLibre(FConstruction* w, const QString& time, const QString& message) {
        fake.answer(time);
        fake.answer(message);
        QTest::mouseClick(w->ILibre[0], Qt::LeftButton);
    }

    QString path() const { return QDir(dir.path()).filePath(QStringLiteral("zel.decomptes")); }
    QByteArray file() const {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void setFile(const QByteArray& content) const {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    KeptCountdowns kept() const { return readKeptCountdowns(file()).value_or(KeptCountdowns{}); }
};

TEST_F(Kept, RunningCountdownsComeBackWithTheirTrueTimeLeft) {
    auto* w = start();
    type(w, 0, QStringLiteral("2:00:00"));
    type(w, 5, QStringLiteral("45"));
    QTest::mouseClick(w->IOr[0], Qt::LeftButton);
    startLibre(w, QStringLiteral("1:00:00"), QStringLiteral("Rentrer les troupes"));
    fake.pass(10'400); // ten ticks and a bit
    for (int n = 0; n < 10; ++n)
        w->Timer1_Timer(0);
    end(w);

    fake.pass(10 * 60'000); // ten minutes closed
    fake.trueClock = 1000;  // the computer restarted meanwhile
    fake.soundsPrepared.clear();
    w = new FConstruction;
    w->show();
    // With long to go, their cues are not readied at the start: the sound
    // facility stays unloaded until one of them nears its end.
    QCoreApplication::processEvents();
    EXPECT_TRUE(fake.soundsPrepared.isEmpty());
    EXPECT_EQ(w->T[0]->text(), QStringLiteral("1:49:50"));
    EXPECT_EQ(w->T[5]->text(), QStringLiteral("0:34:50"));
    EXPECT_EQ(w->IOr[0]->toolTip(), QStringLiteral("0:04:50"));
    EXPECT_EQ(w->ILibre[0]->toolTip(), QStringLiteral("0:49:50"));
    EXPECT_TRUE(w->TimerOr->isActive());
    EXPECT_EQ(w->IOr[0]->picture(), kOrMarche);
    for (int i : {0, 5}) {
        EXPECT_TRUE(w->Timer1[i]->isActive()) << i;
        EXPECT_EQ(background(w->T[i]), colours::lightOrange) << i;
    }
    EXPECT_TRUE(w->TimerLibre->isActive());
    EXPECT_EQ(w->ILibre[0]->picture(), kLibreMarche);
    EXPECT_EQ(w->MessageLibre, QStringLiteral("Rentrer les troupes"));
    // Their next second is the one they were on: 0.4 s of it had passed.
    EXPECT_EQ(w->Timer1[0]->interval(), 600);
    fake.pass(600);
    w->Timer1_Timer(0);
    EXPECT_EQ(w->T[0]->text(), QStringLiteral("1:49:49"));
    // The others stay as they were: idle and empty.
    for (int i : {1, 2, 3, 4, 6, 7}) {
        EXPECT_FALSE(w->Timer1[i]->isActive()) << i;
        EXPECT_EQ(w->T[i]->text(), QString()) << i;
    }
    EXPECT_TRUE(fake.soundsPlayed.isEmpty());
    EXPECT_TRUE(fake.messages.empty());
}

// A countdown taken up at the start readies its cues two minutes before its
// end: at once when it is nearer than that, else at the tick that brings it
// there; one stopped meanwhile readies nothing.
TEST_F(Kept, ACountdownTakenUpReadiesItsCuesTwoMinutesBeforeItsEnd) {
    auto* w = start();
    type(w, 0, QStringLiteral("0:01:30"));
    type(w, 2, QStringLiteral("0:02:05"));
    type(w, 4, QStringLiteral("0:02:10"));
    QTest::mouseClick(w->IOr[0], Qt::LeftButton);
    end(w);

    fake.soundsPrepared.clear();
    w = new FConstruction;
    w->show();
    EXPECT_TRUE(fake.soundsPrepared.isEmpty()); // not during the start
    QCoreApplication::processEvents();
    EXPECT_EQ(fake.soundsPrepared, QStringList{"fc1"}); // 1:30 to go
    w->T_Click(4);                                      // stopped by the player: never readied
    for (int n = 0; n < 5; ++n) {
        fake.pass(1000);
        w->Timer1_Timer(2);
        w->TimerOr_Timer();
    }
    EXPECT_EQ(w->T[2]->text(), QStringLiteral("0:02:00"));
    EXPECT_EQ(fake.soundsPrepared, (QStringList{"fc1", "fc2"}));
    EXPECT_FALSE(fake.soundsPrepared.contains(QStringLiteral("fc3")));
    EXPECT_FALSE(fake.soundsPrepared.contains(QStringLiteral("FinOr"))); // 14:55 to go
}

TEST_F(Kept, WhatEndedWhileClosedShowsEndedAndIsListedOnce) {
    bZel::Fenetres(Ligne::FConstruction, Colonne::Son) = 1.0;
    auto* w = start();
    type(w, 2, QStringLiteral("0:30"));
    type(w, 7, QStringLiteral("1"));
    type(w, 1, QStringLiteral("2:00:00"));
    QTest::mouseClick(w->IOr[0], Qt::LeftButton);
    startLibre(w, QStringLiteral("5"), QStringLiteral("Les chariots sont pleins"));
    end(w);
    ASSERT_TRUE(fake.messages.empty());

    fake.pass(16 * 60'000);
    w = start();
    // The city boxes red at 0:00:00, the buttons idle; the other one goes on.
    for (int i : {2, 7}) {
        EXPECT_EQ(w->T[i]->text(), QStringLiteral("0:00:00")) << i;
        EXPECT_EQ(background(w->T[i]), colours::red) << i;
        EXPECT_FALSE(w->Timer1[i]->isActive()) << i;
    }
    EXPECT_EQ(w->T[1]->text(), QStringLiteral("1:44:00"));
    EXPECT_FALSE(w->TimerOr->isActive());
    EXPECT_EQ(w->IOr[0]->toolTip(),
              QStringLiteral("Démarrer/Arrêter le chronomètre pour la récolte d'or (15mn)"));
    EXPECT_EQ(w->IOr[0]->picture(), kOr);
    EXPECT_FALSE(w->TimerLibre->isActive());
    EXPECT_EQ(w->ILibre[0]->toolTip(), QStringLiteral("Décompte libre"));
    EXPECT_EQ(w->ILibre[0]->picture(), kLibre);
    EXPECT_EQ(w->MessageLibre, QString());
    // No cue; one box, each line in the words of its own end.
    EXPECT_TRUE(fake.soundsPlayed.isEmpty());
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, QStringLiteral("Fin de Construction pour la ville  2\r\n"
                                                    "Fin de Formation pour la ville  4\r\n"
                                                    "Fin du chronomètre pour la récolte d'or\r\n"
                                                    "Les chariots sont pleins"));
    EXPECT_EQ(fake.messages[0].title, QStringLiteral("ZeL"));
    EXPECT_EQ(fake.messages[0].icon, MsgIcon::None);
    end(w);

    // Said once: the next start shows the red boxes again, and no box.
    fake.messages.clear();
    fake.pass(60'000);
    w = start();
    EXPECT_EQ(background(w->T[2]), colours::red);
    EXPECT_TRUE(fake.messages.empty());
    // A click makes a red box white, and it stays so.
    QTest::mouseClick(w->T[2], Qt::LeftButton);
    EXPECT_EQ(background(w->T[2]), colours::white);
    end(w);
    w = start();
    EXPECT_EQ(background(w->T[2]), colours::white);
    EXPECT_EQ(w->T[2]->text(), QString());
    EXPECT_EQ(background(w->T[7]), colours::red);
}

TEST_F(Kept, AnEndedBoxTypedOverComesBackAsItWasLeft) {
    auto* w = start();
    type(w, 3, QStringLiteral("0"));
    fake.pass(2000);
    w->Timer1_Timer(3);
    ASSERT_EQ(background(w->T[3]), colours::red);
    // Typed over from the keyboard, no click, no Enter: still red.
    w->T[3]->setFocus();
    w->T[3]->selectAll();
    QTest::keyClicks(w->T[3], QStringLiteral("1.3"));
    ASSERT_EQ(w->T[3]->text(), QStringLiteral("1:3"));
    EXPECT_EQ(background(w->T[3]), colours::red);
    EXPECT_TRUE(w->decompte(3).ended());
    end(w);

    fake.messages.clear();
    w = start();
    EXPECT_EQ(w->T[3]->text(), QStringLiteral("1:3"));
    EXPECT_EQ(background(w->T[3]), colours::red);
    EXPECT_FALSE(w->Timer1[3]->isActive());
    EXPECT_TRUE(fake.messages.empty()); // it had ended before: not listed again
    // Enter starts what was typed.
    w->T[3]->setFocus();
    QTest::keyClick(w->T[3], Qt::Key_Return);
    EXPECT_EQ(w->T[3]->text(), QStringLiteral("0:01:03"));
    EXPECT_TRUE(w->Timer1[3]->isActive());
    end(w);
    w = start();
    EXPECT_EQ(w->T[3]->text(), QStringLiteral("0:01:03"));
    EXPECT_TRUE(w->Timer1[3]->isActive());

    // Emptied by the keyboard, it comes back empty and red.
    QTest::keyClick(w->T[3], Qt::Key_5); // a key stops it
    QTest::keyClick(w->T[3], Qt::Key_Return);
    fake.pass(5 * 60'000);
    w->Timer1_Timer(3);
    ASSERT_EQ(background(w->T[3]), colours::red);
    w->T[3]->setFocus();
    w->T[3]->selectAll();
    QTest::keyClick(w->T[3], Qt::Key_Backspace);
    ASSERT_EQ(w->T[3]->text(), QString());
    end(w);
    w = start();
    EXPECT_EQ(w->T[3]->text(), QString());
    EXPECT_EQ(background(w->T[3]), colours::red);
}

TEST_F(Kept, TheStartUpListFollowsTheWindowsMessageOption) {
    auto* w = start();
    type(w, 0, QStringLiteral("1"));
    startLibre(w, QStringLiteral("1"), QString()); // no message typed
    end(w);
    bZel::Fenetres(Ligne::FConstruction, Colonne::Message) = 0.0;
    fake.pass(3'600'000);
    w = start();
    EXPECT_EQ(background(w->T[0]), colours::red); // the red box says it
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, QStringLiteral("Fin du décompte libre"));
}

TEST_F(Kept, StoppedCountdownsComeBackEmpty) {
    auto* w = start();
    type(w, 0, QStringLiteral("10"));
    type(w, 1, QStringLiteral("10"));
    QTest::mouseClick(w->T[0], Qt::LeftButton); // stopped by a click
    QTest::keyClick(w->T[1], Qt::Key_5);        // stopped by a key
    QTest::mouseClick(w->IOr[0], Qt::LeftButton);
    QTest::mouseClick(w->IOr[0], Qt::LeftButton);
    startLibre(w, QStringLiteral("10"), QStringLiteral("x"));
    QTest::mouseClick(w->ILibre[0], Qt::LeftButton);
    end(w);
    w = start();
    for (int i = 0; i < kCityBoxes; ++i) {
        EXPECT_FALSE(w->Timer1[i]->isActive()) << i;
        EXPECT_EQ(w->T[i]->text(), QString()) << i;
        EXPECT_EQ(background(w->T[i]), colours::white) << i;
    }
    EXPECT_FALSE(w->TimerOr->isActive());
    EXPECT_FALSE(w->TimerLibre->isActive());
    EXPECT_EQ(w->MessageLibre, QString());
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(Kept, TheFileIsWrittenAtEachChangeAndNotAtTheTicks) {
    auto* w = start();
    EXPECT_FALSE(QFile::exists(path())); // nothing yet to keep
    type(w, 4, QStringLiteral("10"));
    const KeptCountdown started = *kept()[4];
    EXPECT_EQ(started.startedMs, fake.wallClock);
    EXPECT_EQ(started.seconds, 600);

    // Ticks change the text, not the file.
    const QByteArray before = file();
    for (int n = 0; n < 5; ++n) {
        fake.pass(1000);
        w->Timer1_Timer(4);
    }
    EXPECT_EQ(file(), before);

    // A new time typed while it runs.
    fake.pass(300);
    type(w, 4, QStringLiteral("20"));
    EXPECT_EQ(kept()[4]->seconds, 1200);
    EXPECT_EQ(kept()[4]->startedMs, fake.wallClock);
    // Pasted while it runs.
    fake.pass(300);
    w->T[4]->selectAll();
    w->T[4]->insert(QStringLiteral("0:00:02")); // as a paste does
    EXPECT_EQ(kept()[4]->seconds, 2);
    // It ends: kept as ended.
    fake.pass(2000);
    w->Timer1_Timer(4);
    ASSERT_EQ(background(w->T[4]), colours::red);
    EXPECT_TRUE(kept()[4]->ended);
    // The free countdown's message is kept once it is typed.
    startLibre(w, QStringLiteral("3"), QStringLiteral("Fin"));
    EXPECT_EQ(kept()[kDecompteLibre]->message, QStringLiteral("Fin"));
    // Stopped: no longer kept.
    QTest::mouseClick(w->ILibre[0], Qt::LeftButton);
    EXPECT_FALSE(kept()[kDecompteLibre]);
    QTest::mouseClick(w->T[4], Qt::LeftButton);
    EXPECT_EQ(kept(), KeptCountdowns{});
}

TEST_F(Kept, AKeptCountdownFromTheFutureResumesAtTheTimeItWasGiven) {
    KeptCountdowns future;
    KeptCountdown k;
    k.startedMs = fake.wallClock + 3 * 3'600'000; // the clock was set back three hours
    k.seconds = 1800;
    future[6] = k;
    future[kDecompteOr] = k;
    setFile(writeKeptCountdowns(future));
    auto* w = start();
    EXPECT_EQ(w->T[6]->text(), QStringLiteral("0:30:00"));
    EXPECT_TRUE(w->Timer1[6]->isActive());
    EXPECT_EQ(w->IOr[0]->toolTip(), QStringLiteral("0:30:00"));
    // Kept again from now, so the next start counts from here.
    EXPECT_EQ(kept()[6]->startedMs, fake.wallClock);
    EXPECT_EQ(kept()[kDecompteOr]->startedMs, fake.wallClock);
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(Kept, AFileThatCannotBeReadIsPutAsideAndSaidOnce) {
    const QByteArray bad[] = {
        "", "not a state file",
        QByteArray("ZeL d\xc3\xa9") + "comptes 2\nT0 1797919200000 60 - 0\n", // cut short
        QByteArray(1024 * 1024 + 1, 'x'),                                     // far too big
    };
    for (const QByteArray& content : bad) {
        fake.messages.clear();
        setFile(content);
        auto* w = start();
        for (int i = 0; i < kCityBoxes; ++i)
            EXPECT_FALSE(w->Timer1[i]->isActive()) << i;
        // Kept beside it under a name of its own, the player told once.
        const QStringList aside =
            QDir(dir.path()).entryList({QStringLiteral("zel.decomptes.illisible-*")});
        ASSERT_EQ(aside.size(), 1) << content.left(40).toStdString();
        EXPECT_EQ(aside[0], QStringLiteral("zel.decomptes.illisible-") +
                                QDateTime::fromMSecsSinceEpoch(fake.wallClock)
                                    .toString(QStringLiteral("yyyyMMdd-HHmmss")));
        QFile kept(QDir(dir.path()).filePath(aside[0]));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), content);
        EXPECT_FALSE(QFile::exists(path()));
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.messages[0].text,
                  QStringLiteral("Le fichier des décomptes en cours est illisible :\r\n") +
                      QDir::toNativeSeparators(path()) + QStringLiteral("\r\n(") +
                      (content.size() > 1024 * 1024
                           ? QStringLiteral("plus de 1024 Kio")
                           : QStringLiteral("ce n'est pas un fichier de décomptes de ZeL, ou il "
                                            "est incomplet")) +
                      QStringLiteral(")\r\nIl est mis de côté sous le nom :\r\n") +
                      QDir::toNativeSeparators(kept.fileName()) +
                      QStringLiteral("\r\nLes décomptes qu'il gardait ne reprennent pas."));
        type(w, 3, QStringLiteral("5"));
        ASSERT_TRUE(kept.reset());
        EXPECT_EQ(kept.readAll(), content); // never replaced
        ASSERT_TRUE(this->kept()[3]);
        EXPECT_EQ(this->kept()[3]->seconds, 300);
        end(w);
        // The next start finds the file of the new countdown, and says nothing.
        w = start();
        EXPECT_TRUE(w->Timer1[3]->isActive());
        EXPECT_EQ(fake.messages.size(), 1u);
        end(w);
        QFile::remove(path());
        QFile::remove(kept.fileName());
    }
    // Put aside twice in the same second: the first is not overwritten.
    fake.messages.clear();
    setFile("one");
    end(start());
    setFile("two");
    end(start());
    const QStringList aside =
        QDir(dir.path())
            .entryList({QStringLiteral("zel.decomptes.illisible-*")}, QDir::Files, QDir::Name);
    ASSERT_EQ(aside.size(), 2);
    EXPECT_EQ(fake.messages.size(), 2u);
    EXPECT_TRUE(aside[1].endsWith(QStringLiteral("-2")));
}

// A file as the program wrote it before it kept the boot goes on, on the
// wall clock, and is kept again in the new form.
TEST_F(Kept, AFileOfTheEarlierFormatStillResumes) {
    setFile(QByteArray("ZeL d\xc3\xa9") + "comptes 1\n"
                                          "T0 1797919190000 600\n"
                                          "T2 fini\n"
                                          "Libre 1797919200000 75 Rentrer\n"
                                          "fin\n");
    auto* w = start();
    EXPECT_EQ(w->T[0]->text(), QStringLiteral("0:09:50"));
    EXPECT_TRUE(w->Timer1[0]->isActive());
    EXPECT_EQ(w->T[2]->text(), QStringLiteral("0:00:00"));
    EXPECT_EQ(w->ILibre[0]->toolTip(), QStringLiteral("0:01:15"));
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_TRUE(file().startsWith(QByteArray("ZeL d\xc3\xa9") + "comptes 2\n"));
    ASSERT_TRUE(kept()[0]);
    EXPECT_EQ(kept()[0]->seconds, 590);
    EXPECT_EQ(kept()[0]->boot, fake.boot);
    EXPECT_EQ(kept()[0]->bootMs, fake.trueClock);
    EXPECT_EQ(kept()[kDecompteLibre]->message, QStringLiteral("Rentrer"));
}

TEST_F(Kept, ABadLineLosesThatCountdownAlone) {
    setFile(QByteArray("ZeL d\xc3\xa9") + "comptes 2\n"
                                          "T0 1797919200000 600 fake-boot-1 5000000\n"
                                          "T1 1797919200000 6OO fake-boot-1 5000000\n"
                                          "T2 fini\n"
                                          "fin\n");
    auto* w = start();
    EXPECT_EQ(w->T[0]->text(), QStringLiteral("0:10:00"));
    EXPECT_TRUE(w->Timer1[0]->isActive());
    EXPECT_FALSE(w->Timer1[1]->isActive());
    EXPECT_EQ(w->T[2]->text(), QStringLiteral("0:00:00"));
    EXPECT_TRUE(fake.messages.empty());
    // The file no longer holds the line it could not read.
    EXPECT_FALSE(file().contains("T1 "));
    EXPECT_TRUE(kept()[0]);
    EXPECT_TRUE(kept()[2]);
}

TEST_F(Kept, AWallClockSetBackWhileClosedNeitherHoldsNorEndsThem) {
    auto* w = start();
    type(w, 0, QStringLiteral("1:00:00"));
    end(w);
    const qint64 hour = 3'600'000;
    // Closed, the clock set an hour back; twenty seconds go by.
    fake.wallClock -= hour;
    fake.pass(20'000);
    w = start();
    EXPECT_EQ(w->T[0]->text(), QStringLiteral("0:59:40"));
    end(w);
    // Set right again, twenty seconds more: it has not ended, and ends on time.
    fake.wallClock += hour;
    fake.pass(20'000);
    w = start();
    EXPECT_EQ(w->T[0]->text(), QStringLiteral("0:59:20"));
    EXPECT_TRUE(w->Timer1[0]->isActive());
    EXPECT_TRUE(fake.messages.empty());
    end(w);
    // Across a restart of the computer (a new boot, its true clock from
    // zero) the wall clock tells the time that passed.
    fake.boot = "fake-boot-2";
    fake.trueClock = 1000;
    fake.wallClock += 5 * 60'000;
    w = start();
    EXPECT_EQ(w->T[0]->text(), QStringLiteral("0:54:20"));
    // Kept again on the new boot's clock.
    EXPECT_EQ(kept()[0]->boot, QByteArray("fake-boot-2"));
    EXPECT_EQ(kept()[0]->bootMs, 1000);
}

TEST_F(Kept, AFileThatCannotBeWrittenIsSaidOnceAndTheCountdownsGoOn) {
    // A folder where the file should be makes every write fail, even as root.
    ASSERT_TRUE(QDir().mkpath(path()));
    auto* w = start();
    type(w, 0, QStringLiteral("5"));
    type(w, 1, QStringLiteral("5"));
    EXPECT_TRUE(w->Timer1[0]->isActive());
    EXPECT_TRUE(w->Timer1[1]->isActive());
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_TRUE(fake.messages[0].text.startsWith(
        QStringLiteral("Impossible d'enregistrer les décomptes en cours :\r\n")));
    EXPECT_TRUE(fake.messages[0].text.contains(QDir::toNativeSeparators(path())));
    EXPECT_FALSE(QFile::exists(bZel::CheminParam())); // the settings are not touched
}

TEST_F(Kept, AHiddenCitysCountdownsAreDropped) {
    auto* w = start();
    type(w, 6, QStringLiteral("30"));
    type(w, 0, QStringLiteral("30"));
    end(w);
    bZel::Villes(3, VillesColumn::X) = QStringLiteral("-");
    w = start();
    EXPECT_FALSE(w->Timer1[6]->isActive());
    EXPECT_EQ(w->T[6]->text(), QString());
    EXPECT_TRUE(w->Timer1[0]->isActive());
    EXPECT_FALSE(kept()[6]);
    EXPECT_TRUE(kept()[0]);
}

// Settings kept in a file that bears the kept file's own name: starting,
// ending and taking up countdowns leaves the settings as they were.
TEST_F(Kept, ASettingsFileNamedLikeTheKeptFileIsNeverOverwritten) {
    const QString settings = QDir(dir.path()).filePath(QStringLiteral("monde.decomptes"));
    {
        QFile f(settings);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(sampleParam());
    }
    bZel::FixeCheminParam(settings);
    ASSERT_TRUE(bZel::ReadParam());
    auto* w = start();
    type(w, 0, QStringLiteral("2:00:00"));
    QTest::mouseClick(w->IOr[0], Qt::LeftButton);
    end(w);
    QFile f(settings);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), sampleParam());
    const QString keptPath = settings + QStringLiteral(".decomptes");
    EXPECT_EQ(bZel::CheminDecomptes(), keptPath);
    QFile k(keptPath);
    ASSERT_TRUE(k.open(QIODevice::ReadOnly));
    const auto back = readKeptCountdowns(k.readAll());
    ASSERT_TRUE(back);
    EXPECT_TRUE((*back)[0]);
    EXPECT_TRUE((*back)[kDecompteOr]);
    w = start(); // taken up from the kept file, the settings read as before
    EXPECT_TRUE(w->Timer1[0]->isActive());
    EXPECT_TRUE(bZel::ReadParam());
    EXPECT_TRUE(fake.messages.empty());
}

} // namespace

// At an end the box is put on the screen first, then the cue plays, then the
// end is kept, and only then does the box wait for the player; an end without
// a box keeps its order: cue, then save.
TEST_F(Kept, AnEndsBoxIsAskedForBeforeItsCueAndItsSave) {
    struct Case {
        const char* name;
        int countdown; // a city box, or the free countdown
        bool message;  // the window's message option
        QString typed; // the free countdown's message
        QString text;  // the box's text; "" for no box
        QString cue;
    };
    const Case cases[] = {
        {"city box",
         2,
         true,
         {},
         QStringLiteral("Fin de Construction pour la ville  2"),
         QStringLiteral("fc2")},
        {"city box, no message", 2, false, {}, {}, QStringLiteral("fc2")},
        {"free countdown", kDecompteLibre, true, QStringLiteral("Rentrer"),
         QStringLiteral("Rentrer"), QStringLiteral("FinLibre")},
        {"free countdown, no message typed",
         kDecompteLibre,
         true,
         {},
         {},
         QStringLiteral("FinLibre")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bZel::Fenetres(Ligne::FConstruction, Colonne::Message) = c.message ? 1.0 : 0.0;
        fake.messages.clear();
        fake.boxesShown.clear();
        fake.soundsPlayed.clear();
        auto* w = start();
        if (c.countdown == kDecompteLibre)
            startLibre(w, QStringLiteral("0:00:02"), c.typed);
        else
            type(w, c.countdown, QStringLiteral("0:00:02"));
        const QByteArray running = file();
        ASSERT_TRUE(kept()[c.countdown]);
        ASSERT_FALSE(kept()[c.countdown]->ended);

        bool shown = false, waited = false;
        fake.whenBoxShown = [&](const Message& box) {
            shown = true;
            EXPECT_EQ(box.text, c.text);
            EXPECT_TRUE(fake.soundsPlayed.isEmpty()); // no cue yet
            EXPECT_EQ(file(), running);               // nor the save
            EXPECT_TRUE(fake.messages.empty());       // the box does not wait yet
        };
        fake.whileMessageOpen = [&](const Message& box) {
            waited = true;
            EXPECT_EQ(box.text, c.text);
            EXPECT_EQ(fake.soundsPlayed, QStringList{c.cue});
            EXPECT_NE(file(), running); // kept as ended, or no longer kept
            EXPECT_FALSE(kept()[c.countdown] && !kept()[c.countdown]->ended);
        };
        fake.pass(2000);
        if (c.countdown == kDecompteLibre)
            w->TimerLibre_Timer();
        else
            w->Timer1_Timer(c.countdown);
        fake.whenBoxShown = nullptr;
        fake.whileMessageOpen = nullptr;

        EXPECT_EQ(shown, !c.text.isEmpty());
        EXPECT_EQ(waited, !c.text.isEmpty());
        EXPECT_EQ(fake.soundsPlayed, QStringList{c.cue});
        // What the player is shown, and kept, is as it always was.
        ASSERT_EQ(fake.messages.size(), c.text.isEmpty() ? 0u : 1u);
        if (!c.text.isEmpty()) EXPECT_EQ(fake.messages[0].text, c.text);
        if (c.countdown == kDecompteLibre)
            EXPECT_FALSE(kept()[c.countdown]);
        else
            EXPECT_TRUE(kept()[c.countdown] && kept()[c.countdown]->ended);
        end(w);
    }
}
