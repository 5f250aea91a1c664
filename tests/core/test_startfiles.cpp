// What the start makes of the files beside the settings: a pipe, a device,
// a folder or a huge file in place of zel.prm or of the kept countdowns is
// refused at once; what an interrupted save left is cleared; a second start
// on a file another ZeL runs on ends at once, having written nothing; a
// portable folder whose zel.prm is missing names that file.
#include "FConstruction.h"
#include "bzel.h"
#include "forms.h"
#include "savefile.h"
#include "secondtimer.h"
#include "zeltest.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace zel;
using namespace zel::test;

namespace {

class StartFiles : public ZelTest {
protected:
    void SetUp() override {
        ZelTest::SetUp();
        forms::define(Fenetre::FConstruction, [this] {
            ++strips;
            auto* w = new QWidget;
            w->setObjectName(QStringLiteral("FConstruction"));
            w->setAttribute(Qt::WA_DeleteOnClose);
            return w;
        });
    }
    QString at(const QString& name) const { return QDir(dir.path()).filePath(name); }
    static void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        f.write(bytes);
    }
    QStringList names() const {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    }
    int strips = 0;
};

// Each stands where zel.prm should be; each is refused at once, with the
// message naming the file, and left as it was.
TEST_F(StartFiles, ASettingsFileThatIsNoRegularFileIsRefusedAtOnce) {
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* says;
    };
    const QString param = paramPath();
    const QString notAFile = QStringLiteral("Le fichier de paramètres est introuvable ou illisible "
                                            ":\r\n%1\r\n(ce n'est pas un fichier ordinaire)")
                                 .arg(QDir::toNativeSeparators(param));
    const Case cases[] = {
        {"a pipe", [&] { ASSERT_EQ(mkfifo(QFile::encodeName(param).constData(), 0600), 0); }, ""},
        {"a link to /dev/zero",
         [&] { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), param)); }, ""},
        {"a link to a pipe",
         [&] {
             ASSERT_EQ(mkfifo(QFile::encodeName(at(QStringLiteral("pipe"))).constData(), 0600), 0);
             ASSERT_TRUE(QFile::link(at(QStringLiteral("pipe")), param));
         },
         ""},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(param)); }, ""},
        {"a megabyte and one byte of separators",
         [&] { write(param, QByteArray(1024 * 1024 + 1, '|')); },
         "Fichier de paramètres %1 incorrect.\r\nIl compte plus de 1024 Kio : ce n'est pas un "
         "fichier de paramètres."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        fake.messages.clear();
        fake.endings.clear();
        c.make();
        const QStringList before = names();
        QElapsedTimer clock;
        clock.start();
        EXPECT_NE(bZel::Main(), 0);
        EXPECT_LT(clock.elapsed(), 5000); // refused, not read
        EXPECT_EQ(strips, 0);
        ASSERT_EQ(fake.messages.size(), 1u);
        const QString expected =
            *c.says ? QString::fromUtf8(c.says).arg(QDir::toNativeSeparators(param)) : notAFile;
        EXPECT_EQ(fake.messages[0].text, expected + QStringLiteral("\r\n\r\nZeL va s'arrêter."));
        EXPECT_EQ(fake.endings, std::vector<int>{1});
        EXPECT_EQ(names(), before);
    }
    // A megabyte is still read.
    QDir(dir.path()).removeRecursively();
    QDir().mkpath(dir.path());
    fake.messages.clear();
    QByteArray padded = sampleParam();
    padded += QByteArray(1024 * 1024 - padded.size(), 'x');
    write(param, padded);
    EXPECT_EQ(bZel::Main(), 0);
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(StartFiles, ReadWholeTellsWhatItRefused) {
    using S = WholeRead::Status;
    write(at(QStringLiteral("f")), "abc");
    EXPECT_EQ(readWhole(at(QStringLiteral("f")), 3).status, S::Read);
    EXPECT_EQ(readWhole(at(QStringLiteral("f")), 3).bytes, QByteArray("abc"));
    EXPECT_EQ(readWhole(at(QStringLiteral("f")), 2).status, S::TooBig);
    EXPECT_EQ(readWhole(at(QStringLiteral("none")), 2).status, S::Missing);
    EXPECT_EQ(readWhole(QStringLiteral("/dev/null"), 2).status, S::NotAFile);
    EXPECT_EQ(readWhole(dir.path(), 2).status, S::NotAFile);
    // A file that grows past the limit as it is read: /proc reports size 0.
    EXPECT_EQ(readWhole(QStringLiteral("/proc/self/maps"), 16).status, S::TooBig);
    write(at(QStringLiteral("empty")), "");
    EXPECT_EQ(readWhole(at(QStringLiteral("empty")), 0).status, S::Read);
}

// A pipe, a device or a folder where the kept countdowns lie: the window
// opens at once, with empty countdowns, and leaves it as it is.
TEST_F(StartFiles, AKeptFileThatIsNoRegularFileDoesNotHoldTheWindow) {
    writeParam(sampleParam());
    const QString kept = at(QStringLiteral("zel.decomptes"));
    const std::function<void()> makers[] = {
        [&] { ASSERT_EQ(mkfifo(QFile::encodeName(kept).constData(), 0600), 0); },
        [&] { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), kept)); },
    };
    for (const auto& make : makers) {
        QFile::remove(kept);
        make();
        QElapsedTimer clock;
        clock.start();
        auto* w = new FConstruction;
        EXPECT_LT(clock.elapsed(), 5000);
        for (int i = 0; i < 8; ++i)
            EXPECT_FALSE(w->Timer1[i]->isActive());
        QCoreApplication::processEvents();
        EXPECT_TRUE(fake.messages.empty());
        EXPECT_TRUE(QFileInfo(kept).isSymLink() || QFileInfo(kept).exists());
        delete w;
    }
}

// What interrupted saves left beside zel.prm and the kept countdowns goes;
// only the names the save gives, only files.
TEST_F(StartFiles, TheStartRemovesWhatAnInterruptedSaveLeft) {
    writeParam(sampleParam());
    const QStringList leftovers = {"zel.prm.new-AbC123", "zel.prm.new-000000",
                                   "zel.decomptes.new-x1Y2z3"};
    const QStringList others = {
        "zel.prm.new-AbC12",  "zel.prm.new-AbC1234", "zel.prm.new-Ab_123",
        "zel.prm.new-Ab.123", "zel.prm.old-AbC123",  "autre.prm.new-AbC123",
        "zel.prm.new-",       "xzel.prm.new-AbC123", "zel.decomptes.illisible-20261222-060000",
    };
    for (const QString& name : leftovers + others)
        write(at(name), "left");
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("zel.prm.new-folder"))));
    ASSERT_TRUE(
        QFile::link(at(QStringLiteral("zel.prm")), at(QStringLiteral("zel.prm.new-linkAB"))));
    const QStringList before = names();

    // A second start on the file: nothing is touched.
    fake.found = SoleOnFile::CameForward;
    EXPECT_EQ(bZel::Main(), bZel::kDejaOuvert);
    EXPECT_EQ(names(), before);

    fake.found = SoleOnFile::Alone;
    EXPECT_EQ(bZel::Main(), 0);
    QStringList expected = before;
    for (const QString& name : leftovers)
        expected.removeAll(name);
    EXPECT_EQ(names(), expected);
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("zel.prm.new-folder"))).isDir());
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("zel.prm.new-linkAB"))).isSymLink());
}

// Beside a linked settings file they lie beside the file it names.
TEST_F(StartFiles, LeftoversAreLookedForBesideTheFileALinkNames) {
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("sync"))));
    write(at(QStringLiteral("sync/monde.prm")), sampleParam());
    write(at(QStringLiteral("sync/monde.prm.new-a1b2c3")), "left");
    write(at(QStringLiteral("monde.prm.new-a1b2c3")), "not the link's");
    ASSERT_TRUE(QFile::link(at(QStringLiteral("sync/monde.prm")), at(QStringLiteral("monde.prm"))));
    bZel::FixeCheminParam(at(QStringLiteral("monde.prm")));
    EXPECT_EQ(bZel::Main(), 0);
    EXPECT_FALSE(QFile::exists(at(QStringLiteral("sync/monde.prm.new-a1b2c3"))));
    EXPECT_TRUE(QFile::exists(at(QStringLiteral("monde.prm.new-a1b2c3"))));
    // The file is told by what it is, whichever name it was given by.
    EXPECT_EQ(fake.soleFiles.value(0),
              QFileInfo(at(QStringLiteral("sync/monde.prm"))).canonicalFilePath());
    bZel::FixeCheminParam({});
}

// A second start ends at once and writes nothing: quietly when the first
// came forward, saying so (and failing) when the first does not answer.
TEST_F(StartFiles, ASecondStartOnTheSameFileEndsAtOnceAndWritesNothing) {
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("share"))));
    write(at(QStringLiteral("share/zel.prm")), sampleParam());
    const QString silent =
        QStringLiteral("ZeL tourne déjà avec le fichier de paramètres :\r\n%1\r\n"
                       "mais ne répond pas.\r\n\r\nArrêtez-le avant de relancer ZeL.")
            .arg(QDir::toNativeSeparators(at(QStringLiteral("monde.prm"))));
    const struct {
        SoleOnFile found;
        int status;
        QStringList messages;
    } cases[] = {
        {SoleOnFile::CameForward, bZel::kDejaOuvert, {}},
        {SoleOnFile::Silent, 1, {silent}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.found));
        fake.messages.clear();
        fake.soleFiles.clear();
        fake.found = c.found;
        // The file is missing: a first start would make it from the default.
        bZel::FixeCheminParam(at(QStringLiteral("monde.prm")));
        EXPECT_EQ(bZel::Main(), c.status);
        EXPECT_EQ(strips, 0);
        QStringList shown;
        for (const Message& m : fake.messages) {
            shown << m.text;
            EXPECT_EQ(m.icon, MsgIcon::Stop);
            EXPECT_EQ(m.title, QStringLiteral("ZeL"));
        }
        EXPECT_EQ(shown, c.messages);
        EXPECT_TRUE(fake.endings.empty());
        EXPECT_FALSE(QFile::exists(at(QStringLiteral("monde.prm"))));
        EXPECT_EQ(fake.soleFiles, QStringList{QDir(QFileInfo(dir.path()).canonicalFilePath())
                                                  .filePath(QStringLiteral("monde.prm"))});
        bZel::FixeCheminParam({});
    }

    // The first one, asked to come forward, brings its strip forward.
    fake.found = SoleOnFile::Alone;
    writeParam(sampleParam());
    ASSERT_EQ(bZel::Main(), 0);
    ASSERT_TRUE(fake.comeForward);
    QWidget* strip = forms::find(Fenetre::FConstruction);
    ASSERT_NE(strip, nullptr);
    strip->showMinimized();
    fake.urgent.clear();
    fake.comeForward();
    EXPECT_FALSE(strip->isMinimized());
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(fake.urgent, QStringList{strip->objectName()});
}

// A folder without share/zel beside it is portable: its missing zel.prm is
// named, and the player's own file elsewhere is neither read nor written.
TEST_F(StartFiles, APortableFolderWithoutItsFileNamesItAndUsesNoOther) {
    const QDir root(dir.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("ZeL")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("home/.config/zel")));
    fake.folder = at(QStringLiteral("ZeL"));
    fake.config = at(QStringLiteral("home/.config/zel"));
    const QString own = at(QStringLiteral("home/.config/zel/zel.prm"));
    write(own, sampleParam());
    const QString beside = at(QStringLiteral("ZeL/zel.prm"));
    EXPECT_EQ(bZel::CheminParam(), beside);
    EXPECT_NE(bZel::Main(), 0);
    EXPECT_EQ(strips, 0);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text,
              QStringLiteral("Le fichier de paramètres est introuvable ou illisible :\r\n") +
                  QDir::toNativeSeparators(beside) + QStringLiteral("\r\n\r\nZeL va s'arrêter."));
    EXPECT_FALSE(QFile::exists(beside)); // never made
    EXPECT_FALSE(QFile::exists(at(QStringLiteral("home/.config/zel/zel.decomptes"))));
    // With share/zel beside bin/ it is an installed program again.
    ASSERT_TRUE(root.mkpath(QStringLiteral("share/zel")));
    bZel::FixeCheminParam({});
    EXPECT_EQ(bZel::CheminParam(), own);
}

} // namespace
