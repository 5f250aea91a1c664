// One ZeL per settings file on Linux. The file is told by what it is, not by
// how its path is spelled: its device and inode when it exists, and always
// its folder's device and inode with its name (case folded, for a case-blind
// file system; a missing folder is replaced by the nearest one that exists,
// with the rest of the path). The running one holds a socket for each of
// these, in the abstract namespace, named after it and the account: binding
// the name is the lock, and the kernel lets go of it when the process ends
// however it ends, so a killed program leaves nothing behind. Nothing is
// made on the disk (the settings folder may be read-only).
//
// A name is a meeting place, not a proof: a later start that finds one taken
// connects and asks the holder, which answers only to its own account (its
// peer's credentials), whether it runs on the very same file (the file made
// since the holder started is told by its inode); when it does, it comes
// forward. The later start counts only a holder of its own account, and
// waits for the answer a bounded time: a holder that does not answer
// (stopped, hung) is reported. Abstract names have no permissions, so
// another account may take one first: then the name is held in the
// account's own runtime folder ($XDG_RUNTIME_DIR, the owner's alone), as a
// socket beside a lock file, and every start looks there too. Plain sockets
// with a Qt Core notifier: no network library.
#include "native.h"

#include "platform.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zel::native {

namespace {

using Clock = std::chrono::steady_clock;

// How long a later start waits for the running one's answer, and for a name
// bound but not listened on yet (the holder between its two calls).
constexpr auto kAnswerWait = std::chrono::milliseconds(2500);
constexpr auto kListenWait = std::chrono::milliseconds(500);
// A request: "ZeL1 <file or -> <folder key's hash>\n".
constexpr int kRequestMax = 256;

// What the settings file is: the file's device and inode when it exists, the
// folder's with the name in every case.
struct Identity {
    QByteArray file;   // "f:<device>:<inode>", empty when the file is missing
    QByteArray folder; // "d:<device>:<inode>:<rest of the path, case folded>"
};

QByteArray fileKey(const QString& path) {
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return {};
    return "f:" + QByteArray::number(quint64(info.st_dev)) + ':' +
           QByteArray::number(quint64(info.st_ino));
}

Identity identityOf(const QString& path) {
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString folder = QFileInfo(clean).path(), rest = QFileInfo(clean).fileName();
    struct stat info;
    while (::stat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        const QFileInfo above(folder);
        if (above.path() == folder) break;
        rest = above.fileName() + u'/' + rest;
        folder = above.path();
    }
    return {fileKey(clean), "d:" + QByteArray::number(quint64(info.st_dev)) + ':' +
                                QByteArray::number(quint64(info.st_ino)) + ':' +
                                rest.toCaseFolded().toUtf8()};
}

QByteArray hashOf(const QByteArray& key) {
    return QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex();
}

QByteArray requestOf(const Identity& identity) {
    return "ZeL1 " + (identity.file.isEmpty() ? QByteArray("-") : identity.file) + ' ' +
           hashOf(identity.folder) + '\n';
}

// Whether a request names the file this one runs on: the file itself when
// both exist (it may have been made since this one started), else the place
// where both would make it.
bool sameFile(const QByteArray& request, const QString& ownPath, const Identity& own) {
    const QList<QByteArray> words = request.trimmed().split(' ');
    if (words.size() != 3 || words[0] != "ZeL1") return false;
    const QByteArray theirs = words[1] == "-" ? QByteArray() : words[1];
    const QByteArray mine = fileKey(ownPath);
    if (!theirs.isEmpty() || !mine.isEmpty()) return theirs == mine;
    return words[2] == hashOf(own.folder);
}

uid_t peerUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return uid_t(-1);
    return peer.uid;
}

int newSocket() {
    return socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// An address in the abstract namespace (a leading zero byte), or a path.
struct Address {
    sockaddr_un address{};
    socklen_t size = 0;
    bool valid = false;

    static Address abstract(const QByteArray& name) {
        Address a;
        a.address.sun_family = AF_UNIX;
        std::memcpy(a.address.sun_path + 1, name.constData(), size_t(name.size()));
        a.size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        a.valid = true;
        return a;
    }
    static Address path(const QByteArray& path) {
        Address a;
        if (size_t(path.size()) >= sizeof a.address.sun_path) return a;
        a.address.sun_family = AF_UNIX;
        std::memcpy(a.address.sun_path, path.constData(), size_t(path.size()));
        a.size = socklen_t(offsetof(sockaddr_un, sun_path) + path.size() + 1);
        a.valid = true;
        return a;
    }
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&address); }
};

// What asking a name's holder found.
enum class Asked {
    CameForward, // a ZeL of this account on this file: it comes forward
    Silent,      // a ZeL of this account that does not answer
    OtherFile,   // a ZeL of this account on another file
    NotOurs,     // nothing of this account holds it (or nothing at all)
};

// Connects to the holder of an address and asks it, within the bounds.
Asked ask(const Address& address, const QByteArray& request) {
    const auto listenEnd = Clock::now() + kListenWait;
    int fd = -1;
    for (;;) {
        fd = newSocket();
        if (fd < 0) return Asked::NotOurs;
        if (::connect(fd, address.get(), address.size) == 0) break;
        const int error = errno;
        ::close(fd);
        // A full queue: a holder that takes no connection, whoever it is.
        if (error == EAGAIN) return Asked::NotOurs;
        if (error != ECONNREFUSED || Clock::now() >= listenEnd) return Asked::NotOurs;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The credentials of the process that listens: only this account's counts.
    if (peerUser(fd) != geteuid()) {
        ::close(fd);
        return Asked::NotOurs;
    }
    if (::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) != request.size()) {
        ::close(fd);
        return Asked::Silent;
    }
    const auto answerEnd = Clock::now() + kAnswerWait;
    char reply = 0;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(answerEnd - Clock::now());
        pollfd wait{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&wait, 1, int(left.count())) == 0) {
            ::close(fd);
            return Asked::Silent;
        }
        const ssize_t got = ::recv(fd, &reply, 1, 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        ::close(fd);
        if (got <= 0) return Asked::Silent; // it ended, or hung up without a word
        return reply == '1' ? Asked::CameForward : Asked::OtherFile;
    }
}

// A connection from this account whose request is being read.
struct Caller {
    int fd = -1;
    QByteArray request;
    std::unique_ptr<QSocketNotifier> notifier;
    // Its notifier may be the one whose signal is being handled: it goes
    // once that is done.
    ~Caller() {
        notifier->setEnabled(false);
        if (QCoreApplication::instance()) notifier.release()->deleteLater();
        if (fd >= 0) ::close(fd);
    }
};

// One name this program holds: an abstract socket, or a socket file beside
// its lock in the runtime folder.
struct Name {
    int fd = -1;
    int lock = -1;
    QByteArray socketPath;
    QPointer<QSocketNotifier> notifier; // the application's, gone with it

    ~Name() {
        delete notifier.data();
        if (fd >= 0) ::close(fd);
        if (!socketPath.isEmpty()) ::unlink(socketPath.constData());
        if (lock >= 0) ::close(lock);
    }
};

struct Held {
    QString path;
    Identity identity;
    std::vector<std::unique_ptr<Name>> names;
    std::vector<std::unique_ptr<Caller>> callers;
    std::function<void()> comeForward;

    ~Held() { release(); }
    void release() {
        callers.clear();
        names.clear();
        path.clear();
        identity = {};
    }
};

Held& held() {
    static Held instance;
    return instance;
}

// At most this many callers are read at once; the oldest goes first.
constexpr size_t kCallersMax = 16;

void dropCaller(Caller* caller) {
    auto& callers = held().callers;
    for (auto it = callers.begin(); it != callers.end(); ++it)
        if (it->get() == caller) {
            callers.erase(it);
            return;
        }
}

void readCaller(Caller* caller) {
    char buffer[kRequestMax];
    const ssize_t got = ::recv(caller->fd, buffer, sizeof buffer, 0);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (got <= 0) return dropCaller(caller);
    caller->request.append(buffer, int(got));
    if (!caller->request.contains('\n')) {
        if (caller->request.size() >= kRequestMax) dropCaller(caller);
        return;
    }
    Held& h = held();
    const bool same =
        sameFile(caller->request.left(caller->request.indexOf('\n')), h.path, h.identity);
    ::send(caller->fd, same ? "1" : "0", 1, MSG_NOSIGNAL);
    dropCaller(caller);
    if (same && h.comeForward) h.comeForward();
}

// Every waiting connection is taken; those of another account are closed at
// once, unheard.
void answer(int listening) {
    Held& h = held();
    for (int fd; (fd = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;) {
        if (peerUser(fd) != geteuid()) {
            ::close(fd);
            continue;
        }
        if (h.callers.size() >= kCallersMax) h.callers.erase(h.callers.begin());
        auto caller = std::make_unique<Caller>();
        caller->fd = fd;
        Caller* c = caller.get();
        caller->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(caller->notifier.get(), &QSocketNotifier::activated,
                         caller->notifier.get(), [c] { readCaller(c); });
        h.callers.push_back(std::move(caller));
        readCaller(c); // it may have written already
    }
}

// Binds and listens on an address; the socket, or -1.
int listenOn(const Address& address) {
    if (!address.valid) return -1;
    const int fd = newSocket();
    if (fd < 0) return -1;
    if (::bind(fd, address.get(), address.size) != 0 || ::listen(fd, 64) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

void watch(Name& name) {
    const int fd = name.fd;
    name.notifier = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(name.notifier.data(), &QSocketNotifier::activated, name.notifier.data(),
                     [fd] { answer(fd); });
}

// The account's runtime folder when it is its owner's alone; "" otherwise.
QByteArray runtimeFolder() {
    const QByteArray folder = qgetenv("XDG_RUNTIME_DIR");
    struct stat info;
    if (!folder.startsWith('/') || ::stat(folder.constData(), &info) != 0) return {};
    if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid() || (info.st_mode & 077) != 0) return {};
    return folder;
}

QByteArray runtimeBase(const QByteArray& key) {
    const QByteArray folder = runtimeFolder();
    return folder.isEmpty() ? QByteArray() : folder + "/zel-" + hashOf(key).left(32);
}

// The holder in the runtime folder, if one runs.
Asked askInRuntimeFolder(const QByteArray& key, const QByteArray& request) {
    const QByteArray base = runtimeBase(key);
    if (base.isEmpty()) return Asked::NotOurs;
    const int lock = ::open((base + ".lock").constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (lock < 0) return Asked::NotOurs;
    const bool free = ::flock(lock, LOCK_EX | LOCK_NB) == 0;
    ::close(lock);
    if (free) return Asked::NotOurs;
    return ask(Address::path(base + ".sock"), request);
}

// Holds the name in the runtime folder: the lock first, then the socket
// beside it (the one a killed holder left is replaced).
std::unique_ptr<Name> holdInRuntimeFolder(const QByteArray& key, const QByteArray& request,
                                          Asked& found) {
    found = Asked::NotOurs;
    const QByteArray base = runtimeBase(key);
    if (base.isEmpty()) return nullptr;
    const int lock =
        ::open((base + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock < 0) return nullptr;
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        ::close(lock);
        found = ask(Address::path(base + ".sock"), request);
        return nullptr;
    }
    auto name = std::make_unique<Name>();
    name->lock = lock;
    const QByteArray socketPath = base + ".sock";
    ::unlink(socketPath.constData());
    name->fd = listenOn(Address::path(socketPath));
    if (name->fd < 0) return nullptr;
    name->socketPath = socketPath;
    return name;
}

QByteArray abstractNameOf(const QByteArray& key) {
    return "zel-" + QByteArray::number(geteuid()) + '-' + hashOf(key);
}

// Takes one name of the file, or finds who has it.
std::unique_ptr<Name> claim(const QByteArray& key, const QByteArray& request, Asked& found) {
    found = Asked::NotOurs;
    const QByteArray abstractName = abstractNameOf(key);
    const Address address = Address::abstract(abstractName);
    const int fd = listenOn(address);
    if (fd >= 0) {
        auto name = std::make_unique<Name>();
        name->fd = fd;
        // One of this account that found the name taken by another holds it
        // in the runtime folder.
        found = askInRuntimeFolder(key, request);
        if (found == Asked::CameForward || found == Asked::Silent) return nullptr;
        found = Asked::NotOurs;
        return name;
    }
    if (errno != EADDRINUSE) return nullptr;
    found = ask(address, request);
    if (found != Asked::NotOurs) return nullptr;
    // Another account has it (or nobody answers for it): never a reason not to
    // start.
    return holdInRuntimeFolder(key, request, found);
}

// The file this one runs on was missing when it started, and the start makes
// it at once: once made, it holds the file's own name too, which a later
// start by another path (a hard link) meets.
void holdTheFileOnceMade() {
    Held& h = held();
    if (h.names.empty() || !h.identity.file.isEmpty()) return;
    h.identity.file = fileKey(h.path);
    if (h.identity.file.isEmpty()) return;
    Asked found = Asked::NotOurs;
    std::unique_ptr<Name> name = claim(h.identity.file, requestOf(h.identity), found);
    if (!name) return;
    watch(*name);
    h.names.push_back(std::move(name));
}

} // namespace

SoleMeeting soleMeeting(const QString& canonicalPath) {
    const Identity identity = identityOf(canonicalPath);
    SoleMeeting meeting;
    if (!identity.file.isEmpty()) meeting.names << abstractNameOf(identity.file);
    meeting.names << abstractNameOf(identity.folder);
    meeting.request = requestOf(identity);
    return meeting;
}

SoleOnFile soleOnFile(const QString& canonicalPath, std::function<void()> comeForward) {
    const Identity identity = identityOf(canonicalPath);
    Held& h = held();
    if (!h.names.empty() && h.path == canonicalPath && h.identity.folder == identity.folder) {
        h.comeForward = std::move(comeForward);
        return SoleOnFile::Alone;
    }
    h.release();
    const QByteArray request = requestOf(identity);
    std::vector<std::unique_ptr<Name>> names;
    for (const QByteArray& key : {identity.file, identity.folder}) {
        if (key.isEmpty()) continue;
        Asked found = Asked::NotOurs;
        std::unique_ptr<Name> name = claim(key, request, found);
        if (found == Asked::CameForward) return SoleOnFile::CameForward;
        if (found == Asked::Silent) return SoleOnFile::Silent;
        // Without a name (no sockets, a name of another file) the program runs
        // as it always did.
        if (name) names.push_back(std::move(name));
    }
    h.path = canonicalPath;
    h.identity = identity;
    h.names = std::move(names);
    h.comeForward = std::move(comeForward);
    for (auto& name : h.names)
        watch(*name);
    if (identity.file.isEmpty())
        QTimer::singleShot(0, QCoreApplication::instance(), &holdTheFileOnceMade);
    return SoleOnFile::Alone;
}

} // namespace zel::native
