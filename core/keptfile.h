// The file of the countdowns kept across runs, as the strip reads it at
// start: only a regular file of a sane size is read, and one that cannot be
// read is put aside under another name rather than replaced at the next
// change, so that the player may still look at what it held.
#pragma once

#include "keptcountdowns.h"

#include <QString>

#include <optional>

namespace zel {

struct KeptRead {
    // The countdowns, when the file was there and read.
    std::optional<KeptCountdowns> kept;
    // Lines dropped from it, each unreadable on its own.
    int dropped = 0;
    // What to tell the player once, or "".
    QString message;
};

// Reads the file at path; nowMs (the wall clock) names the file put aside.
KeptRead readKeptFile(const QString& path, qint64 nowMs);

// Now, on the platform's clocks, as a kept countdown records it.
KeptMoment keptMomentNow();

} // namespace zel
