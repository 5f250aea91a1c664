// Plays cues through the real platform, as the program does: a cue, the same
// cue again while it plays (restart), and another one over it. The sons
// folder is taken from the first argument.
#include "bzel.h"
#include "platform.h"

#include <QApplication>
#include <QTimer>

namespace {

class FolderPlatform final : public zel::Platform {
public:
    explicit FolderPlatform(QString folder) : folder_(std::move(folder)) {}
    void messageBox(const QString& t, zel::MsgIcon i, const QString& s) override {
        zel::qtPlatform().messageBox(t, i, s);
    }
    QString inputBox(const QString& p, const QString& t, const QString& d) override {
        return zel::qtPlatform().inputBox(p, t, d);
    }
    void soundOpen(const QString& path, const QString& alias) override {
        zel::qtPlatform().soundOpen(path, alias);
    }
    void soundPlayFromStart(const QString& alias) override {
        zel::qtPlatform().soundPlayFromStart(alias);
    }
    void setOnTop(QWidget* w, bool on) override { zel::qtPlatform().setOnTop(w, on); }
    void endProgram(int status) override { zel::qtPlatform().endProgram(status); }
    QRect screenTwips(const QWidget* w) override { return zel::qtPlatform().screenTwips(w); }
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
