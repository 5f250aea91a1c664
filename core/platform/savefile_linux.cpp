// Writing a file whole on Linux and other POSIX systems. The new bytes go to
// a fresh file beside the old one, reach the disk, are read back, and only
// then take the old one's place; where the folder takes no new file but the
// file itself may be written, they are written in place instead.
#include "savefile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zel {

namespace {

// The system's wording of an error number.
QString reason(int error) {
    return qt_error_string(error);
}

const QString kIncomplete = QStringLiteral("écriture incomplète");

// A file-size limit (ulimit -f) would kill the process with SIGXFSZ in the
// middle of the write; ignored, the write fails with EFBIG, reported as any
// other failure. The previous disposition is back once the save is over.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGXFSZ, &ignore, &previous_);
    }
    ~FileSizeSignalIgnored() { sigaction(SIGXFSZ, &previous_, nullptr); }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction previous_ {};
};

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, for close's own report (a network file system may give its
    // write error only there).
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// Follows symbolic links to the file they name: the link stays as the player
// made it and its target gets the new bytes (one settings file kept in a
// synced folder and linked beside the program). Returns 0 or an error number.
int followLinks(QByteArray& path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(path.constData(), &st) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(st.st_mode)) return 0;
        QByteArray target(PATH_MAX, '\0');
        const ssize_t size = readlink(path.constData(), target.data(), target.size());
        if (size < 0) return errno;
        if (size >= target.size()) return ENAMETOOLONG;
        target.truncate(size);
        path = target.startsWith('/') ? target : folderOf(path) + '/' + target;
    }
    return ELOOP;
}

int writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        done += n;
    }
    return 0;
}

// The whole file from its first byte; false with errno set on a read error.
bool readAll(int fd, QByteArray& bytes) {
    bytes.clear();
    char buffer[4096];
    for (;;) {
        const ssize_t n = pread(fd, buffer, sizeof buffer, bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        bytes.append(buffer, n);
    }
}

// Makes the open file hold exactly content, on the disk, and checks by
// reading it back: a full disk may accept part of a write and report success.
QString replaceContent(int fd, const QByteArray& content) {
    if (const int error = writeAll(fd, content)) return reason(error);
    if (ftruncate(fd, off_t(content.size())) != 0) return reason(errno);
    if (fsync(fd) != 0) return reason(errno);
    QByteArray back;
    if (!readAll(fd, back)) return reason(errno);
    return back == content ? QString() : kIncomplete;
}

// Flushes the folder's entry for a renamed file to the disk, so that a power
// cut after the save finds the new file under its name. Some file systems
// cannot sync a folder; the file itself is already on the disk then.
void syncFolder(const QByteArray& folder) {
    const int fd = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    ::close(fd);
}

mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The save where the folder takes no new file: the same file gets the new
// bytes; if they do not all arrive, the old ones are put back.
QString writeInPlace(const QByteArray& target, const QByteArray& content, int folderError) {
    Descriptor file(open(target.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
    if (file.get() < 0) return reason(folderError);
    QByteArray before;
    if (!readAll(file.get(), before)) return reason(errno);
    // Under a file-size limit, neither the new bytes nor the old ones put back
    // may cross it: refused before the file is touched.
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        rlim_t(std::max(before.size(), content.size())) > limit.rlim_cur)
        return reason(EFBIG);
    const QString failure = replaceContent(file.get(), content);
    if (failure.isEmpty() && file.close() == 0) return {};
    if (file.get() >= 0) replaceContent(file.get(), before);
    return failure.isEmpty() ? reason(errno) : failure;
}

// A fresh file beside the target, made exclusively (never an existing file
// nor a link planted under the name), with the target's permissions and, where
// the process may set them, its owner and group.
QString writeBeside(const QByteArray& target, const QByteArray& content, const struct stat* old,
                    QByteArray& temp, int& createError) {
    temp = target + ".new-XXXXXX";
    Descriptor file(mkostemp(temp.data(), O_CLOEXEC));
    if (file.get() < 0) {
        createError = errno;
        temp.clear();
        return reason(createError);
    }
    if (old && (old->st_uid != geteuid() || old->st_gid != getegid())) {
        if (fchown(file.get(), old->st_uid, old->st_gid) != 0)
            (void)!fchown(file.get(), uid_t(-1), old->st_gid);
    }
    if (fchmod(file.get(), old ? old->st_mode & 07777 : newFileMode()) != 0) return reason(errno);
    const QString failure = replaceContent(file.get(), content);
    if (!failure.isEmpty()) return failure;
    if (file.close() != 0) return reason(errno);
    if (rename(temp.constData(), target.constData()) != 0) return reason(errno);
    temp.clear();
    syncFolder(folderOf(target));
    return {};
}

// The name writeBeside gives a fresh file: the target's name, ".new-" and
// the six letters or digits mkostemp puts in place of XXXXXX.
bool isFreshName(const QByteArray& name, const QByteArray& target) {
    const QByteArray head = target + ".new-";
    if (name.size() != head.size() + 6 || !name.startsWith(head)) return false;
    for (qsizetype i = head.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    }
    return true;
}

WholeRead notRead(int error) {
    return WholeRead::refused(
        error == ENOENT ? WholeRead::Status::Missing : WholeRead::Status::Failed, reason(error));
}

} // namespace

WholeRead readWhole(const QString& path, qint64 most) {
    const QByteArray name = QFile::encodeName(path);
    // Looked at before it is opened: opening a pipe or a device may wait, or
    // do something of its own.
    struct stat st {};
    if (stat(name.constData(), &st) != 0) return notRead(errno);
    if (!S_ISREG(st.st_mode)) return WholeRead::notAFile();
    if (st.st_size > most) return WholeRead::tooBig(most);
    // Never waits, whatever took the name meanwhile; then looked at again.
    Descriptor file(open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) return notRead(errno);
    if (fstat(file.get(), &st) != 0) return notRead(errno);
    if (!S_ISREG(st.st_mode)) return WholeRead::notAFile();
    if (st.st_size > most) return WholeRead::tooBig(most);
    WholeRead read;
    // Up to one byte more than allowed, which tells a file that grew past
    // the limit since it was looked at.
    const qsizetype cap = qsizetype(most) + 1;
    read.bytes.resize(qsizetype(st.st_size) + 1);
    qsizetype done = 0;
    for (;;) {
        if (done == read.bytes.size()) {
            if (done >= cap) break;
            read.bytes.resize(std::min(done * 2, cap));
        }
        const ssize_t n =
            ::read(file.get(), read.bytes.data() + done, size_t(read.bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return notRead(errno);
        if (n == 0) break;
        done += n;
    }
    if (done > most) return WholeRead::tooBig(most);
    read.bytes.truncate(done);
    read.status = WholeRead::Status::Read;
    return read;
}

int removeSaveLeftovers(const QString& path) {
    QByteArray target = QFile::encodeName(path);
    if (followLinks(target) != 0) return 0;
    const QByteArray folder = folderOf(target);
    const QByteArray base = target.mid(target.lastIndexOf('/') + 1);
    DIR* dir = opendir(folder.constData());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = readdir(dir)) {
        const QByteArray entryName(entry->d_name);
        if (!isFreshName(entryName, base)) continue;
        const QByteArray full = folder + '/' + entryName;
        struct stat st {};
        // Never a link or a folder that merely bears such a name.
        if (lstat(full.constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (unlink(full.constData()) == 0) ++removed;
    }
    closedir(dir);
    return removed;
}

QString saveWhole(const QString& path, const QByteArray& content) {
    const FileSizeSignalIgnored guard;
    QByteArray target = QFile::encodeName(path);
    if (const int error = followLinks(target)) return reason(error);

    struct stat old {};
    const bool exists = stat(target.constData(), &old) == 0;
    if (!exists && errno != ENOENT) return reason(errno);
    if (exists) {
        if (S_ISDIR(old.st_mode)) return reason(EISDIR);
        if (!S_ISREG(old.st_mode)) return reason(EINVAL);
        // A file the player made read-only is left as it is: no write bit at
        // all means read-only for every account, an administrator's included.
        if ((old.st_mode & 0222) == 0) return reason(EACCES);
        if (faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0) return reason(errno);
    }

    QByteArray temp;
    int createError = 0;
    const QString failure =
        writeBeside(target, content, exists ? &old : nullptr, temp, createError);
    if (!temp.isEmpty()) unlink(temp.constData());
    const bool folderRefused = createError == EACCES || createError == EPERM ||
                               createError == ENOSPC || createError == EDQUOT;
    if (exists && folderRefused) return writeInPlace(target, content, createError);
    return failure;
}

} // namespace zel
