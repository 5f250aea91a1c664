// Plays cues through the real platform, as the program does: a cue, the same
// cue again while it plays (restart), and another one over it. The sons
// folder is taken from the first argument.
#include "bzel.h"
#include "forwardingplatform.h"

#include <QApplication>
#include <QTimer>

namespace {

class FolderPlatform final : public zel::test::ForwardingPlatform {
public:
    explicit FolderPlatform(QString folder)
        : ForwardingPlatform(zel::qtPlatform()), folder_(std::move(folder)) {}
    QString executableFolder() override { return folder_; }

private:
    QString folder_;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    FolderPlatform platform(QString::fromLocal8Bit(argv[1]));
    zel::installPlatform(&platform);
    bZel::JoueSon(QString(), 0); // fc1
    QTimer::singleShot(400, &app, [] { bZel::JoueSon(QString(), 0); });
    QTimer::singleShot(700, &app, [] { bZel::JoueSon(QStringLiteral("FinOr"), -1); });
    QTimer::singleShot(4000, &app, [] { QCoreApplication::exit(0); });
    return app.exec();
}
