// Whether the desktop may show a tray icon, found out without the program
// ever waiting on the session bus: Qt asks the bus, blocking, for the status
// notifier watcher when the icon is made, so the icon is made only once a
// look from a thread of its own found the watcher either absent (or the bus
// unreachable: Qt then looks for an XEmbed tray on the X display) or
// answering.
// Without a session bus there is no icon: Qt would start a bus of its own to
// ask.
#include "native.h"
#include "sessionbus_linux.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QVariant>

#include <thread>

namespace zel::native {

namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
// A watcher that does not answer in this time is taken as none that works.
constexpr int kAnswerMs = 2000;

} // namespace

void whenTrayPossible(std::function<void()> then) {
    if (!sessionBusKnown()) return;
    std::thread([then = std::move(then)] {
        const QDBusConnection bus = QDBusConnection::sessionBus();
        // A bus that cannot be reached leaves the XEmbed tray, which Qt
        // then looks for at once.
        if (bus.isConnected()) {
            QDBusMessage ask = QDBusMessage::createMethodCall(
                kWatcher, QStringLiteral("/StatusNotifierWatcher"),
                QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
            ask << kWatcher << QStringLiteral("IsStatusNotifierHostRegistered");
            const QDBusMessage answer = bus.call(ask, QDBus::Block, kAnswerMs);
            const QString error = answer.errorName();
            const bool none = error == u"org.freedesktop.DBus.Error.ServiceUnknown" ||
                              error == u"org.freedesktop.DBus.Error.NameHasNoOwner";
            if (answer.type() != QDBusMessage::ReplyMessage && !none) return;
        }
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(application, then, Qt::QueuedConnection);
    }).detach();
}

} // namespace zel::native
