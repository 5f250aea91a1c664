// One ZeL per settings file on Linux: the running one holds a socket in the
// abstract namespace, named after the file and the account. Binding that
// name is the lock, and the kernel lets go of it when the process ends
// however it ends, so a killed program leaves nothing behind; a later start
// that finds the name taken connects to it, which brings the running one
// forward. Nothing is made on the disk (the settings folder may be
// read-only). Plain sockets with a Qt Core notifier: no network library.
#include "native.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace zel::native {

namespace {

struct Held {
    QByteArray name;
    int fd = -1;
    QPointer<QSocketNotifier> notifier; // the application's, gone with it
    std::function<void()> comeForward;

    ~Held() { release(); }
    void release() {
        delete notifier.data();
        if (fd >= 0) ::close(fd);
        fd = -1;
        name.clear();
    }
};

Held& held() {
    static Held instance;
    return instance;
}

// The socket's address: a leading zero byte puts it in the abstract namespace.
socklen_t addressOf(const QByteArray& name, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

int newSocket() {
    return socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// Each later start connects once: every waiting connection is taken and
// closed, and the program comes forward.
void answer() {
    Held& h = held();
    bool asked = false;
    for (int client; (client = accept4(h.fd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        ::close(client);
        asked = true;
    }
    if (asked && h.comeForward) h.comeForward();
}

// Asks the program that holds the name to come forward. It may have bound
// the name and not yet listen: asked again for a moment. Never waits on a
// program that does not answer (its queue full, EAGAIN): it was asked.
void askToComeForward(const QByteArray& name) {
    sockaddr_un address;
    const socklen_t size = addressOf(name, address);
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int fd = newSocket();
        if (fd < 0) return;
        const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), size) == 0;
        ::close(fd);
        if (connected || errno != ECONNREFUSED) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace

bool soleOnFile(const QString& canonicalPath, std::function<void()> comeForward) {
    const QByteArray name =
        "zel-" + QByteArray::number(geteuid()) + '-' +
        QCryptographicHash::hash(canonicalPath.toUtf8(), QCryptographicHash::Sha256).toHex();
    Held& h = held();
    if (h.fd >= 0 && h.name == name) {
        h.comeForward = std::move(comeForward);
        return true;
    }
    h.release();
    const int fd = newSocket();
    // Without sockets the program runs as it always did.
    if (fd < 0) return true;
    sockaddr_un address;
    const socklen_t size = addressOf(name, address);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0) {
        const int error = errno;
        ::close(fd);
        if (error != EADDRINUSE) return true;
        askToComeForward(name);
        return false;
    }
    if (listen(fd, 8) != 0) {
        ::close(fd);
        return true;
    }
    h.fd = fd;
    h.name = name;
    h.comeForward = std::move(comeForward);
    h.notifier = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(h.notifier.data(), &QSocketNotifier::activated, h.notifier.data(), &answer);
    return true;
}

} // namespace zel::native
