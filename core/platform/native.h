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
// The command line's answer to the player (zel::tellPlayer).
void tellPlayer(const QString& text, bool error);

} // namespace zel::native
