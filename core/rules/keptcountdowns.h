// The strip's countdowns kept across runs: what each one was doing, in a
// small file of its own beside the settings file, and where each one stands
// when the program starts again. Each running countdown keeps the moment its
// current second began on two clocks: the wall clock (milliseconds since
// 1970, UTC), which goes on across a restart of the computer but may be set
// back or forward, and the clock the ticks count on (milliseconds since the
// computer started, sleep included), which never steps but starts again at
// each boot; with the boot it belongs to. Within one boot the time left comes
// from the second, across a restart from the first.
//
// The file, in UTF-8, one line a countdown that runs or has ended, between a
// first line and a last one that tell a whole file from a cut one:
//   ZeL décomptes 2
//   T3 1797919200000 5400 0b6c45a1-6f3e-4b1e-9b43-2f6d0d4c8e11 5000000
//                                   city box T(3): 1:30:00 left at that moment
//                                   on the wall clock, and on the boot's clock
//                                   of that boot ("-": no boot known)
//   T5 fini                         city box T(5): ended, red at 0:00:00
//   T6 fini 1%3A30                  city box T(6): ended, red, the player
//                                   had typed 1:30 over it (percent-encoded;
//                                   a lone "-" for a box emptied)
//   Or 1797919200000 900 <boot> 5000000          the gold stopwatch
//   Libre 1797919200000 75 <boot> 5000000 Rentrer%20les%20troupes
//                                   the free countdown and its message,
//                                   percent-encoded (absent when empty)
//   fin
// A file of the first format ("ZeL décomptes 1", lines without the boot and
// its clock) is read as well, on the wall clock alone.
#pragma once

#include "countdown.h"
#include "names.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

namespace zel {

// Index of each countdown: the city boxes T(0) to T(7) first, then these.
constexpr int kDecompteOr = kCityBoxes;
constexpr int kDecompteLibre = kDecompteOr + 1;
constexpr int kDecomptes = kDecompteLibre + 1;

// A moment on the clocks a kept countdown is read against.
struct KeptMoment {
    qint64 wallMs = 0;
    // The boot (letters, digits and "-"; empty when unknown) and the
    // milliseconds since it, on the clock the ticks count on.
    QByteArray boot;
    qint64 bootMs = 0;
};

struct KeptCountdown {
    // A city box that had ended: red until it is clicked, showing text
    // (0:00:00 unless the player typed over it).
    bool ended = false;
    QString text = QStringLiteral("0:00:00");
    // Running: at startedMs on the wall clock it had seconds left; the same
    // moment was bootMs into the boot named boot.
    qint64 startedMs = 0;
    int seconds = 0;
    QByteArray boot;
    qint64 bootMs = 0;
    // The free countdown's end message.
    QString message;

    bool operator==(const KeptCountdown&) const = default;
};

using KeptCountdowns = std::array<std::optional<KeptCountdown>, kDecomptes>;

// The largest file of kept countdowns read: far more than ten lines with the
// longest message a box takes.
constexpr qint64 kKeptFileMost = 1024 * 1024;

// The file's content for these countdowns.
QByteArray writeKeptCountdowns(const KeptCountdowns& kept);

// The countdowns a file holds; nothing when it is not such a file at all (no
// first or last line: another file, or one cut short). A line it cannot read
// (one it does not know, a countdown named again, a time that no countdown
// shows) is dropped alone and counted in dropped, when given.
std::optional<KeptCountdowns> readKeptCountdowns(const QByteArray& content, int* dropped = nullptr);

// Where a kept countdown stands at now, as if it had run all along. Within
// the boot it was kept in, the time passed is read on the boot's clock, so a
// wall clock set back or forward meanwhile changes nothing; after a restart
// it is read on the wall clock, and a countdown kept at a later wall time
// than now (the clock was set back) has lost nothing: it stands at the time
// it was given.
struct Resumed {
    bool ended = false;
    int seconds = 0;         // left, when it runs
    qint64 msIntoSecond = 0; // of its current second, already passed
};
Resumed resumeKeptCountdown(const KeptCountdown& kept, const KeptMoment& now);

// Whether the boot's clock tells the time passed since the countdown was kept.
bool keptInThisBoot(const KeptCountdown& kept, const KeptMoment& now);

// What the file keeps of a countdown at this moment (now.wallMs on the wall
// clock, now.bootMs on the clock its ticks count on, in the boot now.boot): a
// running one from the moment its current second began, an ended city box
// with its text; nothing for an idle one, an ended button (it is idle again),
// or a time pasted that no longer reads as one. The free countdown's message
// is the caller's.
std::optional<KeptCountdown> keptOf(const Countdown& countdown, bool cityBox,
                                    const KeptMoment& now);

} // namespace zel
