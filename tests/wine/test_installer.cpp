// The Windows installer as a player runs it, in a Wine prefix of its own
// (tests/wine/run.sh): silently (/S), then ZeL started from its Start-menu
// shortcut and driven by the real pointer and keyboard (XTEST), then the
// uninstaller that the apps list names. Each test starts with nothing of
// ZeL in the prefix. The resources of the installed zel.exe are read back
// with wrestool and icotool (icoutils).
#include "xtools.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <set>

using namespace zel::x11;

namespace {

constexpr int kLong = 60000;
const QString kUninstallKey =
    QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZeL");
// The strip where the shipped zel.prm puts it (16275, 300 twips), and its
// first city's construction box and close image.
const QPoint kDefaultPlace(1085, 20);
const QPoint kT0(36 + 28, 20 + 8), kFermer(164, 9);

QByteArray fileContent(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs a program to its end within the limit; its exit code, -1 when it
// did not end.
int runToEnd(const QString& program, const QStringList& arguments, QByteArray* output = nullptr) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForStarted(kLong)) return -1;
    const bool ended = waitFor([&] { return process.state() == QProcess::NotRunning; }, 2 * kLong);
    if (!ended) {
        process.kill();
        process.waitForFinished(10000);
        return -1;
    }
    if (output) *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Waits for every process of the prefix to end: an NSIS uninstaller goes on
// in a copy of itself after the one started has ended.
void prefixIdle() {
    EXPECT_EQ(runToEnd(QStringLiteral("wineserver"), {QStringLiteral("-w")}), 0);
}

QString winepath(const char* way, const QString& path) {
    QByteArray out;
    runToEnd(QStringLiteral("winepath"), {QLatin1String(way), path}, &out);
    return QString::fromUtf8(out).trimmed();
}
QString unixPath(const QString& windows) {
    return winepath("-u", windows);
}

// The values of a registry key, read from its export (UTF-16, escaped
// strings, dwords in hexadecimal given here in decimal); none when the key
// is missing.
QMap<QString, QString> registryKey(const QString& key) {
    const QString file = qEnvironmentVariable("ZEL_WINE_WORK") + QStringLiteral("/key.reg");
    QFile::remove(file);
    QMap<QString, QString> values;
    if (runToEnd(QStringLiteral("wine"), {QStringLiteral("reg"), QStringLiteral("export"), key,
                                          winepath("-w", file), QStringLiteral("/y")}) != 0)
        return values;
    const QByteArray bytes = fileContent(file);
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    static const QRegularExpression text_(QStringLiteral("^\"([^\"]+)\"=\"(.*)\"$"));
    static const QRegularExpression dword(QStringLiteral("^\"([^\"]+)\"=dword:([0-9a-f]{8})$"));
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        if (const auto m = text_.match(line); m.hasMatch()) {
            QString value = m.captured(2);
            value.replace(QStringLiteral("\\\""), QStringLiteral("\""));
            value.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
            values[m.captured(1)] = value;
        } else if (const auto d = dword.match(line); d.hasMatch()) {
            values[d.captured(1)] = QString::number(d.captured(2).toUInt(nullptr, 16));
        }
    }
    return values;
}

// The strings of a version resource (VS_VERSIONINFO, read node by node) and
// the file version of its fixed part, major and minor in the high word.
struct Version {
    QMap<QString, QString> strings;
    quint32 fileVersionMs = 0;
    quint32 fileVersionLs = 0;
};

void readVersionNode(const QByteArray& d, int at, Version& version) {
    auto u16 = [&](int i) {
        return i + 2 <= d.size() ? qFromLittleEndian<quint16>(d.constData() + i) : 0;
    };
    auto align = [](int i) { return (i + 3) & ~3; };
    const int length = u16(at), valueLength = u16(at + 2), type = u16(at + 4);
    if (length < 6 || at + length > d.size()) return;
    int pos = at + 6;
    QString key;
    for (; pos + 2 <= at + length && u16(pos) != 0; pos += 2)
        key += QChar(u16(pos));
    pos = align(pos + 2);
    if (type == 1) {
        QString value;
        for (int i = 0; i < valueLength && u16(pos + 2 * i) != 0; ++i)
            value += QChar(u16(pos + 2 * i));
        version.strings[key] = value;
        pos += 2 * valueLength;
    } else {
        if (key == QStringLiteral("VS_VERSION_INFO") && valueLength >= 16 && pos + 16 <= d.size() &&
            qFromLittleEndian<quint32>(d.constData() + pos) == 0xFEEF04BD) {
            version.fileVersionMs = qFromLittleEndian<quint32>(d.constData() + pos + 8);
            version.fileVersionLs = qFromLittleEndian<quint32>(d.constData() + pos + 12);
        }
        pos += valueLength;
    }
    for (pos = align(pos); pos + 6 <= at + length; pos = align(pos + u16(pos))) {
        if (u16(pos) == 0) break;
        readVersionNode(d, pos, version);
    }
}

class Installer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const QString work = qEnvironmentVariable("ZEL_WINE_WORK");
        ASSERT_FALSE(work.isEmpty()) << "run through tests/wine/run.sh";
        ASSERT_TRUE(QFile::exists(QStringLiteral(ZEL_WINDOWS_INSTALLER)))
            << "no installer beside the zip: " << ZEL_WINDOWS_INSTALLER;
        QByteArray out;
        ASSERT_EQ(runToEnd(QStringLiteral("wine"),
                           {QStringLiteral("cmd"), QStringLiteral("/c"),
                            QStringLiteral("echo %APPDATA%?%LOCALAPPDATA%?%USERPROFILE%")},
                           &out),
                  0);
        const QStringList folders = QString::fromUtf8(out).trimmed().split(u'?');
        ASSERT_EQ(folders.size(), 3) << out.toStdString();
        windowsProfile = folders[2];
        appData = unixPath(folders[0]);
        programs = unixPath(folders[1] + QStringLiteral("\\Programs"));
        profile = unixPath(folders[2]);
        ASSERT_FALSE(appData.isEmpty());
        ASSERT_FALSE(programs.isEmpty());
        shortcut = appData + QStringLiteral("/Microsoft/Windows/Start Menu/Programs/ZeL.lnk");
    }

    void SetUp() override {
        // Nothing of ZeL: no program, no entry, no shortcut, no settings.
        runToEnd(QStringLiteral("wine"), {QStringLiteral("reg"), QStringLiteral("delete"),
                                          kUninstallKey, QStringLiteral("/f")});
        for (const QString& folder : {defaultFolder(), accentedFolder(), settings()})
            QDir(folder).removeRecursively();
        QFile::remove(shortcut);
        prefixIdle();
        ASSERT_TRUE(registryKey(kUninstallKey).isEmpty());
    }
    void TearDown() override {
        if (HasFailure())
            screenshot(::testing::UnitTest::GetInstance()->current_test_info()->name());
        if (zel.state() != QProcess::NotRunning) {
            zel.kill();
            zel.waitForFinished(10000);
        }
        QProcess::execute(QStringLiteral("wineserver"), {QStringLiteral("-k")});
        QProcess::execute(QStringLiteral("wineserver"), {QStringLiteral("-w")});
    }

    static QString defaultFolder() { return programs + QStringLiteral("/ZeL"); }
    // Where a player might choose to install it.
    static QString accentedFolder() {
        return profile + QStringLiteral("/Mes jeux/Stratégie à l'été/ZeL");
    }
    static QString settings() { return appData + QStringLiteral("/ZeL"); }

    // The installer, silently, into the given Windows folder or where it
    // chooses, from the command line a player would type: /D= comes last and
    // unquoted, spaces and all, as NSIS wants it (the line goes through cmd,
    // which waits for the installer and gives its exit status).
    static int install(const QString& windowsFolder = {}) {
        QString line =
            winepath("-w", QStringLiteral(ZEL_WINDOWS_INSTALLER)) + QStringLiteral(" /S");
        if (!windowsFolder.isEmpty()) line += QStringLiteral(" /D=") + windowsFolder;
        return runToEnd(QStringLiteral("wine"),
                        {QStringLiteral("cmd"), QStringLiteral("/c"), line});
    }
    // The uninstaller run in place (_?=, the folder it removes), so that
    // its end is waited for and its exit status given.
    static int uninstallInPlace() {
        const QString folder = registryKey(kUninstallKey).value(QStringLiteral("InstallLocation"));
        return runToEnd(QStringLiteral("wine"),
                        {unixPath(folder + QStringLiteral("\\uninstall.exe")), QStringLiteral("/S"),
                         QStringLiteral("_?=") + folder});
    }
    // The uninstaller as the apps list starts it, silently.
    static void uninstall() {
        const QString command = registryKey(kUninstallKey).value(QStringLiteral("UninstallString"));
        ASSERT_TRUE(command.startsWith(u'"') && command.endsWith(u'"')) << command.toStdString();
        EXPECT_EQ(runToEnd(QStringLiteral("wine"),
                           {unixPath(command.mid(1, command.size() - 2)), QStringLiteral("/S")}),
                  0);
        prefixIdle();
    }

    // ZeL from its Start-menu shortcut, as a click on it starts it: the
    // shortcut's own program, folder and arguments (start waits for it).
    void startFromTheShortcut() {
        zel.setProgram(QStringLiteral("wine"));
        zel.setArguments(
            {QStringLiteral("start"), QStringLiteral("/wait"), QStringLiteral("/unix"), shortcut});
        zel.setWorkingDirectory(QDir::rootPath());
        zel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        zel.start();
        ASSERT_TRUE(zel.waitForStarted(kLong));
    }
    bool ends() {
        return waitFor([&] { return zel.state() == QProcess::NotRunning; }, kLong);
    }
    static unsigned long strip() {
        QList<unsigned long> ids;
        waitFor([&] { return !(ids = windowsOfClass(QStringLiteral("zel.exe"))).isEmpty(); },
                kLong);
        EXPECT_EQ(ids.size(), 1);
        return ids.value(0);
    }
    // The strip, once shown at the place, moved by a drag of its title strip;
    // then closed by its close image, which saves.
    void moveAndClose(unsigned long id, QPoint place, QPoint by) {
        ASSERT_TRUE(waitFor([&] { return windowInfo(id).geometry.topLeft() == place; }, kLong))
            << windowInfo(id).geometry.x() << "," << windowInfo(id).geometry.y();
        drag(1, place + QPoint(21, 8), place + QPoint(21, 8) + by);
        ASSERT_TRUE(
            waitFor([&] { return windowInfo(id).geometry.topLeft() == place + by; }, kLong));
        click(1, place + by + kFermer);
        ASSERT_TRUE(ends());
    }

    static inline QString appData, programs, profile, windowsProfile, shortcut;
    QProcess zel;
};

TEST_F(Installer, InstallsForThePlayerAloneWithAStartMenuEntryAndAnEntryInTheAppsList) {
    ASSERT_EQ(install(), 0);
    const QString folder = defaultFolder();
    for (const char* file :
         {"bin/zel.exe", "bin/Qt6Core.dll", "bin/Qt6Gui.dll", "bin/Qt6Widgets.dll",
          "bin/platforms/qwindows.dll", "bin/styles/qwindowsvistastyle.dll", "bin/libstdc++-6.dll",
          "share/zel/zel.prm", "share/zel/sons/fc1.wav", "share/zel/sons/2emeVague.wav",
          "LICENSE.txt", "licences/qt/LGPL-3.0-only.txt", "uninstall.exe"})
        EXPECT_TRUE(QFile::exists(folder + u'/' + QLatin1String(file))) << file;
    // No settings in the program folder, nor any yet in the player's.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/bin/zel.prm")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/zel.prm")));
    EXPECT_FALSE(QFile::exists(settings()));
    EXPECT_EQ(fileContent(folder + QStringLiteral("/share/zel/zel.prm")),
              fileContent(QStringLiteral(ZEL_DEFAULT_PARAM)));
    EXPECT_TRUE(QFile::exists(shortcut));

    const QMap<QString, QString> entry = registryKey(kUninstallKey);
    const QString windowsFolder = entry.value(QStringLiteral("InstallLocation"));
    EXPECT_EQ(unixPath(windowsFolder), folder);
    const std::pair<const char*, QString> values[] = {
        {"DisplayName", QStringLiteral("ZeL")},
        {"DisplayVersion", QStringLiteral(ZEL_VERSION)},
        {"Publisher", QStringLiteral("ZeL")},
        {"DisplayIcon", windowsFolder + QStringLiteral("\\bin\\zel.exe,0")},
        {"UninstallString", u'"' + windowsFolder + QStringLiteral("\\uninstall.exe\"")},
        {"NoModify", QStringLiteral("1")},
        {"NoRepair", QStringLiteral("1")},
    };
    for (const auto& [name, value] : values)
        EXPECT_EQ(entry.value(QLatin1String(name)), value) << name;
    // In kilobytes: the program is some tens of megabytes.
    const int size = entry.value(QStringLiteral("EstimatedSize")).toInt();
    EXPECT_GT(size, 5000);
    EXPECT_LT(size, 200000);

    // Asks for no administrator rights.
    QByteArray manifest;
    ASSERT_EQ(runToEnd(QStringLiteral("wrestool"),
                       {QStringLiteral("-x"), QStringLiteral("--raw"), QStringLiteral("-t"),
                        QStringLiteral("24"), QStringLiteral(ZEL_WINDOWS_INSTALLER)},
                       &manifest),
              0);
    EXPECT_TRUE(manifest.contains("level=\"asInvoker\"")) << manifest.toStdString();
}

TEST_F(Installer, TheShortcutStartsZeLWhichKeepsItsSettingsInThePlayersOwnFolder) {
    ASSERT_EQ(install(), 0);
    const QByteArray shipped = fileContent(defaultFolder() + QStringLiteral("/share/zel/zel.prm"));
    ASSERT_FALSE(shipped.isEmpty());
    const QString param = settings() + QStringLiteral("/zel.prm");

    startFromTheShortcut();
    unsigned long id = strip();
    ASSERT_NE(id, 0u);
    // Made from the shipped one on the first start.
    EXPECT_EQ(fileContent(param), shipped);
    ASSERT_TRUE(waitFor([&] { return windowInfo(id).geometry.topLeft() == kDefaultPlace; }, kLong));
    // A countdown kept beside the settings.
    click(1, kDefaultPlace + kT0);
    xdotool({QStringLiteral("type"), QStringLiteral("1.00.00")});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    EXPECT_TRUE(waitFor(
        [&] {
            return fileContent(settings() + QStringLiteral("/zel.decomptes")).contains("\nT0 ");
        },
        kLong));
    moveAndClose(id, kDefaultPlace, QPoint(-30, 20));
    // The new place saved there (30 and 20 pixels are 450 and 300 twips).
    QByteArray expected = shipped;
    expected.replace("16275:300:", "15825:600:");
    EXPECT_EQ(fileContent(param), expected);
    // The program folder as installed.
    EXPECT_EQ(fileContent(defaultFolder() + QStringLiteral("/share/zel/zel.prm")), shipped);
    for (const char* file : {"bin/zel.prm", "bin/zel.decomptes", "zel.prm", "zel.decomptes"})
        EXPECT_FALSE(QFile::exists(defaultFolder() + u'/' + QLatin1String(file))) << file;

    // And read from there at the next start: the strip where it was left.
    startFromTheShortcut();
    id = strip();
    ASSERT_NE(id, 0u);
    moveAndClose(id, kDefaultPlace + QPoint(-30, 20), QPoint(30, -20));
    EXPECT_EQ(fileContent(param), shipped);
}

TEST_F(Installer, UninstallingRemovesTheProgramAndLeavesThePlayersSettings) {
    ASSERT_EQ(install(), 0);
    // The player's settings and kept countdowns.
    ASSERT_TRUE(QDir().mkpath(settings()));
    const QByteArray own =
        fileContent(QStringLiteral(ZEL_DEFAULT_PARAM)).replace("16275:300:", "900:900:");
    for (const char* file : {"/zel.prm", "/zel.decomptes"}) {
        QFile f(settings() + QLatin1String(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(own);
    }
    uninstall();
    EXPECT_FALSE(QFileInfo::exists(defaultFolder()));
    EXPECT_FALSE(QFile::exists(shortcut));
    EXPECT_TRUE(registryKey(kUninstallKey).isEmpty());
    EXPECT_EQ(fileContent(settings() + QStringLiteral("/zel.prm")), own);
    EXPECT_EQ(fileContent(settings() + QStringLiteral("/zel.decomptes")), own);
}

TEST_F(Installer, InAFolderWithAccentsAndSpacesASecondRunInstallsOverTheFirst) {
    const QString chosen = windowsProfile + QStringLiteral("\\Mes jeux\\Stratégie à l'été\\ZeL");
    ASSERT_EQ(install(chosen), 0);
    ASSERT_TRUE(QFile::exists(accentedFolder() + QStringLiteral("/bin/zel.exe")));
    // Run again, it goes where the first went.
    ASSERT_EQ(install(), 0);
    EXPECT_FALSE(QFileInfo::exists(defaultFolder()));
    EXPECT_EQ(unixPath(registryKey(kUninstallKey).value(QStringLiteral("InstallLocation"))),
              accentedFolder());

    startFromTheShortcut();
    const unsigned long id = strip();
    ASSERT_NE(id, 0u);
    moveAndClose(id, kDefaultPlace, QPoint(-30, 20));
    EXPECT_TRUE(fileContent(settings() + QStringLiteral("/zel.prm")).contains("15825:600:"));

    uninstall();
    EXPECT_FALSE(QFileInfo::exists(accentedFolder()));
    EXPECT_FALSE(QFile::exists(shortcut));
    EXPECT_TRUE(QFile::exists(settings() + QStringLiteral("/zel.prm")));
}

TEST_F(Installer, WhileZeLIsOpenNeitherASecondRunNorTheUninstallerTouchesItsFolder) {
    ASSERT_EQ(install(), 0);
    const QString exe = defaultFolder() + QStringLiteral("/bin/zel.exe");
    const QByteArray program = fileContent(exe);
    startFromTheShortcut();
    const unsigned long id = strip();
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(waitFor([&] { return windowInfo(id).geometry.topLeft() == kDefaultPlace; }, kLong));

    // Silently, the question to close ZeL is answered "cancel".
    EXPECT_NE(install(), 0);
    EXPECT_EQ(fileContent(exe), program);
    EXPECT_NE(uninstallInPlace(), 0);
    EXPECT_EQ(fileContent(exe), program);
    EXPECT_TRUE(QFile::exists(defaultFolder() + QStringLiteral("/share/zel/zel.prm")));
    EXPECT_TRUE(QFile::exists(shortcut));
    EXPECT_FALSE(registryKey(kUninstallKey).isEmpty());
    EXPECT_TRUE(windowInfo(id).viewable);

    // Closed, it goes.
    moveAndClose(id, kDefaultPlace, QPoint(-30, 20));
    uninstall();
    EXPECT_FALSE(QFileInfo::exists(defaultFolder()));
    EXPECT_TRUE(fileContent(settings() + QStringLiteral("/zel.prm")).contains("15825:600:"));
}

TEST_F(Installer, AFolderItCannotWriteInStopsTheInstallWithAFailureAndNoEntry) {
    // A file where the program's folder bin would go.
    ASSERT_TRUE(QDir().mkpath(defaultFolder()));
    QFile blocking(defaultFolder() + QStringLiteral("/bin"));
    ASSERT_TRUE(blocking.open(QIODevice::WriteOnly));
    blocking.close();
    EXPECT_NE(install(), 0);
    EXPECT_TRUE(registryKey(kUninstallKey).isEmpty());
    EXPECT_FALSE(QFile::exists(shortcut));
}

// The resources of a program file (wrestool), in the order Windows reads them.
QStringList resources(const QString& file) {
    QByteArray out;
    EXPECT_EQ(runToEnd(QStringLiteral("wrestool"), {QStringLiteral("-l"), file}, &out), 0);
    return QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
}

TEST_F(Installer, TheProgramCarriesZeLsIconAndItsVersion) {
    ASSERT_EQ(install(), 0);
    const QString exe = defaultFolder() + QStringLiteral("/bin/zel.exe");
    // One icon group, the first, the one the Explorer shows.
    QStringList groups = resources(exe).filter(QStringLiteral("--type=14 "));
    ASSERT_EQ(groups.size(), 1);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ico = dir.filePath(QStringLiteral("zel.ico"));
    ASSERT_EQ(runToEnd(QStringLiteral("wrestool"),
                       {QStringLiteral("-x"), QStringLiteral("-t"), QStringLiteral("14"),
                        QStringLiteral("-o"), ico, exe}),
              0);
    ASSERT_EQ(runToEnd(QStringLiteral("icotool"),
                       {QStringLiteral("-x"), QStringLiteral("-o"), dir.path(), ico}),
              0);
    // Each frame is the SVG icon drawn at its size.
    QSvgRenderer svg(QStringLiteral(ZEL_ICON_SVG));
    ASSERT_TRUE(svg.isValid());
    std::set<int> sizes;
    for (const QString& name : QDir(dir.path()).entryList({QStringLiteral("*.png")})) {
        const QImage frame = QImage(dir.filePath(name)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(frame.isNull()) << name.toStdString();
        ASSERT_EQ(frame.width(), frame.height());
        sizes.insert(frame.width());
        QImage drawn(frame.size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        painter.end();
        drawn = drawn.convertToFormat(QImage::Format_ARGB32);
        int opaque = 0, differing = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                const QRgb a = frame.pixel(x, y), b = drawn.pixel(x, y);
                if (qAlpha(a) == 255) ++opaque;
                if (std::abs(qAlpha(a) - qAlpha(b)) > 2 ||
                    (qAlpha(b) == 255 &&
                     (std::abs(qRed(a) - qRed(b)) > 2 || std::abs(qGreen(a) - qGreen(b)) > 2 ||
                      std::abs(qBlue(a) - qBlue(b)) > 2)))
                    ++differing;
            }
        EXPECT_EQ(differing, 0) << name.toStdString();
        EXPECT_GT(opaque, frame.width() * frame.height() / 3) << name.toStdString();
    }
    EXPECT_EQ(sizes, (std::set<int>{16, 24, 32, 48, 64, 256}));

    QByteArray raw;
    ASSERT_EQ(runToEnd(QStringLiteral("wrestool"),
                       {QStringLiteral("-x"), QStringLiteral("--raw"), QStringLiteral("-t"),
                        QStringLiteral("16"), exe},
                       &raw),
              0);
    Version version;
    readVersionNode(raw, 0, version);
    const std::pair<const char*, const char*> strings[] = {
        {"ProductName", "ZeL"},       {"ProductVersion", ZEL_VERSION},
        {"FileVersion", ZEL_VERSION}, {"OriginalFilename", "zel.exe"},
        {"CompanyName", "ZeL"},       {"FileDescription", "ZeL, compagnon de jeu"},
    };
    for (const auto& [name, value] : strings)
        EXPECT_EQ(version.strings.value(QLatin1String(name)), QString::fromUtf8(value)) << name;
    EXPECT_TRUE(version.strings.value(QStringLiteral("LegalCopyright"))
                    .contains(QStringLiteral("GPL-3.0-or-later")));
    const QStringList parts = QStringLiteral(ZEL_VERSION).split(u'.');
    EXPECT_EQ(version.fileVersionMs, parts.value(0).toUInt() << 16 | parts.value(1).toUInt());
    EXPECT_EQ(version.fileVersionLs, parts.value(2).toUInt() << 16 | parts.value(3).toUInt());
}

} // namespace
