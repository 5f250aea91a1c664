// Sound cues through the Windows multimedia command strings: the first play
// of a cue opens its file under the cue's name; later opens of the same name
// fail silently and "PLAY ... FROM 0" restarts it.
#include "native.h"

#include <QCoreApplication>

// <mmsystem.h> uses the types <windows.h> declares: it comes second.
#include <windows.h>

#include <mmsystem.h>

namespace zel::native {

namespace {

// The wide-character call: a path with letters outside the system's code
// page (or any accent, whatever the code page) reaches the file as it is.
void send(const QString& command) {
    mciSendStringW(reinterpret_cast<const wchar_t*>(command.utf16()), nullptr, 0, nullptr);
}

// Open cues stay open for the whole run and are closed when the event loop
// ends (or, without it, as the application object goes), while the program
// is still whole: a device still playing when the process is torn down is
// left to the audio driver's own exit, which under Wine's PulseAudio driver
// aborts the program.
void closeAll() {
    static bool closed = false;
    if (closed) return;
    closed = true;
    send(QStringLiteral("CLOSE ALL"));
}

void closeAllAtTheEnd() {
    static bool arranged = false;
    if (arranged) return;
    arranged = true;
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, &closeAll);
        qAddPostRoutine(&closeAll);
    }
}

} // namespace

// The multimedia commands read a file at its open, which stays at the first
// play: readying a cue ahead would read it before the end of its countdown.
void soundPrepare(const QString&, const QString&) {}

void soundOpen(const QString& path, const QString& alias) {
    closeAllAtTheEnd();
    send(QStringLiteral("OPEN \"%1\" Alias %2").arg(QString(path).replace(u'/', u'\\'), alias));
}

void soundPlayFromStart(const QString& alias) {
    send(QStringLiteral("PLAY %1 FROM 0").arg(alias));
}

} // namespace zel::native
