// The file of the countdowns kept across runs: what it holds, what is refused
// in it, and where each kept countdown stands when the program starts again.
#include "keptcountdowns.h"
#include "printqstring.h"

#include <gtest/gtest.h>

using namespace zel;

namespace {

constexpr qint64 kAt = 1'797'919'200'000; // 22 December 2026, 06:00 UTC

KeptCountdown running(qint64 startedMs, int seconds, const QString& message = {}) {
    KeptCountdown k;
    k.startedMs = startedMs;
    k.seconds = seconds;
    k.message = message;
    return k;
}

KeptCountdown ended(const QString& text = QStringLiteral("0:00:00")) {
    KeptCountdown k;
    k.ended = true;
    k.text = text;
    return k;
}

// Every kind at once: city boxes running and ended, the stopwatch, the free
// countdown with a message that needs encoding.
KeptCountdowns everyKind() {
    KeptCountdowns kept;
    kept[0] = running(kAt, 5400);
    kept[3] = ended();
    kept[4] = ended(QStringLiteral("1:30 à faire-"));
    kept[6] = ended(QString());
    kept[7] = running(kAt - 1, 0);
    kept[kDecompteOr] = running(kAt + 999, 900);
    kept[kDecompteLibre] = running(kAt, 86399, QStringLiteral("Rentrer les troupes à 100 % !"));
    return kept;
}

TEST(KeptCountdowns, WritesEveryKindAndReadsItBack) {
    const QByteArray file = writeKeptCountdowns(everyKind());
    EXPECT_EQ(file, QByteArray("ZeL d\xc3\xa9"
                               "comptes 1\n"
                               "T0 1797919200000 5400\n"
                               "T3 fini\n"
                               "T4 fini 1%3A30%20%C3%A0%20faire%2D\n"
                               "T6 fini -\n"
                               "T7 1797919199999 0\n"
                               "Or 1797919200999 900\n"
                               "Libre 1797919200000 86399 "
                               "Rentrer%20les%20troupes%20%C3%A0%20100%20%25%20%21\n"
                               "fin\n"));
    const auto read = readKeptCountdowns(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, everyKind());

    // Nothing kept, and a free countdown without a message.
    KeptCountdowns none;
    EXPECT_EQ(readKeptCountdowns(writeKeptCountdowns(none)), none);
    KeptCountdowns silent;
    silent[kDecompteLibre] = running(kAt, 60);
    EXPECT_EQ(writeKeptCountdowns(silent), QByteArray("ZeL d\xc3\xa9"
                                                      "comptes 1\nLibre 1797919200000 60\nfin\n"));
    EXPECT_EQ(readKeptCountdowns(writeKeptCountdowns(silent)), silent);
    // Carried by way of Windows, with CR LF.
    QByteArray crlf = writeKeptCountdowns(everyKind());
    crlf.replace("\n", "\r\n");
    EXPECT_EQ(readKeptCountdowns(crlf), everyKind());
}

TEST(KeptCountdowns, AFileCutAnywhereIsRefusedWhole) {
    const QByteArray file = writeKeptCountdowns(everyKind());
    for (qsizetype n = 0; n < file.size(); ++n)
        EXPECT_FALSE(readKeptCountdowns(file.left(n))) << n;
}

TEST(KeptCountdowns, AnythingElseInTheFileRefusesItWhole) {
    const QByteArray head = QByteArray("ZeL d\xc3\xa9") + "comptes 1\n";
    const char* lines[] = {
        "T8 1797919200000 60",          // no such box
        "Argent 1797919200000 60",      // no such countdown
        "t0 1797919200000 60",          // names are exact
        "T0 1797919200000",             // a field missing
        "T0 1797919200000 60 message",  // only the free countdown has a message
        "T0 -1797919200000 60",         // no sign
        "T0 1797919200000 +60",         //
        "T0 1797919200000 86400",       // longer than a time text holds
        "T0 1797919200000 1:00:00",     // seconds, not a time text
        "T0 179791920000000000000 60",  // far past any date
        "T0 253402300800000 60",        // after the year 9999
        "T0  1797919200000 60",         // one space between fields
        "T0 1797919200000 60 ",         //
        "Or fini",                      // only a city box stays ended
        "Libre fini",                   //
        "T0 fini 60 70",                // an ended box's text is one field
        "T0 fini ",                     // an empty text is written "-"
        "T0 fini 0%3A00%3A00",          // 0:00:00 is written as "fini" alone
        "T0 1797919200000 -",           // only an ended box has a text
        "T0 1797919200000 60\nT0 fini", // the same countdown twice
        "",                             // a blank line
        "Libre 1797919200000 60 ",      // an empty message field
        "T0 0x1b 60",                   //
        "T0 1797919200000 6O",          // a letter O for a zero
        "\xff\xfe garbage \x01",        //
    };
    for (const char* line : lines) {
        const QByteArray file = head + line + "\nfin\n";
        EXPECT_FALSE(readKeptCountdowns(file)) << line;
    }
    // And around the lines.
    const QByteArray body = "T0 1797919200000 60\n";
    const QByteArray files[] = {
        QByteArray(),
        "\n",
        "fin\n",
        head,
        body + "fin\n",                                               // no first line
        "ZeL decomptes 1\n" + body + "fin\n",                         // not the first line
        QByteArray("ZeL d\xc3\xa9") + "comptes 2\n" + body + "fin\n", // a later format
        head + body + "fin",                                          // the last line cut
        head + body + "fin\nT1 1797919200000 60\n",                   // something after the end
        head + body + "FIN\n",
    };
    for (const QByteArray& file : files)
        EXPECT_FALSE(readKeptCountdowns(file)) << file.toStdString();
    EXPECT_TRUE(readKeptCountdowns(head + body + "fin\n"));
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
    EXPECT_EQ(keptOf(c, true, kAt, trueNow), running(kAt - 300, 5398));
    EXPECT_EQ(keptOf(c, false, kAt, trueNow), running(kAt - 300, 5398));
    c.setText(QStringLiteral("0:04:xx"), trueNow); // pasted, no longer a time
    EXPECT_EQ(keptOf(c, true, kAt, trueNow), std::nullopt);
    c.stop();
    EXPECT_EQ(keptOf(c, true, kAt, trueNow), std::nullopt);
    c.start(QStringLiteral("0:00:01"), trueNow);
    c.tick(trueNow + 1000);
    ASSERT_TRUE(c.ended());
    EXPECT_EQ(keptOf(c, true, kAt, trueNow), ended());
    EXPECT_EQ(keptOf(c, false, kAt, trueNow), std::nullopt); // a button is idle again
    c.setText(QStringLiteral("25"), trueNow);
    EXPECT_EQ(keptOf(c, true, kAt, trueNow), ended(QStringLiteral("25")));
}

} // namespace
