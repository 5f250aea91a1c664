// The attack planner's arithmetic without its window: the typed target, the
// range check, the distance and its text, the travel times, HMS and the
// launch order.
#include "attack_rules.h"
#include "numbers.h"
#include "printqstring.h"
#include "timetext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zel;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// --- The typed target ------------------------------------------------------

TEST(ReadTarget, PartsTheCoordinatesAndChecksTheirRange) {
    struct Case {
        const char* typed;
        double x, y;
        TargetCheck check;
    };
    const Case cases[] = {
        {"12,34", 12, 34, TargetCheck::Ok},
        {"12.34", 12, 34, TargetCheck::Ok}, // the window types "." as ","; either parts them
        {"12 34", 12, 34, TargetCheck::Ok},
        {"12;34", 12, 34, TargetCheck::Ok},
        {"12:34", 12, 34, TargetCheck::Ok},
        {"123456", 123, 56, TargetCheck::Ok}, // the fourth character parts them
        {"1000,5", 100, 0, TargetCheck::Ok},  // Y reads ",5": no number
        {"1234,5", 123, 0, TargetCheck::Ok},
        {",300", 0, 300, TargetCheck::Ok},
        {"", 0, 0, TargetCheck::Ok},
        {"abc", 0, 0, TargetCheck::Ok},
        {"5", 5, 0, TargetCheck::Ok},
        {"-5,3", 0, 5, TargetCheck::Ok}, // X takes no sign
        {"12.5,3", 12, 5, TargetCheck::Ok},
        {"3,4", 3, 4, TargetCheck::Ok},
        {"1,1", 1, 1, TargetCheck::Ok},
        {"722,38", 722, 38, TargetCheck::Ok},
        {"749,749", 749, 749, TargetCheck::Ok},
        {"3,-4", 3, -4, TargetCheck::Ok},   // a negative Y enters unchanged
        {"3,4abc", 3, 4, TargetCheck::Ok},  // trailing text ends the number
        {"7,2 4", 7, 24, TargetCheck::Ok},  // blanks inside a number are skipped
        {"3,4.5", 3, 4.5, TargetCheck::Ok}, // Y may carry decimals
        {"0,-1E200", 0, -1e200, TargetCheck::Ok},
        {"750,10", 750, 10, TargetCheck::BadX},
        {"750", 750, 0, TargetCheck::BadX},
        {"10,750", 10, 750, TargetCheck::BadY},
        {"3,749.5", 3, 749.5, TargetCheck::BadY},
        {"999,999", 999, 999, TargetCheck::BadX}, // X first
        {"0,1E300", 0, 1e300, TargetCheck::BadY},
    };
    for (const Case& c : cases) {
        const Target t = ReadTarget(QString::fromLatin1(c.typed));
        EXPECT_EQ(t.x, c.x) << c.typed;
        EXPECT_EQ(t.y, c.y) << c.typed;
        EXPECT_EQ(CheckTarget(t), c.check) << c.typed;
    }
}

// --- The distance ----------------------------------------------------------

TEST(Distance, IsMeasuredStraightFromTheCityAndShownToTheHundredth) {
    struct Case {
        double x0, y0;
        const char* typed;
        const char* shown; // nullptr: no finite distance
    };
    const Case cases[] = {
        {0, 0, "12,34", "36.06"},
        {0, 0, "123456", "135.15"},
        {0, 0, "1000,5", "100.00"},
        {0, 0, ",300", "300.00"},
        {0, 0, "", "0.00"},
        {0, 0, "5", "5.00"},
        {0, 0, "3,4", "5.00"},
        {0, 0, "1,1", "1.41"},
        {0, 0, "722,38", "723.00"}, // 722.9993 carries into the whole part
        {0, 0, "749,749", "1059.25"},
        {0, 0, "3,-4", "5.00"},
        {0, 0, "3,4abc", "5.00"},
        {0, 0, "7,2 4", "25.00"},
        {0, 0, "0,-1E200", nullptr}, // its square is past the double's range
        {100, 200, "3,4", "218.69"},
        {700, 700, "700,700", "0.00"},
        {700, 700, "5,700", "695.00"}, // the map does not wrap
        {5, 0, "745,0", "740.00"},
    };
    for (const Case& c : cases) {
        const auto d = Distance(c.x0, c.y0, ReadTarget(QString::fromLatin1(c.typed)));
        ASSERT_EQ(d.has_value(), c.shown != nullptr) << c.typed;
        if (d) {
            EXPECT_EQ(DistanceText(*d), QString::fromLatin1(c.shown)) << c.typed;
        }
    }
}

TEST(DistanceText, RoundsTheDoubleAsItIsAndWritesEveryDistanceInFull) {
    const std::pair<double, const char*> cases[] = {
        {0, "0.00"},
        {5, "5.00"},
        {722.9993, "723.00"},
        {0.004, "0.00"},
        {0.995, "1.00"},
        {99.995, "100.00"}, // 99.99499... in binary, yet 9999.5 scaled
        {1.005, "1.00"},
        {1.015, "1.01"}, // halves seen in the double: 1.00499...
        {1059.2502, "1059.25"},
        {12345678.125, "12345678.13"},
        {kNaN, "0.00"},
        {kInf, "0.00"},
    };
    for (auto [d, text] : cases)
        EXPECT_EQ(DistanceText(d), QString::fromLatin1(text)) << d;

    // A Y of a hundred and fifty digits is far, but a distance: written in
    // full, it reads back as itself.
    for (const char* typed : {"0,-1E150", "0,-1.5E100", "0,-123456789012345678"}) {
        const auto d = Distance(0, 0, ReadTarget(QString::fromLatin1(typed)));
        ASSERT_TRUE(d.has_value()) << typed;
        const QString text = DistanceText(*d);
        EXPECT_TRUE(text.endsWith(QStringLiteral(".00"))) << typed;
        EXPECT_FALSE(text.contains(u'-')) << typed;
        EXPECT_EQ(LeadingNumber(text), *d) << typed;
    }
}

// --- Travel times ----------------------------------------------------------

TEST(TravelTime, TheArmyTakesItsSlowestFieldsFromDifferentKinds) {
    struct Case {
        QList<Pace> sent;
        double initial, constant;
    };
    const Case cases[] = {
        {{}, 0, 0},
        {{{30, 10}, {20, 12}}, 30, 12},
        {{{30, 10}}, 30, 10},
        {{{20, 9.9}, {30, 10}, {20, 12}}, 30, 12},
        {{{30, 10}, {20, 12}, {60, 6}}, 60, 12},
        {{{-5, -3}}, 0, 0}, // nothing below 0 counts
        {{{0, 0}, {0, 4}}, 0, 4},
    };
    for (const Case& c : cases) {
        const Pace army = ArmyPace(c.sent);
        EXPECT_EQ(army.initial, c.initial) << c.sent.size();
        EXPECT_EQ(army.constant, c.constant) << c.sent.size();
    }
}

TEST(TravelTime, DCellsTakeTheInitialTimeThenTheConstantForEachFurtherCell) {
    struct Case {
        Pace pace;
        const char* typed; // from the city at 0,0
        const char* shown;
    };
    const Case cases[] = {
        {{20, 9.9}, "3,4", "0:01:00"},     // 59.6 s
        {{20, 9.9}, "749,749", "2:54:57"}, // 20 + 9.9 x 1058.2456
        {{0, 0}, "749,749", "0:00:00"},    // no kind sent
        {{30, 12}, "3,4", "0:01:18"},      // 30 + 12 x 4
        {{30, 10}, "3,4", "0:01:10"},      // 30 + 10 x 4
        {{20, 9.9}, "0,0", "0:00:10"},     // own cell: I - C
        {{30, 12}, "0,0", "0:00:18"},        {{60, 12}, "3,4", "0:01:48"},
        {{0, 9.9}, "3,4", "0:00:40"},        // a missing initial time is 0
        {{5, 9.9}, "0,0", "0:00:00"},        // faster than its first cell: no time
        {{600, 200}, "749,749", "58:57:29"}, // a day and more keeps its hours
    };
    for (const Case& c : cases) {
        const double d = *Distance(0, 0, ReadTarget(QString::fromLatin1(c.typed)));
        EXPECT_EQ(HMS(TravelTime(c.pace, d)), QString::fromLatin1(c.shown))
            << c.typed << " " << c.pace.initial << "/" << c.pace.constant;
    }
    EXPECT_EQ(TravelTime({20, 9.9}, 5), 20 + 9.9 * 4);
    EXPECT_EQ(TravelTime({20, 9.9}, 0.5), 20 - 9.9 * 0.5); // below one cell too
}

TEST(HMS, FloorsHoursAndMinutesAndRoundsTheSeconds) {
    const std::pair<double, const char*> cases[] = {
        {59.6, "0:01:00"},
        {3599.6, "1:00:00"},
        {7325, "2:02:05"},
        {0, "0:00:00"},
        {59.4, "0:00:59"},
        {59.5, "0:01:00"}, // halves upwards
        {0.5, "0:00:01"},
        {0.49, "0:00:00"},
        {3659.5, "1:01:00"},
        {86399.4, "23:59:59"},
        // A day or more keeps its hours.
        {86399.5, "24:00:00"},
        {90061, "25:01:01"},
        {360000, "100:00:00"},
        // Less than nothing is no time at all.
        {-0.4, "0:00:00"},
        {-5, "0:00:00"},
        {-7325, "0:00:00"},
        {kNaN, "0:00:00"},
        // Past some 277 million hours the arithmetic stops at its bound.
        {kInf, "277777777:46:40"},
        {1e300, "277777777:46:40"},
        {-kInf, "0:00:00"},
    };
    for (auto [seconds, text] : cases)
        EXPECT_EQ(HMS(seconds), QString::fromLatin1(text)) << seconds;
    // Below a day it is the time text of the whole seconds.
    for (int s = 0; s < 86400; s += 37)
        ASSERT_EQ(HMS(s), EcritTemps(s)) << s;
}

// --- Launch order ----------------------------------------------------------

TEST(PlanLaunch, SendsTheMilitia30SecondsAheadOfTheArmy) {
    struct Case {
        int mili, armee;
        bool militiaFirst;
        const char* wait;
    };
    const Case cases[] = {
        {600, 720, false, "0:01:30"}, {600, 620, true, "0:00:10"},
        {720, 600, true, "0:02:30"},  {600, 630, false, "0:00:00"}, // exactly 30 s: army first
        {600, 629, true, "0:00:01"},  {600, 600, true, "0:00:30"},
        {0, 0, true, "0:00:30"},      {0, 86399, false, "23:59:29"},
    };
    for (const Case& c : cases) {
        const auto plan = PlanLaunch(EcritTemps(c.mili), EcritTemps(c.armee));
        ASSERT_TRUE(plan.has_value()) << c.mili << " " << c.armee;
        EXPECT_EQ(plan->militiaFirst, c.militiaFirst) << c.mili << " " << c.armee;
        EXPECT_EQ(EcritTemps(plan->wait), QString::fromLatin1(c.wait)) << c.mili << " " << c.armee;
    }
}

TEST(PlanLaunch, AWaitOfADayOrMoreOrATimeThatIsNoTimeTextLeavesNoPlan) {
    // Militia first; no army time: the wait is the militia's time plus 30 s.
    const std::pair<int, const char*> waits[] = {
        {86369, "23:59:59"}, {86370, nullptr}, {86399, nullptr}, {86000, "23:53:50"}};
    for (auto [mili, wait] : waits) {
        const auto plan = PlanLaunch(EcritTemps(mili), QStringLiteral("0:00:00"));
        ASSERT_EQ(plan.has_value(), wait != nullptr) << mili;
        if (plan) {
            EXPECT_TRUE(plan->militiaFirst);
            EXPECT_EQ(EcritTemps(plan->wait), QString::fromLatin1(wait)) << mili;
        }
    }
    const std::pair<const char*, const char*> unplanned[] = {
        {"58:57:29", "0:00:00"}, // a travel time of a day or more
        {"0:10:00", "24:00:00"}, {"", "0:10:00"},
        {"0:10:00", ""},         {"0:5", "0:10:00"}, // three characters: too short, though a time
        {"abcd", "0:10:00"},     {"0:10:00", "0:10:0x"},
    };
    for (auto [mili, armee] : unplanned)
        EXPECT_FALSE(PlanLaunch(QString::fromLatin1(mili), QString::fromLatin1(armee)))
            << mili << " / " << armee;
    // Four characters are enough.
    EXPECT_TRUE(PlanLaunch(QStringLiteral("0:05"), QStringLiteral("0:10")));
}

} // namespace
