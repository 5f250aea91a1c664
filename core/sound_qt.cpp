// Sound cues through Qt Multimedia: one QSoundEffect per alias, kept open for
// the whole run. QSoundEffect decodes plain PCM WAV only, which is what the
// program ships; without an audio device it stays silent.
#include "native.h"

#include <QHash>
#include <QSoundEffect>
#include <QUrl>

namespace zel::native {

namespace {

QHash<QString, QSoundEffect*>& cues() {
    static QHash<QString, QSoundEffect*> open;
    return open;
}

} // namespace

void soundOpen(const QString& path, const QString& alias) {
    if (cues().contains(alias)) return; // already open: the open fails, as it should
    auto* effect = new QSoundEffect;    // released with the process
    effect->setSource(QUrl::fromLocalFile(path));
    cues().insert(alias, effect);
}

void soundPlayFromStart(const QString& alias) {
    QSoundEffect* effect = cues().value(alias);
    if (!effect) return;
    effect->stop();
    effect->play();
}

} // namespace zel::native
