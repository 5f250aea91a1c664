// The program's icon in the notification area, as a desktop's status
// notifier host sees it: the program started on the X server with a private
// session bus on which the tests' own watcher (org.kde.StatusNotifierWatcher)
// says a host is there. The item's tooltip, its menu (com.canonical.dbusmenu)
// and its activation are read and used over the bus, as a panel does. Without
// a watcher or without a bus there is no icon, and no word about it.
#include "fakeservice.h"
#include "installed.h"
#include "xtools.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace zel::x11;

namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kItem = QStringLiteral("org.kde.StatusNotifierItem");
const QString kMenu = QStringLiteral("com.canonical.dbusmenu");

// A status notifier watcher with a host registered: what KDE's panel, GNOME's
// AppIndicator extension or XFCE's plugin put on the session bus.
class FakeWatcher final : public QDBusVirtualObject {
public:
    explicit FakeWatcher(const QString& address)
        : bus_(QDBusConnection::connectToBus(address, QStringLiteral("fake-watcher"))) {
        registered_ = bus_.isConnected() && bus_.registerVirtualObject(kWatcherPath, this) &&
                      bus_.registerService(kWatcher);
    }
    ~FakeWatcher() override {
        bus_.unregisterService(kWatcher);
        bus_.unregisterObject(kWatcherPath);
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-watcher"));
    }
    bool registered() const { return registered_; }
    QDBusConnection& bus() { return bus_; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        const QString member = message.member();
        if (member == u"Introspect") {
            bus_.send(message.createReply(QStringLiteral("<node>") + introspect(kWatcherPath) +
                                          QStringLiteral("</node>")));
        } else if (member == u"RegisterStatusNotifierItem") {
            items.push_back({message.service(), message.arguments().value(0).toString()});
            bus_.send(message.createReply());
        } else if (member == u"Get" || member == u"GetAll") {
            const QVariant yes = QVariant::fromValue(QDBusVariant(true));
            if (member == u"Get")
                bus_.send(message.createReply(yes));
            else
                bus_.send(message.createReply(QVariant::fromValue(
                    QVariantMap{{QStringLiteral("IsStatusNotifierHostRegistered"), true},
                                {QStringLiteral("ProtocolVersion"), 0}})));
        } else {
            bus_.send(message.createErrorReply(QDBusError::UnknownMethod, member));
        }
        return true;
    }
    QString introspect(const QString&) const override {
        return QStringLiteral(
            "<interface name=\"org.kde.StatusNotifierWatcher\">"
            "<method name=\"RegisterStatusNotifierItem\"><arg name=\"service\" type=\"s\" "
            "direction=\"in\"/></method>"
            "<property name=\"IsStatusNotifierHostRegistered\" type=\"b\" access=\"read\"/>"
            "<property name=\"ProtocolVersion\" type=\"i\" access=\"read\"/>"
            "</interface>");
    }

    struct Item {
        QString sender;  // the program's connection
        QString service; // what it registered as
    };
    std::vector<Item> items;

private:
    QDBusConnection bus_;
    bool registered_ = false;
};

// A call to the program's item, answered while the event loop runs.
std::optional<QDBusMessage> ask(QDBusConnection& bus, const QString& to, const QString& path,
                                const QString& interface, const QString& member,
                                const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(to, path, interface, member);
    call.setArguments(arguments);
    QDBusPendingCall pending = bus.asyncCall(call, 5000);
    if (!waitFor([&] { return pending.isFinished(); }, 6000)) return std::nullopt;
    const QDBusMessage reply = pending.reply();
    if (reply.type() != QDBusMessage::ReplyMessage) return std::nullopt;
    return reply;
}

struct MenuEntry {
    int id = 0;
    QString label;
    bool enabled = true;
    bool separator = false;
};

// The menu's entries from GetLayout's (u(ia{sv}av)): the root's children.
std::vector<MenuEntry> entriesOf(const QDBusMessage& layout) {
    std::vector<MenuEntry> entries;
    const QDBusArgument root = layout.arguments().value(1).value<QDBusArgument>();
    root.beginStructure();
    int rootId = 0;
    QVariantMap rootProperties;
    root >> rootId >> rootProperties;
    root.beginArray();
    while (!root.atEnd()) {
        QDBusVariant child;
        root >> child;
        const QDBusArgument item = child.variant().value<QDBusArgument>();
        MenuEntry entry;
        QVariantMap properties;
        item.beginStructure();
        item >> entry.id >> properties;
        item.endStructure();
        entry.label = properties.value(QStringLiteral("label")).toString();
        entry.enabled = properties.value(QStringLiteral("enabled"), true).toBool();
        entry.separator = properties.value(QStringLiteral("type")).toString() == u"separator";
        entries.push_back(entry);
    }
    root.endArray();
    root.endStructure();
    return entries;
}

class Tray : public Installed {
protected:
    void SetUp() override {
        Installed::SetUp();
        before_ = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        bus_ = std::make_unique<zel::test::PrivateBus>();
        address_ = bus_->start();
        ASSERT_FALSE(address_.isEmpty()) << bus_->error().toStdString();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    }
    void TearDown() override {
        Installed::TearDown();
        watcher.reset();
        bus_.reset();
        if (before_.isEmpty())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            qputenv("DBUS_SESSION_BUS_ADDRESS", before_);
    }

    // Starts the program with its standard error kept, to be read.
    void startQuietly() {
        zel.setProgram(path("zel"));
        zel.setProcessEnvironment(environment);
        zel.setWorkingDirectory(QDir::rootPath());
        zel.setProcessChannelMode(QProcess::SeparateChannels);
        zel.start();
        ASSERT_TRUE(zel.waitForStarted(10000));
    }

    // The program's item, once it registered with the watcher.
    QString item() {
        if (!waitFor([&] { return !watcher->items.empty(); }, 15000)) return {};
        return watcher->items.front().sender;
    }
    QString tooltip(const QString& item) {
        const auto reply = ask(watcher->bus(), item, QStringLiteral("/StatusNotifierItem"),
                               QStringLiteral("org.freedesktop.DBus.Properties"),
                               QStringLiteral("Get"), {kItem, QStringLiteral("ToolTip")});
        if (!reply) return QStringLiteral("(no answer)");
        // (s a(iiay) s s): icon name, pictures, title, text.
        const QDBusArgument tip =
            reply->arguments().value(0).value<QDBusVariant>().variant().value<QDBusArgument>();
        QString icon, title, text;
        tip.beginStructure();
        tip >> icon;
        tip.beginArray();
        while (!tip.atEnd()) {
            int w = 0, h = 0;
            QByteArray bytes;
            tip.beginStructure();
            tip >> w >> h >> bytes;
            tip.endStructure();
        }
        tip.endArray();
        tip >> title >> text;
        tip.endStructure();
        return title;
    }
    std::vector<MenuEntry> menu(const QString& item) {
        const auto reply = ask(watcher->bus(), item, QStringLiteral("/MenuBar"), kMenu,
                               QStringLiteral("GetLayout"), {0, -1, QStringList()});
        return reply ? entriesOf(*reply) : std::vector<MenuEntry>{};
    }
    // Clicks the menu's entry of that label, as a panel does.
    bool choose(const QString& item, const QString& label) {
        for (const MenuEntry& e : menu(item))
            if (e.label == label)
                return ask(watcher->bus(), item, QStringLiteral("/MenuBar"), kMenu,
                           QStringLiteral("Event"),
                           {e.id, QStringLiteral("clicked"),
                            QVariant::fromValue(QDBusVariant(QString())), 0u})
                    .has_value();
        ADD_FAILURE() << "no menu entry " << label.toStdString();
        return false;
    }
    // The program's windows titled so.
    int windowsTitled(const char* title) {
        int n = 0;
        for (unsigned long w : windowsOf(zel.processId()))
            if (property(w, QStringLiteral("WM_NAME")) == u'"' + QString::fromUtf8(title) + u'"')
                ++n;
        return n;
    }

    std::unique_ptr<FakeWatcher> watcher;

private:
    QByteArray before_;
    std::unique_ptr<zel::test::PrivateBus> bus_;
    QString address_;
};

TEST_F(Tray, TheIconNamesTheNextEndAndItsMenuOpensEachWindowAndQuitsWithTheSave) {
    watcher = std::make_unique<FakeWatcher>(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
    ASSERT_TRUE(watcher->registered());
    start();
    const unsigned long id = window();
    ASSERT_NE(id, 0u);
    const QString sni = item();
    ASSERT_FALSE(sni.isEmpty()) << "the program registered no item";
    EXPECT_EQ(tooltip(sni), QStringLiteral("ZeL\nAucun décompte en cours"));

    std::vector<MenuEntry> entries = menu(sni);
    QStringList labels;
    for (const MenuEntry& e : entries)
        if (!e.separator) labels << e.label;
    EXPECT_EQ(
        labels,
        (QStringList{QStringLiteral("Aucun décompte en cours"), QStringLiteral("Afficher ZeL"),
                     QStringLiteral("Fenêtre d'attaque"), QStringLiteral("Fenêtre de transport"),
                     QStringLiteral("Paramètres"), QStringLiteral("Fermer")}));
    ASSERT_FALSE(entries.empty());
    EXPECT_FALSE(entries.front().enabled); // the line is not a command

    // Two countdowns: the tray names the one that ends first.
    click(1, {400 + 36 + 28, 300 + 20 + 8}); // T(0)
    xdotool({QStringLiteral("type"), QStringLiteral("2:00:00")});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    click(1, {400 + 112 + 28, 300 + 40 + 8}); // T(3), the training box of city II
    xdotool({QStringLiteral("type"), QStringLiteral("1:00:00")});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    const QRegularExpression next(QStringLiteral("^ZeL\nFormation ville 2 : 0:59:5\\d$"));
    QString tip;
    EXPECT_TRUE(waitFor([&] { return next.match(tip = tooltip(sni)).hasMatch(); }))
        << tip.toStdString();
    entries = menu(sni);
    ASSERT_FALSE(entries.empty());
    EXPECT_TRUE(entries.front().label.startsWith(QStringLiteral("Formation ville 2 : 0:5")))
        << entries.front().label.toStdString();

    const std::pair<const char*, const char*> opens[] = {
        {"Fenêtre d'attaque", "Attaque"},
        {"Fenêtre de transport", "ZeL - Transport"},
        {"Paramètres", "ZeL - Paramètres"},
    };
    for (const auto& open : opens) {
        const char* title = open.second;
        ASSERT_TRUE(choose(sni, QString::fromUtf8(open.first)));
        EXPECT_TRUE(waitFor([&] { return windowsTitled(title) == 1; })) << title;
    }

    // A click on the icon brings a minimised strip back.
    xdotool({QStringLiteral("windowminimize"), QString::number(id)});
    ASSERT_TRUE(waitFor([&] { return !windowInfo(id).viewable; }));
    ASSERT_TRUE(ask(watcher->bus(), sni, QStringLiteral("/StatusNotifierItem"), kItem,
                    QStringLiteral("Activate"), {0, 0})
                    .has_value());
    EXPECT_TRUE(waitFor([&] { return windowInfo(id).viewable; }));

    // Moved, then ended from the menu: the place is saved as the close image
    // saves it.
    drag(1, {421, 308}, {451, 328});
    ASSERT_TRUE(waitFor([&] { return windowInfo(id).geometry.topLeft() == QPoint(430, 320); }));
    ASSERT_TRUE(choose(sni, QStringLiteral("Fermer")));
    ASSERT_TRUE(ends());
    EXPECT_EQ(zel.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(zel.exitCode(), 0);
    EXPECT_TRUE(param().contains("\r\n6450:4800:0:1:1|13380:300:0:1:1|")) << param().toStdString();
}

TEST_F(Tray, WithoutAWatcherTheIconGoesIntoAnXEmbedTray) {
    // trayer: a panel with a tray of the older kind, on the X display alone.
    QProcess trayer;
    trayer.start(QStringLiteral("trayer"),
                 {QStringLiteral("--edge"), QStringLiteral("bottom"), QStringLiteral("--widthtype"),
                  QStringLiteral("pixel"), QStringLiteral("--width"), QStringLiteral("100")});
    ASSERT_TRUE(trayer.waitForStarted(10000)) << "scripts/setup.sh installs trayer";
    // Its tray takes the display's tray selection before the panel is mapped.
    const auto panels = [] {
        return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                        QStringLiteral("--class"), QStringLiteral("trayer")})
            .split(u'\n', Qt::SkipEmptyParts);
    };
    ASSERT_TRUE(waitFor([&] { return !panels().isEmpty(); }));
    startQuietly();
    // The strip, beside the icon's own window until the panel takes it in.
    EXPECT_TRUE(waitFor([&] {
        for (unsigned long w : windowsOf(zel.processId()))
            if (windowInfo(w).geometry == QRect(400, 300, 175, 102)) return true;
        return false;
    }));
    // The program's icon is a window inside the panel.
    EXPECT_TRUE(waitFor([&] {
        for (const QString& id : panels())
            if (run(QStringLiteral("xwininfo"),
                    {QStringLiteral("-tree"), QStringLiteral("-id"), id.trimmed()})
                    .contains(QStringLiteral("(\"zel\" \"ZeL\")")))
                return true;
        return false;
    }));
    click(1, QPoint(400, 300) + QPoint(164, 9)); // IFermer
    ASSERT_TRUE(ends());
    EXPECT_EQ(zel.exitCode(), 0);
    trayer.kill();
    trayer.waitForFinished(5000);
}

TEST_F(Tray, WithoutANotificationAreaThereIsNoIconAndNoWord) {
    // A bus with no watcher, and an X display with no XEmbed tray; then no
    // bus at all.
    for (bool bus : {true, false}) {
        if (!bus) environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        startQuietly();
        const unsigned long id = window();
        ASSERT_NE(id, 0u);
        // Long enough for the look at the bus and the icon it would make.
        waitFor([] { return false; }, 1500);
        EXPECT_EQ(windowsOf(zel.processId()).size(), 1);
        click(1, QPoint(400, 300) + QPoint(164, 9)); // IFermer
        ASSERT_TRUE(ends());
        EXPECT_EQ(zel.exitCode(), 0);
        const QString said = QString::fromLocal8Bit(zel.readAllStandardError());
        EXPECT_TRUE(said.isEmpty())
            << (bus ? "with a bus: " : "without a bus: ") << said.toStdString();
    }
}

} // namespace
