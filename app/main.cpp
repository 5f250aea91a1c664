#include "FConstruction.h"
#include "Image.h"
#include "bzel.h"
#include "forms.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZeL"));
    QApplication::setWindowIcon(zel::iconOf(QStringLiteral(":/pictures/icon.svg")));
    zel::NumberFormat::setUser(zel::NumberFormat::fromLocale(QLocale::system()));

    zel::forms::define(QStringLiteral("FConstruction"), [] { return new FConstruction; });

    if (const int status = bZel::Main()) return status;
    return app.exec();
}
