// Plays cues through the real platform, as the program does. The cues are
// readied first, as a countdown start readies them: the sound facility is
// then loaded, the cues' samples are in the audio server's cache and no audio
// stream is open yet. Then a cue, the same cue again while it plays
// (restart), and another one over it; the probe ends while they still sound,
// and the samples must be gone from the server once the event loop has ended.
// The sons folder is taken from the first argument.
// Readying also connects to the audio server everything the first cue plays
// through: that cue makes no new connection.
// Exit status: 0 when all held (check_sound.sh also checks that nothing
// crashed on the way out), 3 when readying opened a stream or loaded nothing,
// 4 when a sample outlived the event loop, 5 when the first cue made a
// connection of its own.
#include "bzel.h"
#include "forwardingplatform.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

class FolderPlatform final : public zel::test::ForwardingPlatform {
public:
    explicit FolderPlatform(QString folder)
        : ForwardingPlatform(zel::qtPlatform()), folder_(std::move(folder)) {}
    QString executableFolder() override { return folder_; }

private:
    QString folder_;
};

bool loaded(const char* library) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// The playback streams of the audio server, one line each.
QByteArray streams() {
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"),
                {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
    if (!pactl.waitForFinished(5000) || pactl.exitCode() != 0) return "pactl failed";
    return pactl.readAllStandardOutput();
}

// The samples of the audio server's cache, one line each.
QByteArray samples() {
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"),
                {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("samples")});
    if (!pactl.waitForFinished(5000) || pactl.exitCode() != 0) return "pactl failed";
    return pactl.readAllStandardOutput();
}

// How many connections this process holds to the audio server.
int connections() {
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("clients")});
    if (!pactl.waitForFinished(5000) || pactl.exitCode() != 0) return -1;
    const QByteArray mine = "application.process.id = \"" +
                            QByteArray::number(QCoreApplication::applicationPid()) + '"';
    return int(pactl.readAllStandardOutput().count(mine));
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    FolderPlatform platform(QString::fromLocal8Bit(argv[1]));
    zel::installPlatform(&platform);

    bZel::PrepareSon(QString(), 0); // fc1
    bZel::PrepareSon(QStringLiteral("FinOr"), -1);
    int status = 0;
    // Both cues in the server's cache, then half a second on as ever: the
    // recording of the sink's monitor comes in pieces of about 2 s.
    const QByteArray mine = "zel-" + QByteArray::number(QCoreApplication::applicationPid());
    const bool uploaded = QTest::qWaitFor([&] { return samples().count(mine) == 2; }, 10000);
    QTimer::singleShot(500, &app, [&] {
        const QByteArray open = streams();
        if (!loaded("zel_sound") || !loaded("libpulse") || !uploaded || !open.isEmpty()) {
            std::fprintf(stderr, "readying: module %d, samples: %s, streams: %s\n",
                         loaded("zel_sound"), samples().constData(), open.constData());
            status = 3;
        }
        const int readied = connections();
        bZel::JoueSon(QString(), 0);
        const int playing = connections();
        if (readied < 1 || playing != readied) {
            std::fprintf(stderr, "connections to the audio server: %d readied, %d playing\n",
                         readied, playing);
            status = 5;
        }
        QTimer::singleShot(400, &app, [] { bZel::JoueSon(QString(), 0); });
        QTimer::singleShot(700, &app, [] { bZel::JoueSon(QStringLiteral("FinOr"), -1); });
        // Ends while both still sound, their streams open.
        QTimer::singleShot(1500, &app, [] { QCoreApplication::exit(0); });
    });
    if (const int ended = app.exec()) return ended;
    if (const QByteArray left = samples(); left.contains(mine)) {
        std::fprintf(stderr, "samples left after the event loop: %s\n", left.constData());
        return 4;
    }
    return status;
}
