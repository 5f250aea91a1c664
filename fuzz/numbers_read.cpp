// The number rules that read outside text: the leading number and the strict
// conversion in the player's format. Neither gives more than a finite number;
// a number the program writes reads back the same.
#include "formats.h"
#include "fuzztarget.h"
#include "numbers.h"

#include <cmath>

ZEL_FUZZ_TARGET(numbers_read) {
    using namespace zel;
    fuzz::Input in{data, size};
    const NumberFormat& format = fuzz::formatFor(in.byte());
    const QString text = in.rest();

    const double leading = LeadingNumber(text);
    FUZZ_CHECK(std::isfinite(leading));
    // The leading number written with a "." reads back the same.
    FUZZ_CHECK(NumberText(LeadingNumber(NumberText(leading, NumberFormat::dot())),
                          NumberFormat::dot()) == NumberText(leading, NumberFormat::dot()));

    const auto strict = LocaleNumber(text, format);
    if (!strict) return;
    FUZZ_CHECK(std::isfinite(*strict));
    const QString written = NumberText(*strict, format);
    const auto back = LocaleNumber(written, format);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(NumberText(*back, format) == written);
}
