// A private session bus for a test program, and a notification service of
// the tests on it that records every call it gets and answers as told:
// at once, with an error, or never (the call held, to be answered later or
// not at all), and sends the signals a test tells it to.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <vector>

namespace zel::test {

// dbus-daemon on a configuration of its own: a socket in a fresh folder and
// no service files, so that a name nobody owns is not started from the
// system's services (dunst's, for one). The address goes into
// DBUS_SESSION_BUS_ADDRESS, where the program's session bus is found.
class PrivateBus {
public:
    // Starts the bus; "" when it could not (the reason in error()).
    QString start();
    ~PrivateBus();
    QString error() const { return error_; }

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString error_;
};

enum class Answer { AtOnce, WithError, Never };

class FakeService final : public QDBusVirtualObject {
public:
    // The service's name and object on the bus at `address`, until destroyed.
    FakeService(const QString& address, Answer answer);
    ~FakeService() override;
    bool registered() const { return registered_; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
    QString introspect(const QString&) const override { return {}; }

    // The calls got, in order, each with its arguments.
    std::vector<QDBusMessage> calls;
    // The calls of one method.
    std::vector<QDBusMessage> callsOf(const QString& member) const;
    // Answers the calls held so far (Answer::Never) as AtOnce would.
    void answerHeld();
    // Sends one of the service's signals, as a desktop does when the player
    // clicks a notice (ActionInvoked) or it goes (NotificationClosed).
    void emitSignal(const QString& member, const QVariantList& arguments);
    std::size_t held() const { return held_.size(); }

    // The number the service gives its notices, from this one on.
    quint32 nextNumber = 41;
    // Its capabilities: the body is read as markup.
    QStringList capabilities{QStringLiteral("body"), QStringLiteral("body-markup")};

private:
    void answer(const QDBusMessage& call);

    QString name_;
    QDBusConnection bus_;
    Answer answer_;
    bool registered_ = false;
    std::vector<QDBusMessage> held_;
};

} // namespace zel::test
