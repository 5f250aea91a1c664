#include "fakeservice.h"

#include <QDBusError>
#include <QDir>
#include <QFile>
#include <QStringList>

namespace zel::test {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

} // namespace

QString PrivateBus::start() {
    const QString config = QDir(dir_.path()).filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        error_ = QStringLiteral("cannot write ") + config;
        return {};
    }
    file.write(QStringLiteral("<busconfig>\n"
                              "  <type>session</type>\n"
                              "  <listen>unix:dir=%1</listen>\n"
                              "  <auth>EXTERNAL</auth>\n"
                              "  <policy context=\"default\">\n"
                              "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                              "    <allow eavesdrop=\"true\"/>\n"
                              "    <allow own=\"*\"/>\n"
                              "  </policy>\n"
                              "</busconfig>\n")
                   .arg(dir_.path())
                   .toUtf8());
    file.close();
    daemon_.setProgram(QStringLiteral("dbus-daemon"));
    daemon_.setArguments({QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                          QStringLiteral("--print-address")});
    // Standard output then carries the address alone, and standard error stays apart for the
    // message below.
    daemon_.setProcessChannelMode(QProcess::SeparateChannels);
    daemon_.start();
    if (!daemon_.waitForStarted(10'000)) {
        error_ = QStringLiteral("dbus-daemon does not start (scripts/setup.sh installs it): ") +
                 daemon_.errorString();
        return {};
    }
    // The address is its first line, written once it listens.
    while (!daemon_.canReadLine()) {
        if (!daemon_.waitForReadyRead(10'000)) {
            error_ = QStringLiteral("dbus-daemon gave no address: ") +
                     QString::fromLocal8Bit(daemon_.readAllStandardError());
            return {};
        }
    }
    const QString address = QString::fromUtf8(daemon_.readLine()).trimmed();
    // Set before the program first asks Qt for its session bus, since Qt opens that connection
    // once and keeps it.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    return address;
}

PrivateBus::~PrivateBus() {
    if (daemon_.state() == QProcess::NotRunning) return;
    daemon_.terminate();
    // Waits for the exit so that the socket's folder, destroyed after daemon_, outlives the
    // daemon.
    daemon_.waitForFinished(10'000);
}

// The object's address makes the connection name unique among living services; connectToBus would
// hand back an existing connection for a name already in use.
FakeService::FakeService(const QString& address, Answer answer)
    : name_(QStringLiteral("fake-service-%1").arg(quintptr(this))),
      bus_(QDBusConnection::connectToBus(address, name_)), answer_(answer) {
    // The object comes before the name: whoever sees the service appear can already call it.
    registered_ = bus_.isConnected() && bus_.registerVirtualObject(kPath, this) &&
                  bus_.registerService(kService);
}

FakeService::~FakeService() {
    bus_.unregisterService(kService);
    bus_.unregisterObject(kPath);
    QDBusConnection::disconnectFromBus(name_);
}

bool FakeService::handleMessage(const QDBusMessage& message, const QDBusConnection&) {
    if (message.path() != kPath) return false;
    // Recorded before the answer is chosen, so callsOf counts refused and held calls too.
    calls.push_back(message);
    if (answer_ == Answer::WithError) {
        bus_.send(message.createErrorReply(QStringLiteral("org.freedesktop.Notifications.Failed"),
                                           QStringLiteral("refused by the test")));
    } else if (answer_ == Answer::Never && message.member() == u"Notify") {
        // Only Notify is held; GetCapabilities still gets its reply. Returning true below keeps Qt
        // from sending an error of its own.
        held_.push_back(message);
    } else {
        answer(message);
    }
    return true;
}

// A notice takes its number when answered, not when received: with nextNumber at 41, the first
// reply carries 41 and the next 42.
void FakeService::answer(const QDBusMessage& call) {
    const QString member = call.member();
    if (member == u"GetCapabilities")
        bus_.send(call.createReply(QVariant(capabilities)));
    else if (member == u"Notify")
        bus_.send(call.createReply(QVariant::fromValue(nextNumber++)));
    else if (member == u"CloseNotification")
        bus_.send(call.createReply());
    else
        bus_.send(call.createErrorReply(QDBusError::UnknownMethod, member));
}

void FakeService::answerHeld() {
    // Empties held_ before answering, so no call is answered twice.
    for (const QDBusMessage& call : std::exchange(held_, {}))
        answer(call);
}

void FakeService::emitSignal(const QString& member, const QVariantList& arguments) {
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kService, member);
    signal.setArguments(arguments);
    bus_.send(signal);
}

std::vector<QDBusMessage> FakeService::callsOf(const QString& member) const {
    std::vector<QDBusMessage> of;
    for (const QDBusMessage& call : calls)
        if (call.member() == member) of.push_back(call);
    return of;
}

} // namespace zel::test
