// The single-byte code page of the parameter file (Windows-1252, the code page
// of the French Windows the file is shared with). Every byte maps to one
// character and back, so a file written on Windows comes back byte for byte.
#pragma once

#include <QByteArray>
#include <QString>

namespace zel {

QString fromCodePage(const QByteArray& bytes);
// Characters the code page cannot hold are written as "?".
QByteArray toCodePage(const QString& text);

} // namespace zel
