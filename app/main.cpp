#include "FAttaque.h"
#include "FConstruction.h"
#include "FParam.h"
#include "FTransport.h"
#include "bzel.h"
#include "commandline.h"
#include "forms.h"
#include "pictures.h"
#include "platform.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

// The command line is read with a bare core application, before any
// connection to a display: --help, --version and a mistyped option answer
// on a terminal without one, and no window opens for them.
zel::CommandLine readCommandLine(int argc, char* argv[]) {
    QCoreApplication probe(argc, argv);
    return zel::ReadCommandLine(QCoreApplication::arguments());
}

// Qt ends the program with abort() when no platform plugin it was asked for
// can start (an unknown QT_QPA_PLATFORM, no display): while the application
// object is made, its fatal message is printed as Qt prints it and the
// program ends with a failure status of its own instead.
QtMessageHandler qtHandler = nullptr;
void startingHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    qtHandler(type, context, text);
    if (type != QtFatalMsg) return;
    std::fflush(stderr);
    std::_Exit(zel::kNoWindowSystem);
}

} // namespace

int main(int argc, char* argv[]) {
    const zel::CommandLine line = readCommandLine(argc, argv);
    switch (line.action) {
    case zel::CommandLine::Action::Help:
    case zel::CommandLine::Action::Version:
        zel::tellPlayer(line.text, false);
        return 0;
    case zel::CommandLine::Action::Error:
        zel::tellPlayer(line.text, true);
        return zel::kUsageError;
    case zel::CommandLine::Action::Run:
        break;
    }

    // On Linux, X11 wherever there is an X display, unless the player chose.
    if (const QByteArray asked = zel::windowSystemToAskFor(); !asked.isEmpty())
        qputenv("QT_QPA_PLATFORM", asked);
    // On X11, the windows' images go to the X server in the connection itself,
    // not in shared memory: each copy through shared memory brings an event
    // back once the server has read it, which wakes the program a second and
    // a third time every second while countdowns run. ZeL's windows are small:
    // the copy costs less than those wake-ups. A player's own choice stands.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    qtHandler = qInstallMessageHandler(startingHandler);
    QApplication app(argc, argv);
    qInstallMessageHandler(qtHandler);
    QApplication::setApplicationName(QStringLiteral("ZeL"));
    QApplication::setWindowIcon(zel::iconOf(QStringLiteral(":/pictures/icon.svg")));
    zel::NumberFormat::setUser(zel::NumberFormat::fromLocale(QLocale::system()));
    bZel::FixeCheminParam(line.settings);

    using zel::Fenetre;
    zel::forms::define(Fenetre::FConstruction, [] { return new FConstruction; });
    zel::forms::define(Fenetre::FParam, [] { return new FParam; });
    zel::forms::define(Fenetre::FTransport, [] { return new FTransport; });
    zel::forms::define(Fenetre::FAttaque, [] { return new FAttaque; });

    const int status = bZel::Main();
    if (status == bZel::kDejaOuvert) return 0; // the running one came forward
    if (status != 0) return status;
    const int ended = app.exec();
    // The strip's close ends the program with the other windows still open
    // (without their closing steps): they go with it, before the application.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        windows << window;
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
    return ended;
}
