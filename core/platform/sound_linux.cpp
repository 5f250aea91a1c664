// Sound cues through the audio server's own client library, which lives in the module zel_sound
// (sound_module_linux.cpp) beside the executable, or in ../lib/zel/plugins for an installed
// program, and is loaded with the first cue readied or opened.
// Without the module the cues are silent, as they are without an audio device.
#include "native.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace zel::native {

namespace {

using Open = void (*)(const QString&, const QString&);
using Play = void (*)(const QString&);

struct Module {
    Open prepare = nullptr;
    Open open = nullptr;
    Play play = nullptr;
};

const Module& module() {
    static const Module loaded = [] {
        Module m;
        // Kept loaded to the end of the process: the open cues live in it.
        // Beside the executable in a portable folder, in lib/zel/plugins when installed.
        static QLibrary library;
        const QDir folder(QCoreApplication::applicationDirPath());
        for (const char* place : {"zel_sound", "../lib/zel/plugins/zel_sound"}) {
            library.setFileName(folder.filePath(QLatin1String(place)));
            if (library.load()) break;
        }
        if (!library.isLoaded()) {
            qWarning("ZeL: no sound: %s", qPrintable(library.errorString()));
            return m;
        }
        m.prepare = reinterpret_cast<Open>(library.resolve("zelSoundPrepare"));
        m.open = reinterpret_cast<Open>(library.resolve("zelSoundOpen"));
        m.play = reinterpret_cast<Play>(library.resolve("zelSoundPlayFromStart"));
        if (!m.prepare || !m.open || !m.play) m = {};
        return m;
    }();
    return loaded;
}

} // namespace

void soundPrepare(const QString& path, const QString& alias) {
    if (const Module& m = module(); m.prepare) m.prepare(path, alias);
}

void soundOpen(const QString& path, const QString& alias) {
    if (const Module& m = module(); m.open) m.open(path, alias);
}

void soundPlayFromStart(const QString& alias) {
    if (const Module& m = module(); m.play) m.play(alias);
}

} // namespace zel::native
