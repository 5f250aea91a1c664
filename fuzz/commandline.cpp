// The program's command line, as the desktop or a shell may give it: the
// arguments are the input's lines, the program's own name first. Whatever
// they are, the reading answers with one of its four actions: a run (with a
// settings file only when one was given), help or version text, or an error
// with its message.
#include "commandline.h"
#include "fuzztarget.h"

#include <QCoreApplication>

ZEL_FUZZ_TARGET(commandline) {
    using namespace zel;
    // The reading gives its texts in French through the application object.
    static int argc = 1;
    static char name[] = "zel";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);

    const QStringList arguments = fuzz::text(data, size).split(u'\n');
    const CommandLine line = ReadCommandLine(arguments);
    switch (line.action) {
    case CommandLine::Action::Run:
        FUZZ_CHECK(line.text.isEmpty());
        FUZZ_CHECK(line.settings.isEmpty() || arguments.join(u' ').contains(line.settings));
        break;
    case CommandLine::Action::Help:
    case CommandLine::Action::Version:
    case CommandLine::Action::Error:
        FUZZ_CHECK(line.text.endsWith(u'\n') && line.settings.isEmpty());
        break;
    }
}
