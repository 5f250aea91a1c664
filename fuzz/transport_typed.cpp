// The transport calculator's typed boxes, read by the leading-number rule:
// the number of units to train (of the unit kind the first byte picks), the
// consumption per hour to stay within, the quantity to carry and a wagon
// capacity as the parameter file may hold it. Input: those four texts, one a
// line. Whatever is typed, every result the window would show is a finite
// number within the quantity limit, or one of the refusals.
#include "fuzztarget.h"
#include "numbers.h"
#include "transport_rules.h"

#include <cmath>

ZEL_FUZZ_TARGET(transport_typed) {
    using namespace zel;
    fuzz::Input in{data, size};
    const int kind = in.byte() % kUnitKinds;
    const QStringList typed = in.rest().split(u'\n');
    auto number = [&](int k) { return LeadingNumber(typed.value(k)); };

    std::array<double, kCostColumns> costs{};
    for (int c = 0; c < kCostColumns; ++c)
        costs[c] = kUnitCosts[kind][c];
    const Batch batch = ComputeBatch(number(0), costs);
    if (batch.outcome == Batch::Outcome::Computed) {
        FUZZ_CHECK(std::isfinite(batch.total) && std::fabs(batch.total) <= kQuantityLimit);
        FUZZ_CHECK(std::isfinite(batch.perHour));
        for (const auto& amount : batch.amounts)
            if (amount) FUZZ_CHECK(std::fabs(*amount) < kQuantityLimit);
        FUZZ_CHECK(!QuantityText(batch.total).isEmpty());
    }

    if (const auto count = BatchForConsumption(number(1), costs[kPerHourColumn])) {
        FUZZ_CHECK(*count == std::floor(*count) && std::fabs(*count) < kQuantityLimit);
    }

    const WagonCount wagons = CountWagons(number(2), Cell(number(3)));
    if (wagons.outcome == WagonCount::Outcome::Counted) {
        FUZZ_CHECK(std::isfinite(wagons.wagons) && wagons.wagons == std::ceil(wagons.wagons));
        FUZZ_CHECK(!NumberText(wagons.wagons).isEmpty());
    }
}
