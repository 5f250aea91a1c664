// The parameters window's checks of typed numbers and times, fed as the
// window feeds them: the number check of a typed initial time, then the
// constant time from the 100-cell time typed next, (time - initial) / 99;
// and the constant-time text of any number. Input: the initial time, a line
// break, the 100-cell time; the first eight bytes are a number as well.
#include "fuzztarget.h"
#include "numbers.h"
#include "timetext.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// At least two digits before "." and two after, a "-" before a negative value.
void checkShape(const QString& text) {
    static const QRegularExpression shape(QStringLiteral("^-?[0-9]{2,}\\.[0-9]{2}$"));
    FUZZ_CHECK(shape.match(text).hasMatch());
}

void checkConstant(double secondsPerCell) {
    const QString text = zel::TexteTempsConstant(secondsPerCell);
    checkShape(text);
    // Read back by the leading-number rule, to the hundredth: give or take
    // the millionth of a hundredth to which a decimal half is settled first,
    // and the few units in the last place that scaling and reading lose.
    if (std::isfinite(secondsPerCell) && std::fabs(secondsPerCell) < 1e12)
        FUZZ_CHECK(std::fabs(zel::LeadingNumber(text) - secondsPerCell) <=
                   0.005 + 1e-8 + 4 * zel::fuzz::ulp(secondsPerCell));
}

} // namespace

ZEL_FUZZ_TARGET(params_checks) {
    using namespace zel;
    fuzz::Input in{data, size};
    checkConstant(in.number());

    const QStringList answers = fuzz::text(data, size).split(u'\n');
    const QString initialText = answers.value(0);
    // The number check in the player's format: French, or one with a ".".
    NumberFormat::setUser(size % 2 ? NumberFormat::french() : NumberFormat::dot());
    const double initial = LeadingNumber(initialText);
    if (!EstNombreSaisi(initialText) || !(initial > 0)) return;
    const auto cent = LitTemps(answers.value(1).trimmed());
    if (!cent) return;
    checkConstant((*cent - initial) / 99);
}
