// The time text from any typed text: NormaliseTemps gives either nothing or a
// canonical time text, which it keeps as it is; LitTemps reads only times of
// a day; the tick takes exactly one second off, a late tick several as
// ticks in a row would; EcritTemps of any number (NaN and infinities too)
// writes a time text.
#include "timetext.h"
#include "fuzztarget.h"

ZEL_FUZZ_TARGET(timetext) {
    using namespace zel;
    fuzz::Input in{data, size};
    const double seconds = in.number();
    const QString typed = fuzz::text(data, size); // the whole input, number bytes too

    const QString normal = NormaliseTemps(typed);
    if (!normal.isEmpty()) {
        const auto t = LitTemps(normal);
        FUZZ_CHECK(t.has_value());
        FUZZ_CHECK(EcritTemps(*t) == normal);
        FUZZ_CHECK(NormaliseTemps(normal) == normal);
    }

    const auto read = LitTemps(typed);
    FUZZ_CHECK(EstTemps(typed) == read.has_value());
    if (read) {
        FUZZ_CHECK(*read >= 0 && *read < 86400);
        FUZZ_CHECK(RetireSeconde(typed) == EcritTemps(*read - 1));
        FUZZ_CHECK(LitTemps(RetireSeconde(typed)) == (*read == 0 ? 1 : *read - 1));
    } else {
        FUZZ_CHECK(RetireSeconde(typed).isEmpty());
    }

    // A late tick takes off several seconds at once: the same as one tick,
    // and as two ticks in a row that do not end on the first.
    const int a = 1 + in.byte() % 100, b = 1 + in.byte() * 400 + in.byte();
    FUZZ_CHECK(RetireSecondes(typed, 1) == RetireSeconde(typed));
    const QString first = RetireSecondes(typed, a);
    if (read && first != u"0:00:00")
        FUZZ_CHECK(RetireSecondes(typed, a + b) == RetireSecondes(first, b));
    if (Avertit15(typed, first)) FUZZ_CHECK(*LitTemps(first) <= 15 && *read > 15);

    const QString written = EcritTemps(seconds);
    FUZZ_CHECK(EstTemps(written));
    FUZZ_CHECK(EcritTemps(-seconds) == written);
}
