// The main window's ends on a real session bus: a private dbus-daemon and a
// notification service of the tests on it. The window sends its notice the
// way a desktop gets it, withdraws it once the box is closed (or, without a
// box, after a while), a click on it brings the box or the window forward,
// and a service that refuses, never answers or is not there leaves the box
// and the cue as they are: the box is open while the service has not
// answered yet.
#include "FConstruction.h"
#include "Image.h"
#include "annonce.h"
#include "bzel.h"
#include "countdowntest.h"
#include "fakeservice.h"
#include "forwardingplatform.h"
#include "secondtimer.h"
#include "textbox.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <memory>

using namespace zel;
using namespace zel::test;

namespace {

const QString kAppId = QStringLiteral(ZEL_APP_ID);
constexpr int kWaitMs = 10'000;

// The fake platform for everything but the notices, which go on the bus. A
// notice without a box goes there after passMs instead of the end's own
// time, which a test need not wait for.
class BusNotices final : public ForwardingPlatform {
public:
    using ForwardingPlatform::ForwardingPlatform;
    quint32 notify(const QString& title, const QString& body, int passMs,
                   std::function<void()> lead) override {
        asked << passMs;
        given << qtPlatform().notify(title, body, passMs > 0 ? this->passMs : 0, std::move(lead));
        return given.back();
    }
    void withdraw(quint32 notice) override { qtPlatform().withdraw(notice); }

    int passMs = 300;
    QList<int> asked;     // the time each notice was asked to stay, 0 for as long as its box
    QList<quint32> given; // the number each was given
};

class Bus : public SoundingCountdownTest {
protected:
    static void SetUpTestSuite() {
        bus = std::make_unique<PrivateBus>();
        address = bus->start();
    }
    static void TearDownTestSuite() { bus.reset(); }

    void SetUp() override {
        SoundingCountdownTest::SetUp();
        ASSERT_FALSE(address.isEmpty()) << bus->error().toStdString();
        installPlatform(&notices);
        w = new FConstruction;
        w->show();
        // Active before the first end: its coming to the front would take a
        // notice without a box off again.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    void endCity(int i) {
        w->T[i]->setFocus();
        w->T[i]->selectWhole();
        QTest::keyClicks(w->T[i], QStringLiteral("0"));
        QTest::keyClick(w->T[i], Qt::Key_Return);
        for (int n = 0; n < 2; ++n) {
            fake.pass(1000);
            w->Timer1_Timer(i);
        }
    }
    // The gold stopwatch's end: a notice without a box.
    void endGold() {
        QTest::mouseClick(w->IOr[0], Qt::LeftButton);
        while (w->TimerOr->isActive()) {
            fake.pass(1000);
            w->TimerOr_Timer();
        }
    }
    bool notified(const FakeService& service, std::size_t count) {
        return QTest::qWaitFor([&] { return service.callsOf("Notify").size() == count; }, kWaitMs);
    }
    // Another program's window takes the focus, as a browser would.
    bool away() {
        browser.show();
        browser.activateWindow();
        return QTest::qWaitFor([&] { return QApplication::activeWindow() == &browser; }, kWaitMs);
    }
    // Runs while the next end's box is open: waits there until the service
    // has its notice, as a player would look at the box meanwhile.
    void whileTheBoxIsOpen(FakeService& service, std::function<void()> then = {}) {
        const std::size_t before = service.callsOf("Notify").size();
        fake.whileMessageOpen = [&service, then, before](const Message&) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return service.callsOf("Notify").size() > before; },
                                        kWaitMs));
            if (then) then();
        };
    }

    // Waits until the service has been asked to close this many notices:
    // nothing of this test's is left on the way to the next test's service.
    static bool closed(const FakeService& service, std::size_t count) {
        return QTest::qWaitFor([&] { return service.callsOf("CloseNotification").size() == count; },
                               kWaitMs);
    }

    static std::unique_ptr<PrivateBus> bus;
    static QString address;
    BusNotices notices{fake};
    QWidget browser;
    FConstruction* w = nullptr;
};

std::unique_ptr<PrivateBus> Bus::bus;
QString Bus::address;

QVariantMap hintsOf(const QDBusMessage& notify) {
    return qdbus_cast<QVariantMap>(notify.arguments().at(6));
}

const QString kActions = QStringLiteral("actions");
const QStringList kDefault{QStringLiteral("default"), QStringLiteral("Afficher")};

TEST_F(Bus, TheNoticeCarriesTheEndAndIsWithdrawnOnceTheBoxIsClosed) {
    FakeService service(address, Answer::AtOnce);
    ASSERT_TRUE(service.registered());
    std::size_t closedWhileOpen = 99;
    whileTheBoxIsOpen(service,
                      [&] { closedWhileOpen = service.callsOf("CloseNotification").size(); });
    endCity(2);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(closedWhileOpen, 0u);

    const auto sent = service.callsOf("Notify");
    ASSERT_EQ(sent.size(), 1u);
    const QList<QVariant> args = sent[0].arguments();
    ASSERT_EQ(args.size(), 8);
    EXPECT_EQ(sent[0].signature(), QStringLiteral("susssasa{sv}i"));
    EXPECT_EQ(args[0].toString(), QStringLiteral("ZeL")); // app name
    EXPECT_EQ(args[1].toUInt(), 0u);                      // replaces none
    EXPECT_EQ(args[2].toString(), QString());             // not installed: a picture instead
    EXPECT_EQ(args[3].toString(), QStringLiteral("ZeL")); // summary: the box's title
    EXPECT_EQ(args[4].toString(), QStringLiteral("Fin de Construction pour la ville  2"));
    EXPECT_TRUE(args[5].toStringList().isEmpty()); // the service sends no clicks back
    EXPECT_EQ(args[7].toInt(), -1);                // the service's own timeout

    const QVariantMap hints = hintsOf(sent[0]);
    EXPECT_EQ(hints.value(QStringLiteral("urgency")).typeId(), QMetaType::UChar);
    EXPECT_EQ(hints.value(QStringLiteral("urgency")).toInt(), 2); // critical
    EXPECT_EQ(hints.value(QStringLiteral("suppress-sound")), QVariant(true));
    EXPECT_EQ(hints.value(QStringLiteral("desktop-entry")).toString(), kAppId);
    const auto picture = hints.value(QStringLiteral("image-data")).value<QDBusArgument>();
    EXPECT_EQ(picture.currentSignature(), QStringLiteral("(iiibiiay)"));
    int width = 0, height = 0, stride = 0, bits = 0, channels = 0;
    bool alpha = false;
    QByteArray data;
    picture.beginStructure();
    picture >> width >> height >> stride >> alpha >> bits >> channels >> data;
    picture.endStructure();
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 64);
    EXPECT_EQ(stride, 64 * 4);
    EXPECT_TRUE(alpha);
    EXPECT_EQ(bits, 8);
    EXPECT_EQ(channels, 4);
    ASSERT_EQ(data.size(), 64 * 64 * 4);
    EXPECT_NE(data.count('\0'), data.size()); // the icon is drawn, not left blank

    // Withdrawn by the number the service gave.
    ASSERT_TRUE(closed(service, 1));
    EXPECT_EQ(service.callsOf("CloseNotification")[0].arguments().at(0).toUInt(), 41u);
}

TEST_F(Bus, AMessageTheServiceReadsAsMarkupKeepsItsSigns) {
    FakeService service(address, Answer::AtOnce);
    ASSERT_TRUE(service.registered());
    fake.answer(QStringLiteral("0:02"));
    fake.answer(QStringLiteral("Béliers & <chariots>"));
    QTest::mouseClick(w->ILibre[0], Qt::LeftButton);
    whileTheBoxIsOpen(service);
    while (w->TimerLibre->isActive()) {
        fake.pass(1000);
        w->TimerLibre_Timer();
    }
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, QStringLiteral("Béliers & <chariots>"));
    const auto sent = service.callsOf("Notify");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].arguments().at(4).toString(),
              QStringLiteral("Béliers &amp; &lt;chariots&gt;"));
    EXPECT_TRUE(closed(service, 1));
}

TEST_F(Bus, TheStartUpListIsOneNoticeWithALineForEachEnd) {
    FakeService service(address, Answer::AtOnce);
    ASSERT_TRUE(service.registered());
    delete w;
    // A city countdown and the gold stopwatch ran out an hour ago.
    QFile kept(QDir(dir.path()).filePath(QStringLiteral("zel.decomptes")));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    const qint64 started = fake.wallClockMs() - 3'600'000;
    kept.write(QStringLiteral("ZeL décomptes 1\nT0 %1 60\nOr %1 900\nfin\n").arg(started).toUtf8());
    kept.close();
    whileTheBoxIsOpen(service);
    w = new FConstruction;
    w->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(fake.messages.size(), 1u);
    const auto sent = service.callsOf("Notify");
    ASSERT_EQ(sent.size(), 1u);
    // The box's line breaks, as the service wants them.
    EXPECT_EQ(sent[0].arguments().at(4).toString(),
              QStringLiteral("Fin de Construction pour la ville  1\n"
                             "Fin du chronomètre pour la récolte d'or"));
    EXPECT_TRUE(closed(service, 1));
}

TEST_F(Bus, AServiceThatRefusesChangesNothingForTheEnd) {
    FakeService service(address, Answer::WithError);
    ASSERT_TRUE(service.registered());
    for (int i : {0, 1}) {
        whileTheBoxIsOpen(service);
        endCity(i);
        EXPECT_FALSE(w->Timer1[i]->isActive());
    }
    ASSERT_EQ(fake.messages.size(), 2u);
    EXPECT_EQ(fake.messages[1].text, QStringLiteral("Fin de Formation pour la ville  1"));
    EXPECT_EQ(fake.soundsPlayed, (QStringList{"fc1", "ff1"}));
    // Each end tried again: the refusal did not stop the next one.
    EXPECT_EQ(service.callsOf("Notify").size(), 2u);
}

TEST_F(Bus, TheBoxIsOpenWhileTheServiceHasNotAnsweredAndALateAnswerIsWithdrawn) {
    FakeService service(address, Answer::Never);
    ASSERT_TRUE(service.registered());
    std::size_t heldWhileOpen = 0;
    // The service holds the call: the end went on to its box regardless.
    whileTheBoxIsOpen(service, [&] { heldWhileOpen = service.held(); });
    endCity(4);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(heldWhileOpen, 1u);
    EXPECT_EQ(fake.soundsPlayed, QStringList{"fc3"});
    EXPECT_TRUE(service.callsOf("CloseNotification").empty());

    // The box is closed before the service gives the notice its number: once
    // it does, the notice is taken off at once (an end that had waited for
    // the answer would have given up on it long before).
    service.answerHeld();
    ASSERT_TRUE(closed(service, 1));
    EXPECT_EQ(service.callsOf("CloseNotification")[0].arguments().at(0).toUInt(), 41u);
}

TEST_F(Bus, WithNoServiceOnTheBusTheEndGoesOnAndALaterServiceGetsTheNext) {
    endCity(6);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.soundsPlayed, QStringList{"fc4"});

    FakeService service(address, Answer::AtOnce);
    ASSERT_TRUE(service.registered());
    whileTheBoxIsOpen(service);
    endCity(7);
    ASSERT_EQ(fake.messages.size(), 2u);
    ASSERT_EQ(service.callsOf("Notify").size(), 1u);
    EXPECT_EQ(service.callsOf("Notify")[0].arguments().at(4).toString(),
              QStringLiteral("Fin de Formation pour la ville  4"));
    EXPECT_TRUE(closed(service, 1));
}

TEST_F(Bus, ANoticeWithoutABoxIsAnOrdinaryOneThatGoesAfterAWhile) {
    FakeService service(address, Answer::AtOnce);
    ASSERT_TRUE(service.registered());
    service.capabilities << kActions;
    QElapsedTimer sinceTheEnd;
    sinceTheEnd.start();
    endGold();
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_EQ(notices.asked, QList<int>{bZel::kNoticeSansBoiteMs});
    ASSERT_TRUE(notified(service, 1));
    const QDBusMessage sent = service.callsOf("Notify")[0];
    EXPECT_EQ(sent.arguments().at(4).toString(),
              QStringLiteral("Fin du chronomètre pour la récolte d'or"));
    EXPECT_EQ(sent.arguments().at(5).toStringList(), kDefault);
    EXPECT_EQ(sent.arguments().at(7).toInt(), notices.passMs); // it expires
    const QVariantMap hints = hintsOf(sent);
    EXPECT_EQ(hints.value(QStringLiteral("urgency")).typeId(), QMetaType::UChar);
    EXPECT_EQ(hints.value(QStringLiteral("urgency")).toInt(), 1); // normal
    EXPECT_EQ(hints.value(QStringLiteral("suppress-sound")), QVariant(true));

    // The service (this one keeps it) is asked to take it off, once its
    // time is over.
    ASSERT_TRUE(closed(service, 1));
    EXPECT_GE(sinceTheEnd.elapsed(), notices.passMs - 10); // not at once
    EXPECT_EQ(service.callsOf("CloseNotification")[0].arguments().at(0).toUInt(), 41u);
}

// Every notice carries the action of a click on it where the service sends
// clicks back, and none where it does not; beside a box it stays critical.
TEST_F(Bus, ANoticeLeadsSomewhereWhereTheServiceSendsClicksBack) {
    FakeService service(address, Answer::AtOnce);
    ASSERT_TRUE(service.registered());
    const QStringList plain{QStringLiteral("body"), QStringLiteral("body-markup")};
    struct Case {
        const char* name;
        bool box;
        QStringList capabilities;
        QStringList actions;
    };
    const Case cases[] = {
        {"a box, the service sends clicks", true, plain + QStringList{kActions}, kDefault},
        {"a box, no clicks", true, plain, {}},
        {"no box, the service sends clicks", false, plain + QStringList{kActions}, kDefault},
        {"no box, no clicks", false, plain, {}},
    };
    std::size_t count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.capabilities = c.capabilities;
        if (c.box) {
            whileTheBoxIsOpen(service);
            endCity(1);
        } else {
            endGold();
        }
        ++count;
        ASSERT_TRUE(notified(service, count));
        ASSERT_TRUE(closed(service, count));
        const QDBusMessage sent = service.callsOf("Notify").back();
        EXPECT_EQ(sent.arguments().at(5).toStringList(), c.actions);
        EXPECT_EQ(hintsOf(sent).value(QStringLiteral("urgency")).toInt(), c.box ? 2 : 1);
        EXPECT_EQ(sent.arguments().at(7).toInt(), c.box ? -1 : notices.passMs);
    }
}

TEST_F(Bus, AClickOnTheNoticeBringsTheStripOrTheBoxForward) {
    FakeService service(address, Answer::AtOnce);
    ASSERT_TRUE(service.registered());
    service.capabilities << kActions;
    notices.passMs = 60'000; // out until the test withdraws it

    // No box: the strip, minimised, comes back.
    w->showMinimized();
    ASSERT_TRUE(away());
    endGold();
    ASSERT_TRUE(notified(service, 1));
    fake.urgent.clear();
    // Another action, and a click on a notice not the program's, change
    // nothing; they come first, so they were read by the time the click on
    // the notice is.
    service.emitSignal(QStringLiteral("ActionInvoked"), {41u, QStringLiteral("other")});
    service.emitSignal(QStringLiteral("ActionInvoked"), {7u, QStringLiteral("default")});
    service.emitSignal(QStringLiteral("ActionInvoked"), {41u, QStringLiteral("default")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == w; }, kWaitMs));
    EXPECT_FALSE(w->isMinimized());
    EXPECT_EQ(fake.urgent, QStringList{QStringLiteral("FConstruction")});
    qtPlatform().withdraw(notices.given.back());
    ASSERT_TRUE(closed(service, 1));

    // A box: it comes forward. A real modal window stands for the
    // platform's box.
    whileTheBoxIsOpen(service, [&] {
        QDialog box;
        box.setObjectName(QStringLiteral("box"));
        box.setModal(true);
        box.show();
        ASSERT_TRUE(away());
        fake.urgent.clear();
        service.emitSignal(QStringLiteral("ActionInvoked"), {42u, QStringLiteral("default")});
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &box; }, kWaitMs));
        EXPECT_EQ(fake.urgent, QStringList{QStringLiteral("box")});
    });
    endCity(3);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_TRUE(closed(service, 2));
}

TEST_F(Bus, ANoticeTheServiceClosedItselfIsNotWithdrawnAgain) {
    FakeService service(address, Answer::AtOnce);
    ASSERT_TRUE(service.registered());
    service.capabilities << kActions;
    notices.passMs = 60'000;
    whileTheBoxIsOpen(service, [&] {
        // The player dismisses the box's notice on the desktop.
        service.emitSignal(QStringLiteral("NotificationClosed"), {41u, 2u});
        // A click on a later notice, sent after: once it is read, so is
        // the closing.
        endGold();
        ASSERT_TRUE(notified(service, 2));
        const qsizetype marks = fake.urgent.size();
        service.emitSignal(QStringLiteral("ActionInvoked"), {42u, QStringLiteral("default")});
        EXPECT_TRUE(QTest::qWaitFor([&] { return fake.urgent.size() > marks; }, kWaitMs));
    });
    endCity(5);
    ASSERT_EQ(fake.messages.size(), 1u);
    // The box closed: nothing asked of the service for its notice. The
    // later one's withdrawal goes after whatever would have.
    qtPlatform().withdraw(notices.given.back());
    ASSERT_TRUE(closed(service, 1));
    EXPECT_EQ(service.callsOf("CloseNotification")[0].arguments().at(0).toUInt(), 42u);
}

} // namespace
