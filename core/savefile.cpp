#include "savefile.h"

#include <QFile>

#include <filesystem>

namespace zel {

// Writes the whole file beside the old one, checks what reached the disk, and
// only then puts it in the old one's place.
QString saveWhole(const QString& path, const QByteArray& content) {
    const QString temp = path + QStringLiteral(".new");
    QFile file(temp);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return file.errorString();
    const qint64 written = file.write(content);
    const bool flushed = file.flush();
    QString error = file.errorString();
    file.close();
    // Read it back: a full disk may accept part of a write and report success.
    bool complete = false;
    if (written == content.size() && flushed) {
        QFile check(temp);
        complete = check.open(QIODevice::ReadOnly) && check.readAll() == content;
        if (!complete) error = QStringLiteral("écriture incomplète");
    }
    std::error_code ec;
    if (complete) {
        std::filesystem::rename(std::filesystem::path(temp.toStdU16String()),
                                std::filesystem::path(path.toStdU16String()), ec);
        if (!ec) return {};
        error = QString::fromLocal8Bit(ec.message().c_str());
    }
    QFile::remove(temp);
    return error.isEmpty() ? QStringLiteral("erreur d'écriture") : error;
}

} // namespace zel
