#include "FAttaque.h"
#include "FConstruction.h"
#include "FParam.h"
#include "FTransport.h"
#include "bzel.h"
#include "commandline.h"
#include "forms.h"
#include "pictures.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>

#include <cstdio>

namespace {

// The command line is read with a bare core application, before any
// connection to a display: --help, --version and a mistyped option answer
// on a terminal without one, and no window opens for them.
zel::CommandLine readCommandLine(int argc, char* argv[]) {
    QCoreApplication probe(argc, argv);
    return zel::ReadCommandLine(QCoreApplication::arguments());
}

} // namespace

int main(int argc, char* argv[]) {
    const zel::CommandLine line = readCommandLine(argc, argv);
    switch (line.action) {
    case zel::CommandLine::Action::Help:
    case zel::CommandLine::Action::Version:
        std::fputs(line.text.toLocal8Bit().constData(), stdout);
        return 0;
    case zel::CommandLine::Action::Error:
        std::fputs(line.text.toLocal8Bit().constData(), stderr);
        return zel::kUsageError;
    case zel::CommandLine::Action::Run:
        break;
    }

    QApplication app(argc, argv);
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
    return app.exec();
}
