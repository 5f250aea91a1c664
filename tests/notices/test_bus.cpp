// The main window's ends on a real session bus: a private dbus-daemon and a
// notification service of the tests on it. The window sends its notice the
// way a desktop gets it, withdraws it once the box is closed, and a service
// that refuses, never answers or is not there leaves the box and the cue as
// they are: the box is open while the service has not answered yet.
#include "FConstruction.h"
#include "Image.h"
#include "bzel.h"
#include "countdowntest.h"
#include "fakeservice.h"
#include "forwardingplatform.h"
#include "secondtimer.h"
#include "textbox.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

using namespace zel;
using namespace zel::test;

namespace {

const QString kAppId = QStringLiteral(ZEL_APP_ID);
constexpr int kWaitMs = 10'000;

// The fake platform for everything but the notices, which go on the bus.
class BusNotices final : public ForwardingPlatform {
public:
    using ForwardingPlatform::ForwardingPlatform;
    quint32 notify(const QString& title, const QString& body, int passMs,
                   std::function<void()> lead) override {
        return qtPlatform().notify(title, body, passMs, std::move(lead));
    }
    void withdraw(quint32 notice) override { qtPlatform().withdraw(notice); }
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
    FConstruction* w = nullptr;
};

std::unique_ptr<PrivateBus> Bus::bus;
QString Bus::address;

QVariantMap hintsOf(const QDBusMessage& notify) {
    return qdbus_cast<QVariantMap>(notify.arguments().at(6));
}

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
    EXPECT_TRUE(args[5].toStringList().isEmpty()); // no actions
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

} // namespace
