// Measures how late, against the wall clock, the main window's countdowns
// end. It runs the window's own code on the real event loop and X server; a
// recording platform notes the moment each end cue is played (no sound is
// made and no box shown: endwatch measures those, on the installed program)
// and answers the free countdown's boxes.
//   Usage: lateness [--coarse] [--quick]
// Prints one line per countdown: "name seconds late_ms_wall late_ms_steady".
// With --coarse the window's timers are switched to coarse ones, to show
// what precise timers buy; --quick runs 1 to 4 second countdowns (a check
// of the program itself).
#include "FConstruction.h"
#include "bzel.h"
#include "secondtimer.h"
#include "striptables.h"
#include "textbox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <deque>

namespace {

using Steady = std::chrono::steady_clock;
using Wall = std::chrono::system_clock;

struct Instant {
    Steady::time_point steady = Steady::now();
    Wall::time_point wall = Wall::now();
};

class Recorder final : public zel::Platform {
public:
    QString folder;
    std::deque<QString> answers;
    QHash<QString, Instant> played; // first play of each cue
    Instant libreStarted;

    void messageBox(const QString&, zel::MsgIcon, const QString&) override {} // answered at once
    QString inputBox(const QString& prompt, const QString&, const QString&) override {
        if (answers.empty()) return {};
        QString a = answers.front();
        answers.pop_front();
        // The free countdown starts once its time is answered: the clock is
        // started just before, as for a city box just before its Return key.
        if (prompt.startsWith(u"Entrez")) libreStarted = Instant{};
        return a;
    }
    void soundPrepare(const QString&, const QString&) override {}
    void soundOpen(const QString&, const QString&) override {}
    void soundPlayFromStart(const QString& alias) override {
        if (!played.contains(alias)) played.insert(alias, Instant{});
    }
    void setOnTop(QWidget* w, bool top) override { zel::qtPlatform().setOnTop(w, top); }
    void endProgram(int status) override { QCoreApplication::exit(status); }
    QRect screenTwips(const QWidget* w) override { return zel::qtPlatform().screenTwips(w); }
    QString executableFolder() override { return folder; }
    QString configFolder() override { return folder; }
};

double ms(std::chrono::duration<double> d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const bool coarse = args.contains(QStringLiteral("--coarse"));
    const bool quick = args.contains(QStringLiteral("--quick"));

    QTemporaryDir dir;
    Recorder recorder;
    recorder.folder = dir.path();
    QDir(dir.path()).mkpath(QStringLiteral("sons"));
    for (const char* cue : {"fc1", "ff1", "fc2", "FinLibre15", "FinLibre"}) {
        QFile f(dir.filePath(QStringLiteral("sons/%1.wav").arg(QLatin1String(cue))));
        if (f.open(QIODevice::WriteOnly)) f.write("RIFF");
    }
    zel::installPlatform(&recorder);
    fillStripTables();

    auto* w = new FConstruction;
    w->show();
    if (!QTest::qWaitForWindowExposed(w)) return 1;
    if (coarse) {
        for (QTimer* t : w->Timer1)
            t->setTimerType(Qt::CoarseTimer);
        w->TimerLibre->setTimerType(Qt::CoarseTimer);
    }

    struct Run {
        const char* name; // the end cue
        int box;          // -1: the free countdown
        int seconds;
        Instant started;
    };
    Run runs[] = {
        {"fc1", 0, 10, {}}, {"ff1", 1, 60, {}}, {"fc2", 2, 120, {}}, {"FinLibre", -1, 60, {}}};
    if (quick)
        for (int i = 0; i < 4; ++i)
            runs[i].seconds = i + 1;
    for (Run& r : runs) {
        const QString text = zel::EcritTemps(r.seconds);
        if (r.box >= 0) {
            w->T[r.box]->setFocus();
            QTest::keyClicks(w->T[r.box], text);
            // Dated before the key that starts it: a deadline taken after
            // would come late by the key's own handling, and the end early.
            r.started = Instant{};
            QTest::keyClick(w->T[r.box], Qt::Key_Return);
        } else {
            recorder.answers = {text, QStringLiteral("Fin du décompte libre")};
            QTest::mouseClick(w->findChild<QWidget*>(QStringLiteral("ILibre(0)")), Qt::LeftButton);
            r.started = recorder.libreStarted;
        }
    }

    const auto allEnded = [&] {
        for (const Run& r : runs)
            if (!recorder.played.contains(QLatin1String(r.name))) return false;
        return true;
    };
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (allEnded()) QCoreApplication::exit(0); // quit() would close the window
    });
    poll.start(100);
    QTimer::singleShot(200 * 1000, &app, [&] { app.exit(1); }); // a guard
    const int status = app.exec();

    for (const Run& r : runs) {
        const auto it = recorder.played.constFind(QLatin1String(r.name));
        if (it == recorder.played.constEnd()) {
            std::printf("%s %d - -\n", r.name, r.seconds);
            continue;
        }
        const double wall = ms(it->wall - r.started.wall) - 1000.0 * r.seconds;
        const double steady = ms(it->steady - r.started.steady) - 1000.0 * r.seconds;
        std::printf("%s %d %.1f %.1f\n", r.name, r.seconds, wall, steady);
    }
    delete w;
    return status;
}
