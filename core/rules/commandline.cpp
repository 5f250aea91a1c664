/*
 * Turns the argument list into a CommandLine that says whether to run, print or fail, and itself
 * prints nothing and ends nothing. A translator is installed first, because the parser asks for
 * its texts while it parses and builds the help. The program's own options and Qt's are then
 * declared, the list is parsed, and one chain of tests picks the outcome. The translator is a
 * local of the reading function and is taken out again before it returns.
 */
#include "commandline.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTranslator>

namespace zel {

namespace {

// Qt's own texts of the command-line parser, in French. Qt ships no French
// translation with the program, and these few are all the parser shows.
class FrenchParserTexts final : public QTranslator {
public:
    // No translation file is loaded, so the base class would call this translator empty, and
    // installTranslator returns false for an empty one.
    bool isEmpty() const override { return false; }
    // A null string means "not translated here": Qt then asks its other translators and falls back
    // on the source text. Other contexts therefore pass through untouched.
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (qstrcmp(context, "QCommandLineParser") != 0) return {};
        // The English must match Qt's source text to the letter, or the lookup misses and English
        // is shown. Each %1 stays in the French, since the parser fills it in afterwards.
        static const struct {
            const char* english;
            const char* french;
        } texts[] = {
            {"Usage: %1", "Utilisation : %1"},
            {"Options:", "Options :"},
            {"Arguments:", "Arguments :"},
            {"[options]", "[options]"},
            {"Unknown option '%1'.", "option inconnue : « %1 »."},
            {"Unknown options: %1.", "options inconnues : %1."},
            {"Missing value after '%1'.", "il manque une valeur après « %1 »."},
            {"Unexpected value after '%1'.", "valeur inattendue après « %1 »."},
            {"Displays help on commandline options.", "Affiche cette aide."},
            {"Displays help including Qt specific options.",
             "Affiche cette aide et les options propres à Qt."},
            {"Displays version information.", "Affiche la version."},
        };
        for (const auto& t : texts)
            if (qstrcmp(source, t.english) == 0) return QString::fromUtf8(t.french);
        return {};
    }
};

// The options Qt's application object reads itself (X11 and session ones
// included): accepted here and left in place for it.
struct QtOption {
    const char* name;
    // Whether the next word belongs to the option. With false for "platform", the "xcb" of
    // "-platform xcb" would be a positional argument and refused as unexpected.
    bool value;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"reverse", false},
    {"session", true},
    {"style", true},
    {"stylesheet", true},
    {"widgetcount", false},
    {"display", true},
    {"geometry", true},
    {"name", true},
    {"title", true},
    {"visual", true},
    {"nograb", false},
    {"dograb", false},
    {"sync", false},
    {"qmljsdebugger", true},
};

QString programName(const QStringList& arguments) {
    return arguments.isEmpty() ? QStringLiteral("zel") : QFileInfo(arguments.first()).fileName();
}

// Both arguments go in by a single arg call, so a "%1" typed by the player inside what is not
// itself replaced.
CommandLine error(const QString& program, const QString& what) {
    return {CommandLine::Action::Error,
            {},
            QStringLiteral("%1 : %2\nEssayez « %1 --help » pour la liste des options.\n")
                .arg(program, what)};
}

} // namespace

CommandLine ReadCommandLine(const QStringList& arguments) {
    FrenchParserTexts french;
    const bool translated = QCoreApplication::installTranslator(&french);

    QCommandLineParser parser;
    // -platform and its kind are one word after a single dash, as Qt reads them.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "ZeL, compagnon de jeu : décomptes, attaques et transports.\n"
        "Sans --settings, ZeL prend le fichier zel.prm qui est à côté du programme\n"
        "(dossier portable), sinon celui du joueur, $XDG_CONFIG_HOME/zel/zel.prm\n"
        "(~/.config/zel/zel.prm), fait au premier lancement d'après le fichier par défaut."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Affiche cette aide."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Affiche la version de ZeL."));
    const QCommandLineOption settings(
        QStringLiteral("settings"),
        QStringLiteral("Prend ce fichier de paramètres (fait d'après le fichier par défaut "
                       "s'il n'existe pas encore) : un fichier par monde de jeu."),
        QStringLiteral("fichier"));
    parser.addOptions({help, version, settings});
    // An option left undeclared makes parse fail as unknown, even though Qt would have understood
    // it.
    for (const QtOption& o : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(o.name));
        if (o.value) option.setValueName(QStringLiteral("valeur"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    const QString program = programName(arguments);
    CommandLine line;
    // The order decides which answer wins: an unknown option beats --help, so "zel --help --bogus"
    // is an error, while "zel --help extra" still shows the help because stray arguments are
    // tested later.
    if (!parser.parse(arguments)) {
        line = error(program, parser.errorText());
    } else if (parser.isSet(help)) {
        // The usage line names the program by its name, not by its path.
        QString text = parser.helpText();
        const qsizetype end = text.indexOf(u'\n');
        const QString path = QCoreApplication::arguments().value(0);
        // The search runs backwards from the end of the first line, so a program name in the
        // description below is left alone. "/opt/zel/zel" becomes "zel"; with no path nothing is
        // replaced.
        if (const qsizetype at = path.isEmpty() ? -1 : text.lastIndexOf(path, end);
            at >= 0 && at < end)
            text.replace(at, path.size(), program);
        line = {CommandLine::Action::Help, {}, text};
    } else if (parser.isSet(version)) {
        // ZEL_VERSION is joined to its neighbours by the compiler, so it must be a string literal.
        line = {CommandLine::Action::Version,
                {},
                QStringLiteral("ZeL " ZEL_VERSION "\n"
                               "Licence GPL-3.0-or-later : GNU GPL version 3 ou ultérieure.\n"
                               "ZeL est un logiciel libre, fourni sans aucune garantie.\n")};
    } else if (!parser.positionalArguments().isEmpty()) {
        line = error(program, QStringLiteral("argument inattendu : « %1 ».")
                                  .arg(parser.positionalArguments().first()));
    } else if (parser.isSet(settings) && parser.values(settings).size() > 1) {
        // value() would quietly give the last of several files, so a repeated --settings is
        // refused.
        line = error(program, QStringLiteral("un seul fichier de paramètres à la fois."));
    } else if (parser.isSet(settings) && parser.value(settings).isEmpty()) {
        // Reached by "--settings=" or an empty quoted word; a final "--settings" with nothing
        // after it already failed in parse.
        line = error(program, QStringLiteral("--settings attend un nom de fichier."));
    } else {
        // Without --settings this is "", and the action keeps its default, Run.
        line.settings = parser.value(settings);
    }
    // The parser's texts are already copied into line, so its French is no longer needed.
    if (translated) QCoreApplication::removeTranslator(&french);
    return line;
}

} // namespace zel
