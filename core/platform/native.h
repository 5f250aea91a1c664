// The operating-system side of sound, layering and the true clock, one file
// per system picked by CMake: the Qt implementation (and the Linux clock) on
// Linux, the Windows API on Windows.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

class QWidget;

namespace zel::native {

void soundPrepare(const QString& path, const QString& alias);
void soundOpen(const QString& path, const QString& alias);
void soundPlayFromStart(const QString& alias);
void setOnTop(QWidget* window, bool topmost);
// Milliseconds since the system started, sleep included.
qint64 trueClockMs();
// The name of the current boot (letters, digits and "-"), "" when unknown.
QByteArray bootId();
// One ZeL per settings file: see Platform::soleOnFile.
bool soleOnFile(const QString& canonicalPath, std::function<void()> comeForward);

} // namespace zel::native
