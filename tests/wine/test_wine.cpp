// The Windows program as a player gets it: the zip unpacked into a folder
// whose path holds accents and spaces, zel.exe started under Wine, found on
// the X server by its class and driven by the real pointer and keyboard
// (XTEST: xdotool without --window). The message boxes are read through the
// clipboard: Ctrl+C in a box copies its title and text, and Wine hands the
// Windows clipboard to X. Cues are heard on a PulseAudio null sink
// (tests/wine/run.sh).
#include "xtools.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace zel::x11;

namespace {

// The fourth city's name and place in the Windows code page: "Béziers" and "€".
const QByteArray kParam =
    "120:45|300:612|455:230|B\xe9ziers:\x80\r\n"
    "240:33.33: |180:20.20:oui|60:06.06: |180:24.24:oui|150:18.18:oui|180:22.22:oui|"
    "90:12.12:oui|120:15.15: |300:36.36: |360:48.48: |420:54.54: |480:60.61: \r\n"
    "6000:4500:0:1:1|13380:300:0:1:1|9030:300:0:1000:0\r\n";
// The strip at its stored place (6000, 4500 twips) and size.
const QRect kStrip(400, 300, 175, 102);
// Points of the strip: the first city's construction box, the buttons.
const QPoint kT0 = kStrip.topLeft() + QPoint(36 + 28, 20 + 8);
const QPoint kFermer(164, 9), kAttaque(10, 9), kTransport(124, 9), kParam_(146, 10);

// Waits long: Wine on a loaded machine is slow to start and to draw.
constexpr int kLong = 60000;

class Wine : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const QString work = qEnvironmentVariable("ZEL_WINE_WORK");
        ASSERT_FALSE(work.isEmpty()) << "run through tests/wine/run.sh";
        // Where a player might unpack it.
        const QString parent = work + QStringLiteral("/Mes jeux/Stratégie à l'été");
        ASSERT_TRUE(QDir().mkpath(parent));
        QProcess unpack;
        unpack.setWorkingDirectory(parent);
        unpack.start(QStringLiteral(ZEL_CMAKE_COMMAND),
                     {QStringLiteral("-E"), QStringLiteral("tar"), QStringLiteral("xf"),
                      QStringLiteral(ZEL_WINDOWS_ZIP)});
        ASSERT_TRUE(unpack.waitForFinished(120000));
        ASSERT_EQ(unpack.exitCode(), 0) << unpack.readAllStandardError().toStdString();
        const QStringList top = QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        ASSERT_EQ(top.size(), 1) << "the zip holds one folder";
        folder = parent + u'/' + top.first();
    }

    void SetUp() override {
        ASSERT_TRUE(QFile::exists(path("zel.exe")));
        QFile::remove(path("zel.decomptes"));
        QFile::setPermissions(path("zel.prm"), QFile::ReadOwner | QFile::WriteOwner);
        setParam(kParam);
    }
    void TearDown() override {
        if (HasFailure())
            screenshot(::testing::UnitTest::GetInstance()->current_test_info()->name());
        if (zel.state() != QProcess::NotRunning) {
            zel.kill();
            zel.waitForFinished(10000);
        }
        // Nothing of this run is left for the next one.
        QProcess::execute(QStringLiteral("wineserver"), {QStringLiteral("-k")});
        QProcess::execute(QStringLiteral("wineserver"), {QStringLiteral("-w")});
    }

    static QString path(const char* name) { return folder + u'/' + QLatin1String(name); }
    static void setParam(const QByteArray& content) {
        QFile f(path("zel.prm"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    static QByteArray content(const char* name) {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // With wineDebug, Wine's debug channels are those given and its output
    // is kept to be read (zel.readAllStandardError) rather than shown.
    void start(const QStringList& arguments = {}, const QString& wineDebug = {}) {
        zel.setProgram(QStringLiteral("wine"));
        zel.setArguments(QStringList{path("zel.exe")} + arguments);
        zel.setWorkingDirectory(QDir::rootPath()); // the files are found beside the program
        if (wineDebug.isEmpty()) {
            zel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        } else {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("WINEDEBUG"), wineDebug);
            zel.setProcessEnvironment(environment);
            zel.setProcessChannelMode(QProcess::SeparateChannels);
        }
        zel.start();
        ASSERT_TRUE(zel.waitForStarted(kLong));
    }
    bool ends(int limitMs = kLong) {
        return waitFor([&] { return zel.state() == QProcess::NotRunning; }, limitMs);
    }
    static QList<unsigned long> shown() { return windowsOfClass(QStringLiteral("zel.exe")); }
    // The first window shown, once it is mapped.
    static unsigned long window() {
        QList<unsigned long> ids;
        waitFor([&] { return !(ids = shown()).isEmpty(); }, kLong);
        EXPECT_EQ(ids.size(), 1);
        return ids.value(0);
    }
    // The window shown beside the given ones, once there is one.
    static unsigned long newWindow(const QList<unsigned long>& known) {
        unsigned long found = 0;
        waitFor(
            [&] {
                for (unsigned long w : shown())
                    if (!known.contains(w)) found = w;
                return found != 0;
            },
            kLong);
        return found;
    }
    // A key typed on whatever window has the keyboard, once it is that one.
    static void keyTo(unsigned long id, const char* name) {
        EXPECT_TRUE(waitFor(
            [&] {
                return xdotool({QStringLiteral("getactivewindow")}).trimmed() ==
                       QString::number(id);
            },
            kLong))
            << "the window " << id << " never got the keyboard";
        xdotool({QStringLiteral("key"), QLatin1String(name)});
    }
    // The title and text of a message box, copied by Ctrl+C.
    static QString boxText(unsigned long box) {
        run(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                      QStringLiteral("/dev/null")});
        keyTo(box, "ctrl+c");
        QString text;
        waitFor(
            [&] {
                text = run(QStringLiteral("xclip"),
                           {QStringLiteral("-o"), QStringLiteral("-selection"),
                            QStringLiteral("clipboard")});
                return !text.isEmpty();
            },
            kLong);
        return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    // Types a time into the first city's construction box, then Enter.
    static void typeInT0(const char* time) {
        click(1, kT0);
        xdotool({QStringLiteral("type"), QLatin1String(time)});
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    }

    static inline QString folder;
    QProcess zel;
};

// The loudest sample recorded so far from the sink's monitor, 0 to 1 (sox).
class Recording {
public:
    Recording() {
        file_ = qEnvironmentVariable("ZEL_WINE_WORK") + QStringLiteral("/sink.raw");
        QFile::remove(file_);
        parec_.setStandardOutputFile(file_);
        parec_.start(QStringLiteral("parec"),
                     {QStringLiteral("-d"), qEnvironmentVariable("ZEL_SINK_MONITOR"),
                      QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"),
                      QStringLiteral("--channels=2")});
        parec_.waitForStarted(kLong);
    }
    ~Recording() {
        parec_.kill();
        parec_.waitForFinished(10000);
    }
    double peak() const {
        if (QFileInfo(file_).size() < 4) return 0;
        QProcess sox;
        sox.setProcessChannelMode(QProcess::MergedChannels);
        sox.start(QStringLiteral("sox"),
                  {QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-r"),
                   QStringLiteral("44100"), QStringLiteral("-e"), QStringLiteral("signed"),
                   QStringLiteral("-b"), QStringLiteral("16"), QStringLiteral("-c"),
                   QStringLiteral("2"), file_, QStringLiteral("-n"), QStringLiteral("stat")});
        sox.waitForFinished(30000);
        for (const QString& line : QString::fromLocal8Bit(sox.readAll()).split(u'\n'))
            if (line.startsWith(QStringLiteral("Maximum amplitude")))
                return line.section(u':', 1).trimmed().toDouble();
        return 0;
    }

private:
    QString file_;
    QProcess parec_;
};

TEST_F(Wine, TheZipHoldsTheProgramWhatItNeedsAndTheLicencesAllStripped) {
    for (const char* file :
         {"zel.exe", "Qt6Core.dll", "Qt6Gui.dll", "Qt6Widgets.dll", "platforms/qwindows.dll",
          "styles/qwindowsvistastyle.dll", "libstdc++-6.dll", "libgcc_s_seh-1.dll",
          "libwinpthread-1.dll", "zel.prm", "sons/fc1.wav", "sons/2emeVague.wav", "LICENSE.txt",
          "licences/qt/LGPL-3.0-only.txt", "licences/qt/GPL-3.0-only.txt"})
        EXPECT_TRUE(QFile::exists(path(file))) << file;
    // Nothing of the Qt modules the Windows program does without.
    const QStringList libraries = QDir(folder).entryList({QStringLiteral("*.dll")}, QDir::Files);
    const QStringList qt{QStringLiteral("Qt6Core.dll"), QStringLiteral("Qt6Gui.dll"),
                         QStringLiteral("Qt6Widgets.dll")};
    for (const QString& library : libraries)
        EXPECT_TRUE(library.startsWith(QStringLiteral("lib")) || qt.contains(library))
            << library.toStdString();
    EXPECT_TRUE(content("LICENSE.txt").contains("GNU GENERAL PUBLIC LICENSE"));
    // No symbol table left in any program file.
    QStringList binaries = libraries;
    binaries << QStringLiteral("zel.exe") << QStringLiteral("platforms/qwindows.dll")
             << QStringLiteral("styles/qwindowsvistastyle.dll");
    for (const QString& binary : binaries) {
        QProcess nm;
        nm.setProcessChannelMode(QProcess::MergedChannels);
        nm.start(QStringLiteral("x86_64-w64-mingw32-nm"), {folder + u'/' + binary});
        ASSERT_TRUE(nm.waitForFinished(kLong));
        EXPECT_TRUE(nm.readAll().contains("no symbols")) << binary.toStdString();
    }
}

TEST_F(Wine, TheStripOpensAtItsPlaceAndADragAndTheCloseImageSaveTheFileAsItWas) {
    start();
    const unsigned long id = window();
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(waitFor([&] { return windowInfo(id).geometry == kStrip; }, kLong))
        << windowInfo(id).geometry.x() << "," << windowInfo(id).geometry.y() << " "
        << windowInfo(id).geometry.width() << "x" << windowInfo(id).geometry.height();
    screenshot("wine-strip");

    drag(1, kStrip.topLeft() + QPoint(21, 8), kStrip.topLeft() + QPoint(51, 28));
    const QPoint moved = kStrip.topLeft() + QPoint(30, 20);
    EXPECT_TRUE(waitFor([&] { return windowInfo(id).geometry.topLeft() == moved; }, kLong));
    click(1, moved + kFermer);
    ASSERT_TRUE(ends());
    EXPECT_EQ(zel.exitCode(), 0);
    // The new place, in twips; every other byte as it was, CR LF and the
    // Windows code page's é and € included.
    QByteArray expected = kParam;
    expected.replace("6000:4500:0:1:1|", "6450:4800:0:1:1|");
    EXPECT_EQ(content("zel.prm"), expected);
}

TEST_F(Wine, ACityCountdownEndsRedWithItsBoxAndItsCue) {
    const Recording sink;
    start();
    const unsigned long id = window();
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(waitFor([&] { return windowInfo(id).geometry == kStrip; }, kLong));
    typeInT0("0.00.03");
    QElapsedTimer typed;
    typed.start();
    const unsigned long box = newWindow({id});
    const qint64 tookMs = typed.elapsed();
    ASSERT_NE(box, 0u);
    EXPECT_GE(tookMs, 2000) << "ended early";
    EXPECT_TRUE(
        waitFor([&] { return colourAt(kT0 + QPoint(-25, 0)) == QColor(255, 0, 0); }, kLong));
    EXPECT_TRUE(waitFor([&] { return sink.peak() > 0.1; }, kLong)) << "no cue reached the sink";
    screenshot("wine-end");
    const QString text = boxText(box);
    EXPECT_TRUE(text.contains(QStringLiteral("ZeL\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Fin de Construction pour la ville  1\n")))
        << text.toStdString();
    keyTo(box, "Return");
    EXPECT_TRUE(waitFor([&] { return shown() == QList<unsigned long>{id}; }, kLong));
    click(1, kStrip.topLeft() + kFermer);
    ASSERT_TRUE(ends());
    EXPECT_EQ(zel.exitCode(), 0);
}

TEST_F(Wine, AlwaysOnTopPutsTheStripInTheLayerAbove) {
    QByteArray above = kParam;
    above.replace("6000:4500:0:1:1|", "6000:4500:1:1:1|");
    setParam(above);
    start();
    const unsigned long id = window();
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(waitFor(
        [&] {
            return property(id, QStringLiteral("_NET_WM_STATE"))
                .contains(QStringLiteral("_NET_WM_STATE_ABOVE"));
        },
        kLong));
    click(1, kStrip.topLeft() + kFermer);
    ASSERT_TRUE(ends());
    EXPECT_EQ(content("zel.prm"), above);
}

TEST_F(Wine, AReadOnlyFileIsRefusedWithTheFailureBoxAndLeftAsItWas) {
    // Read-only for Windows: no write permission for anyone.
    ASSERT_EQ(chmod(QFile::encodeName(path("zel.prm")).constData(), 0444), 0);
    start();
    const unsigned long id = window();
    ASSERT_NE(id, 0u);
    drag(1, kStrip.topLeft() + QPoint(21, 8), kStrip.topLeft() + QPoint(51, 28));
    const QPoint moved = kStrip.topLeft() + QPoint(30, 20);
    EXPECT_TRUE(waitFor([&] { return windowInfo(id).geometry.topLeft() == moved; }, kLong));
    click(1, moved + kFermer);
    const unsigned long box = newWindow({id});
    ASSERT_NE(box, 0u);
    const QString text = boxText(box);
    EXPECT_TRUE(text.contains(QStringLiteral("Impossible d'enregistrer le fichier de paramètres")))
        << text.toStdString();
    keyTo(box, "Return");
    ASSERT_TRUE(ends());
    EXPECT_EQ(zel.exitCode(), 1);
    EXPECT_EQ(content("zel.prm"), kParam);
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("zel.prm*")}, QDir::Files),
              QStringList{QStringLiteral("zel.prm")});
}

TEST_F(Wine, AMalformedFileStopsWithItsMessage) {
    QByteArray malformed = kParam;
    malformed.replace("455:230|", "455:230|1:1|2:2|"); // six cities, for five places
    setParam(malformed);
    start();
    const unsigned long box = window();
    ASSERT_NE(box, 0u);
    EXPECT_NE(windowInfo(box).geometry.size(), kStrip.size());
    const QString text = boxText(box);
    EXPECT_TRUE(text.contains(QStringLiteral(
        "La ligne 1 du fichier de paramètres compte 6 enregistrements ; elle ne peut pas en "
        "avoir plus de 5.")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ZeL va s'arrêter."))) << text.toStdString();
    keyTo(box, "Return");
    ASSERT_TRUE(ends());
    EXPECT_EQ(zel.exitCode(), 1);
    EXPECT_EQ(content("zel.prm"), malformed);
}

TEST_F(Wine, AKeptCountdownComesBackAfterARestart) {
    start();
    unsigned long id = window();
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(waitFor([&] { return windowInfo(id).geometry == kStrip; }, kLong));
    typeInT0("1.00.00");
    ASSERT_TRUE(waitFor([&] { return content("zel.decomptes").contains("\nT0 "); }, kLong));
    const QByteArray kept = content("zel.decomptes");
    click(1, kStrip.topLeft() + kFermer);
    ASSERT_TRUE(ends());
    EXPECT_EQ(zel.exitCode(), 0);

    start();
    id = window();
    ASSERT_NE(id, 0u);
    // Going on: the running colour, and the same start kept.
    EXPECT_TRUE(
        waitFor([&] { return colourAt(kT0 + QPoint(-25, 0)) == QColor(255, 192, 128); }, kLong));
    screenshot("wine-kept");
    EXPECT_TRUE(content("zel.decomptes").contains(kept.split('\n').value(1)))
        << content("zel.decomptes").toStdString();
    click(1, kStrip.topLeft() + kFermer);
    ASSERT_TRUE(ends());
}

TEST_F(Wine, TheOtherThreeWindowsOpenFromTheStrip) {
    start();
    const unsigned long id = window();
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(waitFor([&] { return windowInfo(id).geometry == kStrip; }, kLong));
    QList<unsigned long> known{id};
    for (const QPoint& button : {kAttaque, kTransport, kParam_}) {
        click(1, kStrip.topLeft() + button);
        const unsigned long opened = newWindow(known);
        EXPECT_NE(opened, 0u) << button.x();
        known << opened;
    }
    screenshot("wine-windows");
    EXPECT_EQ(shown().size(), 4);
}

// The screen's scale as the player sets it in Windows (dots per inch, 96 at
// 100 %), for the processes started while it lives.
class Scale {
public:
    explicit Scale(int dpi) { set(dpi); }
    ~Scale() { set(96); }

private:
    static void set(int dpi) {
        QProcess reg;
        reg.start(QStringLiteral("wine"),
                  {QStringLiteral("reg"), QStringLiteral("add"),
                   QStringLiteral("HKCU\\Control Panel\\Desktop"), QStringLiteral("/v"),
                   QStringLiteral("LogPixels"), QStringLiteral("/t"), QStringLiteral("REG_DWORD"),
                   QStringLiteral("/d"), QString::number(dpi), QStringLiteral("/f")});
        EXPECT_TRUE(reg.waitForFinished(kLong) && reg.exitCode() == 0)
            << reg.readAllStandardError().toStdString();
    }
};

TEST_F(Wine, AtTwiceTheScaleTheStripIsTwiceAsLarge) {
    // Aware of each screen's scale: Windows (and Wine) would otherwise give
    // it 96 dots per inch and leave it small.
    const Scale twice(192);
    start();
    const unsigned long id = window();
    ASSERT_NE(id, 0u);
    const QRect scaled(kStrip.topLeft() * 2, kStrip.size() * 2);
    EXPECT_TRUE(waitFor([&] { return windowInfo(id).geometry == scaled; }, kLong))
        << windowInfo(id).geometry.x() << "," << windowInfo(id).geometry.y() << " "
        << windowInfo(id).geometry.width() << "x" << windowInfo(id).geometry.height();
    screenshot("wine-scaled");
    click(1, scaled.topLeft() + kFermer * 2);
    ASSERT_TRUE(ends());
    EXPECT_EQ(zel.exitCode(), 0);
}

TEST_F(Wine, VersionAndHelpReachTheOutput) {
    const std::pair<const char*, const char*> cases[] = {
        {"--version", "Licence GPL-3.0-or-later"},
        {"--help", "Utilisation : zel"},
    };
    for (const auto& [option, expected] : cases) {
        QProcess answer;
        answer.start(QStringLiteral("wine"), {path("zel.exe"), QLatin1String(option)});
        ASSERT_TRUE(answer.waitForFinished(kLong));
        EXPECT_EQ(answer.exitCode(), 0) << option;
        const QString text = QString::fromLatin1(answer.readAllStandardOutput());
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << option << ": " << text.toStdString();
    }
    EXPECT_TRUE(shown().isEmpty()); // no box: the output took it
}

TEST_F(Wine, FromAConsoleTheVersionIsWrittenInIt) {
    // cmd in a console of its own (on a terminal that script makes), which
    // waits for ZeL here (start /wait): a windowed program has no console of
    // its own, and writes in its parent's.
    QProcess console;
    console.setWorkingDirectory(folder);
    console.setProcessChannelMode(QProcess::MergedChannels);
    console.start(QStringLiteral("script"),
                  {QStringLiteral("-qec"),
                   QStringLiteral("wine cmd /c start /wait zel.exe --version"),
                   QStringLiteral("/dev/null")});
    ASSERT_TRUE(console.waitForFinished(kLong));
    EXPECT_EQ(console.exitCode(), 0);
    // What the terminal shows, without the console's cursor commands.
    QString text = QString::fromUtf8(console.readAll());
    text.remove(QRegularExpression(QStringLiteral("\x1b\\[[0-9;?]*[A-Za-z]|\r")));
    EXPECT_TRUE(text.contains(
        QStringLiteral("ZeL 1.0\nLicence GPL-3.0-or-later : GNU GPL version 3 ou ult")))
        << text.toStdString();
    EXPECT_TRUE(shown().isEmpty()); // no box: the console took it
}

TEST_F(Wine, WithNowhereToWriteTheVersionComesInAMessageBox) {
    // Started neither from a console nor with its output redirected (as from
    // the Explorer): the answer comes in a box, and the program ends once it
    // is closed.
    zel.setStandardOutputFile(QProcess::nullDevice());
    start({QStringLiteral("--version")});
    const unsigned long box = window();
    ASSERT_NE(box, 0u);
    screenshot("wine-version");
    // A system box (Wine's copies no text): its title, and not the strip.
    EXPECT_EQ(property(box, QStringLiteral("WM_NAME")), QStringLiteral("\"ZeL\""));
    EXPECT_NE(windowInfo(box).geometry.size(), kStrip.size());
    keyTo(box, "Return");
    ASSERT_TRUE(ends());
    EXPECT_EQ(zel.exitCode(), 0);
}

// One ZeL per settings file on Windows, told by the file itself: a second
// start on it by a hard link in another folder ends at once, and the first
// runs on; stopped, the first is said not to answer, and the second start
// ends with a failure once its box is closed.
TEST_F(Wine, ASecondStartOnTheFileByAHardLinkEndsAndAStoppedFirstIsReported) {
    start();
    const unsigned long id = window();
    ASSERT_NE(id, 0u);
    const QString other = qEnvironmentVariable("ZEL_WINE_WORK") + QStringLiteral("/autre");
    ASSERT_TRUE(QDir().mkpath(other));
    const QString link = other + QStringLiteral("/lien.prm");
    QFile::remove(link);
    ASSERT_EQ(
        ::link(QFile::encodeName(path("zel.prm")).constData(), QFile::encodeName(link).constData()),
        0);
    auto second = [&](QProcess& p) {
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.setWorkingDirectory(QDir::rootPath());
        p.start(QStringLiteral("wine"), {path("zel.exe"), QStringLiteral("--settings"),
                                         QStringLiteral("Z:") + QDir::toNativeSeparators(link)});
    };
    QProcess byLink;
    second(byLink);
    EXPECT_TRUE(waitFor([&] { return byLink.state() == QProcess::NotRunning; }, kLong));
    EXPECT_EQ(byLink.exitCode(), 0);
    EXPECT_EQ(shown(), QList<unsigned long>{id});
    EXPECT_EQ(zel.state(), QProcess::Running);

    ASSERT_EQ(::kill(pid_t(zel.processId()), SIGSTOP), 0);
    QProcess stopped;
    second(stopped);
    const unsigned long box = newWindow({id});
    ASSERT_NE(box, 0u);
    const QString text = boxText(box);
    EXPECT_TRUE(text.contains(QStringLiteral("mais ne répond pas."))) << text.toStdString();
    keyTo(box, "Return");
    EXPECT_TRUE(waitFor([&] { return stopped.state() == QProcess::NotRunning; }, kLong));
    EXPECT_EQ(stopped.exitCode(), 1);
    ::kill(pid_t(zel.processId()), SIGCONT);
    EXPECT_EQ(content("zel.prm"), kParam);
}

// Wine's notification area: its own small window of icons (explorer.exe),
// where no tray of the X display takes them.
unsigned long wineTray() {
    unsigned long found = 0;
    waitFor(
        [&] {
            const QList<unsigned long> trays = windowsOfClass(QStringLiteral("explorer.exe"));
            for (unsigned long w : trays)
                if (property(w, QStringLiteral("WM_NAME")).contains(QStringLiteral("System Tray")))
                    found = w;
            return found != 0;
        },
        kLong);
    return found;
}

// The end's box in the topmost layer, and its notification asked of the
// shell through the tray icon, silent, then taken off when the box is
// closed: Wine's notification area says what it was asked
// (WINEDEBUG=+systray: a change of the icon's notification is its NIF_INFO,
// flags 0x10).
TEST_F(Wine, AnEndsBoxIsTopmostAndItsNotificationGoesThroughTheTrayIcon) {
    start({}, QStringLiteral("-all,+systray"));
    QByteArray said;
    const QRegularExpression info(
        QStringLiteral("modify_icon id=0x0 hwnd=[0-9a-fA-F]+ flags=10\\b"));
    const auto notifications = [&] {
        said += zel.readAllStandardError();
        return int(QString::fromLatin1(said).count(info));
    };
    const unsigned long id = window();
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(waitFor([&] { return windowInfo(id).geometry == kStrip; }, kLong));
    ASSERT_NE(wineTray(), 0u) << "the program's icon made no notification area";
    EXPECT_EQ(notifications(), 0);
    typeInT0("0.00.02");
    const unsigned long box = newWindow({id});
    ASSERT_NE(box, 0u);
    EXPECT_TRUE(waitFor(
        [&] {
            return property(box, QStringLiteral("_NET_WM_STATE"))
                .contains(QStringLiteral("_NET_WM_STATE_ABOVE"));
        },
        kLong))
        << "the end's box is not in the topmost layer";
    EXPECT_TRUE(waitFor([&] { return notifications() == 1; }, kLong)) << said.toStdString();
    keyTo(box, "Return");
    EXPECT_TRUE(waitFor([&] { return shown() == QList<unsigned long>{id}; }, kLong));
    // Taken off with the box.
    EXPECT_TRUE(waitFor([&] { return notifications() == 2; }, kLong));
    click(1, kStrip.topLeft() + kFermer);
    ASSERT_TRUE(ends());
    EXPECT_EQ(zel.exitCode(), 0);
}

// The icon's menu, opened with the real pointer in Wine's notification
// area and used with the keyboard: it opens the attack planner, and
// "Fermer" ends ZeL as the close image does, the strip's new place saved
// (the attack planner still open).
TEST_F(Wine, TheTrayIconsMenuOpensAWindowAndEndsZeLWithItsSave) {
    start();
    const unsigned long id = window();
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(waitFor([&] { return windowInfo(id).geometry == kStrip; }, kLong));
    const unsigned long tray = wineTray();
    ASSERT_NE(tray, 0u);
    // Its first icon, the program's.
    const QPoint icon = windowInfo(tray).geometry.topLeft() + QPoint(10, 10);
    screenshot("wine-tray");

    const auto menu = [&](const QStringList& keys) {
        const QList<unsigned long> before = shown();
        click(3, icon);
        const unsigned long opened = newWindow(before);
        EXPECT_NE(opened, 0u) << "no menu";
        screenshot("wine-tray-menu");
        xdotool(QStringList{QStringLiteral("key")} + keys + QStringList{QStringLiteral("Return")});
    };
    // The third line down: the inactive line (Windows' style lets the keys
    // stop on it), "Afficher ZeL", then the attack planner.
    menu({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down")});
    QList<unsigned long> known{id};
    const unsigned long attack = newWindow(known);
    ASSERT_NE(attack, 0u);
    EXPECT_TRUE(property(attack, QStringLiteral("WM_NAME")).contains(QStringLiteral("Attaque")));

    drag(1, kStrip.topLeft() + QPoint(21, 8), kStrip.topLeft() + QPoint(51, 28));
    ASSERT_TRUE(waitFor(
        [&] { return windowInfo(id).geometry.topLeft() == kStrip.topLeft() + QPoint(30, 20); },
        kLong));
    // Up from the top: the last line, "Fermer".
    menu({QStringLiteral("Up")});
    ASSERT_TRUE(ends());
    EXPECT_EQ(zel.exitCode(), 0);
    QByteArray moved = kParam;
    moved.replace("6000:4500:0:1:1|", "6450:4800:0:1:1|");
    EXPECT_EQ(content("zel.prm"), moved);
}

} // namespace
