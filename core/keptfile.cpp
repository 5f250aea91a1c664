#include "keptfile.h"

#include "platform.h"
#include "savefile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zel {

namespace {

// A name beside the file that no file bears yet: path.illisible-<time>,
// then -2, -3 ... when the player already has one of that second.
QString asideName(const QString& path, qint64 nowMs) {
    const QString stem =
        path + QStringLiteral(".illisible-") +
        QDateTime::fromMSecsSinceEpoch(nowMs).toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = stem;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = stem + u'-' + QString::number(n);
    return name;
}

} // namespace

KeptRead readKeptFile(const QString& path, qint64 nowMs) {
    KeptRead result;
    const WholeRead file = readWhole(path, kKeptFileMost);
    // Nothing there; or a folder, a pipe, a device: not read, left alone (a
    // countdown's next save says that it cannot be kept).
    if (file.status == WholeRead::Status::Missing || file.status == WholeRead::Status::NotAFile)
        return result;
    QString why = file.reason;
    if (file.status == WholeRead::Status::Read) {
        result.kept = readKeptCountdowns(file.bytes, &result.dropped);
        if (result.kept) return result;
        why = QStringLiteral("ce n'est pas un fichier de décomptes de ZeL, ou il est incomplet");
    }
    const QString aside = asideName(path, nowMs);
    QString fate;
    if (QFile::rename(path, aside))
        fate = QStringLiteral("Il est mis de côté sous le nom :\r\n%1")
                   .arg(QDir::toNativeSeparators(aside));
    else
        fate = QStringLiteral("Il n'a pas pu être mis de côté et sera remplacé au prochain "
                              "décompte lancé.");
    result.message = QStringLiteral("Le fichier des décomptes en cours est illisible :\r\n%1\r\n"
                                    "(%2)\r\n%3\r\nLes décomptes qu'il gardait ne reprennent pas.")
                         .arg(QDir::toNativeSeparators(path), why, fate);
    return result;
}

KeptMoment keptMomentNow() {
    Platform& p = platform();
    return {p.wallClockMs(), p.bootId(), p.trueClockMs()};
}

} // namespace zel
