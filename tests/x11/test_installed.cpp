// The program as a player gets it: installed into a portable folder, started
// as its own process on the X server, found and driven from outside.
#include "assetlists.h"
#include "installed.h"
#include "xtools.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace zel::x11;

namespace {

TEST_F(Installed, TheFolderHoldsTheProgramItsFileAndItsSounds) {
    EXPECT_TRUE(QFile::exists(path("zel_sound.so")));
    for (const QString& cue : zel::test::kCues)
        EXPECT_TRUE(QFile::exists(path("sons/") + cue + QStringLiteral(".wav")))
            << cue.toStdString();
    EXPECT_TRUE(QFileInfo(path("zel")).isExecutable());
}

TEST_F(Installed, ItOpensWhereItWasLeftAndTheCloseImageRemembersAMove) {
    start();
    unsigned long id = window();
    ASSERT_NE(id, 0u);
    EXPECT_EQ(windowInfo(id).geometry, QRect(400, 300, 175, 102));
    EXPECT_EQ(property(id, QStringLiteral("WM_NAME")), QStringLiteral("\"ZeL\""));
    EXPECT_TRUE(property(id, QStringLiteral("WM_CLASS")).contains(QStringLiteral("\"zel\"")));

    // Dragged by the strip, then closed with its close image.
    drag(1, {421, 308}, {451, 328});
    EXPECT_TRUE(waitFor([&] { return windowInfo(id).geometry.topLeft() == QPoint(430, 320); }));
    click(1, QPoint(430, 320) + QPoint(164, 9)); // the middle of IFermer
    ASSERT_TRUE(ends());
    EXPECT_EQ(zel.exitStatus(), QProcess::NormalExit); // not killed by the signal
    EXPECT_EQ(zel.exitCode(), 0);
    EXPECT_TRUE(param().contains("\r\n6450:4800:0:1:1|13380:300:0:1:1|")) << param().toStdString();

    // The next start places it there; closing it any other way saves nothing.
    start();
    id = window();
    EXPECT_EQ(windowInfo(id).geometry.topLeft(), QPoint(430, 320));
    const QByteArray saved = param();
    drag(1, {451, 328}, {501, 378});
    EXPECT_TRUE(waitFor([&] { return windowInfo(id).geometry.topLeft() == QPoint(480, 370); }));
    key(id, "alt+F4");
    ASSERT_TRUE(ends());
    EXPECT_EQ(zel.exitCode(), 0);
    EXPECT_EQ(param(), saved);
}

TEST_F(Installed, SoundIsReadiedWhenACountdownStartsNotAtStartUp) {
    QByteArray quiet = kParam;
    quiet.replace("6000:4500:0:1:1|", "6000:4500:0:0:1|"); // sound on, no end message
    setParam(quiet);
    start();
    const unsigned long id = window();
    ASSERT_NE(id, 0u);
    EXPECT_FALSE(loaded("libpulse"));
    EXPECT_FALSE(loaded("zel_sound"));

    // An hour to go: what is loaded now is loaded for its end, ahead of it.
    click(1, {400 + 36 + 28, 300 + 20 + 8}); // the middle of T(0)
    xdotool({QStringLiteral("type"), QStringLiteral("1:00:00")});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    EXPECT_TRUE(waitFor([&] { return loaded("zel_sound") && loaded("libpulse"); }));
    EXPECT_EQ(windowsOf(zel.processId()).size(), 1); // no message box

    click(1, QPoint(400, 300) + QPoint(164, 9)); // IFermer, not moved
    ASSERT_TRUE(ends());
    EXPECT_EQ(zel.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(zel.exitCode(), 0);
    EXPECT_EQ(param(), quiet);
}

TEST_F(Installed, AnEndShowsItsBoxWithoutLoadingPicturesAndTheProgramExitsCleanly) {
    start();
    const unsigned long id = window();
    ASSERT_NE(id, 0u);
    click(1, {400 + 36 + 28, 300 + 20 + 8}); // T(0): two ticks to its end
    xdotool({QStringLiteral("type"), QStringLiteral("0")});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    unsigned long box = 0;
    ASSERT_TRUE(waitFor([&] {
        for (unsigned long w : windowsOf(zel.processId()))
            if (w != id) box = w;
        return box != 0;
    }));
    EXPECT_TRUE(loaded("zel_sound")); // its cue was played
    // Its OK button is the program's own: the standard one reads an icon,
    // which loads every image-format plugin.
    EXPECT_FALSE(loaded("/imageformats/"));
    EXPECT_FALSE(loaded("libjpeg"));

    key(box, "Return"); // closes it
    EXPECT_TRUE(waitFor([&] { return windowsOf(zel.processId()).size() == 1; }));
    click(1, QPoint(400, 300) + QPoint(164, 9)); // IFermer
    ASSERT_TRUE(ends());
    EXPECT_EQ(zel.exitStatus(), QProcess::NormalExit); // no crash on the way out
    EXPECT_EQ(zel.exitCode(), 0);
}

TEST_F(Installed, CountdownsGoOnWhileItIsClosedAndWhatEndedIsSaidAtTheNextStart) {
    start();
    unsigned long id = window();
    ASSERT_NE(id, 0u);
    const QPoint t0(400 + 36 + 28, 300 + 20 + 8), t1(400 + 112 + 28, 300 + 20 + 8);
    click(1, t0);
    xdotool({QStringLiteral("type"), QStringLiteral("1.00.00")});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    click(1, t1);
    xdotool({QStringLiteral("type"), QStringLiteral("0.03")});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    // Both kept as they start: an hour, and three seconds.
    ASSERT_TRUE(waitFor([&] { return content("zel.decomptes").contains("\nT1 "); }));
    const QList<QByteArray> lines = content("zel.decomptes").split('\n');
    ASSERT_EQ(lines.size(), 5) << content("zel.decomptes").toStdString();
    const QList<QByteArray> first = lines[1].split(' '), second = lines[2].split(' ');
    ASSERT_EQ(first.value(0), "T0");
    EXPECT_EQ(first.value(2), "3600");
    ASSERT_EQ(second.value(0), "T1");
    EXPECT_EQ(second.value(2), "3");
    const qint64 endOfSecond = second.value(1).toLongLong() + 3000;

    // Closed with its close image before the short one ends.
    click(1, QPoint(400, 300) + QPoint(164, 9));
    ASSERT_TRUE(ends());
    EXPECT_EQ(zel.exitCode(), 0);
    ASSERT_LT(QDateTime::currentMSecsSinceEpoch(), endOfSecond);
    waitFor([&] { return QDateTime::currentMSecsSinceEpoch() > endOfSecond + 500; }, 12000);

    // The next start: the hour goes on, the short one is red, and one box
    // says that it ended.
    start();
    QList<unsigned long> shown;
    ASSERT_TRUE(waitFor([&] { return (shown = windowsOf(zel.processId())).size() == 2; }));
    unsigned long box = 0;
    for (unsigned long w : shown)
        if (windowInfo(w).geometry.size() == QSize(175, 102))
            id = w;
        else
            box = w;
    ASSERT_NE(box, 0u);
    EXPECT_TRUE(
        property(box, QStringLiteral("_NET_WM_WINDOW_TYPE")).contains(QStringLiteral("DIALOG")));
    EXPECT_EQ(property(box, QStringLiteral("WM_NAME")), QStringLiteral("\"ZeL\""));
    key(box, "Return");
    ASSERT_TRUE(waitFor([&] { return windowsOf(zel.processId()).size() == 1; }));
    EXPECT_EQ(colourAt(t0 + QPoint(-25, 0)), QColor(255, 192, 128));
    EXPECT_EQ(colourAt(t1 + QPoint(-25, 0)), QColor(255, 0, 0));
    // Kept as it goes on, from the same moment; the short one as ended.
    EXPECT_TRUE(content("zel.decomptes").contains("\n" + lines[1] + "\nT1 fini\nfin\n"))
        << content("zel.decomptes").toStdString();
    // Alt+F4 ends it too; nothing said again at the start after.
    key(id, "alt+F4");
    ASSERT_TRUE(ends());
    start();
    id = window();
    QTest::qWait(500);
    EXPECT_EQ(windowsOf(zel.processId()).size(), 1);
    EXPECT_EQ(colourAt(t1 + QPoint(-25, 0)), QColor(255, 0, 0));
}

TEST_F(Installed, WithoutItsFileItShowsTheStopBoxAndExitsWithAFailure) {
    ASSERT_TRUE(QFile::remove(path("zel.prm")));
    start();
    const unsigned long id = window(); // the message box, and nothing else
    ASSERT_NE(id, 0u);
    EXPECT_EQ(property(id, QStringLiteral("WM_NAME")), QStringLiteral("\"ZeL\""));
    EXPECT_TRUE(
        property(id, QStringLiteral("_NET_WM_WINDOW_TYPE")).contains(QStringLiteral("DIALOG")));
    EXPECT_NE(windowInfo(id).geometry.size(), QSize(175, 102));
    key(id, "Return");
    ASSERT_TRUE(ends());
    EXPECT_EQ(zel.exitCode(), 1);
    EXPECT_FALSE(QFile::exists(path("zel.prm"))); // nothing written
}

TEST_F(Installed, UnderAFileSizeLimitASaveFailsWithItsMessageNotAKill) {
    // ulimit -f 0: the process may not grow any file, root included. Without
    // care the first byte written kills it with SIGXFSZ.
    zel.setChildProcessModifier([] {
        const rlimit none{0, 0};
        setrlimit(RLIMIT_FSIZE, &none);
    });
    start();
    const unsigned long id = window();
    ASSERT_NE(id, 0u);
    drag(1, {421, 308}, {451, 328});
    EXPECT_TRUE(waitFor([&] { return windowInfo(id).geometry.topLeft() == QPoint(430, 320); }));
    click(1, QPoint(430, 320) + QPoint(164, 9));
    // The stop box says so; once it is closed the program ends with a failure.
    unsigned long box = 0;
    ASSERT_TRUE(waitFor([&] {
        for (unsigned long w : windowsOf(zel.processId()))
            if (w != id) box = w;
        return box != 0;
    }));
    key(box, "Return");
    ASSERT_TRUE(ends());
    EXPECT_EQ(zel.exitStatus(), QProcess::NormalExit); // not killed by the signal
    EXPECT_EQ(zel.exitCode(), 1);
    EXPECT_EQ(param(), kParam);
    EXPECT_EQ(QDir(folder->path()).entryList({QStringLiteral("zel.prm*")}, QDir::Files),
              QStringList{QStringLiteral("zel.prm")});
}

// A double click too many: the second start on the same file (by any name)
// brings the running strip forward and ends at once, having written nothing;
// a start on another file runs beside it; a first one killed outright leaves
// nothing that stops the next start.
TEST_F(Installed, OneZeLASettingsFileASecondStartBringsTheFirstForward) {
    start();
    const unsigned long first = window();
    ASSERT_NE(first, 0u);
    // A countdown runs, so that the kept file is there too.
    click(1, {400 + 36 + 28, 300 + 20 + 8});
    xdotool({QStringLiteral("type"), QStringLiteral("1:00:00")});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(waitFor([&] { return content("zel.decomptes").contains("\nT0 "); }));

    // Another file: a ZeL of its own beside the first, given the keyboard.
    QTemporaryDir other;
    const QString otherParam = QDir(other.path()).filePath(QStringLiteral("monde2.prm"));
    {
        QFile f(otherParam);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(kParam).replace("6000:4500:", "1500:1500:"));
    }
    QProcess beside;
    beside.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    beside.start(path("zel"), {QStringLiteral("--settings"), otherParam});
    QList<unsigned long> besideWindows;
    ASSERT_TRUE(
        waitFor([&] { return !(besideWindows = windowsOf(beside.processId())).isEmpty(); }, 15000));
    key(besideWindows.value(0), "Escape");
    EXPECT_EQ(beside.state(), QProcess::Running);

    // The same file by a link to it: the second start ends at once, with
    // status 0 and no window; the first comes forward.
    const QString link = QDir(other.path()).filePath(QStringLiteral("lien.prm"));
    ASSERT_TRUE(QFile::link(path("zel.prm"), link));
    const QStringList before = QDir(folder->path()).entryList(QDir::Files | QDir::System);
    const QByteArray param = Installed::param(), kept = content("zel.decomptes");
    for (const QStringList& arguments :
         {QStringList{}, QStringList{QStringLiteral("--settings"), link}}) {
        QProcess second;
        second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        second.setWorkingDirectory(QDir::rootPath());
        second.start(path("zel"), arguments);
        ASSERT_TRUE(second.waitForFinished(10000)) << arguments.join(u' ').toStdString();
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_TRUE(waitFor([&] {
            return xdotool({QStringLiteral("getactivewindow")}).trimmed() == QString::number(first);
        })) << arguments.join(u' ').toStdString();
        key(besideWindows.value(0), "Escape"); // the keyboard back to the other one
    }
    EXPECT_EQ(Installed::param(), param);
    EXPECT_EQ(content("zel.decomptes"), kept);
    EXPECT_EQ(QDir(folder->path()).entryList(QDir::Files | QDir::System), before);
    EXPECT_EQ(zel.state(), QProcess::Running);
    EXPECT_EQ(windowsOf(zel.processId()).size(), 1);

    // Killed outright: the next start runs, and takes its countdown up.
    zel.kill();
    ASSERT_TRUE(zel.waitForFinished(5000));
    start();
    EXPECT_NE(window(), 0u);
    QTest::qWait(300);
    EXPECT_EQ(zel.state(), QProcess::Running);
    beside.kill();
    beside.waitForFinished(5000);
}

// The first one stopped (as a debugger or a hung desktop leaves it): the
// second start says so in a box within a few seconds, and ends with a
// failure once the box is closed, having written nothing.
TEST_F(Installed, ASecondStartSaysSoWhenTheFirstDoesNotAnswer) {
    start();
    const unsigned long first = window();
    ASSERT_NE(first, 0u);
    ASSERT_EQ(::kill(pid_t(zel.processId()), SIGSTOP), 0);
    const QStringList before = QDir(folder->path()).entryList(QDir::Files | QDir::System);
    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.setWorkingDirectory(QDir::rootPath());
    second.start(path("zel"));
    QList<unsigned long> boxes;
    EXPECT_TRUE(waitFor([&] { return !(boxes = windowsOf(second.processId())).isEmpty(); }, 15000));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(property(boxes[0], QStringLiteral("WM_NAME")), QStringLiteral("\"ZeL\""));
    key(boxes[0], "Return");
    ASSERT_TRUE(waitFor([&] { return second.state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_EQ(QDir(folder->path()).entryList(QDir::Files | QDir::System), before);
    EXPECT_EQ(param(), kParam);
    ASSERT_EQ(::kill(pid_t(zel.processId()), SIGCONT), 0);
    EXPECT_EQ(zel.state(), QProcess::Running);
}

// Another account (nobody) has taken, ahead of the player, every name the
// player's ZeL could be met at, the one earlier versions used among them,
// and answers "the same file" to whoever asks: the player's ZeL starts and
// shows its strip all the same, and a second start of the player's still
// finds it.
TEST_F(Installed, AnotherAccountHoldingTheNamesDoesNotStopTheStart) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to play the account nobody";
    const QString file = QFileInfo(path("zel.prm")).canonicalFilePath();
    QProcess meeting;
    meeting.start(QStringLiteral(ZEL_SOLE_PROBE), {QStringLiteral("meeting"), file});
    ASSERT_TRUE(meeting.waitForFinished(10000));
    QStringList names = QString::fromUtf8(meeting.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(names.size(), 3);
    names.removeLast(); // the request
    names << QStringLiteral("zel-0-") +
                 QCryptographicHash::hash(file.toUtf8(), QCryptographicHash::Sha256).toHex();
    names.removeDuplicates();
    QTemporaryDir reachable;
    ASSERT_TRUE(QFile::setPermissions(reachable.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                            QFile::ExeOwner | QFile::ReadOther |
                                                            QFile::ExeOther));
    const QString probe = QDir(reachable.path()).filePath(QStringLiteral("sole_probe"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZEL_SOLE_PROBE), probe));
    QProcess squatter;
    squatter.start(QStringLiteral("setpriv"),
                   QStringList{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                               QStringLiteral("--clear-groups"), probe, QStringLiteral("squat")} +
                       names);
    ASSERT_TRUE(squatter.waitForReadyRead(10000));
    ASSERT_EQ(squatter.readLine().trimmed(), "ready");

    QTemporaryDir runtime; // the player's own runtime folder
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    start();
    const unsigned long first = window();
    EXPECT_NE(first, 0u);
    EXPECT_EQ(zel.state(), QProcess::Running);

    QProcess second;
    second.setProcessEnvironment(environment);
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.start(path("zel"));
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(windowsOf(zel.processId()).size(), 1);
    squatter.closeWriteChannel();
    squatter.waitForFinished(5000);
}

} // namespace
