// The sound facility as a module of its own, loaded by sound_linux.cpp when the
// first cue is readied or opened: Qt Multimedia and the many libraries under
// it (audio server, codecs, network) are then not loaded at start-up, nor at
// all by a run that starts no countdown.
// One QSoundEffect per alias. QSoundEffect decodes plain PCM WAV only, which
// is what the program ships; without an audio device it stays silent.
// An effect is made when its countdown starts, so that its file is decoded
// and the audio server connected before the end: playing then only opens the
// audio stream. Open cues stay open for the whole run and are released when
// the event loop ends, while the application object still exists: Qt
// Multimedia's own clean-up at exit stops the audio server's thread, and a
// stream still open then can crash the program on its way out. A program that
// ends without its event loop releases them as the application object goes.
// Qt Multimedia reads the files on a thread of its own, which its clean-up at
// exit stops too: a file still being read then is dropped half read, its
// reader never freed. The release waits for those reads to end first.
#include <QAbstractEventDispatcher>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QHash>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QString>
#include <QThread>
#include <QUrl>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// How long the end of the run waits for the audio server once the streams
// are closed; only a run that played a cue waits.
constexpr unsigned long kSettleMs = 150;

// How long the end of the run waits at most for cue files still being read:
// a read of a local file ends in milliseconds, but that of a file cut short
// inside its header never does.
constexpr int kReadWaitMs = 2000;

struct Cue {
    QPointer<QSoundEffect> effect;
    QString path;
    QDateTime modified; // of the file when it was read
    qint64 size = -1;
    bool opened = false; // readied only, until its first open
    bool played = false; // an audio stream was opened for it
};

struct Cues {
    QHash<QString, Cue> byAlias;
    QPointer<QAudioSink> ahead; // the audio server connected ahead (connectAhead)
    QBuffer nothing;
    bool watching = false; // for the end of the event loop
    bool released = false; // the event loop has ended: nothing new is made
    int reads = 0;         // files read so far
};

Cues& cues() {
    static Cues all;
    return all;
}

bool anyBeingRead() {
    for (const Cue& cue : std::as_const(cues().byAlias)) {
        if (cue.effect && cue.effect->status() == QSoundEffect::Loading) return true;
    }
    return false;
}

// Waits until no cue's file is still being read: the end of each read comes
// to this thread as an event. Only such events are handled meanwhile, no timer
// nor key nor click: no countdown ends and no window changes on the way out.
void waitForReads() {
    if (!anyBeingRead()) return;
    QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance();
    if (!events) return;
    const QDeadlineTimer deadline(kReadWaitMs);
    // Wakes the waiting below at the deadline, should no read ever end.
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::thread alarm([&] {
        std::unique_lock lock(mutex);
        if (!done.wait_until(lock, deadline.deadline<std::chrono::steady_clock>(),
                             [&] { return finished; }))
            events->wakeUp();
    });
    while (anyBeingRead() && !deadline.hasExpired()) {
        events->processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents |
                              QEventLoop::X11ExcludeTimers);
    }
    {
        const std::lock_guard lock(mutex);
        finished = true;
    }
    done.notify_one();
    alarm.join();
}

void releaseAll() {
    Cues& all = cues();
    if (all.released) return;
    all.released = true;
    waitForReads();
    bool played = false;
    for (const Cue& cue : std::as_const(all.byAlias)) {
        played = played || cue.played;
        delete cue.effect; // stops it and closes its audio stream
    }
    all.byAlias.clear();
    if (all.ahead) all.ahead->deleteLater();
    // The effects leave their audio outputs to be deleted later: at once, for
    // a release without the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Qt Multimedia (6.4) leaves the audio server at exit without holding its
    // connection thread's lock: the server's answers to the streams just
    // closed (and its news of the sink going idle) must have been read
    // before then, or the program can crash on its way out.
    if (played) QThread::msleep(kSettleMs);
}

// Qt Multimedia (6.4) opens its streams on a connection to the audio server
// of their own, made by the first stream it opens: the first cue of a run
// waited for that connection, about 2 ms, before its stream. A sink given no
// sample format makes the connection, then refuses to open a stream: nothing
// is heard, and no stream shows in the server's list.
void connectAhead() {
    Cues& all = cues();
    if (all.ahead) return;
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull()) return; // no audio server: the cues are silent anyway
    all.ahead = new QAudioSink(output, QAudioFormat(), QCoreApplication::instance());
    all.nothing.open(QIODevice::ReadOnly);
    all.ahead->start(&all.nothing);
}

// Reads the file into a new effect for the alias.
void load(Cue& cue, const QString& path) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!cues().watching) {
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, &releaseAll);
        qAddPostRoutine(&releaseAll); // the application object ends, its event loop never run
        cues().watching = true;
    }
    delete cue.effect; // a file read again (an effect ignores the same source given twice)
    // A child of the application: it never outlives it, even in a program
    // whose event loop did not run.
    cue.effect = new QSoundEffect(app);
    const QFileInfo file(path);
    cue.path = path;
    cue.modified = file.lastModified();
    cue.size = file.size();
    // Each read under an address of its own: Qt Multimedia shares one read
    // among the effects of an address, and hands a read that failed (or the
    // file as it was then) to an effect made later for the same address.
    QUrl source = QUrl::fromLocalFile(path);
    source.setFragment(QString::number(++cues().reads));
    cue.effect->setSource(source);
    connectAhead();
}

bool sameFile(const Cue& cue, const QString& path) {
    const QFileInfo file(path);
    return cue.path == path && cue.modified == file.lastModified() && cue.size == file.size();
}

} // namespace

// Readies a cue: its file decoded, the audio server connected, no stream
// opened. Does nothing when the alias is readied or open already.
extern "C" Q_DECL_EXPORT void zelSoundPrepare(const QString& path, const QString& alias) {
    Cues& all = cues();
    if (all.released || !QCoreApplication::instance() || all.byAlias.contains(alias)) return;
    Cue cue;
    load(cue, path);
    all.byAlias.insert(alias, cue);
}

// The first open of an alias binds it to its file for the rest of the run;
// later opens do nothing, as they fail on an alias in use. A readied cue
// whose file changed since it was read is read again: the file counts as it
// is at its first open.
extern "C" Q_DECL_EXPORT void zelSoundOpen(const QString& path, const QString& alias) {
    Cues& all = cues();
    if (all.released || !QCoreApplication::instance()) return;
    const bool known = all.byAlias.contains(alias);
    Cue& cue = all.byAlias[alias];
    if (cue.opened) return;
    if (!known || !sameFile(cue, path)) load(cue, path);
    cue.opened = true;
}

extern "C" Q_DECL_EXPORT void zelSoundPlayFromStart(const QString& alias) {
    const auto it = cues().byAlias.find(alias);
    if (it == cues().byAlias.end() || !it->opened || !it->effect) return;
    it->played = true;
    it->effect->stop();
    it->effect->play();
}
