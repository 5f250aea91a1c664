#include "FAttaque.h"
#include "FConstruction.h"
#include "FParam.h"
#include "FTransport.h"
#include "bzel.h"
#include "forms.h"
#include "pictures.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZeL"));
    QApplication::setWindowIcon(zel::iconOf(QStringLiteral(":/pictures/icon.svg")));
    zel::NumberFormat::setUser(zel::NumberFormat::fromLocale(QLocale::system()));

    using zel::Fenetre;
    zel::forms::define(Fenetre::FConstruction, [] { return new FConstruction; });
    zel::forms::define(Fenetre::FParam, [] { return new FParam; });
    zel::forms::define(Fenetre::FTransport, [] { return new FTransport; });
    zel::forms::define(Fenetre::FAttaque, [] { return new FAttaque; });

    if (const int status = bZel::Main()) return status;
    return app.exec();
}
