#include "secondcount.h"

#include <algorithm>

namespace zel {

namespace {
// More than any countdown holds (a time text stops at 23:59:59); keeps the
// count in an int after a sleep of any length.
constexpr qint64 kMaxSeconds = 10LL * 24 * 3600;
} // namespace

int SecondCount::take(qint64 nowMs) {
    if (nowMs < base_) {
        base_ = nowMs;
        return 0;
    }
    const qint64 whole = (nowMs - base_) / 1000;
    if (whole > kMaxSeconds) {
        base_ = nowMs;
        return int(kMaxSeconds);
    }
    base_ += whole * 1000;
    return int(whole);
}

int SecondCount::untilNext(qint64 nowMs) const {
    if (nowMs < base_) return 1000;
    return int(1000 - (nowMs - base_) % 1000);
}

} // namespace zel
