// The module bZel against the fake platform: start-up, reading and writing
// zel.prm in the executable's folder, sound cues, layering, boxes.
#include "assetlists.h"
#include "bzel.h"
#include "forms.h"
#include "wavfile.h"
#include "zeltest.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QWidget>

#include <csignal>
#include <type_traits>
#if __has_include(<sys/resource.h>)
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace zel;
using namespace zel::test;

namespace {

// The windows' cells are reached by their names only: a bare position, or the
// names the wrong way round, does not compile.
static_assert(std::is_invocable_v<FenetresGrid&, Ligne, Colonne>);
// Only the call operator is closed to bare numbers: at(r, c) still takes two ints, and the
// round-trip test below relies on it to walk the cells. These are compile-time checks, so a grid
// that accepted such a call would stop the build rather than fail a test.
static_assert(!std::is_invocable_v<FenetresGrid&, int, int>);
static_assert(!std::is_invocable_v<FenetresGrid&, Colonne, Ligne>);

class BZel : public ZelTest {};

// The fake platform records the ending instead of leaving the process, so Main comes back here and
// its result can be checked beside the recorded code, 1. The form is defined only to prove that
// its maker is not called.
TEST_F(BZel, MainWithoutAParameterFileStopsBeforeAnyWindow) {
    bool created = false;
    forms::define(Fenetre::FConstruction, [&] {
        created = true;
        return new QWidget;
    });
    EXPECT_NE(bZel::Main(), 0);
    EXPECT_FALSE(created);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].icon, MsgIcon::Stop);
    EXPECT_EQ(fake.messages[0].title, QStringLiteral("ZeL"));
    EXPECT_TRUE(fake.messages[0].text.contains(QStringLiteral("introuvable")));
    EXPECT_TRUE(fake.messages[0].text.contains(QDir::toNativeSeparators(paramPath())));
    EXPECT_EQ(fake.endings, std::vector<int>{1});
    EXPECT_FALSE(QFile::exists(paramPath())); // never created
}

TEST_F(BZel, MainReadsTheFileThenShowsTheCountdownWindow) {
    writeParam(sampleParam());
    QWidget* shown = nullptr;
    // Main calls this maker itself, so the expectation inside it runs at the moment the window is
    // built, after ReadParam has filled the tables. The pointer is kept outside to look at the
    // window once Main has returned.
    forms::define(Fenetre::FConstruction, [&] {
        // The tables are full by the time the window loads.
        EXPECT_EQ(bZel::Villes(0, VillesColumn::X).text(), QStringLiteral("120"));
        shown = new QWidget;
        shown->setAttribute(Qt::WA_DeleteOnClose);
        return shown;
    });
    EXPECT_EQ(bZel::Main(), 0);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(bZel::MargeSaisie, QStringLiteral("\r\n\r\n\r\n\r\n"));
    EXPECT_EQ(bZel::MargeSaisie.size(), 8);
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_TRUE(fake.endings.empty());
}

TEST_F(BZel, AMalformedFileShowsItsFailureAndIsLeftUntouched) {
    // The second record of the first line, "5:", has nothing after its colon. The message counts
    // lines and records from 1, hence "L'enregistrement 2 de la ligne 1".
    const QByteArray bad = "1:2|5:\r\nx\r\n1\r\n";
    writeParam(bad);
    EXPECT_FALSE(bZel::ReadParam());
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].icon, MsgIcon::Stop);
    EXPECT_TRUE(fake.messages[0].text.contains(QStringLiteral("L'enregistrement 2 de la ligne 1")));
    EXPECT_EQ(fake.endings, std::vector<int>{1});
    EXPECT_EQ(readParam(), bad);
}

TEST_F(BZel, WriteThenReadGivesTheSameTables) {
    writeParam(sampleParam());
    ASSERT_TRUE(bZel::ReadParam());
    // A window on a second screen, past 16 bits.
    bZel::Fenetres(Ligne::FConstruction, Colonne::Left) = 40005.0;
    // A city's coordinate is kept as text, so a dash must come back as a dash; it gives the third
    // record "-:230" expected below.
    bZel::Villes(2, VillesColumn::X) = QStringLiteral("-");
    ASSERT_TRUE(bZel::WriteParam());
    // These are copies, taken before the tables are cleared. Without the clearing, a ReadParam
    // that filled nothing would still find the old values in place and pass.
    const auto villes = bZel::Villes;
    const auto unites = bZel::Unites;
    const auto fenetres = bZel::Fenetres;
    bZel::Villes.clear();
    bZel::Unites.clear();
    bZel::Fenetres.clear();
    ASSERT_TRUE(bZel::ReadParam());
    for (int r = 0; r < kCities; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(bZel::Villes.at(r, c), villes.at(r, c));
    for (int r = 0; r < kUnitKinds; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(bZel::Unites.at(r, c), unites.at(r, c));
    // The windows' cells are compared as numbers: Left was set from the double 40005.0, while the
    // file holds the text "40005".
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(bZel::Fenetres.at(r, c).number(), fenetres.at(r, c).number());
    EXPECT_TRUE(readParam().startsWith("120:45|300:612|-:230|610:508\r\n"));
    EXPECT_TRUE(readParam().endsWith("\r\n40005:300:1:1:1|13380:300:0:1:1|9030:300:0:1000:0\r\n"));
    EXPECT_TRUE(fake.messages.empty());
}

#ifdef RLIMIT_FSIZE
TEST_F(BZel, AFailedWriteLeavesThePreviousFileByteForByte) {
    writeParam(sampleParam());
    ASSERT_TRUE(bZel::ReadParam());
    // The table must differ from the file on disk, or a write that went through would leave the
    // same bytes and the comparison with sampleParam() could not tell.
    bZel::Villes(0, VillesColumn::X) = QStringLiteral("700");
    // A full disk: no file may grow past 16 bytes while the write runs.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    // Going past the limit raises SIGXFSZ, which ends the process by default; ignored, it lets the
    // write fail with an error that WriteParam can report. Only the soft limit is lowered, so that
    // it can be raised again without privilege.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit tight = old;
    tight.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &tight);
    const bool written = bZel::WriteParam();
    // The limit holds for the whole process, so it is lifted before any check that could return
    // early or write output. The signal's handling comes back after it, since a write past 16
    // bytes in between would otherwise kill the test run.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_EQ(readParam(), sampleParam());
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].icon, MsgIcon::Stop);
    EXPECT_TRUE(fake.messages[0].text.contains(QStringLiteral("Impossible d'enregistrer")));
    EXPECT_EQ(fake.endings, std::vector<int>{1});
    // Nothing half-written is left beside it either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("zel.prm")});
}
#endif

#ifdef RLIMIT_FSIZE
// The guard also stands for the headers: RLIMIT_FSIZE comes from sys/resource.h, and chown, stat
// and geteuid are included under the same condition. A file newly created by root belongs to root,
// so a save that replaced the file without handing it back would fail the two owner checks.
TEST_F(BZel, RunAsRootASaveKeepsTheFilesOwner) {
    // The administrator saving a player's file leaves it the player's.
    if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to someone else";
    writeParam(sampleParam());
    const QByteArray path = QFile::encodeName(paramPath());
    ASSERT_EQ(chown(path.constData(), 65534, 65534), 0);
    ASSERT_TRUE(bZel::ReadParam());
    ASSERT_TRUE(bZel::WriteParam());
    struct stat st {};
    ASSERT_EQ(stat(path.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
}
#endif

TEST_F(BZel, AWriteIntoAMissingFolderFailsWithItsMessage) {
    fake.folder = QDir(dir.path()).filePath(QStringLiteral("no/such/folder"));
    EXPECT_FALSE(bZel::WriteParam());
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_TRUE(
        fake.messages[0].text.contains(QDir::toNativeSeparators(QStringLiteral("no/such/folder"))))
        << fake.messages[0].text.toStdString();
    EXPECT_EQ(fake.endings, std::vector<int>{1});
}

// An even index gives "fc" and an odd one "ff", followed by half the index, rounded down, plus 1:
// index 5 gives "ff3". An index of 0 or more takes precedence over the name passed, so "ignored"
// is never played.
TEST_F(BZel, CueNamesAreBuiltFromTheCountdownIndex) {
    const char* names[kCityBoxes] = {"fc1", "ff1", "fc2", "ff2", "fc3", "ff3", "fc4", "ff4"};
    for (int i = 0; i < kCityBoxes; ++i) {
        EXPECT_EQ(bZel::NomSon(i), QString::fromLatin1(names[i]));
        addSound(bZel::NomSon(i));
        bZel::JoueSon(QStringLiteral("ignored"), i);
    }
    EXPECT_EQ(fake.soundsPlayed.size(), kCityBoxes);
    for (int i = 0; i < kCityBoxes; ++i)
        EXPECT_EQ(fake.soundsPlayed[i], QString::fromLatin1(names[i]));
    EXPECT_EQ(fake.soundPaths[0], QDir(dir.path()).filePath(QStringLiteral("sons/fc1.wav")));
}

// With -1 the cue is the one named. The second "FinOr" plays again without a second opening: two
// openings for three plays.
TEST_F(BZel, ACueOpensOnceRestartsAndOverlapsOthers) {
    addSound(QStringLiteral("FinOr"));
    addSound(QStringLiteral("FinLibre"));
    bZel::JoueSon(QStringLiteral("FinOr"), -1);
    bZel::JoueSon(QStringLiteral("FinLibre"), -1);
    bZel::JoueSon(QStringLiteral("FinOr"), -1);
    EXPECT_EQ(fake.soundsOpened, (QStringList{"FinOr", "FinLibre"}));
    EXPECT_EQ(fake.soundsPlayed, (QStringList{"FinOr", "FinLibre", "FinOr"}));
}

TEST_F(BZel, TheFileIsLookedUpAtEveryCall) {
    bZel::JoueSon(QStringLiteral("2emeVague"), -1); // missing: silent, no message
    EXPECT_TRUE(fake.soundsPlayed.isEmpty());
    addSound(QStringLiteral("2emeVague")); // added while the program runs
    bZel::JoueSon(QStringLiteral("2emeVague"), -1);
    EXPECT_EQ(fake.soundsPlayed, QStringList{"2emeVague"});
    removeSound(QStringLiteral("2emeVague")); // deleted after a play
    bZel::JoueSon(QStringLiteral("2emeVague"), -1);
    EXPECT_EQ(fake.soundsPlayed, QStringList{"2emeVague"});
    EXPECT_TRUE(fake.messages.empty());
}

// Index 3 stands for "ff2", as in JoueSon. Readying a cue records no play and no path, so
// soundPaths ends with the one cue that was really played.
TEST_F(BZel, ACueIsReadiedAsJoueSonWouldPlayIt) {
    addSound(QStringLiteral("ff2"));
    addSound(QStringLiteral("FinLibre"));
    bZel::PrepareSon(QStringLiteral("ignored"), 3);
    bZel::PrepareSon(QStringLiteral("FinLibre"), -1);
    bZel::PrepareSon(QStringLiteral("FinOr"), -1); // no file: nothing
    EXPECT_EQ(fake.soundsPrepared, (QStringList{"ff2", "FinLibre"}));
    EXPECT_TRUE(fake.soundsPlayed.isEmpty());

    // Removed after it was readied: its end is silent all the same.
    removeSound(QStringLiteral("FinLibre"));
    bZel::JoueSon(QStringLiteral("FinLibre"), -1);
    bZel::JoueSon(QString(), 3);
    EXPECT_EQ(fake.soundsPlayed, QStringList{"ff2"});
    EXPECT_EQ(fake.soundPaths,
              QStringList{QDir(dir.path()).filePath(QStringLiteral("sons/ff2.wav"))});
}

TEST_F(BZel, SetOnTopPassesTheOrderToThePlatform) {
    QWidget w;
    w.setObjectName(QStringLiteral("FAttaque"));
    bZel::SetOnTop(&w, bZel::Ordre::Topmost);
    bZel::SetOnTop(&w, bZel::Ordre::NoTopmost);
    ASSERT_EQ(fake.onTop.size(), 2u);
    EXPECT_TRUE(fake.onTop[0].topmost);
    EXPECT_FALSE(fake.onTop[1].topmost);
    EXPECT_EQ(fake.onTop[0].window, QStringLiteral("FAttaque"));
}

TEST_F(BZel, BoxesWithoutATitleBearTheApplicationsTitle) {
    bZel::MsgBox(QStringLiteral("a"));
    bZel::MsgBox(QStringLiteral("b"), MsgIcon::Stop, QStringLiteral("Paramètres"));
    // One answer is queued: the first input box takes it, and the second finds none, which the
    // fake treats as Cancel.
    fake.answer(QStringLiteral("typed"));
    EXPECT_EQ(bZel::InputBox(QStringLiteral("p"), QStringLiteral("t"), QStringLiteral("d")),
              QStringLiteral("typed"));
    EXPECT_EQ(bZel::InputBox(QStringLiteral("p"), QStringLiteral("t")), QString()); // Cancel
    EXPECT_EQ(fake.messages[0].title, QStringLiteral("ZeL"));
    EXPECT_EQ(fake.messages[0].icon, MsgIcon::None);
    EXPECT_EQ(fake.messages[1].title, QStringLiteral("Paramètres"));
    EXPECT_EQ(fake.inputs[0].defaultText, QStringLiteral("d"));
}

// The names of the files in a folder of assets/ with this suffix, without it.
QStringList namesIn(const QString& folder, const QString& suffix) {
    QStringList names;
    // The pattern keeps only names that end with the suffix, so cutting its length leaves the bare
    // name: "fc1.wav" less 4 characters is "fc1". Subfolders are not searched.
    for (const QString& file :
         QDir(kAssetsFolder + u'/' + folder).entryList({u'*' + suffix}, QDir::Files))
        names << file.chopped(suffix.size());
    return names;
}

// The list is taken by value, so sorting leaves the caller's list as it was. Both sides of a
// comparison are sorted because the folder's order and the order in the build list need not agree.
QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

// cmake/assets.cmake lists every cue and picture in the tree, and no other:
// a file it does not list would be neither installed nor compiled in.
TEST(Assets, TheListsNameEveryFileOfTheTreeAndNoOther) {
    EXPECT_EQ(sorted(namesIn(QStringLiteral("sons"), QStringLiteral(".wav"))), sorted(kCues));
    EXPECT_EQ(sorted(namesIn(QStringLiteral("pictures"), QStringLiteral(".svg"))),
              sorted(kPictures));
}

// A unit kind or a city added to the counts (names.h) and forgotten in the
// names or in the default settings file.
TEST(Assets, TheDefaultFileAndTheNamesHoldEveryCityAndUnitKind) {
    EXPECT_EQ(bZel::NomsUnites().size(), kUnitKinds);
    QFile file(kAssetsFolder + QStringLiteral("/zel.prm"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray shipped = file.readAll();
    VillesGrid villes;
    UnitesGrid unites;
    FenetresGrid fenetres;
    // ParseParam fills the three grids passed to it and returns the text of its failure, which is
    // empty when all went well.
    ASSERT_EQ(ParseParam(shipped, {villes, unites, fenetres}), QString());
    for (int c = 0; c < kCities; ++c)
        EXPECT_FALSE(villes(c, VillesColumn::Y).isEmpty()) << "city " << c;
    // The spare row lies outside the counted cities. A record too many in the shipped file would
    // land there, just as a record too few would leave a counted row empty above.
    EXPECT_TRUE(villes(kSpareCityRow, VillesColumn::X).isEmpty());
    for (int u = 0; u < kUnitKinds; ++u)
        EXPECT_FALSE(unites(u, UnitesColumn::Army).isEmpty()) << "unit kind " << u;
    EXPECT_TRUE(unites(kSpareUnitRow, UnitesColumn::InitialTime).isEmpty());
    // What the program writes back is the file it ships.
    EXPECT_EQ(FormatParam({villes, unites, fenetres}, NumberFormat::french()), shipped);
}

TEST(Assets, EveryCityBoxHasItsCue) {
    for (int i = 0; i < kCityBoxes; ++i)
        EXPECT_TRUE(kCues.contains(bZel::NomSon(i))) << i;
}

// The cues shipped with the program must be the 16-bit PCM WAV the sound
// module reads; a 32-bit, compressed or cut file would be silent.
TEST(ShippedCues, AreSixteenBitPcmWav) {
    for (const QString& name : kCues) {
        const std::string cue = name.toStdString();
        QFile file(kAssetsFolder + QStringLiteral("/sons/") + name + QStringLiteral(".wav"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << cue;
        const QByteArray bytes = file.readAll();
        // readWav gives no value for bytes it cannot read, so the ASSERT must come before pcm is
        // dereferenced.
        const std::optional<zel::WavPcm> pcm = zel::readWav(bytes);
        ASSERT_TRUE(pcm.has_value()) << cue;
        EXPECT_EQ(pcm->sample, zel::WavSample::S16LE) << cue;
        // The whole file is sound, but for its header: nothing was cut.
        EXPECT_EQ(pcm->offset + pcm->size, bytes.size()) << cue;
    }
}

} // namespace

namespace {

using zel::test::ZelTest;

class Places : public ZelTest {};

TEST_F(Places, AWindowSavesItsPlaceOnlyWhenItMoved) {
    writeParam(sampleParam());
    ASSERT_TRUE(bZel::ReadParam());
    QWidget w;
    // Places are stored at 15 units to the pixel: 13380 / 15 = 892 and 300 / 15 = 20. The returned
    // Place is what SauvePlace later compares the window with, so it must be kept from opening to
    // closing.
    const bZel::Place opened = bZel::PlaceFenetre(&w, bZel::Ligne::FAttaque);
    EXPECT_EQ(opened.left, 13380);
    EXPECT_EQ(opened.top, 300);
    EXPECT_EQ(w.pos(), QPoint(892, 20));

    EXPECT_FALSE(bZel::SauvePlace(&w, bZel::Ligne::FAttaque, opened));
    EXPECT_EQ(readParam(), sampleParam());

    w.move(w.pos() + QPoint(1, 0)); // one pixel to the right
    // One pixel adds 15 units: 893 * 15 = 13395. The new place goes into the table and the file in
    // the same call.
    EXPECT_TRUE(bZel::SauvePlace(&w, bZel::Ligne::FAttaque, opened));
    EXPECT_EQ(bZel::Fenetres(bZel::Ligne::FAttaque, bZel::Colonne::Left).number(), 13395);
    EXPECT_TRUE(readParam().contains("|13395:300:0:1:1|"));
}

TEST_F(Places, WhereTheWindowSystemPlacesWindowsNoneIsMovedOrSaved) {
    // With this off, PlaceFenetre leaves the window alone and returns where it really is, 7 * 15 =
    // 105 units. SauvePlace then refuses even after a real move, so the stored places survive.
    fake.places = false;
    writeParam(sampleParam());
    ASSERT_TRUE(bZel::ReadParam());
    for (const bZel::Ligne row :
         {bZel::Ligne::FConstruction, bZel::Ligne::FAttaque, bZel::Ligne::FTransport}) {
        QWidget w;
        w.move(7, 9); // where the window system put it
        const bZel::Place opened = bZel::PlaceFenetre(&w, row);
        EXPECT_EQ(w.pos(), QPoint(7, 9));
        EXPECT_EQ(opened.left, 7 * 15);
        w.move(300, 200);
        EXPECT_FALSE(bZel::SauvePlace(&w, row, opened));
    }
    EXPECT_EQ(readParam(), sampleParam());
}

TEST_F(Places, AWindowOutOfReachOpensOnTheNearestScreenWithoutWritingTheFile) {
    writeParam(sampleParam());
    ASSERT_TRUE(bZel::ReadParam());
    // Each area is left, top, width and height in units. The second screen starts at pixel 1280
    // and is 1024 wide, so its right edge is 2304 and its bottom 768; a 300 by 200 window is
    // pulled back to 2004, 468.
    fake.screenAreas = {{0, 0, 1280 * 15, 1024 * 15}, {1280 * 15, 0, 1024 * 15, 768 * 15}};
    bZel::Fenetres(bZel::Ligne::FAttaque, bZel::Colonne::Left) = 40000.0; // off the second
    bZel::Fenetres(bZel::Ligne::FAttaque, bZel::Colonne::Top) = 15000.0;  // and below it
    QWidget w;
    w.resize(300, 200);
    const bZel::Place opened = bZel::PlaceFenetre(&w, bZel::Ligne::FAttaque);
    EXPECT_EQ(w.pos(), QPoint(2304 - 300, 768 - 200));
    EXPECT_EQ(opened.left, (2304 - 300) * 15);
    // The table keeps the stored 40000 while opened holds the corrected place. SauvePlace compares
    // with the latter, so a window merely pulled back into view does not count as moved.
    EXPECT_EQ(bZel::Fenetres(bZel::Ligne::FAttaque, bZel::Colonne::Left).number(), 40000);
    EXPECT_FALSE(bZel::SauvePlace(&w, bZel::Ligne::FAttaque, opened));
    EXPECT_EQ(readParam(), sampleParam());
}

} // namespace

namespace {

TEST(Pictures, AreCompiledInAndRender) {
    for (const QString& name : kPictures) {
        const QString path = QStringLiteral(":/pictures/%1.svg").arg(name);
        const QIcon icon(path);
        // A QIcon can be built from a path that does not exist; only asking for a pixmap shows
        // whether the picture was found and could be drawn.
        EXPECT_FALSE(icon.pixmap(QSize(16, 16)).isNull()) << name.toStdString();
    }
}

} // namespace
