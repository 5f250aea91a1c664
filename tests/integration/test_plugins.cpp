// What opening the windows loads into the program: the pictures are drawn by
// the program itself, so no window brings in Qt's SVG icon plugin (a library
// loaded from disk the first time an icon is made from an .svg file).
#include "FAttaque.h"
#include "FConstruction.h"
#include "FParam.h"
#include "FTransport.h"
#include "bzel.h"
#include "forms.h"
#include "zeltest.h"

#include <QCoreApplication>
#include <QFile>
#include <QIcon>

using namespace zel;
using namespace zel::test;

namespace {

// Whether the SVG icon plugin is mapped into this process.
bool svgIconPluginLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) ADD_FAILURE() << "no /proc/self/maps";
    return maps.readAll().contains("libqsvgicon");
}

class Plugins : public ZelTest {};

TEST_F(Plugins, NoWindowLoadsTheSvgIconPluginWhenItOpens) {
    writeParam(sampleParam());
    forms::define(Fenetre::FConstruction, [] { return new FConstruction; });
    forms::define(Fenetre::FAttaque, [] { return new FAttaque; });
    forms::define(Fenetre::FTransport, [] { return new FTransport; });
    forms::define(Fenetre::FParam, [] { return new FParam; });
    ASSERT_FALSE(svgIconPluginLoaded());

    ASSERT_EQ(bZel::Main(), 0); // the main window, as the program starts
    EXPECT_FALSE(svgIconPluginLoaded()) << "FConstruction";
    for (Fenetre f : {Fenetre::FAttaque, Fenetre::FTransport, Fenetre::FParam}) {
        const std::string name = nom(f).toStdString();
        QWidget* w = forms::show(f);
        ASSERT_NE(w, nullptr) << name;
        QCoreApplication::processEvents();
        EXPECT_FALSE(w->windowIcon().isNull()) << name;
        EXPECT_FALSE(svgIconPluginLoaded()) << name;
    }

    // The check sees the plugin when an icon is made the other way.
    const QIcon byTheEngine(QStringLiteral(":/pictures/icon.svg"));
    EXPECT_TRUE(svgIconPluginLoaded());
}

} // namespace
