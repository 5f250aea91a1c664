// The parameter file from any bytes. Reading either refuses the file with a
// message and changes no cell, or fills the tables; a file it accepts writes
// back and reads again to the same tables, and a second round trip changes
// nothing more. Both at start-up (empty tables) and on a reload (the tables of
// the installed file).
#include "paramfile.h"
#include "fuzztarget.h"

#include <cmath>

namespace {

using namespace zel;

struct Tables {
    VillesGrid villes;
    UnitesGrid unites;
    FenetresGrid fenetres;
    ParamTables refs() { return {villes, unites, fenetres}; }
};

bool sameTables(const Tables& a, const Tables& b) {
    return a.villes == b.villes && a.unites == b.unites && a.fenetres == b.fenetres;
}

const Tables& installed() {
    static const Tables tables = [] {
        Tables t;
        const QByteArray file =
            "120:45|300:612|455:230|610:508\r\n"
            "240:33.33: |180:20.20:oui|60:06.06: |180:24.24:oui|150:18.18:oui|180:22.22:oui|"
            "90:12.12:oui|120:15.15: |300:36.36: |360:48.48: |420:54.54: |480:60.61: \r\n"
            "19530:1770:1:1:1|16695:1755:0:1:1|15465:3045:0:500:0\r\n";
        if (!ParseParam(file, t.refs()).isEmpty()) fuzz::fail("installed file", __FILE__, __LINE__);
        return t;
    }();
    return tables;
}

// FormatParam reads the tables through references it may not change.
QByteArray write(Tables tables, const NumberFormat& format) {
    return FormatParam(tables.refs(), format);
}

// A text cell as the next reading gives it back: an empty last field (the Y
// coordinate, the army flag) is written in a form that reads the same.
bool textComesBack(const Cell& before, const Cell& after, const char* emptyForm) {
    if (emptyForm && before.text().isEmpty()) return after.text() == QLatin1String(emptyForm);
    return after.text() == before.text();
}

void roundTrip(const Tables& start, const Tables& read, const NumberFormat& format, bool exact) {
    Tables again = start;
    const QByteArray written = write(read, format);
    FUZZ_CHECK(ParseParam(written, again.refs()).isEmpty());
    for (int c = 0; c < kCities; ++c) {
        FUZZ_CHECK(textComesBack(read.villes(c, VillesColumn::X), again.villes(c, VillesColumn::X),
                                 nullptr));
        FUZZ_CHECK(
            textComesBack(read.villes(c, VillesColumn::Y), again.villes(c, VillesColumn::Y), "0"));
    }
    for (int u = 0; u < kUnitKinds; ++u) {
        FUZZ_CHECK(textComesBack(read.unites(u, UnitesColumn::InitialTime),
                                 again.unites(u, UnitesColumn::InitialTime), nullptr));
        FUZZ_CHECK(textComesBack(read.unites(u, UnitesColumn::ConstantTime),
                                 again.unites(u, UnitesColumn::ConstantTime), nullptr));
        FUZZ_CHECK(textComesBack(read.unites(u, UnitesColumn::Army),
                                 again.unites(u, UnitesColumn::Army), " "));
    }
    for (int w = 0; w < FenetresGrid::rows; ++w)
        for (int f = 0; f < kFenetresColumnsWritten; ++f) {
            const Cell& before = read.fenetres.at(w, f);
            const Cell& after = again.fenetres.at(w, f);
            if (before.isEmpty()) {
                // Written as an empty field: 0, or left as it was when last.
                FUZZ_CHECK(after.number() == 0 ||
                           (f == int(Colonne::Son) && after == start.fenetres.at(w, f)));
                continue;
            }
            FUZZ_CHECK(after.isNumber());
            const double v = before.number();
            // Fifteen significant digits come back; with a decimal comma only
            // whole numbers do (1,5 reads as 1 next time).
            if (exact)
                FUZZ_CHECK(NumberText(after.number(), format) == NumberText(v, format));
            else if (v == std::trunc(v) && std::fabs(v) < 1e15)
                FUZZ_CHECK(after.number() == v);
        }
    // Once written and read, a second round trip changes nothing.
    Tables third = start;
    FUZZ_CHECK(ParseParam(write(again, format), third.refs()).isEmpty());
    FUZZ_CHECK(sameTables(third, again));
}

void readFrom(const Tables& start, const QByteArray& file) {
    Tables read = start;
    if (!ParseParam(file, read.refs()).isEmpty()) {
        FUZZ_CHECK(sameTables(read, start));
        return;
    }
    roundTrip(start, read, NumberFormat::dot(), true);
    roundTrip(start, read, NumberFormat::french(), false);
}

} // namespace

ZEL_FUZZ_TARGET(paramfile) {
    const QByteArray file = zel::fuzz::bytes(data, size);
    readFrom(Tables{}, file);
    readFrom(installed(), file);
}
