// The file of the countdowns kept across runs, from any bytes (a cut file, a
// file from another version, a file edited by hand). A file it accepts
// writes back and reads again to the same countdowns with no line dropped,
// and every countdown taken up at any moment (the first eight bytes give it,
// near the file's own times; the next eight the boot's clock, in the same
// boot or another) stands at a time a countdown shows, never further on than
// the time passed on the clock that counts.
#include "keptcountdowns.h"
#include "fuzztarget.h"
#include "timetext.h"

#include <algorithm>
#include <cmath>

ZEL_FUZZ_TARGET(keptcountdowns) {
    using namespace zel;
    fuzz::Input in{data, size};
    const double at = in.number();
    const double bootAt = in.number();
    int dropped = -1;
    const auto kept = readKeptCountdowns(fuzz::bytes(data, size), &dropped);
    if (!kept) return;
    FUZZ_CHECK(dropped >= 0);

    int droppedAgain = -1;
    const auto again = readKeptCountdowns(writeKeptCountdowns(*kept), &droppedAgain);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(*again == *kept);
    FUZZ_CHECK(droppedAgain == 0);

    for (const auto& k : *kept) {
        if (!k) continue;
        // A wall clock from the year 1970 to some years past the file's time.
        const qint64 now = k->startedMs + qint64(std::fmod(std::fabs(at), 1e12)) -
                           (std::signbit(at) ? qint64(1e11) : 0);
        const qint64 bootNow = k->bootMs + qint64(std::fmod(std::fabs(bootAt), 1e11)) -
                               (std::signbit(bootAt) ? qint64(1e10) : 0);
        // In the boot it was kept in when the input's byte says so, else in another.
        const QByteArray boot = (in.byte() & 1) ? k->boot : QByteArrayLiteral("autre");
        const KeptMoment moment{std::max<qint64>(now, 0), boot, std::max<qint64>(bootNow, 0)};
        const Resumed r = resumeKeptCountdown(*k, moment);
        FUZZ_CHECK(r.seconds >= 0 && r.seconds < 86400);
        FUZZ_CHECK(r.msIntoSecond >= 0 && r.msIntoSecond < 1000);
        FUZZ_CHECK(!r.ended || r.seconds == 0);
        if (!r.ended) FUZZ_CHECK(EstTemps(EcritTemps(r.seconds)));
        // Exactly the whole seconds passed on the clock it was read on are
        // taken off, none when that clock went back (from 0:00:00 the first
        // second goes to 0:00:01).
        const qint64 passed =
            keptInThisBoot(*k, moment) ? moment.bootMs - k->bootMs : moment.wallMs - k->startedMs;
        if (!k->ended && !r.ended) {
            const qint64 taken =
                k->seconds == 0 && passed >= 1000 ? 2 - r.seconds : k->seconds - r.seconds;
            FUZZ_CHECK(taken == std::max<qint64>(passed, 0) / 1000);
        }
        if (r.ended && !k->ended) FUZZ_CHECK(passed / 1000 >= std::max(k->seconds, 1));
    }
}
