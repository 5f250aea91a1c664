// The attack planner's reader of the typed target, and what the window then
// computes from it: the range check, the distance from a departure city of
// any stored coordinates, the travel times of any unit timings, and the
// launch order from the times shown. Fields of the input, one a line: the
// target, the city's X and Y, the militia's and the army's initial and
// constant times.
#include "attack_rules.h"
#include "fuzztarget.h"
#include "numbers.h"
#include "timetext.h"

#include <QRegularExpression>

#include <cmath>

ZEL_FUZZ_TARGET(attack_target) {
    using namespace zel;
    const QStringList fields = fuzz::text(data, size).split(u'\n');
    auto field = [&](int k) { return k < fields.size() ? fields[k] : QString(); };

    const Target target = ReadTarget(field(0));
    FUZZ_CHECK(std::isfinite(target.x) && std::isfinite(target.y));
    // X is at most three digits and no sign.
    FUZZ_CHECK(target.x >= 0 && target.x <= 999);
    if (CheckTarget(target) != TargetCheck::Ok) return;

    const auto distance = Distance(LeadingNumber(field(1)), LeadingNumber(field(2)), target);
    if (!distance) return;
    FUZZ_CHECK(*distance >= 0);
    static const QRegularExpression fixed2(QStringLiteral("^[0-9]+\\.[0-9]{2}$"));
    FUZZ_CHECK(fixed2.match(DistanceText(*distance)).hasMatch());

    const Pace militia{LeadingNumber(field(3)), LeadingNumber(field(4))};
    const Pace army = ArmyPace({{LeadingNumber(field(5)), LeadingNumber(field(6))}, militia});
    FUZZ_CHECK(army.initial >= 0 && army.constant >= 0);
    static const QRegularExpression hms(QStringLiteral("^[0-9]+:[0-5][0-9]:[0-5][0-9]$"));
    const QString tm = HMS(TravelTime(militia, *distance));
    const QString ta = HMS(TravelTime(army, *distance));
    FUZZ_CHECK(hms.match(tm).hasMatch() && hms.match(ta).hasMatch());
    if (const auto plan = PlanLaunch(tm, ta)) {
        FUZZ_CHECK(plan->wait >= 0 && plan->wait < 86400);
        FUZZ_CHECK(LitTemps(tm) && LitTemps(ta));
    }
}
