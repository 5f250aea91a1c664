// The program's command line: zel [--settings FILE], zel --help, zel --version.
// Read before any window exists, so that help and version answer without a
// display.
#pragma once

#include <QString>
#include <QStringList>

namespace zel {

struct CommandLine {
    enum class Action {
        Run,     // start the program, with settings when given
        Help,    // print text on the standard output and end with success
        Version, // the same
        Error,   // print text on the standard error and end with a failure
    };
    Action action = Action::Run;
    QString settings; // the file given by --settings, as typed; "" when none
    QString text;     // what to print, ending with a line break
};

// Reads the arguments, the program's own name first. Needs a
// QCoreApplication: its texts (usage, errors) are given in French through it.
// Options of Qt's own (-platform, -style, -session ...) are accepted and left
// to the application.
CommandLine ReadCommandLine(const QStringList& arguments);

// The exit status of a command line that could not be read.
constexpr int kUsageError = 2;
// The exit status when no window system can be reached (Qt could start none
// of the platform plugins it was asked for).
constexpr int kNoWindowSystem = 3;

} // namespace zel
