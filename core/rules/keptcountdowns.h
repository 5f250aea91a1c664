// The strip's countdowns kept across runs: what each one was doing, in a
// small file of its own beside the settings file, and where each one stands
// when the program starts again. Times are on the wall clock (milliseconds
// since 1970, UTC), which, unlike the clock the ticks count on, goes on
// across a restart of the computer.
//
// The file, in UTF-8, one line a countdown that runs or has ended, between a
// first line and a last one that tell a whole file from a cut one:
//   ZeL décomptes 1
//   T3 1797919200000 5400           city box T(3): 1:30:00 left at that moment
//   T5 fini                         city box T(5): ended, red at 0:00:00
//   Or 1797919200000 900            the gold stopwatch
//   Libre 1797919200000 75 Rentrer%20les%20troupes
//                                   the free countdown and its message,
//                                   percent-encoded (absent when empty)
//   fin
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

namespace zel {

// Index of each countdown: 0 to 7 the city boxes T(0) to T(7), then these.
constexpr int kDecompteOr = 8;
constexpr int kDecompteLibre = 9;
constexpr int kDecomptes = 10;

struct KeptCountdown {
    // A city box that had ended: red at 0:00:00 until it is clicked.
    bool ended = false;
    // Running: at startedMs on the wall clock it had seconds left.
    qint64 startedMs = 0;
    int seconds = 0;
    // The free countdown's end message.
    QString message;

    bool operator==(const KeptCountdown&) const = default;
};

using KeptCountdowns = std::array<std::optional<KeptCountdown>, kDecomptes>;

// The file's content for these countdowns.
QByteArray writeKeptCountdowns(const KeptCountdowns& kept);

// The countdowns a file holds; nothing when it is not such a file, or is
// cut, or holds a line it does not know, a countdown twice or a time that
// no countdown shows.
std::optional<KeptCountdowns> readKeptCountdowns(const QByteArray& content);

// Where a kept countdown stands at nowMs on the wall clock, as if it had run
// all along. A countdown kept at a later time than now (the clock was set
// back) has lost nothing: it stands at the time it was given.
struct Resumed {
    bool ended = false;
    int seconds = 0;         // left, when it runs
    qint64 msIntoSecond = 0; // of its current second, already passed
};
Resumed resumeKeptCountdown(const KeptCountdown& kept, qint64 nowMs);

} // namespace zel
