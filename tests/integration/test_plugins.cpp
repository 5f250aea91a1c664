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
    forms::define(QStringLiteral("FConstruction"), [] { return new FConstruction; });
    forms::define(QStringLiteral("FAttaque"), [] { return new FAttaque; });
    forms::define(QStringLiteral("FTransport"), [] { return new FTransport; });
    forms::define(QStringLiteral("FParam"), [] { return new FParam; });
    ASSERT_FALSE(svgIconPluginLoaded());

    ASSERT_EQ(bZel::Main(), 0); // the main window, as the program starts
    EXPECT_FALSE(svgIconPluginLoaded()) << "FConstruction";
    for (const char* name : {"FAttaque", "FTransport", "FParam"}) {
        QWidget* w = forms::show(QString::fromLatin1(name));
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
