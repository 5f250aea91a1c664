// The runner of the Windows calls' tests (a QApplication on the offscreen
// platform, then GoogleTest), and the helper process some of them start:
//   zel_tests_native.exe --hold FILE
// makes itself the one ZeL of the settings file FILE, as a running ZeL does,
// and says so on its output ("held", or "another" when another process holds
// it, then it ends with status 2); it then ends with status 0 once a later
// start asked it to come forward ("forward"), or with status 3 after half a
// minute without that.
#include "platform.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

void say(const char* line) {
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int hold(const QString& file) {
    const bool held = zel::qtPlatform().soleOnFile(file, [] {
        say("forward");
        QCoreApplication::exit(0);
    });
    if (!held) {
        say("another");
        return 2;
    }
    say("held");
    QTimer::singleShot(30'000, [] { QCoreApplication::exit(3); });
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments[1] == QLatin1String("--hold")) return hold(arguments[2]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
