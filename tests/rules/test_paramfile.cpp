// The parameter file's shape: splitting, reading, writing and round trips.
#include "codepage.h"
#include "paramfile.h"

#include <gtest/gtest.h>

using namespace zel;

namespace {

TEST(Decoupe, SplitsBetweenSeparators) {
    // A separator ends a piece, and what follows the last one counts only if it is not empty: "a|"
    // is one piece, "a||" is "a" and an empty one, "|" is a single empty piece and an empty text
    // has none. The separator is matched whole and by case, so a lone "\r" does not split on
    // "\r\n", nor "x" on "X". An empty separator leaves the text in one piece.
    const std::tuple<const char*, const char*, QStringList> cases[] = {
        {"a|b|c", "|", {"a", "b", "c"}},
        {"a||b", "|", {"a", "", "b"}},
        {"|a", "|", {"", "a"}},
        {"a|", "|", {"a"}},
        {"a||", "|", {"a", ""}},
        {"abc", "|", {"abc"}},
        {"", "|", {}},
        {"|", "|", {""}},
        {"a\rb\r\nc\n", "\r\n", {"a\rb", "c\n"}},
        {"x\r\n\r\ny\r\n", "\r\n", {"x", "", "y"}},
        {"aXbxc", "X", {"a", "bxc"}},
        {"abc", "", {"abc"}},
    };
    for (const auto& [text, sep, pieces] : cases) {
        const QString t = QString::fromLatin1(text), s = QString::fromLatin1(sep);
        EXPECT_EQ(Decoupe(t, s), pieces) << text;
        // The count has to agree with the split, because it can stand in for it where splitting
        // would be too costly.
        EXPECT_EQ(CompteDecoupe(t, s), pieces.size()) << text;
        // Stopped early, the same first pieces.
        for (qsizetype most = 0; most <= pieces.size() + 1; ++most)
            EXPECT_EQ(Decoupe(t, s, most), pieces.mid(0, most)) << text << " " << most;
    }
}

// A file of a megabyte of separators is counted, not split into a million
// texts: its message gives the count all the same.
TEST(ParamLines, AMillionSeparatorsAreCountedNotSplit) {
    const struct {
        QByteArray file;
        const char* message;
    } cases[] = {
        {QByteArray(1'000'000, '|') + "\r\n2\r\n3\r\n",
         "La ligne 1 du fichier de paramètres compte 1000000 enregistrements ; elle ne peut pas en "
         "avoir plus de 5."},
        {"1:" + QByteArray(1'000'000, ':') + "2\r\n2\r\n3\r\n",
         "L'enregistrement 1 de la ligne 2 du fichier de paramètres compte 1 champ(s) ; il en faut "
         "au moins 3."},
        {"1:2\r\n2:2: \r\n1" + QByteArray(1'000'000, ':') + "\r\n",
         "L'enregistrement 1 de la ligne 3 du fichier de paramètres compte 1000000 champs ; il ne "
         "peut pas en avoir plus de 6."},
    };
    for (const auto& c : cases) {
        VillesGrid villes;
        UnitesGrid unites;
        FenetresGrid fenetres;
        EXPECT_EQ(ParseParam(c.file, {villes, unites, fenetres}), QString::fromUtf8(c.message));
    }
    // Fields past those read take no room either, and are ignored as before.
    VillesGrid villes;
    UnitesGrid unites;
    FenetresGrid fenetres;
    // ParseParam returns an empty text on success and the message otherwise. City fields past the
    // second are ignored, even the "x" a million separators further on.
    EXPECT_EQ(ParseParam("1:2" + QByteArray(1'000'000, ':') + "x\r\n3:4: \r\n5\r\n",
                         {villes, unites, fenetres}),
              QString());
    EXPECT_EQ(villes(0, VillesColumn::Y).text(), QStringLiteral("2"));
}

// The test framework builds a new fixture for each test, so cells filled by one test are not seen
// by the next.
class ParamFile : public ::testing::Test {
protected:
    VillesGrid villes;
    UnitesGrid unites;
    FenetresGrid fenetres;
    // tables gives access to the three grids above and does not hold cells of its own: what
    // ParseParam stores through it is read back from villes, unites and fenetres. It has to stay
    // declared after them, since members are initialised in the order of declaration.
    ParamTables tables{villes, unites, fenetres};
};

// The flags that are not "oui" are a space and not nothing: "1:1:" would end after two fields, and
// a unit needs three. There is no line end, so that tests can append a thirteenth unit.
const QByteArray kUnits12 = "1:1: |2:2: |3:3: |4:4: |5:5: |6:6: |7:7: |8:8: |9:9: |10:10: |"
                            "11:11: |12:12:oui";

TEST_F(ParamFile, RefusesEveryMalformedShapeAndChangesNothing) {
    struct Case {
        const char* what;
        QByteArray file;
        const char* message;
    };
    const QByteArray units = kUnits12;
    // The refused sizes lie just past the limits: six cities, fourteen units, four windows, seven
    // window fields. A trailing colon adds no field, so "5:" counts one and "1:2:" two. Messages
    // are matched by a fragment that names the count or the place.
    const Case cases[] = {
        {"empty file", "", "compte 0 ligne(s)"},
        {"two lines", "1:2\r\n" + units + "\r\n", "compte 2 ligne(s)"},
        {"empty first line", "\r\n" + units + "\r\n1:2:3:4:5\r\n", "La ligne 1"},
        {"empty third line", "1:2\r\n" + units + "\r\n\r\n", "La ligne 3"},
        {"empty record", "1:2||3:4\r\n" + units + "\r\n1\r\n", "L'enregistrement 2 de la ligne 1"},
        {"city with one field", "1:2|5:\r\n" + units + "\r\n1\r\n", "compte 1 champ(s)"},
        {"unit with two fields", "1:2\r\n1:2: |3:4\r\n1\r\n", "L'enregistrement 2 de la ligne 2"},
        {"unit flag left empty", "1:2\r\n1:2:\r\n1\r\n", "il en faut au moins 3"},
        {"six cities", "1:1|2:2|3:3|4:4|5:5|6:6\r\n" + units + "\r\n1\r\n",
         "compte 6 enregistrements"},
        {"fourteen units", "1:2\r\n" + units + "|13:13: |14:14: \r\n1\r\n",
         "compte 14 enregistrements"},
        {"four windows", "1:2\r\n" + units + "\r\n1|2|3|4\r\n", "compte 4 enregistrements"},
        {"window of seven fields", "1:2\r\n" + units + "\r\n1:2:3:4:5:6:7\r\n", "compte 7 champs"},
        {"empty window record", "1:2\r\n" + units + "\r\n1||2\r\n", "de la ligne 3"},
    };
    for (const auto& c : cases) {
        villes(0, VillesColumn::X) = QStringLiteral("keep");
        const QString error = ParseParam(c.file, tables);
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message)))
            << c.what << ": " << error.toStdString();
        EXPECT_EQ(villes(0, VillesColumn::X).text(), QStringLiteral("keep")) << c.what;
        EXPECT_TRUE(fenetres.at(0, 0).isEmpty()) << c.what;
    }
}

TEST_F(ParamFile, ReadsTextsUnchangedAndWindowFieldsAsLeadingNumbers) {
    const QByteArray file = "120:45|300:612|-:-|- :x\r\n" + kUnits12 +
                            "\r\n19530:1770:1:1:1|16695:1755:0:1:1|15465:3045:0:500:0\r\n";
    // Stops at a refused file, which would leave the grids untouched and make the checks below
    // fail for the wrong reason.
    ASSERT_EQ(ParseParam(file, tables), QString());
    EXPECT_EQ(villes(0, VillesColumn::X).text(), QStringLiteral("120"));
    EXPECT_EQ(villes(1, VillesColumn::Y).text(), QStringLiteral("612"));
    EXPECT_EQ(villes(2, VillesColumn::X).text(), QStringLiteral("-"));
    EXPECT_EQ(villes(3, VillesColumn::X).text(), QStringLiteral("- ")); // no trimming
    EXPECT_TRUE(villes(kSpareCityRow, VillesColumn::X).isEmpty());
    EXPECT_EQ(unites(11, UnitesColumn::Army).text(), QStringLiteral("oui"));
    EXPECT_EQ(unites(0, UnitesColumn::Army).text(), QStringLiteral(" "));
    // Window fields are stored as numbers, while city and unit cells keep the text just as it
    // stands in the file.
    EXPECT_TRUE(fenetres.at(0, 0).isNumber());
    EXPECT_EQ(fenetres.at(0, 0).number(), 19530);
    EXPECT_EQ(fenetres.at(2, 3).number(), 500);
}

TEST_F(ParamFile, AcceptsTheEdgesOfTheShape) {
    // A fifth city, a thirteenth unit, a sixth window field, odd numbers, bare
    // CR and LF line ends, text after the third line.
    const QByteArray file = "1:2:extra|3:4|5:6|7:8|9:10\r" + kUnits12 +
                            "|13:13:oui\n12abc:1.5:007:x::9|1:2:3:4\r\nignored\r\nalso ignored";
    // The three lines end with CR, LF and CRLF in turn, and each counts as one line end.
    ASSERT_EQ(ParseParam(file, tables), QString());
    // The fifth city and the thirteenth unit are not refused but go to the spare rows.
    EXPECT_EQ(villes(kSpareCityRow, VillesColumn::X).text(), QStringLiteral("9"));
    EXPECT_EQ(unites(kSpareUnitRow, UnitesColumn::Army).text(), QStringLiteral("oui"));
    // Window fields follow the leading-number rule: "12abc" gives 12, "007" gives 7 and "x" gives
    // 0. The empty field before the 9 still takes its place, so the 9 lands in cell 5.
    EXPECT_EQ(fenetres.at(0, 0).number(), 12);
    EXPECT_EQ(fenetres.at(0, 1).number(), 1.5);
    EXPECT_EQ(fenetres.at(0, 2).number(), 7);
    EXPECT_EQ(fenetres.at(0, 3).number(), 0);
    EXPECT_EQ(fenetres.at(0, 5).number(), 9);
    EXPECT_EQ(fenetres.at(1, 3).number(), 4);
    EXPECT_TRUE(fenetres.at(1, 4).isEmpty()); // a record of four fields leaves cell 4 alone
    EXPECT_TRUE(fenetres.at(2, 0).isEmpty());
}

TEST_F(ParamFile, ShortRecordsLeaveTheOtherCellsAsTheyWere) {
    fenetres.at(1, 4) = 1.0;
    villes(3, VillesColumn::X) = QStringLiteral("old");
    // Only cells that have a field in the file are written. Two city records leave row 3 alone,
    // and the second window's four fields set cells 0 to 3, so cell 3 becomes 6 and cell 4 keeps
    // its 1.
    ASSERT_EQ(ParseParam("1:2|3:4\r\n" + kUnits12 + "\r\n1:2|3:4:5:6\r\n", tables), QString());
    EXPECT_EQ(villes(3, VillesColumn::X).text(), QStringLiteral("old"));
    EXPECT_EQ(fenetres.at(1, 4).number(), 1);
    EXPECT_EQ(fenetres.at(1, 3).number(), 6);
}

TEST_F(ParamFile, WritesThreeLinesEachEndedByCrLf) {
    const QByteArray file = "120:45|300:612|-:-|-:-\r\n" + kUnits12 +
                            "\r\n19530:1770:1:1:1|16695:1755:0:1:1|15465:3045:0:500:0\r\n";
    ASSERT_EQ(ParseParam(file, tables), QString());
    // The bytes come back the same because the file has exactly four cities and twelve units, and
    // its window numbers are already in the form the writer uses.
    EXPECT_EQ(FormatParam(tables, NumberFormat::french()), file);
}

TEST_F(ParamFile, RoundTripDropsTheSpareRowsAndRewritesNumbers) {
    const QByteArray file =
        "1:2:extra|3:4|5:6|7:8|9:10\r\n" + kUnits12 + "|13:13:oui\r\n007:1.5:x:-3|1:2:3:4:5:6|\r\n";
    // The third window record is empty: give the line a last record instead.
    const QByteArray fixed = QByteArray(file).replace("5:6|\r\n", "5:6|4\r\n");
    ASSERT_EQ(ParseParam(fixed, tables), QString());
    // In the first window 007 becomes 7, 1.5 becomes 1,5 and x becomes 0; its missing fifth field
    // is written as nothing after the last colon. The fifth city, the thirteenth unit, the extra
    // city field and the sixth window field are not written.
    EXPECT_EQ(FormatParam(tables, NumberFormat::french()),
              "1:2|3:4|5:6|7:8\r\n" + kUnits12 + "\r\n7:1,5:0:-3:|1:2:3:4:5|4::::\r\n");
    // With a comma separator, 1.5 comes back as 1,5, which reads as 1 next time.
    ParseParam(FormatParam(tables, NumberFormat::french()), tables);
    EXPECT_EQ(fenetres.at(0, 1).number(), 1);
    // The second reading filled some blanks: "4::::" counts as four fields, so cells 1 to 3 now
    // hold 0, while cell 4 got no field and stays empty. Splitting at the line feed leaves the
    // carriage return on the piece.
    EXPECT_EQ(FormatParam(tables, NumberFormat::dot()).split('\n')[2],
              QByteArray("7:1:0:-3:|1:2:3:4:5|4:0:0:0:\r"));
}

TEST_F(ParamFile, EmptyLastFieldsAreWrittenInAReadableForm) {
    // A file with two cities and eleven units: the other rows stay empty.
    ASSERT_EQ(ParseParam("1:2|3:4\r\n1:1: |2:2: |3:3: |4:4: |5:5: |6:6: |7:7: |8:8: |9:9: |"
                         "10:10: |11:11:oui\r\n1:2:3:4:5\r\n",
                         tables),
              QString());
    villes(1, VillesColumn::Y) = QString(); // an empty text as well
    const QByteArray written = FormatParam(tables, NumberFormat::french());
    // An empty last field is written as 0, because "3:" would count as a single field and the file
    // would be refused on the next reading.
    EXPECT_TRUE(written.startsWith("1:2|3:0|:0|:0\r\n")) << written.toStdString();
    // The twelfth unit was never filled: its empty flag is written as a space, which keeps the
    // third field in the count.
    EXPECT_TRUE(written.contains("|11:11:oui|:: \r\n")) << written.toStdString();
    VillesGrid v2;
    UnitesGrid u2;
    FenetresGrid f2;
    // Fresh grids show what the written file alone holds, with nothing left over from the first
    // reading.
    ASSERT_EQ(ParseParam(written, {v2, u2, f2}), QString());
    EXPECT_EQ(v2(2, VillesColumn::X).text(), QString()); // still shown (not "-"), at 0,0
    EXPECT_EQ(v2(2, VillesColumn::Y).number(), 0);
    EXPECT_NE(u2(11, UnitesColumn::Army).text(), QStringLiteral("oui"));
}

TEST_F(ParamFile, WindowsWrittenBytesComeBackUnchanged) {
    // Single-byte code page: é (E9), € (80), an undefined byte (81), ÿ (FF).
    QByteArray file = "B\xe9ziers:\x80|\x81:\xff|-:-|-:-\r\n" + kUnits12 +
                      "\r\n1:2:3:4:5|6:7:8:9:10|11:12:13:14:15\r\n";
    ASSERT_EQ(ParseParam(file, tables), QString());
    EXPECT_EQ(villes(0, VillesColumn::X).text(), QStringLiteral("Béziers"));
    EXPECT_EQ(villes(0, VillesColumn::Y).text(), QStringLiteral("€"));
    // Even the undefined byte 81 has to survive the reading and the writing, or saving would alter
    // names the user never touched.
    EXPECT_EQ(FormatParam(tables, NumberFormat::french()), file);
}

TEST(CodePage, EveryByteMapsToOneCharacterAndBack) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString text = fromCodePage(all);
    EXPECT_EQ(text.size(), 256);
    // With 256 characters that all turn back into their own bytes, no two bytes can share a
    // character.
    EXPECT_EQ(toCodePage(text), all);
    // The way out of the code page is lossy: a character it does not have becomes a question mark.
    EXPECT_EQ(toCodePage(QStringLiteral("日")), QByteArray("?"));
}

} // namespace
