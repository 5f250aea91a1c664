// The program as a player gets it, for the tests that start it as a process
// of its own: a portable folder installed from the build (cmake --install of
// its portable component), its settings file, and the program started there,
// found and driven from outside.
#pragma once

#include "xtools.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace zel::x11 {

inline const QByteArray kParam =
    "120:45|300:612|455:230|610:508\r\n"
    "240:33.33: |180:20.20:oui|60:06.06: |180:24.24:oui|150:18.18:oui|180:22.22:oui|"
    "90:12.12:oui|120:15.15: |300:36.36: |360:48.48: |420:54.54: |480:60.61: \r\n"
    "6000:4500:0:1:1|13380:300:0:1:1|9030:300:0:1000:0\r\n";

class Installed : public ::testing::Test {
protected:
    // One portable folder for the whole suite: cmake --install of the build's
    // portable component.
    static void SetUpTestSuite() {
        folder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(folder->isValid());
        QProcess install;
        install.start(QStringLiteral(ZEL_CMAKE_COMMAND),
                      {QStringLiteral("--install"), QStringLiteral(ZEL_BUILD_DIR),
                       QStringLiteral("--component"), QStringLiteral("portable"),
                       QStringLiteral("--prefix"), folder->path()});
        ASSERT_TRUE(install.waitForFinished(120000));
        ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    }
    static void TearDownTestSuite() { folder.reset(); }

    void SetUp() override {
        ASSERT_TRUE(QFile::exists(path("zel")));
        ASSERT_TRUE(QDir(path("sons")).exists());
        QFile::remove(path("zel.decomptes")); // the countdowns a test left running
        setParam(kParam);
    }
    void TearDown() override {
        if (zel.state() != QProcess::NotRunning) {
            zel.kill();
            zel.waitForFinished(5000);
        }
    }

    static QString path(const char* name) {
        return QDir(folder->path()).filePath(QLatin1String(name));
    }
    static void setParam(const QByteArray& content) {
        QFile f(path("zel.prm"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    static QByteArray param() { return content("zel.prm"); }
    static QByteArray content(const char* name) {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void start() {
        zel.setProgram(path("zel"));
        zel.setProcessEnvironment(environment);
        zel.setWorkingDirectory(QDir::rootPath()); // the file is found beside the program
        // Its own reports (a sanitizer's above all) appear in the test's output.
        zel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        zel.start();
        ASSERT_TRUE(zel.waitForStarted(10000));
    }
    // The one window the program shows, once it is mapped.
    unsigned long window() {
        QList<unsigned long> ids;
        waitFor([&] { return !(ids = windowsOf(zel.processId())).isEmpty(); }, 15000);
        EXPECT_EQ(ids.size(), 1);
        return ids.value(0);
    }
    // Whether the running program has that library mapped.
    bool loaded(const char* library) const {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(zel.processId()));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
    }
    bool ends(int limitMs = 15000) {
        return waitFor([&] { return zel.state() == QProcess::NotRunning; }, limitMs);
    }
    // Gives the keyboard to a window, then types a key.
    static void key(unsigned long id, const char* name) {
        xdotool({QStringLiteral("windowactivate"), QString::number(id)});
        waitFor([&] {
            return xdotool({QStringLiteral("getactivewindow")}).trimmed() == QString::number(id);
        });
        xdotool({QStringLiteral("key"), QLatin1String(name)});
    }

    static inline std::unique_ptr<QTemporaryDir> folder;
    QProcess zel;
    // What the program is started with: the test's own environment unless a
    // test changes it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

} // namespace zel::x11
