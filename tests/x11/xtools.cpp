/*
 * Runs the X command-line tools as child processes and turns what they print into window states,
 * properties, window ids and pointer moves. Nearly all of it goes through run(), which waits in
 * waitFor() so that the test's own Qt windows keep handling events while a tool looks at them or
 * moves the pointer over them. A tool that cannot start or runs too long gives an empty string,
 * which the parsers read as a window not viewable, a property without value or an empty list.
 * Callers therefore poll these functions until the state they expect appears.
 */
#include "xtools.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace zel::x11 {

QString run(const QString& program, const QStringList& arguments, int limitMs) {
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(limitMs)) return {};
    // With its input closed, a tool that reads standard input meets the end of it instead of
    // waiting for more.
    process.closeWriteChannel();
    // Polled rather than left to waitForFinished(), which would block the event loop and freeze
    // this program's own windows while the tool runs.
    const bool ended = waitFor([&] { return process.state() == QProcess::NotRunning; }, limitMs);
    if (!ended) {
        process.kill();
        // kill() does not wait for the end; this lets the process go before its QProcess is
        // destroyed.
        process.waitForFinished(1000);
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QString xdotool(const QStringList& arguments) {
    return run(QStringLiteral("xdotool"), arguments);
}

bool waitFor(const std::function<bool()>& condition, int limitMs) {
    const QDeadlineTimer deadline(limitMs);
    // The condition is tested before the deadline, so it is tried at least once, and once more
    // after the last pause. A slow condition can overrun the limit by its own duration.
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QTest::qWait(20);
    }
    return true;
}

WindowInfo windowInfo(unsigned long id) {
    const QString text =
        run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(id)});
    // Gives the first whole number after the label, with its sign, since a window may lie partly
    // left of or above the screen. A label not found gives 0.
    const auto field = [&](const char* label) {
        const QRegularExpression re(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(label)));
        return re.match(text).captured(1).toInt();
    };
    WindowInfo info;
    info.viewable = text.contains(QStringLiteral("Map State: IsViewable"));
    if (text.contains(QStringLiteral("Absolute upper-left X")))
        info.geometry = QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"),
                              field("Width"), field("Height"));
    return info;
}

QString property(unsigned long id, const QString& name) {
    const QString text =
        run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(id), name});
    // xprop prints "NAME(TYPE) = value", so the value starts after the first equals sign; a later
    // one stays part of it.
    const int equals = text.indexOf(u'=');
    return equals < 0 ? QString() : text.mid(equals + 1).trimmed();
}

namespace {

QList<unsigned long> visibleWindows(const QString& criterion, const QString& value) {
    QList<unsigned long> ids;
    const QString text =
        xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), criterion, value});
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        bool ok = false;
        const unsigned long id = line.trimmed().toULong(&ok);
        // Only what the X server shows: xdotool also lists unmapped helpers.
        if (ok && windowInfo(id).viewable) ids << id;
    }
    return ids;
}

} // namespace

QList<unsigned long> windowsOf(qint64 pid) {
    return visibleWindows(QStringLiteral("--pid"), QString::number(pid));
}

QList<unsigned long> windowsOfClass(const QString& name) {
    // xdotool takes the value as a regular expression: the anchors keep out classes that only
    // contain the name.
    return visibleWindows(QStringLiteral("--classname"), QStringLiteral("^%1$").arg(name));
}

QColor colourAt(QPoint screen) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, screen.x(), screen.y(), 1, 1)
        .toImage()
        .pixelColor(0, 0);
}

void screenshot(const char* name) {
    const QString folder = qEnvironmentVariable("ZEL_SCREENSHOTS");
    if (folder.isEmpty()) return;
    const QString desktop = qEnvironmentVariable("ZEL_DESKTOP", QStringLiteral("openbox"));
    const QString file = QStringLiteral("%1/%2-%3.png").arg(folder, desktop, QLatin1String(name));
    if (desktop != QLatin1String("weston")) {
        run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
        return;
    }
    // XWayland's root shows no picture: the compositor takes it, into a
    // folder of its own.
    QTemporaryDir shots;
    QProcess shooter;
    shooter.setWorkingDirectory(shots.path());
    shooter.start(QStringLiteral("weston-screenshooter"), QStringList());
    if (!shooter.waitForFinished(10000)) shooter.kill();
    const QStringList taken = QDir(shots.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
    if (!taken.isEmpty()) {
        // QFile::copy() refuses to overwrite, so the picture of an earlier run has to go first.
        QFile::remove(file);
        QFile::copy(QDir(shots.path()).filePath(taken.first()), file);
    }
}

void pointerTo(QPoint screen) {
    xdotool(
        {QStringLiteral("mousemove"), QString::number(screen.x()), QString::number(screen.y())});
}

void drag(int button, QPoint from, QPoint to) {
    pointerTo(from);
    QTest::qWait(50);
    xdotool({QStringLiteral("mousedown"), QString::number(button)});
    QTest::qWait(50);
    const int steps = 5;
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing makes the last step land exactly on the target: 12 pixels go
        // 2, 5, 7, 10, 12, where dividing first would stop at 10.
        pointerTo(from + (to - from) * i / steps);
        QTest::qWait(30);
    }
    xdotool({QStringLiteral("mouseup"), QString::number(button)});
    QTest::qWait(50);
}

void click(int button, QPoint at) {
    pointerTo(at);
    QTest::qWait(50);
    xdotool({QStringLiteral("click"), QString::number(button)});
}

} // namespace zel::x11
