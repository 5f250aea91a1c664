// The transport calculator's reader of a table pasted from the game: at
// most one result line for each of the four rows, each a grouped difference
// and the row's label, and a finite total that the quantity box can show.
#include "fuzztarget.h"
#include "numbers.h"
#include "transport_rules.h"

#include <cmath>

ZEL_FUZZ_TARGET(transport_paste) {
    using namespace zel;
    NumberFormat::setUser(size % 2 ? NumberFormat::french() : NumberFormat::dot());
    const auto table = ReadPastedTable(fuzz::text(data, size));
    if (!table) return;
    FUZZ_CHECK(table->lines.size() <= 4);
    FUZZ_CHECK(std::isfinite(table->total) && table->total >= 0);
    for (const QString& line : table->lines)
        FUZZ_CHECK(line.contains(u' '));
    FUZZ_CHECK(!QuantityText(table->total).isEmpty());
}
