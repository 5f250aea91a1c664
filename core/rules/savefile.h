// Reading and writing a file whole: the settings file and every other file
// the program keeps go through these functions, so each gets the same safe
// save, and the same careful reading.
#pragma once

#include <QByteArray>
#include <QString>

namespace zel {

// Replaces the file at path with content, whole. A failed write leaves the
// previous file as it was. Returns "" on success, or the reason of the
// failure, worded for the player.
QString saveWhole(const QString& path, const QByteArray& content);

// A file read whole, after links are followed. Only a regular file is
// opened for reading (a pipe, a device or a folder is refused without
// waiting on it), and only up to most bytes: a larger one is refused.
struct WholeRead {
    enum class Status { Read, Missing, NotAFile, TooBig, Failed };
    Status status = Status::Failed;
    QByteArray bytes;
    // Why it was not read, worded for the player (empty when it was).
    QString reason;

    static WholeRead refused(Status status, const QString& why) {
        WholeRead read;
        read.status = status;
        read.reason = why;
        return read;
    }
    static WholeRead notAFile() {
        return refused(Status::NotAFile, QStringLiteral("ce n'est pas un fichier ordinaire"));
    }
    static WholeRead tooBig(qint64 most) {
        return refused(Status::TooBig, QStringLiteral("plus de %1 Kio").arg(most / 1024));
    }
};
WholeRead readWhole(const QString& path, qint64 most);

// Removes the fresh files an interrupted save of the file at path left
// beside it (after links are followed): only the names the save gives them,
// only regular files. Only while no other program may be saving that file.
// Returns how many were removed.
int removeSaveLeftovers(const QString& path);

} // namespace zel
