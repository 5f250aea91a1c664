// Desktop notices through the desktop's notification service,
// org.freedesktop.Notifications on the session bus. Every call is
// asynchronous: an end never waits for the bus or the service, and a service
// that is missing, answers with an error or never answers changes nothing
// but the notice itself.
#include "native.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QStringList>
#include <QSvgRenderer>
#include <QVariantMap>

#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace zel::native {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kAppId = QStringLiteral(ZEL_APP_ID);
const QString kAppName = QStringLiteral("ZeL");
// A service that does not answer is given up after this long; its notice is
// then simply not there.
constexpr int kAnswerMs = 5000;
// The side of the picture sent when the program's icon is not installed.
constexpr int kPictureSide = 64;

// Whether a session bus can be there at all. Without an address, the bus
// library would start a bus of its own for the X display (dbus-launch),
// which takes time and on which no service listens.
bool busKnown() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

// The icon of an installed program is in the icon theme, under the
// program's name, beside its desktop entry; a portable folder has it only
// compiled in, so it goes with the notice as a picture.
bool iconInstalled() {
    return QFileInfo::exists(QCoreApplication::applicationDirPath() +
                             QStringLiteral("/../share/icons/hicolor/scalable/apps/") + kAppId +
                             QStringLiteral(".svg"));
}

// The "image-data" hint: width, height, row length, alpha, bits per sample,
// channels, RGBA bytes. Drawn by the SVG renderer itself, not through an
// image-format plugin, so that no plugin is loaded for it.
QVariant picture() {
    QImage image(kPictureSide, kPictureSide, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    QSvgRenderer svg(QStringLiteral(":/pictures/icon.svg"));
    QPainter painter(&image);
    svg.render(&painter);
    painter.end();
    QDBusArgument data;
    data.beginStructure();
    data << image.width() << image.height() << int(image.bytesPerLine()) << true << 8 << 4
         << QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    data.endStructure();
    return QVariant::fromValue(data);
}

// The service may read the body as markup; a text the player typed then
// keeps its "&" and "<" as they are.
QString asMarkup(const QString& text) {
    return text.toHtmlEscaped();
}

class Notices;
Notices& notices();

class Notices {
public:
    quint32 notify(const QString& title, const QString& body) {
        if (bus_ == Bus::Untried) openBus();
        if (bus_ == Bus::None) return 0;
        const quint32 notice = ++last_;
        queued_.push_back({notice, title, body});
        if (bus_ == Bus::Connected) goOn();
        return notice;
    }

    void withdraw(quint32 notice) {
        if (notice == 0) return;
        if (const auto given = given_.find(notice); given != given_.end()) {
            QDBusMessage close = QDBusMessage::createMethodCall(
                kService, kPath, kService, QStringLiteral("CloseNotification"));
            close << given.value();
            connection_.send(close); // no answer awaited
            given_.erase(given);
            return;
        }
        std::erase_if(queued_, [notice](const Queued& q) { return q.notice == notice; });
        if (sent_.contains(notice)) withdrawn_.insert(notice);
    }

private:
    enum class Markup { Unknown, Read, Plain };
    struct Queued {
        quint32 notice;
        QString title;
        QString body;
    };

    enum class Bus { Untried, Connecting, Connected, None };

    // Connecting takes a round trip to the bus, a few milliseconds even when
    // it fails: it is made on a thread of its own, and the first notices
    // wait for it in the queue.
    void openBus() {
        if (!busKnown()) {
            bus_ = Bus::None;
            return;
        }
        bus_ = Bus::Connecting;
        std::thread([] {
            const QDBusConnection bus = QDBusConnection::sessionBus();
            if (QCoreApplication* application = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    application, [bus] { notices().connected(bus); }, Qt::QueuedConnection);
        }).detach();
    }

    void connected(const QDBusConnection& bus) {
        if (!bus.isConnected()) {
            bus_ = Bus::None;
            queued_.clear();
            return;
        }
        connection_ = bus;
        bus_ = Bus::Connected;
        if (!queued_.empty()) goOn();
    }

    // The queue goes out once the service's capabilities are known.
    void goOn() {
        if (markup_ != Markup::Unknown)
            sendQueued();
        else if (!asking_)
            askCapabilities();
    }

    // Asked before the first notice to a service: whether it reads the body
    // as markup.
    void askCapabilities() {
        asking_ = true;
        const QDBusMessage ask = QDBusMessage::createMethodCall(kService, kPath, kService,
                                                                QStringLiteral("GetCapabilities"));
        whenAnswered(connection_.asyncCall(ask, kAnswerMs), [this](QDBusPendingCallWatcher& w) {
            const QDBusPendingReply<QStringList> reply = w;
            asking_ = false;
            // Without an answer the body goes as plain text, and the next
            // notice asks again: the service may have come meanwhile.
            const bool read =
                !reply.isError() && reply.value().contains(QStringLiteral("body-markup"));
            markup_ = read ? Markup::Read : Markup::Plain;
            sendQueued();
            if (reply.isError()) markup_ = Markup::Unknown;
        });
    }

    void sendQueued() {
        for (Queued& q : std::exchange(queued_, {}))
            send(q);
    }

    void send(const Queued& q) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
        call << kAppName << quint32(0) << icon() << q.title
             << (markup_ == Markup::Read ? asMarkup(q.body) : q.body) << QStringList() << hints()
             << qint32(-1);
        sent_.insert(q.notice);
        whenAnswered(connection_.asyncCall(call, kAnswerMs),
                     [this, notice = q.notice](QDBusPendingCallWatcher& w) {
                         const QDBusPendingReply<quint32> reply = w;
                         sent_.remove(notice);
                         const bool withdrawn = withdrawn_.remove(notice);
                         // The service refused or is gone; the one that
                         // answers next may read the body otherwise.
                         if (reply.isError()) {
                             markup_ = Markup::Unknown;
                             return;
                         }
                         given_.insert(notice, reply.value());
                         if (withdrawn) withdraw(notice);
                     });
    }

    QString icon() const { return iconInstalled() ? kAppId : QString(); }

    QVariantMap hints() {
        if (hints_.isEmpty()) {
            hints_.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(2))); // critical
            hints_.insert(QStringLiteral("suppress-sound"), true); // the cue is the program's
            hints_.insert(QStringLiteral("desktop-entry"), kAppId);
            if (!iconInstalled()) hints_.insert(QStringLiteral("image-data"), picture());
        }
        return hints_;
    }

    void whenAnswered(const QDBusPendingCall& call,
                      std::function<void(QDBusPendingCallWatcher&)> then) {
        // Owned by the application: a call still unanswered at the end of
        // the run goes with it.
        auto* watcher = new QDBusPendingCallWatcher(call, QCoreApplication::instance());
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                         [then = std::move(then)](QDBusPendingCallWatcher* w) {
                             then(*w);
                             w->deleteLater();
                         });
    }

    Bus bus_ = Bus::Untried;
    QDBusConnection connection_{QString()};
    bool asking_ = false;
    Markup markup_ = Markup::Unknown;
    quint32 last_ = 0;
    std::vector<Queued> queued_;    // waiting for the bus or the service's capabilities
    QSet<quint32> sent_;            // sent, not answered yet
    QSet<quint32> withdrawn_;       // withdrawn before the service answered
    QHash<quint32, quint32> given_; // on the desktop: the service's own number
    QVariantMap hints_;
};

Notices& notices() {
    static Notices instance;
    return instance;
}

} // namespace

quint32 notify(const QString& title, const QString& body) {
    return notices().notify(title, body);
}

void withdraw(quint32 notice) {
    notices().withdraw(notice);
}

} // namespace zel::native
