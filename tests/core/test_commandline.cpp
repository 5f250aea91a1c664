// The command line: the settings file for the run, help and version in
// French, and a clear refusal of what the program does not know.
#include "commandline.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using zel::CommandLine;
using zel::ReadCommandLine;
using Action = CommandLine::Action;

namespace {

CommandLine read(QStringList arguments) {
    // The first argument is the program's own path, as in a real command line, so the cases list
    // only what follows it. The list is passed by value and the caller's is not changed.
    arguments.prepend(QStringLiteral("/usr/bin/zel"));
    return ReadCommandLine(arguments);
}

TEST(CommandLine, RunsWithTheSettingsFileGiven) {
    struct Case {
        QStringList arguments;
        QString settings;
    };
    // Each row gives the arguments and the settings name expected. The values of Qt's options must
    // be skipped with them: "offscreen" or "1234abcd" taken alone would be refused as an
    // unexpected argument, like "zel.prm" in the last test.
    const Case cases[] = {
        {{}, {}},
        {{"--settings", "monde2.prm"}, "monde2.prm"},
        {{"--settings=/home/a b/monde.prm"}, "/home/a b/monde.prm"},
        {{"-settings", "x.prm"}, "x.prm"},
        // Qt's own options are left to the application.
        {{"-platform", "offscreen", "-style", "fusion", "-reverse", "--settings", "y.prm"},
         "y.prm"},
        {{"-session", "1234abcd"}, {}},
    };
    for (const Case& c : cases) {
        const CommandLine line = read(c.arguments);
        EXPECT_EQ(line.action, Action::Run) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.settings, c.settings) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(line.text.isEmpty());
    }
}

TEST(CommandLine, HelpAndVersionAnswerInFrench) {
    for (const char* option : {"--help", "-h"}) {
        const CommandLine help = read({QString::fromLatin1(option)});
        EXPECT_EQ(help.action, Action::Help) << option;
        const std::string text = help.text.toStdString();
        EXPECT_TRUE(help.text.startsWith(QStringLiteral("Utilisation : zel [options]\n"))) << text;
        // The parts hold UTF-8 text, hence fromUtf8 for the search.
        for (const char* part : {"Options :", "-h, --help", "Affiche cette aide.", "-v, --version",
                                 "--settings <fichier>", "~/.config/zel/zel.prm"})
            EXPECT_TRUE(help.text.contains(QString::fromUtf8(part))) << part << "\n" << text;
        // Nothing of Qt's English texts, nor its own hidden options.
        for (const char* part : {"Usage", "Displays", "-platform", "-session"})
            EXPECT_FALSE(help.text.contains(QLatin1String(part))) << part << "\n" << text;
    }
    for (const char* option : {"--version", "-v"}) {
        const CommandLine version = read({QString::fromLatin1(option)});
        EXPECT_EQ(version.action, Action::Version);
        // ZEL_VERSION has to be a string literal: the compiler joins it with the pieces around it
        // into one text.
        EXPECT_EQ(version.text,
                  QStringLiteral("ZeL " ZEL_VERSION "\n"
                                 "Licence GPL-3.0-or-later : GNU GPL version 3 ou ultérieure.\n"
                                 "ZeL est un logiciel libre, fourni sans aucune garantie.\n"));
    }
}

TEST(CommandLine, WhatIsNotUnderstoodIsRefusedWithTheWayToHelp) {
    struct Case {
        QStringList arguments;
        const char* says;
    };
    // A missing value and an empty one get different messages: "--settings" has nothing after it,
    // while "--settings=" gives a name of no characters. Two settings files are refused, so
    // neither the first nor the last wins silently.
    const Case cases[] = {
        {{"--verbose"}, "zel : option inconnue : « verbose »."},
        {{"-x"}, "zel : option inconnue : « x »."},
        {{"--settings"}, "zel : il manque une valeur après « --settings »."},
        {{"--settings="}, "zel : --settings attend un nom de fichier."},
        {{"--settings", "a.prm", "--settings", "b.prm"}, "un seul fichier"},
        {{"zel.prm"}, "zel : argument inattendu : « zel.prm »."},
        {{"--help=yes"}, "zel : valeur inattendue après « --help »."},
    };
    for (const Case& c : cases) {
        const CommandLine line = read(c.arguments);
        const std::string text = line.text.toStdString();
        EXPECT_EQ(line.action, Action::Error) << c.arguments.join(' ').toStdString();
        // The message and the closing hint are checked apart, so the same hint has to end each
        // refusal whatever its cause.
        EXPECT_TRUE(line.text.contains(QString::fromUtf8(c.says))) << text;
        EXPECT_TRUE(line.text.endsWith(
            QStringLiteral("Essayez « zel --help » pour la liste des options.\n")))
            << text;
        // A refused line hands over no file name, even where valid ones were read, as with a.prm
        // and b.prm.
        EXPECT_TRUE(line.settings.isEmpty());
    }
}

} // namespace
