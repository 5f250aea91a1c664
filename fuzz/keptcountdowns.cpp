// The file of the countdowns kept across runs, from any bytes (a cut file, a
// file from another version, a file edited by hand). A file it accepts
// writes back and reads again to the same countdowns, and every countdown
// taken up at any moment (the first eight bytes give it, near the file's
// own times) stands at a time a countdown shows.
#include "keptcountdowns.h"
#include "fuzztarget.h"
#include "timetext.h"

#include <algorithm>
#include <cmath>

ZEL_FUZZ_TARGET(keptcountdowns) {
    using namespace zel;
    fuzz::Input in{data, size};
    const double at = in.number();
    const auto kept = readKeptCountdowns(fuzz::bytes(data, size));
    if (!kept) return;

    const auto again = readKeptCountdowns(writeKeptCountdowns(*kept));
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(*again == *kept);

    for (const auto& k : *kept) {
        if (!k) continue;
        // A wall clock from the year 1970 to some years past the file's time.
        const qint64 now = k->startedMs + qint64(std::fmod(std::fabs(at), 1e12)) -
                           (std::signbit(at) ? qint64(1e11) : 0);
        const Resumed r = resumeKeptCountdown(*k, std::max<qint64>(now, 0));
        FUZZ_CHECK(r.seconds >= 0 && r.seconds < 86400);
        FUZZ_CHECK(r.msIntoSecond >= 0 && r.msIntoSecond < 1000);
        FUZZ_CHECK(!r.ended || r.seconds == 0);
        if (!r.ended) FUZZ_CHECK(EstTemps(EcritTemps(r.seconds)));
    }
}
