// The file of the countdowns kept across runs: what it holds, what is refused
// in it, and where each kept countdown stands when the program starts again.
#include "keptcountdowns.h"
#include "printqstring.h"

#include <gtest/gtest.h>

using namespace zel;

namespace {

// Without a boot known: on the wall clock alone (and, for what is kept, the
// ticks' clock).
Resumed resumedAt(const KeptCountdown& kept, qint64 wallMs) {
    return resumeKeptCountdown(kept, KeptMoment{wallMs, {}, 0});
}
std::optional<KeptCountdown> keptAt(const Countdown& c, bool cityBox, qint64 wallMs,
                                    qint64 trueNowMs) {
    return keptOf(c, cityBox, KeptMoment{wallMs, {}, trueNowMs});
}

constexpr qint64 kAt = 1'797'919'200'000; // 22 December 2026, 06:00 UTC

KeptCountdown running(qint64 startedMs, int seconds, const QString& message = {}) {
    KeptCountdown k;
    k.startedMs = startedMs;
    k.seconds = seconds;
    k.message = message;
    return k;
}

// Running, kept at bootMs into the boot named boot.
const QByteArray kBoot = "0b6c45a1-6f3e-4b1e-9b43-2f6d0d4c8e11";
KeptCountdown inBoot(qint64 startedMs, int seconds, qint64 bootMs, const QByteArray& boot = kBoot) {
    KeptCountdown k = running(startedMs, seconds);
    k.boot = boot;
    k.bootMs = bootMs;
    return k;
}

KeptCountdown ended(const QString& text = QStringLiteral("0:00:00")) {
    KeptCountdown k;
    k.ended = true;
    k.text = text;
    return k;
}

// Every kind at once: city boxes running and ended, the stopwatch, the free
// countdown with a message that needs encoding; a countdown without a boot.
KeptCountdowns everyKind() {
    KeptCountdowns kept;
    kept[0] = inBoot(kAt, 5400, 5'000'000);
    kept[3] = ended();
    kept[4] = ended(QStringLiteral("1:30 à faire-"));
    kept[6] = ended(QString());
    kept[7] = running(kAt - 1, 0);
    kept[kDecompteOr] = inBoot(kAt + 999, 900, 0);
    kept[kDecompteLibre] = inBoot(kAt, 86399, 86'400'000, "w-1234");
    kept[kDecompteLibre]->message = QStringLiteral("Rentrer les troupes à 100 % !");
    return kept;
}

const QByteArray kHead = QByteArray("ZeL d\xc3\xa9") + "comptes 2\n";
const QByteArray kHeadV1 = QByteArray("ZeL d\xc3\xa9") + "comptes 1\n";

TEST(KeptCountdowns, WritesEveryKindAndReadsItBack) {
    const QByteArray file = writeKeptCountdowns(everyKind());
    EXPECT_EQ(file, kHead + "T0 1797919200000 5400 " + kBoot +
                        " 5000000\n"
                        "T3 fini\n"
                        "T4 fini 1%3A30%20%C3%A0%20faire%2D\n"
                        "T6 fini -\n"
                        "T7 1797919199999 0 - 0\n"
                        "Or 1797919200999 900 " +
                        kBoot +
                        " 0\n"
                        "Libre 1797919200000 86399 w-1234 86400000 "
                        "Rentrer%20les%20troupes%20%C3%A0%20100%20%25%20%21\n"
                        "fin\n");
    int dropped = -1;
    const auto read = readKeptCountdowns(file, &dropped);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, everyKind());
    EXPECT_EQ(dropped, 0);

    // Nothing kept, and a free countdown without a message.
    KeptCountdowns none;
    EXPECT_EQ(readKeptCountdowns(writeKeptCountdowns(none)), none);
    KeptCountdowns silent;
    silent[kDecompteLibre] = running(kAt, 60);
    EXPECT_EQ(writeKeptCountdowns(silent), kHead + "Libre 1797919200000 60 - 0\nfin\n");
    EXPECT_EQ(readKeptCountdowns(writeKeptCountdowns(silent)), silent);
    // Carried by way of Windows, with CR LF.
    QByteArray crlf = writeKeptCountdowns(everyKind());
    crlf.replace("\n", "\r\n");
    EXPECT_EQ(readKeptCountdowns(crlf), everyKind());
    // Without a boot, the boot's clock is not kept (a file edited by hand).
    KeptCountdowns noBoot;
    noBoot[2] = running(kAt, 60);
    EXPECT_EQ(readKeptCountdowns(kHead + "T2 1797919200000 60 - 5\n" + "fin\n"), noBoot);
    // A boot whose name the file cannot hold is written as none.
    KeptCountdowns odd;
    odd[1] = inBoot(kAt, 60, 7, "two words");
    EXPECT_EQ(readKeptCountdowns(writeKeptCountdowns(odd)).value()[1], running(kAt, 60));
}

TEST(KeptCountdowns, AFileOfTheFirstFormatIsReadOnTheWallClock) {
    // As the program wrote it before it kept the boot.
    const QByteArray file = kHeadV1 + "T0 1797919200000 5400\n"
                                      "T3 fini\n"
                                      "Or 1797919200999 900\n"
                                      "Libre 1797919200000 75 Rentrer%20les%20troupes\n"
                                      "fin\n";
    const auto read = readKeptCountdowns(file);
    ASSERT_TRUE(read);
    KeptCountdowns expected;
    expected[0] = running(kAt, 5400);
    expected[3] = ended();
    expected[kDecompteOr] = running(kAt + 999, 900);
    expected[kDecompteLibre] = running(kAt, 75, QStringLiteral("Rentrer les troupes"));
    EXPECT_EQ(*read, expected);
    // Its lines are of its own format only.
    int dropped = 0;
    EXPECT_EQ(readKeptCountdowns(kHeadV1 + "T0 1797919200000 60 - 0\nfin\n", &dropped),
              KeptCountdowns{});
    EXPECT_EQ(dropped, 1);
}

TEST(KeptCountdowns, AFileCutAnywhereIsRefusedWhole) {
    const QByteArray file = writeKeptCountdowns(everyKind());
    for (qsizetype n = 0; n < file.size(); ++n)
        EXPECT_FALSE(readKeptCountdowns(file.left(n))) << n;
}

TEST(KeptCountdowns, ALineItCannotReadIsDroppedAlone) {
    const char* lines[] = {
        "T8 1797919200000 60 - 0",         // no such box
        "Argent 1797919200000 60 - 0",     // no such countdown
        "t0 1797919200000 60 - 0",         // names are exact
        "T0 1797919200000 60 -",           // a field missing
        "T0 1797919200000 60",             // a line of the first format
        "T0 1797919200000 60 - 0 message", // only the free countdown has a message
        "T0 -1797919200000 60 - 0",        // no sign
        "T0 1797919200000 +60 - 0",        //
        "T0 1797919200000 60 - -5",        //
        "T0 1797919200000 86400 - 0",      // longer than a time text holds
        "T0 1797919200000 1:00:00 - 0",    // seconds, not a time text
        "T0 179791920000000000000 60 - 0", // far past any date
        "T0 253402300800000 60 - 0",       // after the year 9999
        "T0 1797919200000 60 - 253402300800000",
        "T0 1797919200000 60 b%c3 0",         // a boot is letters, digits and "-"
        "T0 1797919200000 60 b_c 0",          //
        "T0 1797919200000 60  0",             //
        "T0  1797919200000 60 - 0",           // one space between fields
        "T0 1797919200000 60 - 0 ",           //
        "Or fini",                            // only a city box stays ended
        "Libre fini",                         //
        "T0 fini 60 70",                      // an ended box's text is one field
        "T0 fini ",                           // an empty text is written "-"
        "T0 fini 0%3A00%3A00",                // 0:00:00 is written as "fini" alone
        "T0 1797919200000 - - 0",             // only an ended box has a text
        "T1 1797919200000 60 - 0",            // the same countdown twice: the first holds
        "",                                   // a blank line
        "Libre 1797919200000 60 - 0 ",        // an empty message field
        "T0 0x1b 60 - 0",                     //
        "T0 1797919200000 6O - 0",            // a letter O for a zero
        "fin",                                // the last line, before the end
        "\xff\xfe garbage \x01",              //
        "T0 1 2 3 4 5 6 7 8 9 10 11 12 13 14" // many fields
    };
    const QByteArray before = "T1 1797919200000 60 x 5\n";
    const QByteArray after = "Libre 1797919200000 75 x 5 Rentrer\n";
    KeptCountdowns good;
    good[1] = inBoot(kAt, 60, 5, "x");
    good[kDecompteLibre] = inBoot(kAt, 75, 5, "x");
    good[kDecompteLibre]->message = QStringLiteral("Rentrer");
    for (const char* line : lines) {
        int dropped = 0;
        const auto read =
            readKeptCountdowns(kHead + before + line + "\n" + after + "fin\n", &dropped);
        ASSERT_TRUE(read) << line;
        EXPECT_EQ(*read, good) << line;
        EXPECT_EQ(dropped, 1) << line;
    }
    // A file of many lines, none of them good.
    int dropped = 0;
    const auto many = readKeptCountdowns(kHead + QByteArray(100'000, '\n') + "fin\n", &dropped);
    ASSERT_TRUE(many);
    EXPECT_EQ(*many, KeptCountdowns{});
    EXPECT_EQ(dropped, 100'000);
}

TEST(KeptCountdowns, WithoutItsFirstAndLastLinesAFileIsRefusedWhole) {
    const QByteArray body = "T0 1797919200000 60 - 0\n";
    const QByteArray files[] = {
        QByteArray(),
        "\n",
        "fin\n",
        kHead,
        body + "fin\n",                                               // no first line
        "ZeL decomptes 2\n" + body + "fin\n",                         // not the first line
        QByteArray("ZeL d\xc3\xa9") + "comptes 3\n" + body + "fin\n", // a later format
        kHead + body + "fin",                                         // the last line cut
        kHead + body + "fin\nT1 1797919200000 60 - 0\n",              // something after the end
        kHead + body + "FIN\n",
        kHead + body + "fin\n\n",
    };
    for (const QByteArray& file : files)
        EXPECT_FALSE(readKeptCountdowns(file)) << file.toStdString();
    EXPECT_TRUE(readKeptCountdowns(kHead + body + "fin\n"));
}

TEST(KeptCountdowns, EachStandsWhereItWouldHadItRunAllAlong) {
    struct Case {
        const char* name;
        KeptCountdown kept;
        qint64 now;
        Resumed where;
    };
    const Case cases[] = {
        {"at once", running(kAt, 5400), kAt, {false, 5400, 0}},
        {"part way through a second", running(kAt, 5400), kAt + 400, {false, 5400, 400}},
        {"a night later", running(kAt, 10 * 3600), kAt + 8 * 3600'000 + 250, {false, 7200, 250}},
        {"a second before its end", running(kAt, 60), kAt + 59'999, {false, 1, 999}},
        {"just at its end", running(kAt, 60), kAt + 60'000, {true, 0, 0}},
        {"a week after its end", running(kAt, 60), kAt + 7 * 86'400'000LL, {true, 0, 0}},
        {"years after its end", running(0, 60), kAt, {true, 0, 0}},
        // Started at 0:00:00, it shows 0:00:01 after a second and ends after two.
        {"started at zero", running(kAt, 0), kAt + 1500, {false, 1, 500}},
        {"started at zero, two seconds on", running(kAt, 0), kAt + 2000, {true, 0, 0}},
        // The clock was set back: it resumes at the time it was given.
        {"kept in the future", running(kAt + 3'600'000, 900), kAt, {false, 900, 0}},
        {"ended before the end of the program", ended(), kAt, {true, 0, 0}},
    };
    for (const auto& c : cases) {
        const Resumed r = resumedAt(c.kept, c.now);
        EXPECT_EQ(r.ended, c.where.ended) << c.name;
        EXPECT_EQ(r.seconds, c.where.seconds) << c.name;
        EXPECT_EQ(r.msIntoSecond, c.where.msIntoSecond) << c.name;
        // Kept without a boot, the boot's clock says nothing.
        const Resumed same = resumeKeptCountdown(c.kept, KeptMoment{c.now, kBoot, 1});
        EXPECT_EQ(same.seconds, r.seconds) << c.name;
        EXPECT_EQ(same.ended, r.ended) << c.name;
    }
}

TEST(KeptCountdowns, WithinOneBootTheBootsClockTellsTheTimePassed) {
    struct Case {
        const char* name;
        KeptCountdown kept;
        KeptMoment now;
        Resumed where;
    };
    const qint64 hour = 3'600'000;
    const KeptCountdown hourLeft = inBoot(kAt, 3600, 5'000'000);
    const Case cases[] = {
        {"twenty seconds later", hourLeft, {kAt + 20'250, kBoot, 5'020'250}, {false, 3580, 250}},
        // The wall clock was set back an hour while the program was closed.
        {"the wall clock set back",
         hourLeft,
         {kAt - hour + 20'000, kBoot, 5'020'000},
         {false, 3580, 0}},
        // ... and set right again: the countdown has not ended for it.
        {"the wall clock set right",
         hourLeft,
         {kAt + hour + 40'000, kBoot, 5'040'000},
         {false, 3560, 0}},
        {"the machine slept a night", hourLeft, {kAt, kBoot, 5'000'000 + 8 * hour}, {true, 0, 0}},
        // After a restart the wall clock is all there is.
        {"another boot", hourLeft, {kAt + 1000, "other", 9'000'000}, {false, 3599, 0}},
        {"another boot, the wall clock behind",
         hourLeft,
         {kAt - hour, "other", 9'000'000},
         {false, 3600, 0}},
        // A boot clock behind the kept one is not that boot's.
        {"the same name, an earlier clock", hourLeft, {kAt + 1000, kBoot, 1000}, {false, 3599, 0}},
        {"no boot known now", hourLeft, {kAt + 2000, {}, 5'000'000}, {false, 3598, 0}},
    };
    for (const auto& c : cases) {
        const Resumed r = resumeKeptCountdown(c.kept, c.now);
        EXPECT_EQ(r.ended, c.where.ended) << c.name;
        EXPECT_EQ(r.seconds, c.where.seconds) << c.name;
        EXPECT_EQ(r.msIntoSecond, c.where.msIntoSecond) << c.name;
    }
}

// What the file keeps of a countdown is its model's state: a running one
// from the moment its current second began on the wall clock, an ended city
// box with its text, nothing else.
TEST(KeptCountdowns, AreTakenFromTheCountdownsState) {
    const qint64 trueNow = 50'000; // the tick's clock, unrelated to the wall clock
    Countdown c;
    c.start(QStringLiteral("1:30:00"), trueNow - 2300);
    c.tick(trueNow); // two seconds off, 300 ms into the third
    EXPECT_EQ(keptAt(c, true, kAt, trueNow), running(kAt - 300, 5398));
    EXPECT_EQ(keptAt(c, false, kAt, trueNow), running(kAt - 300, 5398));
    // With the boot known, the same moment on the boot's clock too.
    EXPECT_EQ(keptOf(c, true, KeptMoment{kAt, kBoot, trueNow}),
              inBoot(kAt - 300, 5398, trueNow - 300));
    c.setText(QStringLiteral("0:04:xx"), trueNow); // pasted, no longer a time
    EXPECT_EQ(keptAt(c, true, kAt, trueNow), std::nullopt);
    c.stop();
    EXPECT_EQ(keptAt(c, true, kAt, trueNow), std::nullopt);
    c.start(QStringLiteral("0:00:01"), trueNow);
    c.tick(trueNow + 1000);
    ASSERT_TRUE(c.ended());
    EXPECT_EQ(keptAt(c, true, kAt, trueNow), ended());
    EXPECT_EQ(keptAt(c, false, kAt, trueNow), std::nullopt); // a button is idle again
    c.setText(QStringLiteral("25"), trueNow);
    EXPECT_EQ(keptAt(c, true, kAt, trueNow), ended(QStringLiteral("25")));
}

} // namespace
