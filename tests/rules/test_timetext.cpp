// Time text: reading, writing, one second less, and what typed texts become.
#include "secondcount.h"
#include "timetext.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zel;

namespace {

// Two parts are read as hours and minutes, so "0:05" is 5 x 60 = 300 seconds and "1:20" is 4800. A
// third part adds seconds: "1:05:09" gives 3600 + 300 + 9 = 3909. Leading zeros do not matter, as
// "0000:0001:0002" gives 62.
TEST(LitTemps, ReadsHoursMinutesAndOptionalSeconds) {
    const std::pair<const char*, int> good[] = {
        {"0:05", 300},  {"1:05:09", 3909}, {"23:59:59", 86399}, {"0:0:30", 30},
        {"0:00:00", 0}, {"00:00:07", 7},   {"1:20", 4800},      {"0000:0001:0002", 62},
    };
    for (auto [text, seconds] : good) {
        const auto t = LitTemps(QString::fromLatin1(text));
        // The assertion stops the test before an empty optional is dereferenced.
        ASSERT_TRUE(t.has_value()) << text;
        EXPECT_EQ(*t, seconds) << text;
    }
    // Hours end at 23, minutes and seconds at 59, and a number without a colon is refused. Signs,
    // blanks, empty parts and trailing letters are not skipped over, and an hour too big for an
    // int must fail rather than wrap into a valid one.
    const char* bad[] = {
        "",   "1",     "24:00:00", "0:60",  "0:00:60", "1:2:3:4",        "a:b", "1::2", ":5",
        "5:", " 1:00", "-1:00",    "1:00 ", "1.30",    "99999999999:00", "0:5a"};
    for (const char* text : bad)
        EXPECT_FALSE(LitTemps(QString::fromLatin1(text))) << text;
}

TEST(EcritTemps, WritesTheMagnitudeWithoutWholeDays) {
    // The sign is dropped and the rest is taken modulo 86400, so a full day reads as zero. For
    // 1e12, 11574074 whole days leave 6400 seconds, which is 1:46:40.
    const std::pair<double, const char*> cases[] = {
        {0, "0:00:00"},      {59, "0:00:59"},    {61, "0:01:01"},           {3909, "1:05:09"},
        {86399, "23:59:59"}, {86400, "0:00:00"}, {86400 + 3661, "1:01:01"}, {-1, "0:00:01"},
        {-10, "0:00:10"},    {-3600, "1:00:00"}, {1e12, "1:46:40"},
    };
    for (auto [seconds, text] : cases)
        EXPECT_EQ(EcritTemps(seconds), QString::fromLatin1(text)) << seconds;
}

TEST(RetireSeconde, TakesOneSecondOff) {
    // The text is read as by LitTemps, so "0:05" is five minutes and gives "0:04:59". A text that
    // cannot be read gives an empty one.
    const std::pair<const char*, const char*> cases[] = {
        {"0:15:00", "0:14:59"},
        {"1:00:00", "0:59:59"},
        {"0:00:01", "0:00:00"},
        // One second less than zero is minus one second, written as its magnitude.
        {"0:00:00", "0:00:01"},
        {"0:05", "0:04:59"},
        {"garbage", ""},
        {"", ""},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(RetireSeconde(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(RetireSeconde, ACountdownStartedAtZeroEndsOnTheSecondTick) {
    // The text is the only state between ticks and it holds no sign. The first tick writes minus
    // one as "0:00:01", and the second reads that back as plus one and reaches zero.
    QString t = QStringLiteral("0:00:00");
    t = RetireSeconde(t);
    EXPECT_EQ(t, QStringLiteral("0:00:01"));
    t = RetireSeconde(t);
    EXPECT_EQ(t, QStringLiteral("0:00:00"));
}

TEST(RetireSecondes, TakesOffEverySecondThatPassedAndStopsAtTheEnd) {
    struct Case {
        const char* text;
        int seconds;
        const char* after;
    };
    // Taking off more than is left gives zero, not a magnitude: 10 - 11 stays at "0:00:00". 2400
    // seconds are forty minutes, so "2:00:00" becomes "1:20:00".
    const Case cases[] = {
        {"0:15:00", 1, "0:14:59"},
        {"0:15:00", 6, "0:14:54"},
        {"2:00:00", 2400, "1:20:00"},
        {"0:00:10", 10, "0:00:00"},
        {"0:00:10", 11, "0:00:00"},
        {"0:00:10", 86400, "0:00:00"},
        {"23:59:59", 1, "23:59:58"},
        {"0:01:00", 0, "0:01:00"},
        {"0:05", 1, "0:04:59"},
        // From zero the first second gives 0:00:01, as one tick does; the next ends it.
        {"0:00:00", 1, "0:00:01"},
        {"0:00:00", 2, "0:00:00"},
        {"0:00:00", 50, "0:00:00"},
        {"garbage", 3, ""},
        {"", 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RetireSecondes(QString::fromLatin1(c.text), c.seconds),
                  QString::fromLatin1(c.after))
            << c.text << " - " << c.seconds;
}

TEST(Avertit15, WarnsOnTheTickThatPassesFifteenSecondsLeftUnlessItEnds) {
    struct Case {
        const char* before;
        const char* after;
        bool warns;
    };
    // A warning needs more than 15 seconds before and from 1 to 15 after, so a late tick that
    // jumps from 20 to 10 still warns once. An empty text on either side gives none.
    const Case cases[] = {
        {"0:00:16", "0:00:15", true},  {"0:00:20", "0:00:10", true},  {"0:05:00", "0:00:01", true},
        {"0:00:20", "0:00:00", false}, {"0:00:15", "0:00:14", false}, {"0:00:17", "0:00:16", false},
        {"0:00:00", "0:00:01", false}, {"0:00:16", "", false},        {"", "0:00:15", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Avertit15(QString::fromLatin1(c.before), QString::fromLatin1(c.after)), c.warns)
            << c.before << " -> " << c.after;
}

// The seconds a countdown's ticks take off, against a clock read at each tick.
TEST(SecondCount, CountsTheWholeSecondsOfTheClockAndCarriesTheRest) {
    struct Case {
        const char* name;
        qint64 intoSecond;           // already passed of the first second
        std::vector<qint64> ticksAt; // clock readings, from a start at 0
        std::vector<int> taken;
        int untilNextAfter; // after the last tick
    };
    // In "late ticks", the reading 7300 comes 6300 ms after the last one: 6 seconds are taken and
    // 300 ms carried, so 8000 completes another. A clock that steps back takes nothing and
    // counting goes on from the new reading. One huge gap is capped at ten days; a hundred years
    // of seconds would not fit an int.
    const Case cases[] = {
        {"on time", 0, {1000, 2000, 3001}, {1, 1, 1}, 999},
        {"late ticks", 0, {1000, 7300, 8000, 8999}, {1, 6, 1, 0}, 1},
        {"early ticks take none", 0, {999, 1000, 1998, 2000}, {0, 1, 0, 1}, 1000},
        {"a sleep of forty minutes", 0, {1000, 2'401'500, 2'402'100}, {1, 2400, 1}, 900},
        {"part way through a second", 400, {600, 1600}, {1, 1}, 1000},
        {"the clock steps back", 0, {1000, -4000, -3500, -3000}, {1, 0, 0, 1}, 1000},
        {"a sleep of years", 0, {100LL * 365 * 86'400'000}, {10 * 86400}, 1000},
    };
    for (const auto& c : cases) {
        SecondCount count;
        count.start(0, c.intoSecond);
        std::vector<int> taken;
        for (qint64 at : c.ticksAt)
            taken.push_back(count.take(at));
        EXPECT_EQ(taken, c.taken) << c.name;
        // The wait is what the carried rest leaves of a second: after 2'402'100 the rest is 100
        // ms, so 900 remain.
        EXPECT_EQ(count.untilNext(c.ticksAt.back()), c.untilNextAfter) << c.name;
    }
}

TEST(NormaliseTemps, TurnsWhatIsTypedIntoATimeText) {
    // Typed numbers fill up differently from LitTemps: one number is minutes and two are minutes
    // and seconds, so "0:16" is sixteen seconds here and sixteen minutes there. A lone "90" is
    // refused, not carried into hours. The UTF-16 literals keep the accented letter intact
    // whatever the narrow encoding.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"5", u"0:05:00"},
        {u"90", u""},
        {u"12:30", u"0:12:30"},
        {u"12.30", u"0:12:30"},
        {u"2h30", u"0:02:30"},
        {u"1:20:00", u"1:20:00"},
        {u"1 20 5", u"1:20:05"},
        {u"1:20:", u"1:20:00"},
        {u"0", u"0:00:00"},
        {u"", u""},
        {u"25:00:00", u""},
        {u"1:2:3:4", u""},
        {u"59", u"0:59:00"},
        {u"60", u""},
        {u"::", u""},
        {u"1.30.00", u"1:30:00"},
        {u"25", u"0:25:00"},
        {u"24:00:00", u""},
        {u"23:59:59", u"23:59:59"},
        {u"0:16", u"0:00:16"},
        {u"10", u"0:10:00"},
        {u"abc", u""},
        {u"1:", u""},
        {u"é5", u""},
    };
    for (auto [typed, result] : cases)
        EXPECT_EQ(NormaliseTemps(QString::fromUtf16(typed)), QString::fromUtf16(result))
            << QString::fromUtf16(typed).toStdString();
}

} // namespace
