// The Debian package as a player gets it: made by cpack from this build,
// unpacked in a scratch folder (nothing installed on the machine), checked
// the way Debian and desktops check packages, and its program started as an
// ordinary user (nobody, when the tests run as root) with a home of its own.
#include "xtools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

using namespace zel::x11;

namespace {

const char* const kAppId = "io.github.zel_compagnon.ZeL";

struct Ran {
    int code = -1;
    QString out, err;
};

Ran runTool(const QString& program, const QStringList& arguments, int limitMs = 120000,
            const QString& folder = {}) {
    QProcess p;
    if (!folder.isEmpty()) p.setWorkingDirectory(folder);
    p.start(program, arguments);
    Ran r;
    if (!p.waitForFinished(limitMs)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("%1 did not finish").arg(program);
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

class Package : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Under /tmp and open to all: the player below is another user.
        scratch = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/zel-package-XXXXXX"));
        ASSERT_TRUE(scratch->isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(scratch->path()).constData(), 0755), 0);
        const Ran made =
            runTool(QStringLiteral(ZEL_CPACK_COMMAND),
                    {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), at("out")},
                    240000, QStringLiteral(ZEL_BUILD_DIR));
        ASSERT_EQ(made.code, 0) << made.out.toStdString() << made.err.toStdString();
        const QStringList debs =
            QDir(at("out")).entryList({QStringLiteral("zel_*.deb")}, QDir::Files);
        ASSERT_EQ(debs.size(), 1) << debs.join(' ').toStdString();
        deb = QDir(at("out")).filePath(debs.first());
        const Ran unpacked =
            runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, at("root")});
        ASSERT_EQ(unpacked.code, 0) << unpacked.err.toStdString();
        ASSERT_EQ(::chmod(QFile::encodeName(at("root")).constData(), 0755), 0);
    }
    static void TearDownTestSuite() { scratch.reset(); }

    // A fresh home for the player, with nothing in it.
    void SetUp() override {
        ASSERT_TRUE(scratch) << "the package could not be made";
        ASSERT_TRUE(QFileInfo(program()).isExecutable());
        QDir(at("home")).removeRecursively();
        QDir(at("runtime")).removeRecursively();
        for (const char* folder : {"home", "runtime"}) {
            ASSERT_TRUE(QDir().mkdir(at(folder)));
            giveToPlayer(at(folder));
            ASSERT_EQ(::chmod(QFile::encodeName(at(folder)).constData(), 0700), 0);
        }
    }
    void TearDown() override {
        if (zel.state() != QProcess::NotRunning) {
            zel.kill();
            zel.waitForFinished(5000);
        }
    }

    static QString at(const char* relative) {
        return QDir(scratch->path()).filePath(QLatin1String(relative));
    }
    static QString program() { return at("root/usr/bin/zel"); }
    static QString ownFile() { return at("home/.config/zel/zel.prm"); }
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Root runs the program as nobody; anyone else runs it as themselves.
    static bool asRoot() { return ::geteuid() == 0; }
    static void giveToPlayer(const QString& path) {
        if (!asRoot()) return;
        const passwd* nobody = ::getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    static uid_t playerUid() {
        if (!asRoot()) return ::geteuid();
        const passwd* nobody = ::getpwnam("nobody");
        return nobody ? nobody->pw_uid : uid_t(-1);
    }

    // The player's environment: a home of its own, no configuration folder
    // named (so ~/.config is the one), and the test's X server when asked.
    static QProcessEnvironment environment(bool display) {
        QProcessEnvironment env;
        env.insert(QStringLiteral("HOME"), at("home"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), at("runtime"));
        env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        if (display) {
            const QProcessEnvironment ours = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("DISPLAY"), ours.value(QStringLiteral("DISPLAY")));
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        }
        return env;
    }
    static void asPlayer(QProcess& p, const QStringList& arguments, bool display) {
        p.setProcessEnvironment(environment(display));
        p.setWorkingDirectory(at("home"));
        if (asRoot()) {
            const passwd* nobody = ::getpwnam("nobody");
            ASSERT_NE(nobody, nullptr);
            p.setProgram(QStringLiteral("setpriv"));
            p.setArguments(QStringList{QStringLiteral("--reuid=%1").arg(nobody->pw_uid),
                                       QStringLiteral("--regid=%1").arg(nobody->pw_gid),
                                       QStringLiteral("--clear-groups"), QStringLiteral("--"),
                                       program()} +
                           arguments);
        } else {
            p.setProgram(program());
            p.setArguments(arguments);
        }
    }

    void start(const QStringList& arguments = {}) {
        asPlayer(zel, arguments, true);
        zel.start();
        ASSERT_TRUE(zel.waitForStarted(10000));
    }
    unsigned long window() {
        QList<unsigned long> ids;
        waitFor([&] { return !(ids = windowsOf(zel.processId())).isEmpty(); }, 15000);
        EXPECT_EQ(ids.size(), 1) << zel.readAllStandardError().toStdString();
        return ids.value(0);
    }
    bool ends(int limitMs = 15000) {
        return waitFor([&] { return zel.state() == QProcess::NotRunning; }, limitMs);
    }
    // Drags the strip by its left part, then closes with the close image.
    void moveAndClose(unsigned long id, QPoint by) {
        const QPoint from = windowInfo(id).geometry.topLeft();
        drag(1, from + QPoint(21, 8), from + QPoint(21, 8) + by);
        EXPECT_TRUE(waitFor([&] { return windowInfo(id).geometry.topLeft() == from + by; }));
        click(1, from + by + QPoint(164, 9)); // the middle of IFermer
        ASSERT_TRUE(ends());
        EXPECT_EQ(zel.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(zel.exitCode(), 0) << zel.readAllStandardError().toStdString();
    }

    static inline std::unique_ptr<QTemporaryDir> scratch;
    static inline QString deb;
    QProcess zel;
};

TEST_F(Package, ItPassesDebianAndDesktopChecks) {
    // The dependencies were found from the libraries.
    const Ran depends =
        runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Depends")});
    for (const char* library :
         {"libqt6widgets6", "libqt6svg6", "libpulse0", "libqt6dbus6", "libc6"})
        EXPECT_TRUE(depends.out.contains(QLatin1String(library))) << depends.out.toStdString();
    // The cues go through the audio server's client library, not Qt Multimedia.
    EXPECT_FALSE(depends.out.contains(QLatin1String("multimedia"))) << depends.out.toStdString();
    // The package that holds Qt's xcb platform plugin, the one the program
    // asks for, as dpkg knows it on this machine; and the Wayland one only
    // suggested.
    const Ran owner =
        runTool(QStringLiteral("dpkg"),
                {QStringLiteral("-S"), QStringLiteral("*/qt6/plugins/platforms/libqxcb.so")});
    ASSERT_EQ(owner.code, 0) << owner.err.toStdString();
    const QString xcbPackage = owner.out.section(u':', 0, 0).trimmed();
    ASSERT_FALSE(xcbPackage.isEmpty());
    const QStringList depended = depends.out.split(u',');
    EXPECT_TRUE(std::any_of(
        depended.begin(), depended.end(),
        [&](const QString& d) { return d.trimmed().section(u' ', 0, 0) == xcbPackage; }))
        << xcbPackage.toStdString() << " in " << depends.out.toStdString();
    const Ran suggests = runTool(QStringLiteral("dpkg-deb"),
                                 {QStringLiteral("-f"), deb, QStringLiteral("Suggests")});
    EXPECT_EQ(suggests.out.trimmed(), QStringLiteral("qt6-wayland"));
    const Ran recommends = runTool(QStringLiteral("dpkg-deb"),
                                   {QStringLiteral("-f"), deb, QStringLiteral("Recommends")});
    EXPECT_FALSE(recommends.out.contains(QStringLiteral("wayland")))
        << recommends.out.toStdString();

    const Ran lintian = runTool(QStringLiteral("lintian"),
                                {QStringLiteral("--tag-display-limit"), QStringLiteral("0"), deb});
    EXPECT_GE(lintian.code, 0) << lintian.err.toStdString();
    for (const QString& line : lintian.out.split(u'\n'))
        EXPECT_FALSE(line.startsWith(QStringLiteral("E: "))) << line.toStdString();

    const QString desktop =
        at("root/usr/share/applications/") + QLatin1String(kAppId) + QStringLiteral(".desktop");
    const Ran entry = runTool(QStringLiteral("desktop-file-validate"), {desktop});
    EXPECT_EQ(entry.code, 0) << entry.out.toStdString() << entry.err.toStdString();
    EXPECT_TRUE(entry.out.trimmed().isEmpty()) << entry.out.toStdString(); // not even a hint
    EXPECT_TRUE(read(desktop).contains("\nExec=zel\n"));

    const Ran metainfo = runTool(
        QStringLiteral("appstreamcli"),
        {QStringLiteral("validate"), QStringLiteral("--no-net"),
         at("root/usr/share/metainfo/") + QLatin1String(kAppId) + QStringLiteral(".metainfo.xml")});
    EXPECT_EQ(metainfo.code, 0) << metainfo.out.toStdString() << metainfo.err.toStdString();

    for (const QString& file :
         {QStringLiteral("usr/share/icons/hicolor/scalable/apps/") + QLatin1String(kAppId) + ".svg",
          QStringLiteral("usr/share/man/man1/zel.1.gz"),
          QStringLiteral("usr/share/man/fr/man1/zel.1.gz"),
          QStringLiteral("usr/lib/zel/plugins/zel_sound.so"),
          QStringLiteral("usr/share/zel/zel.prm"), QStringLiteral("usr/share/zel/sons/FinOr.wav")})
        EXPECT_TRUE(QFileInfo::exists(at("root/") + file)) << file.toStdString();
    // Nothing of the portable folder in the package.
    EXPECT_FALSE(QFileInfo::exists(at("root/usr/zel.prm")));
    EXPECT_FALSE(QFileInfo::exists(at("root/usr/bin/zel.prm")));
    EXPECT_FALSE(QFileInfo::exists(at("root/usr/bin/sons")));
}

TEST_F(Package, TheFirstStartMakesThePlayersFileWhichKeepsTheWindowsPlace) {
    start();
    unsigned long id = window();
    ASSERT_NE(id, 0u);
    // The player's file, made from the default, in a folder of their own.
    const QByteArray byDefault = read(at("root/usr/share/zel/zel.prm"));
    ASSERT_FALSE(byDefault.isEmpty());
    EXPECT_EQ(read(ownFile()), byDefault);
    EXPECT_EQ(QFileInfo(ownFile()).ownerId(), playerUid());
    EXPECT_EQ(QFileInfo(at("home/.config")).permissions() & 0x0077, QFile::Permissions{});
    // The default file places the window at 16275, 300 twips.
    EXPECT_EQ(windowInfo(id).geometry.topLeft(), QPoint(1085, 20));

    moveAndClose(id, {-200, 100});
    EXPECT_TRUE(read(ownFile()).contains("\r\n13275:1800:")) << read(ownFile()).toStdString();
    EXPECT_EQ(read(at("root/usr/share/zel/zel.prm")), byDefault);

    // The next start opens where the window was left.
    start();
    id = window();
    ASSERT_NE(id, 0u);
    EXPECT_EQ(windowInfo(id).geometry.topLeft(), QPoint(885, 120));
    const QByteArray saved = read(ownFile());
    click(1, QPoint(885, 120) + QPoint(164, 9)); // closed where it opened: nothing to save
    ASSERT_TRUE(ends());
    EXPECT_EQ(zel.exitCode(), 0);
    EXPECT_EQ(read(ownFile()), saved);
}

TEST_F(Package, AFileNamedWithSettingsIsUsedInsteadAndItsCuesAreHeard) {
    // Sound on, no end message, the window at 400, 300 pixels.
    const QByteArray monde2 =
        "120:45|300:612|455:230|610:508\r\n"
        "240:33.33: |180:20.20:oui|60:06.06: |180:24.24:oui|150:18.18:oui|180:22.22:oui|"
        "90:12.12:oui|120:15.15: |300:36.36: |360:48.48: |420:54.54: |480:60.61: \r\n"
        "6000:4500:0:0:1|13380:300:0:1:1|9030:300:0:1000:0\r\n";
    const QString file = at("home/monde2.prm");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(monde2);
    }
    giveToPlayer(file);

    start({QStringLiteral("--settings"), file});
    const unsigned long id = window();
    ASSERT_NE(id, 0u);
    EXPECT_EQ(windowInfo(id).geometry.topLeft(), QPoint(400, 300));
    // A countdown started at 0 ends with its cue, from the package's module
    // and sounds.
    click(1, {400 + 36 + 28, 300 + 20 + 8}); // the middle of T(0)
    xdotool({QStringLiteral("type"), QStringLiteral("0")});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    EXPECT_TRUE(waitFor([&] {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(zel.processId()));
        return maps.open(QIODevice::ReadOnly) &&
               maps.readAll().contains("usr/lib/zel/plugins/zel_sound.so");
    }));

    moveAndClose(id, {30, 20});
    EXPECT_TRUE(read(file).contains("\r\n6450:4800:0:0:1|")) << read(file).toStdString();
    EXPECT_FALSE(QFileInfo::exists(at("home/.config"))); // the player's own file is not made
}

// Without any display: help and version answer, a mistyped option is refused
// with a failure, and nothing tries to open a window (it would fail here).
TEST_F(Package, TheCommandLineAnswersWithoutADisplay) {
    struct Case {
        const char* option;
        int code;
        const char* out;
        const char* err;
    };
    for (const Case c :
         {Case{"--help", 0, "Utilisation : zel [options]", ""}, Case{"--version", 0, "ZeL 1.", ""},
          Case{"--bavard", 2, "", "zel : option inconnue : « bavard »."}}) {
        SCOPED_TRACE(c.option);
        QProcess p;
        asPlayer(p, {QString::fromLatin1(c.option)}, false);
        p.start();
        ASSERT_TRUE(p.waitForFinished(15000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), c.code);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_TRUE(out.contains(QString::fromUtf8(c.out))) << out.toStdString();
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.err))) << err.toStdString();
        if (c.code == 0) {
            EXPECT_TRUE(err.isEmpty()) << err.toStdString();
        }
    }
    EXPECT_FALSE(QFileInfo::exists(at("home/.config")));
}

} // namespace
