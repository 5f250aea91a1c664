// A soak of the main window: all ten countdowns (the eight city boxes, the
// gold stopwatch, the free countdown) run and are restarted as they end,
// first for many simulated hours, the ticks driven through the window's own
// tick handlers as fast as they go, the countdowns' clock moved on one second
// before each, then for real minutes on the window's own one-second timers,
// the clock going on in real time. It samples the resident memory as it goes
// and counts the ends of each countdown.
//   Usage: soak [--hours H] [--real-seconds S] [--sons DIR]
// Prints "sample" lines (phase, simulated s, real s, VmRSS KiB); after each
// phase one "countdown" line per countdown (the seconds it has run, its ends
// by cue and by message, its restarts, the ends expected); then the memory
// slope of each phase from a least-squares fit. Exits with 1 when an end was
// lost or doubled.
#include "FConstruction.h"
#include "Image.h"
#include "bzel.h"
#include "secondtimer.h"
#include "striptables.h"
#include "textbox.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// The cues go to the real sound path (ZeL's sound module and libpulse,
// loaded from beside this program); the boxes are counted and answered.
class Soaker final : public zel::Platform {
public:
    QString folder;
    QString libreTime;
    QHash<QString, long> played;   // plays of each cue
    QHash<QString, long> messages; // showings of each message

    void messageBox(const QString& text, zel::MsgIcon, const QString&) override {
        ++messages[text];
    }
    QString inputBox(const QString& prompt, const QString&, const QString&) override {
        return prompt.startsWith(u"Entrez") ? libreTime : QStringLiteral("Fin du décompte libre");
    }
    void soundPrepare(const QString& path, const QString& alias) override {
        zel::qtPlatform().soundPrepare(path, alias);
    }
    void soundOpen(const QString& path, const QString& alias) override {
        zel::qtPlatform().soundOpen(path, alias);
    }
    void soundPlayFromStart(const QString& alias) override {
        ++played[alias];
        zel::qtPlatform().soundPlayFromStart(alias);
    }
    void setOnTop(QWidget* w, bool top) override { zel::qtPlatform().setOnTop(w, top); }
    void endProgram(int status) override { QCoreApplication::exit(status); }
    QRect screenTwips(const QWidget* w) override { return zel::qtPlatform().screenTwips(w); }
    QString executableFolder() override { return folder; }
    QString configFolder() override { return folder; }

    // The countdowns' clocks: simulated, one second a driven tick, then on
    // from there in real time.
    qint64 simulatedMs = 0;
    bool real = false;
    QElapsedTimer sinceReal;
    qint64 soakMs() const { return real ? simulatedMs + sinceReal.elapsed() : simulatedMs; }
    qint64 trueClockMs() override { return kTrueBase + soakMs(); }
    qint64 wallClockMs() override { return wallAtStart + soakMs(); }
    void goReal() {
        sinceReal.start();
        real = true;
    }

private:
    static constexpr qint64 kTrueBase = 1000000;
    const qint64 wallAtStart = QDateTime::currentMSecsSinceEpoch();
};

// Holds back the timers' own events while the ticks are driven by hand.
class TimerGate final : public QObject {
public:
    bool closed = true;
    bool eventFilter(QObject*, QEvent* event) override {
        return closed && event->type() == QEvent::Timer;
    }
};

long rssKiB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

struct Sample {
    double x; // hours, simulated or real
    double kib;
};

// Least-squares slope of memory against time, KiB per hour.
double slope(const std::vector<Sample>& s) {
    const double n = double(s.size());
    if (n < 2) return 0;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const Sample& p : s) {
        sx += p.x;
        sy += p.kib;
        sxx += p.x * p.x;
        sxy += p.x * p.kib;
    }
    const double d = n * sxx - sx * sx;
    return d == 0 ? 0 : (n * sxy - sx * sy) / d;
}

// One countdown of the window: how to tick it by hand, whether it runs, how
// to start it again, and how its ends show.
struct Countdown {
    QString name;
    int period = 0;  // seconds from a start to its end
    QString cue;     // played at the end
    QString message; // shown at the end ("" for none)
    zel::SecondTimer* timer = nullptr;
    std::function<void()> tick;
    std::function<void()> start;
    std::function<QString()> shown; // the time text left
    long restarts = 0;              // after an end, since the first start
};

// Checks each countdown after `given` seconds of running: every end heard
// once and shown once, each followed by one restart, and the time the
// countdown has run (its rounds and what its text says of the current one)
// within `tolerance` seconds of the time given. Prints a line for each.
bool report(const char* phase, const std::vector<Countdown>& countdowns, const Soaker& platform,
            long given, long tolerance) {
    bool ok = true;
    std::printf("countdown phase name period seconds_run ends_cue ends_message restarts "
                "expected_ends left\n");
    for (const Countdown& c : countdowns) {
        const QString left = c.shown();
        const long run = c.restarts * c.period + (c.period - zel::LitTemps(left).value_or(-1));
        const long byCue = platform.played.value(c.cue);
        const long byMessage =
            c.message.isEmpty() ? c.restarts : platform.messages.value(c.message);
        const bool counted =
            byCue == c.restarts && byMessage == c.restarts && std::labs(run - given) <= tolerance;
        ok = ok && counted;
        std::printf("countdown %s %s %d %ld %ld %ld %ld %ld %s%s\n", phase, qPrintable(c.name),
                    c.period, run, byCue, byMessage, c.restarts, given / c.period, qPrintable(left),
                    counted ? "" : "  LOST OR DOUBLED");
    }
    // The free countdown warns 15 seconds before each end.
    const Countdown& libre = countdowns.back();
    const long warnings = libre.restarts + (*zel::LitTemps(libre.shown()) <= 15 ? 1 : 0);
    const long warned = platform.played.value(QStringLiteral("FinLibre15"));
    ok = ok && warned == warnings;
    std::printf("warning %s FinLibre15 %ld expected %ld%s\n", phase, warned, warnings,
                warned == warnings ? "" : "  LOST OR DOUBLED");
    return ok;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    auto option = [&](const char* name, const QString& fallback) {
        const int at = int(args.indexOf(QLatin1String(name)));
        return at >= 0 && at + 1 < args.size() ? args[at + 1] : fallback;
    };
    const double hours = option("--hours", QStringLiteral("24")).toDouble();
    const int realSeconds = option("--real-seconds", QStringLiteral("600")).toInt();
    const QString sons = option("--sons", QStringLiteral(ZEL_ASSETS "/sons"));

    QTemporaryDir dir;
    Soaker platform;
    platform.folder = dir.path();
    QFile::link(sons, dir.filePath(QStringLiteral("sons")));
    zel::installPlatform(&platform);
    fillStripTables();

    auto* w = new FConstruction;
    w->show();
    if (!QTest::qWaitForWindowExposed(w)) return 2;

    // Countdown lengths of a few seconds to five minutes, mostly coprime, so
    // that ends fall together and apart; the gold stopwatch is always 0:15:00.
    const int cityPeriods[8] = {10, 13, 17, 30, 61, 90, 127, 300};
    const int librePeriod = 100;
    platform.libreTime = zel::EcritTemps(librePeriod);
    std::vector<Countdown> countdowns;
    for (int i = 0; i < 8; ++i) {
        Countdown c;
        c.name = QStringLiteral("T(%1)").arg(i);
        c.period = cityPeriods[i];
        c.cue = bZel::NomSon(i);
        c.message =
            QStringLiteral("Fin de %1 pour la ville  %2")
                .arg(i % 2 == 0 ? QStringLiteral("Construction") : QStringLiteral("Formation"))
                .arg(i / 2 + 1);
        c.timer = w->Timer1[i];
        c.tick = [w, i] { w->Timer1_Timer(i); };
        c.start = [w, i, p = c.period] {
            w->T[i]->setText(zel::EcritTemps(p));
            int key = 13; // Enter
            w->T_KeyPress(i, key);
        };
        c.shown = [w, i] { return w->T[i]->text(); };
        countdowns.push_back(c);
    }
    countdowns.push_back({QStringLiteral("gold"), 900, QStringLiteral("FinOr"), QString(),
                          w->TimerOr, [w] { w->TimerOr_Timer(); }, [w] { w->IOr_Click(0); },
                          [w] { return w->IOr[0]->toolTip(); }});
    countdowns.push_back({QStringLiteral("free"), librePeriod, QStringLiteral("FinLibre"),
                          QStringLiteral("Fin du décompte libre"), w->TimerLibre,
                          [w] { w->TimerLibre_Timer(); }, [w] { w->ILibre_Click(0); },
                          [w] { return w->ILibre[0]->toolTip(); }});

    // After every tick, by hand or from the timer: once the countdown has
    // ended, start it again.
    auto afterTick = [](Countdown& c) {
        if (c.timer->isActive()) return;
        ++c.restarts;
        c.start();
    };
    TimerGate gate;
    for (Countdown& c : countdowns) {
        c.timer->installEventFilter(&gate);
        // Connected after the window's own handler, so it runs after it; on
        // its own timer or on the second it shares with the others.
        QObject::connect(c.timer, &zel::SecondTimer::due, &app, [&c, &afterTick, &gate] {
            if (!gate.closed) afterTick(c);
        });
        c.start();
    }

    std::vector<Sample> simulated, real;
    const long simSeconds = long(hours * 3600);
    QElapsedTimer clock;
    clock.start();
    std::printf("sample phase simulated_s real_s rss_kib\n");
    for (long s = 1; s <= simSeconds; ++s) {
        platform.simulatedMs += 1000;
        for (Countdown& c : countdowns) {
            c.tick();
            afterTick(c);
        }
        QCoreApplication::processEvents(); // paints; the timers' events are held back
        if (s % 60 == 0) {
            const long kib = rssKiB();
            std::printf("sample simulated %ld %.1f %ld\n", s, clock.elapsed() / 1000.0, kib);
            // The first half hour loads what any first end loads (the sound
            // module, the cues); the fit starts after it.
            if (s >= 1800) simulated.push_back({s / 3600.0, double(kib)});
        }
    }
    const double simulatedWall = clock.elapsed() / 1000.0;
    // Driven ticks: every countdown was given exactly one second a tick.
    const bool simulatedCounted = report("simulated", countdowns, platform, simSeconds, 0);

    // Real time: the window's timers tick on their own.
    platform.goReal();
    gate.closed = false;
    QElapsedTimer realClock;
    realClock.start();
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, &app, [&] {
        const double t = realClock.elapsed() / 1000.0;
        const long kib = rssKiB();
        std::printf("sample real %ld %.1f %ld\n", simSeconds, t, kib);
        std::fflush(stdout);
        real.push_back({t / 3600.0, double(kib)});
    });
    sampler.start(10 * 1000);
    QTimer::singleShot(realSeconds * 1000 + 500, &app, [] { QCoreApplication::exit(0); });
    app.exec();
    const double realWall = realClock.elapsed() / 1000.0;

    const long realGiven = simSeconds + std::lround(realWall);
    const bool realCounted = report("real", countdowns, platform, realGiven, 2);
    std::printf("ticks simulated %ld in %.1f s; real %.1f s\n", simSeconds, simulatedWall,
                realWall);
    std::printf("slope simulated %.1f KiB per simulated hour (%zu samples, %.2f-%.2f h)\n",
                slope(simulated), simulated.size(), simulated.empty() ? 0 : simulated.front().x,
                simulated.empty() ? 0 : simulated.back().x);
    std::printf("slope real %.1f KiB per hour (%zu samples over %.0f s)\n", slope(real),
                real.size(), realWall);
    // Out before the sound facility is torn down with the process.
    std::fflush(stdout);
    delete w;
    return simulatedCounted && realCounted ? 0 : 1;
}
