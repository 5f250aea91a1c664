// The sound facility as a module of its own, loaded by sound_qt.cpp when the
// first cue is opened: Qt Multimedia and the many libraries under it (audio
// server, codecs, network) are then not loaded at start-up, nor at all by a
// run that plays no cue.
// One QSoundEffect per alias, kept open for the whole run. QSoundEffect
// decodes plain PCM WAV only, which is what the program ships; without an
// audio device it stays silent.
#include <QCoreApplication>
#include <QHash>
#include <QSoundEffect>
#include <QString>
#include <QUrl>

namespace {

QHash<QString, QSoundEffect*>& cues() {
    static QHash<QString, QSoundEffect*> open;
    return open;
}

} // namespace

extern "C" Q_DECL_EXPORT void zelSoundOpen(const QString& path, const QString& alias) {
    if (cues().contains(alias)) return; // already open: the open fails, as it should
    // Released with the application, as the process ends.
    auto* effect = new QSoundEffect(QCoreApplication::instance());
    effect->setSource(QUrl::fromLocalFile(path));
    cues().insert(alias, effect);
}

extern "C" Q_DECL_EXPORT void zelSoundPlayFromStart(const QString& alias) {
    QSoundEffect* effect = cues().value(alias);
    if (!effect) return;
    effect->stop();
    effect->play();
}
