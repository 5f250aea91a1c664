// The sound module as the program loads it, against an audio server of the
// test's own (PulseAudio with a null sink, started and killed by the test):
// a cue readied ahead is in the server's cache before its first play, and is
// the one that plays; a file changed before its first open is read again
// (one that could not be read too); a server that does not answer, or is not
// there, holds no call; a server killed and started again gets the cues
// again and the next cue sounds; and every cue is gone from the server once
// the event loop has ended. Each test runs in a process of its own (the
// module's cues live as long as the process).
#include "wavfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLibrary>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Call = void (*)(const QString&, const QString&);
using Play = void (*)(const QString&);

// A call that does not wait for the server returns in microseconds; one
// that waits for an answer that never comes, never.
constexpr qint64 kAtOnceMs = 250;

class SoundModule : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("run")));
        QFile::setPermissions(dir.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The test's own server, whatever the machine has.
        qputenv("XDG_RUNTIME_DIR", dir.filePath(QStringLiteral("run")).toLocal8Bit());
        qputenv("PULSE_RUNTIME_PATH", dir.filePath(QStringLiteral("run")).toLocal8Bit());
        qputenv("HOME", dir.path().toLocal8Bit());
        qputenv("PULSE_SERVER", "unix:" + socket().toLocal8Bit());
        ASSERT_TRUE(library.load()) << library.errorString().toStdString();
        prepare = reinterpret_cast<Call>(library.resolve("zelSoundPrepare"));
        open = reinterpret_cast<Call>(library.resolve("zelSoundOpen"));
        play = reinterpret_cast<Play>(library.resolve("zelSoundPlayFromStart"));
        ASSERT_TRUE(prepare && open && play);
    }
    void TearDown() override { stopServer(); }

    QString socket() const { return dir.filePath(QStringLiteral("native")); }

    void startServer() {
        server = std::make_unique<QProcess>();
        server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server->start(QStringLiteral("pulseaudio"),
                      {QStringLiteral("--daemonize=no"), QStringLiteral("-n"),
                       QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disable-shm"),
                       QStringLiteral("--log-level=error"),
                       QStringLiteral("--load=module-native-protocol-unix socket=%1 "
                                      "auth-anonymous=1")
                           .arg(socket()),
                       QStringLiteral("--load=module-null-sink sink_name=zelnull")});
        ASSERT_TRUE(server->waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor([] { return !pactl({"info"}).isNull(); }, 20000))
            << "the audio server did not start";
    }
    // Killed, as a server that crashes: it says goodbye to no one.
    void stopServer() {
        if (!server) return;
        server->kill();
        server->waitForFinished(10000);
        server.reset();
    }

    // pactl's output; a null array when it failed.
    static QByteArray pactl(QStringList arguments) {
        QProcess p;
        p.start(QStringLiteral("pactl"), arguments);
        if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return {};
        QByteArray out = p.readAllStandardOutput();
        if (out.isNull()) out = "";
        return out;
    }
    // The size of the cue's sample in the server's cache ("" when it has
    // none): the listing gives it to a tenth of a KiB.
    static QByteArray sampleSize(const char* alias) {
        const QByteArray name = "Name: zel-" +
                                QByteArray::number(QCoreApplication::applicationPid()) + '-' +
                                alias + '\n';
        const QByteArray all = pactl({"list", "samples"});
        const qsizetype at = all.indexOf(name);
        if (at < 0) return "";
        const qsizetype size = all.indexOf("Size: ", at);
        return size < 0 ? "" : all.mid(size + 6, all.indexOf('\n', size) - size - 6);
    }
    static int samplesOfOurs() {
        return int(pactl({"list", "short", "samples"})
                       .count("zel-" + QByteArray::number(QCoreApplication::applicationPid())));
    }
    // Whether the cue is sounding: a stream of the server's playing its sample.
    static bool sounding(const char* alias) {
        return pactl({"list", "sink-inputs"})
            .contains("media.name = \"zel-" +
                      QByteArray::number(QCoreApplication::applicationPid()) + '-' + alias + '"');
    }
    static bool anySounding() { return !pactl({"list", "short", "sink-inputs"}).isEmpty(); }

    // A cue file in the temporary folder, with the content of a shipped one.
    QString cue(const char* name, const char* shipped) const {
        const QString path = dir.filePath(QLatin1String(name) + QStringLiteral(".wav"));
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(QStringLiteral(ZEL_ASSETS "/sons/") + QLatin1String(shipped) +
                                    QStringLiteral(".wav"),
                                path));
        return path;
    }
    // The size a shipped cue shows in the cache: its samples, in KiB to a tenth.
    static QByteArray shippedSize(const char* shipped) {
        QFile file(QStringLiteral(ZEL_ASSETS "/sons/") + QLatin1String(shipped) +
                   QStringLiteral(".wav"));
        if (!file.open(QIODevice::ReadOnly)) return "?";
        const std::optional<zel::WavPcm> pcm = zel::readWav(file.readAll());
        return pcm ? QByteArray::number(double(pcm->size) / 1024, 'f', 1) + " KiB" : "?";
    }

    QTemporaryDir dir;
    std::unique_ptr<QProcess> server;
    QLibrary library{QStringLiteral(ZEL_SOUND_MODULE)};
    Call prepare = nullptr;
    Call open = nullptr;
    Play play = nullptr;
};

TEST_F(SoundModule, AReadiedCueIsInTheServersCacheAndIsTheOneItsFirstOpenPlays) {
    startServer();
    const QString path = cue("fc1", "fc1");
    prepare(path, QStringLiteral("fc1"));
    ASSERT_TRUE(QTest::qWaitFor([] { return !sampleSize("fc1").isEmpty(); }, 10000));
    EXPECT_FALSE(anySounding()); // readied, not played

    prepare(path, QStringLiteral("fc1"));
    open(path, QStringLiteral("fc1"));
    open(path, QStringLiteral("fc1"));
    play(QStringLiteral("fc1"));
    EXPECT_TRUE(QTest::qWaitFor([] { return sounding("fc1"); }, 10000));
    EXPECT_EQ(samplesOfOurs(), 1);
    // A game's sound, not one of the desktop's event sounds, whose volume the
    // player may have turned off.
    const QByteArray inputs = pactl({"list", "sink-inputs"});
    EXPECT_TRUE(inputs.contains("media.role = \"game\"")) << inputs.toStdString();
    EXPECT_FALSE(inputs.contains("media.role = \"event\"")) << inputs.toStdString();

    // Opened and played at once, without readying: it sounds once uploaded.
    open(cue("FinOr", "FinOr"), QStringLiteral("FinOr"));
    play(QStringLiteral("FinOr"));
    EXPECT_TRUE(QTest::qWaitFor([] { return sounding("FinOr"); }, 10000));
    EXPECT_EQ(samplesOfOurs(), 2);
}

TEST_F(SoundModule, TheFileCountsAsItIsAtItsFirstOpen) {
    startServer();
    const QByteArray finLibre = shippedSize("FinLibre"), fc2 = shippedSize("fc2"),
                     finOr = shippedSize("FinOr");
    ASSERT_NE(finLibre, fc2);
    ASSERT_NE(fc2, finOr);
    const QString path = cue("FinLibre", "FinLibre");
    prepare(path, QStringLiteral("FinLibre"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sampleSize("FinLibre") == finLibre; }, 10000))
        << sampleSize("FinLibre").constData() << " against " << finLibre.constData();

    cue("FinLibre", "fc2"); // replaced by the player while its countdown runs
    open(path, QStringLiteral("FinLibre"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return sampleSize("FinLibre") == fc2; }, 10000));

    cue("FinLibre", "FinOr"); // once open, the alias keeps what it read
    open(path, QStringLiteral("FinLibre"));
    play(QStringLiteral("FinLibre")); // after the open, on the same way to the server
    ASSERT_TRUE(QTest::qWaitFor([] { return sounding("FinLibre"); }, 10000));
    EXPECT_EQ(sampleSize("FinLibre"), fc2);
}

TEST_F(SoundModule, AFileThatIsNotPcmWavIsSilentAndReadAgainOnceReplaced) {
    startServer();
    const QString path = dir.filePath(QStringLiteral("FinLibre.wav"));
    QFile broken(path);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("This is a text, not a sound of any kind.\n");
    broken.close();
    prepare(path, QStringLiteral("FinLibre"));
    prepare(cue("fc1", "fc1"), QStringLiteral("fc1")); // read after it
    ASSERT_TRUE(QTest::qWaitFor([] { return !sampleSize("fc1").isEmpty(); }, 10000));
    EXPECT_EQ(sampleSize("FinLibre"), "");

    cue("FinLibre", "fc2"); // the player puts a sound in its place
    open(path, QStringLiteral("FinLibre"));
    play(QStringLiteral("FinLibre"));
    EXPECT_TRUE(QTest::qWaitFor([] { return sounding("FinLibre"); }, 10000));
}

TEST_F(SoundModule, EverySoundIsReleasedWhenTheEventLoopEnds) {
    startServer();
    prepare(cue("fc1", "fc1"), QStringLiteral("fc1"));
    open(cue("ff1", "ff1"), QStringLiteral("ff1"));
    play(QStringLiteral("ff1"));
    ASSERT_TRUE(QTest::qWaitFor([] { return samplesOfOurs() == 2 && sounding("ff1"); }, 10000));

    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    ASSERT_EQ(QCoreApplication::exec(), 0);
    // The application object is still there; the server holds nothing of ours.
    EXPECT_EQ(samplesOfOurs(), 0);
    EXPECT_FALSE(anySounding()); // the cue still sounding was cut
}

// A server that takes the connection and never answers: the calls of a
// countdown's start and end, and the end of the run, do not wait on it.
TEST_F(SoundModule, AServerThatDoesNotAnswerHoldsNoCall) {
    const int mute = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(mute, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = socket().toLocal8Bit();
    ASSERT_LT(size_t(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::bind(mute, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(mute, 8), 0);
    QElapsedTimer clock;
    clock.start();
    prepare(cue("fc1", "fc1"), QStringLiteral("fc1"));
    open(cue("FinOr", "FinOr"), QStringLiteral("FinOr"));
    EXPECT_LT(clock.elapsed(), kAtOnceMs);
    // Until the module's connection is there, waiting for its answer.
    pollfd waiting{mute, POLLIN, 0};
    ASSERT_EQ(::poll(&waiting, 1, 10000), 1);
    const int taken = ::accept(mute, nullptr, nullptr);
    ASSERT_GE(taken, 0);
    clock.restart();
    for (int i = 0; i < 3; ++i) {
        open(cue("fc1", "fc1"), QStringLiteral("fc1"));
        play(QStringLiteral("fc1"));
        play(QStringLiteral("FinOr"));
    }
    EXPECT_LT(clock.elapsed(), kAtOnceMs);

    // The end of the run waits a moment for the server, then lets it be.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    clock.restart();
    ASSERT_EQ(QCoreApplication::exec(), 0);
    EXPECT_LT(clock.elapsed(), 4 * kAtOnceMs);
    ::close(taken);
    ::close(mute);
}

TEST_F(SoundModule, WithoutAServerNoCallWaits) {
    QElapsedTimer clock;
    clock.start();
    prepare(cue("fc1", "fc1"), QStringLiteral("fc1"));
    open(cue("FinOr", "FinOr"), QStringLiteral("FinOr"));
    for (int i = 0; i < 3; ++i) {
        play(QStringLiteral("FinOr"));
        open(cue("fc1", "fc1"), QStringLiteral("fc1"));
        play(QStringLiteral("fc1"));
    }
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    ASSERT_EQ(QCoreApplication::exec(), 0);
    EXPECT_LT(clock.elapsed(), kAtOnceMs);
}

TEST_F(SoundModule, AServerKilledAndStartedAgainGetsTheCuesAndTheNextCueSounds) {
    startServer();
    prepare(cue("fc1", "fc1"), QStringLiteral("fc1"));
    ASSERT_TRUE(QTest::qWaitFor([] { return !sampleSize("fc1").isEmpty(); }, 10000));

    // Gone while the countdown runs, back before its end: the cue is
    // uploaded again of itself, and sounds at the end.
    stopServer();
    startServer();
    EXPECT_TRUE(QTest::qWaitFor([] { return !sampleSize("fc1").isEmpty(); }, 20000));
    open(cue("fc1", "fc1"), QStringLiteral("fc1"));
    play(QStringLiteral("fc1"));
    EXPECT_TRUE(QTest::qWaitFor([] { return sounding("fc1"); }, 10000));

    // Back just before the end: the end looks for it at once and sounds.
    stopServer();
    startServer();
    play(QStringLiteral("fc1"));
    EXPECT_TRUE(QTest::qWaitFor([] { return sounding("fc1"); }, 10000));
}

} // namespace
