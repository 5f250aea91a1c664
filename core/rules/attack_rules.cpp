#include "attack_rules.h"

#include "numbers.h"
#include "timetext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zel {

namespace {

// Beyond this (some 277 million hours, reachable only with absurd unit
// timings) HMS shows this rather than lose its arithmetic.
constexpr double kSecondsMax = 1e12;

// Where the two coordinates part, counted from 1.
qsizetype separator(QStringView s) {
    for (qsizetype p = 1; p <= 3; ++p) {
        if (p > s.size()) return p;
        const QChar c = s[p - 1];
        if (c < u'0' || c > u'9') return p;
    }
    return 4;
}

} // namespace

Target ReadTarget(QStringView typed) {
    const qsizetype p = separator(typed);
    return {LeadingNumber(typed.left(p - 1)),
            LeadingNumber(typed.mid(std::min<qsizetype>(p, typed.size())))};
}

TargetCheck CheckTarget(const Target& target) {
    if (target.x > kCoordMax) return TargetCheck::BadX;
    if (target.y > kCoordMax) return TargetCheck::BadY;
    return TargetCheck::Ok;
}

std::optional<double> Distance(double x0, double y0, const Target& target) {
    const double dx = std::fabs(target.x - x0);
    const double dy = std::fabs(target.y - y0);
    const double d = std::sqrt(dx * dx + dy * dy);
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

QString DistanceText(double distance) {
    return FixedText(distance, 2);
}

Pace ArmyPace(const QList<Pace>& sent) {
    Pace army;
    for (const Pace& p : sent) {
        army.initial = std::max(army.initial, p.initial);
        army.constant = std::max(army.constant, p.constant);
    }
    return army;
}

double TravelTime(const Pace& pace, double distance) {
    return pace.initial + pace.constant * (distance - 1);
}

QString HMS(double seconds) {
    if (!(seconds > 0)) return QStringLiteral("0:00:00"); // negative, zero or not a number
    const double x = std::min(seconds, kSecondsMax);
    double h = std::floor(x / 3600);
    double m = std::floor((x - 3600 * h) / 60);
    double s = std::floor(x - 3600 * h - 60 * m + 0.5);
    if (s >= 60) {
        s = 0;
        m += 1;
        if (m >= 60) {
            m = 0;
            h += 1;
        }
    }
    return FixedText(h, 0) + u':' + FixedText(m, 0, 2) + u':' + FixedText(s, 0, 2);
}

std::optional<LaunchPlan> PlanLaunch(QStringView militiaTime, QStringView armyTime) {
    if (militiaTime.size() <= 3 || armyTime.size() <= 3) return std::nullopt;
    const auto tm = LitTemps(militiaTime), ta = LitTemps(armyTime);
    if (!tm || !ta) return std::nullopt;
    const int diff = *ta - *tm;
    // Militia nearly a day slower than the army: a wait of a day or more has
    // no time text (it would show as its last hours only).
    const int wait = std::abs(diff - kLaunchMargin);
    if (wait >= 24 * 3600) return std::nullopt;
    return LaunchPlan{diff < kLaunchMargin, wait};
}

} // namespace zel
