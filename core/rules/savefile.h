// Writing a file whole: the settings file and every other file the program
// keeps go through this one function, so each gets the same safe save.
#pragma once

#include <QByteArray>
#include <QString>

namespace zel {

// Replaces the file at path with content, whole. A failed write leaves the
// previous file as it was. Returns "" on success, or the reason of the
// failure, worded for the player.
QString saveWhole(const QString& path, const QByteArray& content);

} // namespace zel
