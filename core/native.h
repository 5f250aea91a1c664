// The operating-system side of sound and layering, one file per system
// picked by CMake: the Qt implementation on Linux, the Windows API on Windows.
#pragma once

#include <QString>

class QWidget;

namespace zel::native {

void soundPrepare(const QString& path, const QString& alias);
void soundOpen(const QString& path, const QString& alias);
void soundPlayFromStart(const QString& alias);
void setOnTop(QWidget* window, bool topmost);

} // namespace zel::native
