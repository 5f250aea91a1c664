// The operating-system side of sound, layering, the true clock and the
// command line's answers, one file per system picked by CMake: the Qt
// implementation (and the Linux calls) on Linux, the Windows API on Windows.
#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

namespace zel::native {

void soundPrepare(const QString& path, const QString& alias);
void soundOpen(const QString& path, const QString& alias);
void soundPlayFromStart(const QString& alias);
void setOnTop(QWidget* window, bool topmost);
// Milliseconds since the system started, sleep included.
qint64 trueClockMs();
// Shows the command line's answer (help, version, a mistyped option) to the
// player before any window exists: on the standard output, or the standard
// error for an error. On Windows, where ZeL is a windowed program with no
// console of its own, it goes to the console it was started from, else to
// where the output was redirected, else into a message box.
void tellPlayer(const QString& text, bool error);

} // namespace zel::native
