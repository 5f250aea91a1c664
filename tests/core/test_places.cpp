// Where the program finds its settings file and its cues: a portable folder
// (zel.prm beside the executable), an installed program (bin/ with share/zel/
// beside it, the player's own file in the configuration folder), or a file
// named on the command line. Every message names the file really used.
#include "bzel.h"
#include "forms.h"
#include "zeltest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <functional>

using namespace zel;
using namespace zel::test;

namespace {

// An unpacked package: DIR/usr/bin (the executable), DIR/usr/share/zel (the
// default file and the cues), and an empty home.
class SettingsPlaces : public ZelTest {
protected:
    void SetUp() override {
        ZelTest::SetUp();
        root = QDir(dir.path());
        ASSERT_TRUE(root.mkpath(QStringLiteral("usr/bin")));
        ASSERT_TRUE(root.mkpath(QStringLiteral("usr/share/zel/sons")));
        ASSERT_TRUE(root.mkpath(QStringLiteral("home")));
        fake.folder = at("usr/bin");
        fake.config = at("home/.config/zel");
        write(at("usr/share/zel/zel.prm"), sampleParam());
        write(at("usr/share/zel/sons/FinOr.wav"), "RIFF");
        forms::define(Fenetre::FConstruction, [] {
            auto* w = new QWidget;
            w->setAttribute(Qt::WA_DeleteOnClose);
            return w;
        });
    }

    QString at(const char* relative) const { return root.filePath(QLatin1String(relative)); }
    static void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        f.write(bytes);
    }
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString own() const { return at("home/.config/zel/zel.prm"); }
    // A file like the sample whose first city is elsewhere, to tell files apart.
    static QByteArray other() {
        QByteArray bytes = sampleParam();
        bytes.replace("120:45|", "7:8|");
        return bytes;
    }

    QDir root;
};

TEST_F(SettingsPlaces, TheFirstStartOfAnInstalledProgramMakesThePlayersOwnFile) {
    ASSERT_EQ(bZel::Main(), 0);
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_EQ(bZel::CheminParam(), own());
    EXPECT_EQ(read(own()), sampleParam());
    EXPECT_EQ(bZel::Villes(0, VillesColumn::X).text(), QStringLiteral("120"));
#ifdef Q_OS_UNIX
    // The folders made are the player's alone (on Windows the folder of
    // the player's settings is theirs by its access rights, which Qt's
    // permissions do not show).
    for (const char* folder : {"home/.config", "home/.config/zel"})
        EXPECT_EQ(QFileInfo(at(folder)).permissions() & 0x0077, QFile::Permissions{}) << folder;
#endif

    // Saving goes to the player's file, never to the default.
    bZel::Fenetres(Ligne::FConstruction, Colonne::Left) = 6000.0;
    ASSERT_TRUE(bZel::WriteParam());
    EXPECT_TRUE(read(own()).contains("\r\n6000:300:1:1:1|"));
    EXPECT_EQ(read(at("usr/share/zel/zel.prm")), sampleParam());

    // The cues come from share/zel/sons.
    bZel::JoueSon(QStringLiteral("FinOr"), -1);
    EXPECT_EQ(fake.soundPaths, QStringList{at("usr/share/zel/sons/FinOr.wav")});
}

TEST_F(SettingsPlaces, LaterStartsReadThePlayersFileAndLeaveItAsItIs) {
    ASSERT_TRUE(QDir().mkpath(fake.config));
    write(own(), other());
    ASSERT_EQ(bZel::Main(), 0);
    EXPECT_EQ(bZel::Villes(0, VillesColumn::X).text(), QStringLiteral("7"));
    EXPECT_EQ(read(own()), other());
}

TEST_F(SettingsPlaces, APortableFolderKeepsItsFileAndItsCues) {
    write(at("usr/bin/zel.prm"), other());
    ASSERT_TRUE(QDir().mkpath(at("usr/bin/sons")));
    write(at("usr/bin/sons/FinOr.wav"), "RIFF");
    ASSERT_EQ(bZel::Main(), 0);
    EXPECT_EQ(bZel::CheminParam(), at("usr/bin/zel.prm"));
    EXPECT_EQ(bZel::Villes(0, VillesColumn::X).text(), QStringLiteral("7"));
    EXPECT_FALSE(QFileInfo::exists(at("home/.config"))); // nothing made for the player
    bZel::JoueSon(QStringLiteral("FinOr"), -1);
    EXPECT_EQ(fake.soundPaths, QStringList{at("usr/bin/sons/FinOr.wav")});
}

TEST_F(SettingsPlaces, TheRunKeepsTheFileItStartedWith) {
    ASSERT_EQ(bZel::Main(), 0);
    write(at("usr/bin/zel.prm"), other()); // a portable file appears meanwhile
    EXPECT_EQ(bZel::CheminParam(), own());
    ASSERT_TRUE(bZel::ReadParam());
    EXPECT_EQ(bZel::Villes(0, VillesColumn::X).text(), QStringLiteral("120"));
}

TEST_F(SettingsPlaces, AFileNamedOnTheCommandLineIsUsedAndMadeWhenMissing) {
    write(at("usr/bin/zel.prm"), other()); // even beside a portable file
    struct Case {
        const char* file;
        bool exists;
    };
    for (const Case c : {Case{"home/monde1.prm", true}, Case{"home/monde2.prm", false}}) {
        SCOPED_TRACE(c.file);
        const QString path = at(c.file);
        if (c.exists) write(path, sampleParam());
        bZel::FixeCheminParam(path);
        ASSERT_EQ(bZel::Main(), 0);
        EXPECT_TRUE(fake.messages.empty());
        EXPECT_EQ(bZel::CheminParam(), path);
        // A new file starts from the default, here the portable folder's.
        EXPECT_EQ(bZel::Villes(0, VillesColumn::X).text(),
                  c.exists ? QStringLiteral("120") : QStringLiteral("7"));
        bZel::Fenetres(Ligne::FConstruction, Colonne::Left) = 4005.0;
        ASSERT_TRUE(bZel::WriteParam());
        EXPECT_TRUE(read(path).contains("\r\n4005:300:1:1:1|"));
        EXPECT_EQ(read(at("usr/bin/zel.prm")), other());
        EXPECT_FALSE(QFileInfo::exists(at("home/.config")));
    }
}

TEST_F(SettingsPlaces, AFileNamedRelativelyIsTakenFromTheCurrentFolder) {
    bZel::FixeCheminParam(QStringLiteral("monde.prm"));
    EXPECT_EQ(bZel::CheminParam(), QDir::current().absoluteFilePath(QStringLiteral("monde.prm")));
}

// Each failure stops the start with a message naming the files concerned,
// and makes nothing.
TEST_F(SettingsPlaces, WhatCannotBeFoundOrMadeStopsTheStartWithItsMessage) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        QStringList named;   // paths the message names
        const char* says;    // words it says
        const char* notMade; // what must not exist afterwards
    };
    const Case cases[] = {
        {"no default",
         [&] { QFile::remove(at("usr/share/zel/zel.prm")); },
         {own(), at("usr/share/zel/zel.prm")},
         "introuvable",
         "home/.config"},
        {"the folder is a file",
         [&] { write(at("home/.config"), ""); },
         {own()},
         "Impossible de créer",
         "home/.config/zel"},
        {"a named file in a missing folder",
         [&] { bZel::FixeCheminParam(at("home/nulle/part.prm")); },
         {at("home/nulle/part.prm")},
         "Impossible de créer",
         "home/nulle"},
        {"a malformed own file",
         [&] {
             QDir().mkpath(fake.config);
             write(own(), "1:2\r\n");
         },
         {own()},
         "incorrect",
         "usr/bin/zel.prm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same unpacked package.
        QDir(at("home")).removeRecursively();
        QFile::remove(at("home"));
        root.mkpath(QStringLiteral("home"));
        write(at("usr/share/zel/zel.prm"), sampleParam());
        bZel::FixeCheminParam({});
        fake.messages.clear();
        fake.endings.clear();
        c.prepare();

        EXPECT_NE(bZel::Main(), 0);
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.messages[0].icon, MsgIcon::Stop);
        EXPECT_TRUE(fake.messages[0].text.contains(QString::fromUtf8(c.says)))
            << fake.messages[0].text.toStdString();
        for (const QString& path : c.named)
            EXPECT_TRUE(fake.messages[0].text.contains(QDir::toNativeSeparators(path)))
                << path.toStdString() << "\n"
                << fake.messages[0].text.toStdString();
        EXPECT_EQ(fake.endings, std::vector<int>{1});
        EXPECT_FALSE(QFileInfo::exists(at(c.notMade)));
    }
}

} // namespace
