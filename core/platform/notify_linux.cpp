// Desktop notices through the desktop's notification service,
// org.freedesktop.Notifications on the session bus. Every call is
// asynchronous: an end never waits for the bus or the service, and a service
// that is missing, answers with an error or never answers changes nothing
// but the notice itself. A click on a notice comes back as the service's
// signal, which the session bus hands over when it comes.
#include "native.h"
#include "sessionbus_linux.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QPointer>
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
// The action a click on the notice itself invokes, and its label for the
// services that show it as a button.
const QString kDefaultAction = QStringLiteral("default");
const QString kDefaultLabel = QStringLiteral("Afficher");
// The urgency hint's values.
constexpr uchar kNormal = 1;
constexpr uchar kCritical = 2;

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

// The service's signals about the notices it shows, on the GUI thread.
class Signals final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
public Q_SLOTS:
    void actionInvoked(quint32 id, const QString& action);
    void notificationClosed(quint32 id, quint32 reason);
};

class Notices {
public:
    quint32 notify(const QString& title, const QString& body, int passMs,
                   std::function<void()> lead) {
        if (bus_ == Bus::Untried) openBus();
        if (bus_ == Bus::None) return 0;
        const quint32 notice = ++last_;
        queued_.push_back({notice, title, body, passMs});
        if (lead) leads_.insert(notice, std::move(lead));
        if (bus_ == Bus::Connected) goOn();
        return notice;
    }

    void withdraw(quint32 notice) {
        if (notice == 0) return;
        leads_.remove(notice);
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
    struct Queued {
        quint32 notice;
        QString title;
        QString body;
        int passMs;
    };

    enum class Bus { Untried, Connecting, Connected, None };

    // Connecting takes a round trip to the bus, a few milliseconds even when
    // it fails: it is made on a thread of its own, and the first notices
    // wait for it in the queue. The service's signals are listened to from
    // whichever service sends them: naming the service would have the bus
    // library ask the bus who owns that name, and wait for the answer.
    void openBus() {
        if (!sessionBusKnown()) {
            bus_ = Bus::None;
            return;
        }
        bus_ = Bus::Connecting;
        signals_ = new Signals(QCoreApplication::instance());
        std::thread([receiver = signals_.data()] {
            QDBusConnection bus = QDBusConnection::sessionBus();
            if (bus.isConnected()) {
                bus.connect(QString(), kPath, kService, QStringLiteral("ActionInvoked"), receiver,
                            SLOT(actionInvoked(uint, QString)));
                bus.connect(QString(), kPath, kService, QStringLiteral("NotificationClosed"),
                            receiver, SLOT(notificationClosed(uint, uint)));
            }
            if (QCoreApplication* application = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    application, [bus] { notices().connected(bus); }, Qt::QueuedConnection);
        }).detach();
    }

    void connected(const QDBusConnection& bus) {
        if (!bus.isConnected()) {
            bus_ = Bus::None;
            queued_.clear();
            leads_.clear();
            return;
        }
        connection_ = bus;
        bus_ = Bus::Connected;
        if (!queued_.empty()) goOn();
    }

    // The queue goes out once the service's capabilities are known.
    void goOn() {
        if (!asking_) askCapabilities();
    }

    // Asked before each notice, of the service there now (another may have
    // come since the last, or none): whether it reads the body as markup,
    // whether a click on a notice comes back.
    void askCapabilities() {
        asking_ = true;
        const QDBusMessage ask = QDBusMessage::createMethodCall(kService, kPath, kService,
                                                                QStringLiteral("GetCapabilities"));
        whenAnswered(connection_.asyncCall(ask, kAnswerMs), [this](QDBusPendingCallWatcher& w) {
            const QDBusPendingReply<QStringList> reply = w;
            asking_ = false;
            // Without an answer the body goes as plain text, without actions.
            const QStringList capabilities = reply.isError() ? QStringList() : reply.value();
            markup_ = capabilities.contains(QStringLiteral("body-markup"));
            actions_ = capabilities.contains(QStringLiteral("actions"));
            sendQueued();
        });
    }

    void sendQueued() {
        for (Queued& q : std::exchange(queued_, {}))
            send(q);
    }

    void send(const Queued& q) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
        // A notice that leads somewhere carries the action of a click on it.
        const QStringList actions = actions_ && leads_.contains(q.notice)
                                        ? QStringList{kDefaultAction, kDefaultLabel}
                                        : QStringList();
        QVariantMap hints = this->hints();
        hints.insert(QStringLiteral("urgency"),
                     QVariant::fromValue(q.passMs > 0 ? kNormal : kCritical));
        call << kAppName << quint32(0) << icon() << q.title << (markup_ ? asMarkup(q.body) : q.body)
             << actions << hints << qint32(q.passMs > 0 ? q.passMs : -1);
        sent_.insert(q.notice);
        whenAnswered(connection_.asyncCall(call, kAnswerMs),
                     [this, notice = q.notice](QDBusPendingCallWatcher& w) {
                         const QDBusPendingReply<quint32> reply = w;
                         sent_.remove(notice);
                         const bool withdrawn = withdrawn_.remove(notice);
                         // The service refused or is gone.
                         if (reply.isError()) {
                             leads_.remove(notice);
                             return;
                         }
                         given_.insert(notice, reply.value());
                         if (withdrawn) withdraw(notice);
                     });
    }

    QString icon() const { return iconInstalled() ? kAppId : QString(); }

    QVariantMap hints() {
        if (hints_.isEmpty()) {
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

    friend class Signals;

    // The program's own number of the notice the service numbers id; 0 when
    // it is none of ours.
    quint32 ours(quint32 id) const {
        for (auto given = given_.cbegin(); given != given_.cend(); ++given)
            if (given.value() == id) return given.key();
        return 0;
    }

    void invoked(quint32 id, const QString& action) {
        if (action != kDefaultAction) return;
        const auto lead = leads_.constFind(ours(id));
        if (lead == leads_.cend()) return;
        // A copy: what it brings forward may withdraw the notice meanwhile.
        const std::function<void()> then = lead.value();
        then();
    }

    // Gone from the desktop (expired, dismissed, or closed at our asking):
    // nothing left to withdraw or to lead to.
    void closed(quint32 id) {
        const quint32 notice = ours(id);
        if (notice == 0) return;
        given_.remove(notice);
        leads_.remove(notice);
    }

    Bus bus_ = Bus::Untried;
    QDBusConnection connection_{QString()};
    QPointer<Signals> signals_;
    bool asking_ = false;
    // What the service answered last: it reads the body as markup, it sends
    // back a click on a notice.
    bool markup_ = false;
    bool actions_ = false;
    quint32 last_ = 0;
    std::vector<Queued> queued_;    // waiting for the bus or the service's capabilities
    QSet<quint32> sent_;            // sent, not answered yet
    QSet<quint32> withdrawn_;       // withdrawn before the service answered
    QHash<quint32, quint32> given_; // on the desktop: the service's own number
    QHash<quint32, std::function<void()>> leads_; // what a click on each brings forward
    QVariantMap hints_;
};

Notices& notices() {
    static Notices instance;
    return instance;
}

void Signals::actionInvoked(quint32 id, const QString& action) {
    notices().invoked(id, action);
}

void Signals::notificationClosed(quint32 id, quint32) {
    notices().closed(id);
}

} // namespace

quint32 notify(const QString& title, const QString& body, int passMs, std::function<void()> lead) {
    return notices().notify(title, body, passMs, std::move(lead));
}

void withdraw(quint32 notice) {
    notices().withdraw(notice);
}

bool noticeClicked() {
    // A click on a notice comes from the notification service, on the bus.
    return false;
}

} // namespace zel::native

#include "notify_linux.moc"
