#include "bzel.h"

#include "forms.h"
#include "savefile.h"
#include "twips.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace bZel {

zel::VillesGrid Villes;
zel::UnitesGrid Unites;
zel::FenetresGrid Fenetres;
QString MargeSaisie;

bool optionOn(Ligne row, Colonne option) {
    return zel::optionOn(option, Fenetres(row, option).number());
}

const QStringList& NomsUnites() {
    static const QStringList names = {
        QStringLiteral("Unité de Ravitaillement"),
        QStringLiteral("Milicien"),
        QStringLiteral("Eclaireur"),
        QStringLiteral("Fantassin"),
        QStringLiteral("Paladin"),
        QStringLiteral("Archer"),
        QStringLiteral("Cavalerie"),
        QStringLiteral("Cavalerie lourde"),
        QStringLiteral("Wagon de ravitaillement"),
        QStringLiteral("Baliste"),
        QStringLiteral("Bélier"),
        QStringLiteral("Catapulte"),
    };
    return names;
}

namespace {

zel::ParamTables tables() {
    return {Villes, Unites, Fenetres};
}

void fail(const QString& message) {
    MsgBox(message + QStringLiteral("\r\n\r\nZeL va s'arrêter."), zel::MsgIcon::Stop);
    zel::platform().endProgram(1);
}

} // namespace

namespace {

QString fichierDonne; // by FixeCheminParam (the command line)
QString fichierDuRun; // settled by Main for the rest of the run

const QString kNomParam = QStringLiteral("zel.prm");

QString nearExecutable(const QString& relative) {
    return QDir::cleanPath(QDir(zel::platform().executableFolder()).filePath(relative));
}

QString portableParam() {
    return nearExecutable(kNomParam);
}

// An installed program has its shared files beside its bin/; a folder
// without them is portable, with or without its zel.prm.
bool installedLayout() {
    return QFileInfo(nearExecutable(QStringLiteral("../share/zel"))).isDir();
}

// Far more than any settings file: three short lines.
constexpr qint64 kTailleParamMax = 1024 * 1024;

QString ownParam() {
    return QDir::cleanPath(QDir(zel::platform().configFolder()).filePath(kNomParam));
}

// Makes the folders of a path that are missing, each readable by its owner
// alone, as the configuration folders of a desktop are made.
bool makeFolders(const QString& folder) {
    const QFileInfo info(folder);
    if (info.isDir()) return true;
    if (info.exists() || folder == info.absoluteDir().path()) return false;
    if (!makeFolders(info.absolutePath())) return false;
    return QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// At start, a settings file that does not exist yet is made as a copy of the
// default one: the player's own on the first start of an installed program,
// or a new file named on the command line.
bool makeFromDefault(const QString& path) {
    if (QFileInfo::exists(path)) return true;
    // A portable folder's own file is never made: the start says it is missing.
    if (path == portableParam() && !installedLayout()) return true;
    const QString source = CheminParamDefaut();
    const zel::WholeRead from = zel::readWhole(source, kTailleParamMax);
    if (source == path || from.status != zel::WholeRead::Status::Read) {
        fail(QStringLiteral("Le fichier de paramètres est introuvable ou illisible :\r\n%1\r\n"
                            "et il n'y a pas de fichier par défaut à copier :\r\n%2")
                 .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(source)));
        return false;
    }
    const QByteArray& bytes = from.bytes;
    const QString folder = QFileInfo(path).absolutePath();
    // The configuration folder is made when missing; a folder named on the
    // command line is the player's to make.
    QString reason;
    if (path == ownParam() && !makeFolders(folder))
        reason =
            QStringLiteral("dossier impossible à créer : %1").arg(QDir::toNativeSeparators(folder));
    else
        reason = zel::saveWhole(path, bytes);
    if (reason.isEmpty()) return true;
    fail(QStringLiteral("Impossible de créer le fichier de paramètres :\r\n%1\r\n(%2)")
             .arg(QDir::toNativeSeparators(path), reason));
    return false;
}

} // namespace

int Main() {
    MargeSaisie = QStringLiteral("\r\n\r\n\r\n\r\n");
    // One file for the whole run, even if a zel.prm appears beside the
    // program or goes away meanwhile.
    fichierDuRun = CheminParam();
    if (const int status = SeulSurCeFichier(); status != 0) return status;
    if (!makeFromDefault(fichierDuRun)) return 1;
    if (!ReadParam()) return 1;
    if (!zel::forms::show(Fenetre::FConstruction)) return 1;
    return 0;
}

QString CheminParam() {
    if (!fichierDuRun.isEmpty()) return fichierDuRun;
    if (!fichierDonne.isEmpty()) return fichierDonne;
    const QString portable = portableParam();
    if (QFileInfo::exists(portable) || !installedLayout()) return portable;
    return ownParam();
}

void FixeCheminParam(const QString& fichier) {
    fichierDonne = fichier.isEmpty() ? QString() : QFileInfo(fichier).absoluteFilePath();
    fichierDuRun.clear();
}

QString CheminParamDefaut() {
    const QString portable = portableParam();
    if (QFileInfo::exists(portable)) return portable;
    return nearExecutable(QStringLiteral("../share/zel/") + kNomParam);
}

QString DossierSons() {
    const QString beside = nearExecutable(QStringLiteral("sons"));
    if (QFileInfo(beside).isDir()) return beside;
    return nearExecutable(QStringLiteral("../share/zel/sons"));
}

QString CheminDecomptes() {
    const QFileInfo param(CheminParam());
    const QString suffix = QStringLiteral(".decomptes");
    // Never the settings file itself, whatever it is called, nor the same
    // file under another case of its name (one file on Windows).
    const bool sameSuffix = param.suffix().compare(suffix.mid(1), Qt::CaseInsensitive) == 0;
    const QString name = sameSuffix ? param.fileName() + suffix : param.completeBaseName() + suffix;
    return param.dir().filePath(name);
}

bool ReadParam() {
    const QString path = CheminParam();
    // Only a regular file is read: a pipe or a device is refused at once,
    // without waiting on it; a file of more than a megabyte is no settings file.
    const zel::WholeRead file = zel::readWhole(path, kTailleParamMax);
    if (file.status == zel::WholeRead::Status::TooBig) {
        fail(QStringLiteral("Fichier de paramètres %1 incorrect.\r\nIl compte %2 : ce n'est pas "
                            "un fichier de paramètres.")
                 .arg(QDir::toNativeSeparators(path), file.reason));
        return false;
    }
    if (file.status != zel::WholeRead::Status::Read) {
        QString text =
            QStringLiteral("Le fichier de paramètres est introuvable ou illisible :\r\n%1")
                .arg(QDir::toNativeSeparators(path));
        if (file.status == zel::WholeRead::Status::NotAFile)
            text += QStringLiteral("\r\n(%1)").arg(file.reason);
        fail(text);
        return false;
    }
    const QString error = zel::ParseParam(file.bytes, tables());
    if (!error.isEmpty()) {
        fail(QStringLiteral("Fichier de paramètres %1 incorrect.\r\n%2")
                 .arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    return true;
}

bool WriteParam() {
    const QString path = CheminParam();
    const QString reason = zel::saveWhole(path, zel::FormatParam(tables()));
    if (reason.isEmpty()) return true;
    fail(QStringLiteral("Impossible d'enregistrer le fichier de paramètres :\r\n%1\r\n(%2)\r\n"
                        "Le fichier précédent est conservé tel quel.")
             .arg(QDir::toNativeSeparators(path), reason));
    return false;
}

QString NomSon(int index) {
    return (index % 2 == 0 ? QStringLiteral("fc") : QStringLiteral("ff")) +
           QString::number(index / 2 + 1);
}

namespace {

struct Son {
    QString name; // the alias it is opened under
    QString path;
};

// The cue JoueSon and PrepareSon are given, and its file.
Son SonDe(const QString& cue, int index) {
    const QString name = index >= 0 ? NomSon(index) : cue;
    return {name, QDir(DossierSons()).filePath(name + QStringLiteral(".wav"))};
}

} // namespace

void JoueSon(const QString& cue, int index) {
    const Son son = SonDe(cue, index);
    // Looked up at every call: a file removed while the program runs goes silent,
    // one added is played from its next trigger.
    if (!QFileInfo(son.path).isFile()) return;
    zel::platform().soundOpen(son.path, son.name);
    zel::platform().soundPlayFromStart(son.name);
}

void PrepareSon(const QString& cue, int index) {
    const Son son = SonDe(cue, index);
    if (QFileInfo(son.path).isFile()) zel::platform().soundPrepare(son.path, son.name);
}

void SetOnTop(QWidget* window, Ordre order) {
    zel::platform().setOnTop(window, order == Ordre::Topmost);
}

Place PlaceFenetre(QWidget* window, Ligne row) {
    // Where the window system places windows itself, it opens where that puts
    // it, and the stored place is kept for a later run that places it.
    if (!zel::platform().placesWindows()) return {zel::leftTwips(window), zel::topTwips(window)};
    zel::moveTwips(window, Fenetres(row, Colonne::Left).number(),
                   Fenetres(row, Colonne::Top).number());
    zel::forms::bringOnScreen(window);
    return {zel::leftTwips(window), zel::topTwips(window)};
}

bool SauvePlace(QWidget* window, Ligne row, Place ouverture) {
    // There the program never learns where its window is: nothing to save.
    if (!zel::platform().placesWindows()) return false;
    const int left = zel::leftTwips(window), top = zel::topTwips(window);
    if (left == ouverture.left && top == ouverture.top) return false;
    Fenetres(row, Colonne::Left) = double(left);
    Fenetres(row, Colonne::Top) = double(top);
    WriteParam();
    return true;
}

void MsgBox(const QString& text, zel::MsgIcon icon, const QString& title) {
    zel::platform().messageBox(text, icon, title.isEmpty() ? kTitre : title);
}

void PrepareMsgBox(zel::MsgIcon icon, const QString& title) {
    zel::platform().messageBoxPrepare(icon, title.isEmpty() ? kTitre : title);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    return zel::platform().inputBox(prompt, title, defaultText);
}

} // namespace bZel
