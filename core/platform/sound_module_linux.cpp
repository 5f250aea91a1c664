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
// stream still open then can crash the program on its way out.
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSoundEffect>
#include <QString>
#include <QThread>
#include <QUrl>

namespace {

// How long the end of the run waits for the audio server once the streams
// are closed; only a run that played a cue waits.
constexpr unsigned long kSettleMs = 150;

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
    bool watching = false; // for the end of the event loop
    bool released = false; // the event loop has ended: nothing new is made
};

Cues& cues() {
    static Cues all;
    return all;
}

void releaseAll() {
    Cues& all = cues();
    all.released = true;
    bool played = false;
    for (const Cue& cue : std::as_const(all.byAlias)) {
        played = played || cue.played;
        delete cue.effect; // stops it and closes its audio stream
    }
    all.byAlias.clear();
    // Qt Multimedia (6.4) leaves the audio server at exit without holding its
    // connection thread's lock: the server's answers to the streams just
    // closed (and its news of the sink going idle) must have been read
    // before then, or the program can crash on its way out.
    if (played) QThread::msleep(kSettleMs);
}

// Reads the file into a new effect for the alias.
void load(Cue& cue, const QString& path) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!cues().watching) {
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, &releaseAll);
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
    cue.effect->setSource(QUrl::fromLocalFile(path));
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
