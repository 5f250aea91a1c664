// Saving zel.prm in the set-ups players really have, as an ordinary user
// (as_player.sh drops root's rights first): read-only files, folders that
// take no new file, linked files, file-size limits and full disks.
#include "bzel.h"
#include "savefile.h"
#include "zeltest.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace zel;
using namespace zel::test;

// The calls that decide what a power cut right after a save leaves on the
// disk, recorded while a test asks: these definitions stand in for the C
// library's within this program and pass each call on.
namespace {
std::vector<std::string>* recorded = nullptr;

std::string pathOf(int fd) {
    char target[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t size = readlink(link.c_str(), target, sizeof target - 1);
    return size < 0 ? "?" : std::string(target, size_t(size));
}
} // namespace

extern "C" int fsync(int fd) {
    static const auto next = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    if (recorded) recorded->push_back("fsync " + pathOf(fd));
    return next(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    static const auto next =
        reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
    if (recorded) recorded->push_back(std::string("rename ") + from + " " + to);
    return next(from, to);
}

namespace {

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

struct stat statOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(lstat(native(path).constData(), &st), 0) << path.toStdString();
    return st;
}

mode_t modeOf(const QString& path) {
    return statOf(path).st_mode & 07777;
}

void setMode(const QString& path, mode_t mode) {
    ASSERT_EQ(chmod(native(path).constData(), mode), 0);
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// The box every failed save shows, whatever the reason.
QString failureMessage(const QString& path, int error) {
    return QStringLiteral("Impossible d'enregistrer le fichier de paramètres :\r\n%1\r\n(%2)\r\n"
                          "Le fichier précédent est conservé tel quel.\r\n\r\nZeL va s'arrêter.")
        .arg(QDir::toNativeSeparators(path), qt_error_string(error));
}

// Puts a folder's mode back when the test ends, so that it can be removed.
class ModeBack {
public:
    ModeBack(const QString& path, mode_t mode) : path_(path), mode_(modeOf(path)) {
        setMode(path, mode);
    }
    ~ModeBack() { chmod(native(path_).constData(), mode_); }

private:
    QString path_;
    mode_t mode_;
};

class Save : public ZelTest {
protected:
    void SetUp() override {
        ZelTest::SetUp();
        ASSERT_NE(geteuid(), 0u) << "run through as_player.sh: root ignores file permissions";
        writeParam(sampleParam());
        ASSERT_TRUE(bZel::ReadParam());
        bZel::Villes(0, VillesColumn::X) = QStringLiteral("700");
        saved = sampleParam();
        saved.replace("120:45|", "700:45|");
    }
    // WriteParam failed as every failed write does: one stop box naming the
    // reason, the program told to end with status 1.
    void expectFailure(const QString& path, int error) {
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.messages[0].text, failureMessage(path, error));
        EXPECT_EQ(fake.messages[0].icon, MsgIcon::Stop);
        EXPECT_EQ(fake.endings, std::vector<int>{1});
    }
    void expectSuccess() {
        EXPECT_TRUE(fake.messages.empty());
        EXPECT_TRUE(fake.endings.empty());
    }
    // What a save of the changed tables writes.
    QByteArray saved;
};

TEST_F(Save, AFileThePlayerMadeReadOnlyIsRefusedAndLeftAsItWas) {
    for (mode_t mode : {0444, 0400, 0000}) {
        SCOPED_TRACE(mode);
        fake.messages.clear();
        fake.endings.clear();
        setMode(paramPath(), mode);
        const ino_t inode = statOf(paramPath()).st_ino;
        EXPECT_FALSE(bZel::WriteParam());
        expectFailure(paramPath(), EACCES);
        setMode(paramPath(), 0600);
        EXPECT_EQ(readParam(), sampleParam());
        EXPECT_EQ(statOf(paramPath()).st_ino, inode);
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("zel.prm")});
    }
}

TEST_F(Save, AFolderThatTakesNoNewFileGetsTheFileWrittenInPlace) {
    const ino_t inode = statOf(paramPath()).st_ino;
    setMode(paramPath(), 0640);
    {
        const ModeBack readOnlyFolder(dir.path(), 0555);
        EXPECT_TRUE(bZel::WriteParam());
    }
    expectSuccess();
    EXPECT_EQ(readParam(), saved);
    EXPECT_EQ(statOf(paramPath()).st_ino, inode);
    EXPECT_EQ(modeOf(paramPath()), 0640u);
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("zel.prm")});
}

TEST_F(Save, InPlaceALongerOrShorterFileIsWrittenWhole) {
    for (const QByteArray& content : {QByteArray(5000, 'x'), QByteArray("short\r\n")}) {
        {
            const ModeBack readOnlyFolder(dir.path(), 0555);
            EXPECT_EQ(saveWhole(paramPath(), content), QString());
        }
        EXPECT_EQ(readParam(), content);
    }
}

TEST_F(Save, AFolderThatTakesNoNewFileAndAReadOnlyFileFail) {
    setMode(paramPath(), 0444);
    {
        const ModeBack readOnlyFolder(dir.path(), 0555);
        EXPECT_FALSE(bZel::WriteParam());
    }
    expectFailure(paramPath(), EACCES);
    EXPECT_EQ(readParam(), sampleParam());
}

TEST_F(Save, ALinkedFileIsWrittenThroughItsLinkWhichStays) {
    // The real file in a folder of its own (a synced folder), linked beside
    // the program in the ways players make such links.
    const QString synced = QDir(dir.path()).filePath(QStringLiteral("synced"));
    ASSERT_TRUE(QDir().mkpath(synced));
    const QString real = QDir(synced).filePath(QStringLiteral("zel.prm"));
    const QString hop = QDir(synced).filePath(QStringLiteral("hop.prm"));
    struct Case {
        const char* name;
        QString target;      // what zel.prm points to
        bool readOnlyFolder; // the synced folder takes no new file
        bool dangling;       // the real file does not exist yet
    };
    const Case cases[] = {
        {"relative", QStringLiteral("synced/zel.prm"), false, false},
        {"absolute", real, false, false},
        {"a link to a link", QStringLiteral("synced/hop.prm"), false, false},
        {"into a folder that takes no new file", real, true, false},
        {"to a file not made yet", real, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.messages.clear();
        QFile::remove(paramPath());
        QFile::remove(real);
        QFile::remove(hop);
        if (!c.dangling) {
            put(real, sampleParam());
            setMode(real, 0604);
        }
        ASSERT_EQ(symlink("zel.prm", native(hop).constData()), 0);
        ASSERT_EQ(symlink(native(c.target).constData(), native(paramPath()).constData()), 0);
        {
            const ModeBack folder(synced, c.readOnlyFolder ? 0555 : 0755);
            EXPECT_TRUE(bZel::WriteParam());
        }
        expectSuccess();
        EXPECT_TRUE(S_ISLNK(statOf(paramPath()).st_mode));
        EXPECT_EQ(QFile::symLinkTarget(paramPath()),
                  QFileInfo(QDir(dir.path()), c.target).absoluteFilePath());
        EXPECT_TRUE(S_ISREG(statOf(real).st_mode));
        EXPECT_EQ(bytesOf(real), saved);
        EXPECT_EQ(modeOf(real), c.dangling ? 0644u : 0604u);
        EXPECT_EQ(entries(synced),
                  (QStringList{QStringLiteral("hop.prm"), QStringLiteral("zel.prm")}));
        EXPECT_EQ(entries(dir.path()),
                  (QStringList{QStringLiteral("synced"), QStringLiteral("zel.prm")}));
    }
}

TEST_F(Save, TheFilesPermissionsAreKeptAndANewFileGetsTheUsualOnes) {
    for (mode_t mode : {0600, 0640, 0664, 0604, 0200}) {
        SCOPED_TRACE(mode);
        setMode(paramPath(), mode);
        EXPECT_TRUE(bZel::WriteParam());
        EXPECT_EQ(modeOf(paramPath()), mode);
    }
    for (mode_t mask : {022, 077, 002}) {
        SCOPED_TRACE(mask);
        QFile::remove(paramPath());
        const mode_t previous = umask(mask);
        EXPECT_TRUE(bZel::WriteParam());
        umask(previous);
        EXPECT_EQ(modeOf(paramPath()), 0666 & ~mask);
    }
    expectSuccess();
    setMode(paramPath(), 0600);
    EXPECT_EQ(readParam(), saved);
}

TEST_F(Save, TheFilesGroupIsKeptWhereThePlayerBelongsToIt) {
    // as_player.sh gives nobody the group users beside its own.
    gid_t groups[64];
    const int count = getgroups(64, groups);
    gid_t other = getegid();
    for (int i = 0; i < count; ++i)
        if (groups[i] != getegid()) other = groups[i];
    if (other == getegid()) GTEST_SKIP() << "the player belongs to a single group";
    ASSERT_EQ(chown(native(paramPath()).constData(), uid_t(-1), other), 0);
    setMode(paramPath(), 0660);
    EXPECT_TRUE(bZel::WriteParam());
    expectSuccess();
    EXPECT_EQ(statOf(paramPath()).st_gid, other);
    EXPECT_EQ(statOf(paramPath()).st_uid, geteuid());
    EXPECT_EQ(modeOf(paramPath()), 0660u);
}

TEST_F(Save, ALinkPlantedUnderTheTemporaryNameIsNeverFollowed) {
    const QString victim = QDir(dir.path()).filePath(QStringLiteral("victim"));
    put(victim, "keep me");
    for (const char* name : {"zel.prm.new", "zel.prm.tmp", "zel.prm~"})
        ASSERT_EQ(symlink(native(victim).constData(),
                          native(QDir(dir.path()).filePath(QLatin1String(name))).constData()),
                  0);
    EXPECT_TRUE(bZel::WriteParam());
    expectSuccess();
    EXPECT_EQ(bytesOf(victim), "keep me");
    EXPECT_TRUE(S_ISREG(statOf(paramPath()).st_mode));
    EXPECT_EQ(readParam(), saved);
    EXPECT_EQ(entries(dir.path()).size(), 5);
}

TEST_F(Save, AFileSizeLimitFailsTheSaveWithItsMessageInsteadOfKilling) {
    // ulimit -f: the new file may not pass 100 bytes; the signal the system
    // sends for it is left at its default, which would end the process.
    struct Case {
        const char* name;
        bool readOnlyFolder;
    };
    for (const Case c : {Case{"beside", false}, Case{"in place", true}}) {
        SCOPED_TRACE(c.name);
        fake.messages.clear();
        fake.endings.clear();
        bZel::Villes(1, VillesColumn::X) = QString(200, u'1'); // longer than the old file
        const auto previous = std::signal(SIGXFSZ, SIG_DFL);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        bool written = true;
        {
            const ModeBack folder(dir.path(), c.readOnlyFolder ? 0555 : 0755);
            rlimit tight = old;
            tight.rlim_cur = 100;
            setrlimit(RLIMIT_FSIZE, &tight);
            written = bZel::WriteParam();
            setrlimit(RLIMIT_FSIZE, &old);
        }
        struct sigaction after {};
        sigaction(SIGXFSZ, nullptr, &after);
        std::signal(SIGXFSZ, previous);
        EXPECT_FALSE(written);
        expectFailure(paramPath(), EFBIG);
        EXPECT_EQ(after.sa_handler, SIG_DFL); // the program's own handling is back
        EXPECT_EQ(readParam(), sampleParam());
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("zel.prm")});
    }
}

TEST_F(Save, TheBytesReachTheDiskBeforeTheFileTakesTheOldOnesPlace) {
    // A power cut at any moment leaves either the old file or the new one,
    // whole: the new file is flushed before the rename, the folder after it.
    const std::string folder =
        QFile::encodeName(QFileInfo(dir.path()).canonicalFilePath()).toStdString();
    const std::string file = folder + "/zel.prm";
    std::vector<std::string> calls;
    recorded = &calls;
    const bool written = bZel::WriteParam();
    recorded = nullptr;
    EXPECT_TRUE(written);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].rfind("fsync " + file + ".new-", 0), 0u) << calls[0];
    EXPECT_EQ(calls[1], "rename " + calls[0].substr(6) + " " + file);
    EXPECT_EQ(calls[2], "fsync " + folder);

    // In place, the file itself is flushed.
    calls.clear();
    {
        const ModeBack readOnlyFolder(dir.path(), 0555);
        recorded = &calls;
        EXPECT_EQ(saveWhole(paramPath(), sampleParam()), QString());
        recorded = nullptr;
    }
    EXPECT_EQ(calls, std::vector<std::string>{"fsync " + file});
}

// A small file system of its own, filled up (as_player.sh mounts one where it
// can); the file being saved sits on it.
class FullDisk : public Save {
protected:
    void SetUp() override {
        Save::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const QString small = qEnvironmentVariable("ZEL_SMALL_FS");
        if (small.isEmpty())
            GTEST_SKIP() << "no small file system here (as_player.sh mounts one as root)";
        folder = QDir(small).filePath(QStringLiteral("game"));
        ASSERT_TRUE(QDir().mkpath(folder));
        fake.folder = folder;
        path = QDir(folder).filePath(QStringLiteral("zel.prm"));
    }
    void TearDown() override {
        if (!folder.isEmpty()) {
            chmod(native(folder).constData(), 0755);
            QDir(folder).removeRecursively();
            QFile::remove(filler());
        }
        Save::TearDown();
    }
    QString filler() const {
        return QDir(qEnvironmentVariable("ZEL_SMALL_FS")).filePath(QStringLiteral("filler"));
    }
    // Writes until the file system has no room left.
    void fill() const {
        const int fd = open(native(filler()).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        ASSERT_GE(fd, 0);
        const QByteArray block(512, 'f');
        while (write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        const int error = errno;
        close(fd);
        ASSERT_EQ(error, ENOSPC);
    }
    QString folder, path;
};

TEST_F(FullDisk, ASaveFailsWithItsMessageAndLeavesTheFileAsItWas) {
    put(path, sampleParam());
    fill();
    EXPECT_FALSE(bZel::WriteParam());
    expectFailure(path, ENOSPC);
    EXPECT_EQ(bytesOf(path), sampleParam());
    EXPECT_EQ(entries(folder), QStringList{QStringLiteral("zel.prm")});
}

TEST_F(FullDisk, InPlaceTheOldBytesArePutBackWhenTheNewOnesDoNotFit) {
    // The old file fills one page of the file system; the new one needs two.
    const QByteArray before(4000, 'o');
    put(path, before);
    fill();
    const ModeBack readOnlyFolder(folder, 0555);
    EXPECT_EQ(saveWhole(path, QByteArray(6000, 'n')), qt_error_string(ENOSPC));
    EXPECT_EQ(bytesOf(path), before);
    // A new content that fits where the old one was is written, disk full or not.
    EXPECT_EQ(saveWhole(path, saved), QString());
    EXPECT_EQ(bytesOf(path), saved);
    EXPECT_EQ(entries(folder), QStringList{QStringLiteral("zel.prm")});
}

} // namespace
