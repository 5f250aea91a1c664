// One ZeL per settings file, and the clearing of what a crash left beside
// it: the start-up's part that runs before the file is read.
#include "bzel.h"

#include "forms.h"
#include "platform.h"
#include "savefile.h"

#include <QDir>
#include <QFileInfo>

namespace bZel {

namespace {

// The strip of this run comes forward: a later start on the same file was
// made for it (a double click too many).
void AuPremierPlan() {
    if (!zel::forms::find(zel::Fenetre::FConstruction)) return;
    zel::platform().markUrgent(zel::forms::show(zel::Fenetre::FConstruction));
}

} // namespace

QString CheminCanonique(const QString& path) {
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    if (!canonical.isEmpty()) return canonical;
    // Not made yet (or a link to nothing): its folder's canonical path.
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? file.absoluteFilePath() : QDir(folder).filePath(file.fileName());
}

int SeulSurCeFichier() {
    switch (zel::platform().soleOnFile(CheminCanonique(CheminParam()), AuPremierPlan)) {
    case zel::SoleOnFile::Alone:
        break;
    case zel::SoleOnFile::CameForward:
        return kDejaOuvert;
    case zel::SoleOnFile::Silent:
        // Stopped or hung: this start ends rather than run beside it.
        MsgBox(QStringLiteral("ZeL tourne déjà avec le fichier de paramètres :\r\n%1\r\n"
                              "mais ne répond pas.\r\n\r\nArrêtez-le avant de relancer ZeL.")
                   .arg(QDir::toNativeSeparators(CheminParam())),
               zel::MsgIcon::Stop);
        return 1;
    }
    // No other ZeL saves these files now: the fresh files of a save that a
    // crash cut short are removed.
    zel::removeSaveLeftovers(CheminParam());
    zel::removeSaveLeftovers(CheminDecomptes());
    return 0;
}

} // namespace bZel
