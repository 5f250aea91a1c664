// The attack planner's arithmetic: the typed target, its distance from the
// departure city, the travel times of the militia and of the army, and which
// wave leaves first so that the militia arrive 30 seconds ahead.
#pragma once

#include "names.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace zel {

// A target as typed: two coordinates read by the leading-number rule.
struct Target {
    double x = 0;
    double y = 0;
};

// Reads the target box. The two coordinates part at the first of the first
// three characters that is not a digit (a position past the end counts as
// not a digit), or at the fourth character whatever it is: X has at most
// three digits and no sign, Y is whatever number follows the separator.
Target ReadTarget(QStringView typed);

// The range check, upper bounds only, X before Y.
enum class TargetCheck { Ok, BadX, BadY };
TargetCheck CheckTarget(const Target& target);

// The straight-line distance from the departure city (x0, y0), in cells; the
// map does not wrap. None when it is not finite: only a Y of hundreds of
// digits gets there, and the window then refuses Y.
std::optional<double> Distance(double x0, double y0, const Target& target);

// The distance as shown: rounded to the hundredth, always with ".".
QString DistanceText(double distance);

// How a unit kind moves: seconds for its first cell, seconds for each further one.
struct Pace {
    double initial = 0;
    double constant = 0;
};

// The army moves at the pace of its slowest members, field by field: the
// largest initial time and the largest constant time of the kinds sent, each
// from 0 (a value of 0 or below never counts; no kind sent is 0, 0).
Pace ArmyPace(const QList<Pace>& sent);

// Seconds to travel `distance` cells: initial + constant x (distance - 1),
// also below one cell.
double TravelTime(const Pace& pace, double distance);

// A number of seconds as "h:mm:ss": hours and minutes floored, seconds
// rounded halves up. A day or more keeps its full hours (25:00:00); a
// negative time, or none, reads as 0:00:00.
QString HMS(double seconds);

// The militia reach the target this many seconds before the army.
inline constexpr int kLaunchMargin = 30;

// Which wave leaves first and how long the second waits, in seconds.
struct LaunchPlan {
    bool militiaFirst = false;
    int wait = 0; // 0 to 86399
};

// The launch order for the two travel-time texts as shown. None when either
// is three characters or shorter or no time text, or when the wait would be
// a day or more (no time text holds it).
std::optional<LaunchPlan> PlanLaunch(QStringView militiaTime, QStringView armyTime);

} // namespace zel
