// A process that takes a settings file as ZeL does, or plays another account
// against one, for the tests of one ZeL per file. One line per event on its
// standard output.
//   hold PATH [make]  the platform's one-ZeL-per-file for PATH: "alone",
//                 "cameforward" or "silent"; when alone, makes the file if
//                 asked (as a first start makes a missing one), writes
//                 "alone" once its event loop runs, and runs until its
//                 standard input closes, writing "forward" each time a later
//                 start brings it forward.
//   meeting PATH  the names a ZeL on PATH is met at, then the request a later
//                 start of this account sends there.
//   squat NAME... binds and listens on those abstract names, writes "ready",
//                 answers "1" (the same file) to whoever connects, and runs
//                 until its standard input closes.
//   knock REQUEST NAME...  connects to each name, sends the request: "answer
//                 X" or "unanswered" for each.
#include "bzel.h"
#include "native.h"
#include "platform.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

void say(const QByteArray& line) {
    std::fputs((line + '\n').constData(), stdout);
    std::fflush(stdout);
}

socklen_t abstractAddress(const QByteArray& name, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

int hold(int argc, char** argv, const QString& path, bool make) {
    QCoreApplication app(argc, argv);
    const zel::SoleOnFile found =
        zel::qtPlatform().soleOnFile(bZel::CheminCanonique(path), [] { say("forward"); });
    if (found == zel::SoleOnFile::CameForward) say("cameforward");
    if (found == zel::SoleOnFile::Silent) say("silent");
    if (found != zel::SoleOnFile::Alone) return 3;
    if (make) {
        QFile file(path);
        if (!file.exists() && (!file.open(QIODevice::WriteOnly) || file.write("zel\r\n") != 5))
            return 2;
    }
    QTimer::singleShot(0, &app, [] { say("alone"); });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) QCoreApplication::quit();
    });
    return app.exec();
}

int squat(const std::vector<QByteArray>& names) {
    std::vector<pollfd> waits{{STDIN_FILENO, POLLIN, 0}};
    for (const QByteArray& name : names) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address;
        const socklen_t size = abstractAddress(name, address);
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(fd, 8) != 0) {
            say("cannot bind " + name);
            return 2;
        }
        waits.push_back({fd, POLLIN, 0});
    }
    say("ready");
    for (;;) {
        if (poll(waits.data(), waits.size(), -1) < 0) return 2;
        if (waits[0].revents) {
            char buffer[64];
            if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) return 0;
        }
        for (size_t i = 1; i < waits.size(); ++i)
            if (waits[i].revents) {
                const int client = accept(waits[i].fd, nullptr, nullptr);
                if (client >= 0) {
                    ::send(client, "1", 1, MSG_NOSIGNAL);
                    ::close(client);
                }
            }
    }
}

int knock(const QByteArray& request, const std::vector<QByteArray>& names) {
    for (const QByteArray& name : names) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address;
        const socklen_t size = abstractAddress(name, address);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), size) != 0) {
            say("cannot connect " + name);
            return 2;
        }
        ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
        // The holder closes a connection it will not answer; a few seconds
        // bound a holder that neither answers nor closes.
        pollfd wait{fd, POLLIN, 0};
        char reply = 0;
        if (poll(&wait, 1, 5000) == 1 && ::recv(fd, &reply, 1, 0) == 1)
            say(QByteArray("answer ") + reply);
        else
            say("unanswered");
        ::close(fd);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const QByteArray mode = argv[1];
    std::vector<QByteArray> rest(argv + 2, argv + argc);
    if (mode == "hold")
        return hold(argc, argv, QString::fromLocal8Bit(argv[2]),
                    rest.size() > 1 && rest[1] == "make");
    if (mode == "meeting") {
        const zel::native::SoleMeeting meeting =
            zel::native::soleMeeting(bZel::CheminCanonique(QString::fromLocal8Bit(argv[2])));
        for (const QByteArray& name : meeting.names)
            say(name);
        say(meeting.request.trimmed());
        return 0;
    }
    if (mode == "squat") return squat(rest);
    if (mode == "knock" && argc >= 4)
        return knock(rest[0] + '\n', std::vector<QByteArray>(rest.begin() + 1, rest.end()));
    return 2;
}
