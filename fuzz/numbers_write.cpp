// The number rules that write any number (NaN, infinities and subnormals
// too): the number text and the grouped text read back through the strict
// conversion in the same format; the fixed-decimal text has its shape and
// reads back to its last decimal; the rounding of totals stays within a half.
#include "formats.h"
#include "fuzztarget.h"
#include "numbers.h"

#include <QRegularExpression>

#include <cmath>

ZEL_FUZZ_TARGET(numbers_write) {
    using namespace zel;
    fuzz::Input in{data, size};
    const NumberFormat& format = fuzz::formatFor(in.byte());
    const double v = in.number();

    const QString text = NumberText(v, format);
    FUZZ_CHECK(!text.isEmpty());
    const QString grouped = GroupedText(v, format);
    // Fixed decimals: the shape always, the value back to the last decimal.
    const int decimals = in.byte() % 4;
    const int wholeDigits = 1 + in.byte() % 3;
    const Halves halves = in.byte() % 2 ? Halves::OfTheDecimal : Halves::OfTheDouble;
    const QString fixed = FixedText(v, decimals, wholeDigits, halves);
    static const QRegularExpression fixedShape[4] = {
        QRegularExpression(QStringLiteral("^-?[0-9]+$")),
        QRegularExpression(QStringLiteral("^-?[0-9]+\\.[0-9]$")),
        QRegularExpression(QStringLiteral("^-?[0-9]+\\.[0-9]{2}$")),
        QRegularExpression(QStringLiteral("^-?[0-9]+\\.[0-9]{3}$"))};
    FUZZ_CHECK(fixedShape[decimals].match(fixed).hasMatch());
    FUZZ_CHECK(fixed.size() - (fixed.startsWith(u'-') ? 1 : 0) - (decimals ? decimals + 1 : 0) >=
               wholeDigits);
    // Within half the last decimal: give or take the millionth of it to
    // which a decimal half is settled first, and the few units in the last
    // place that scaling and reading back lose.
    if (std::isfinite(v) && std::fabs(v) < 1e12)
        FUZZ_CHECK(std::fabs(LeadingNumber(fixed) - v) <=
                   0.500001 * std::pow(10.0, -decimals) + 4 * fuzz::ulp(v));
    FUZZ_CHECK(grouped.size() >= 2);
    const double even = RoundHalfEven(v);
    if (!std::isfinite(v)) {
        FUZZ_CHECK(std::isnan(v) ? std::isnan(even) : even == v);
        return;
    }

    const auto back = LocaleNumber(text, format);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(NumberText(*back, format) == text);
    const QString dot = NumberText(v, NumberFormat::dot());
    FUZZ_CHECK(NumberText(LeadingNumber(dot), NumberFormat::dot()) == dot);

    const auto whole = LocaleNumber(grouped, format);
    FUZZ_CHECK(whole.has_value());
    FUZZ_CHECK(*whole == std::round(v));

    FUZZ_CHECK(even == std::trunc(even));
    FUZZ_CHECK(std::fabs(even - v) <= 0.5);
}
