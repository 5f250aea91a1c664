// The time text from any typed text: NormaliseTemps gives either nothing or a
// canonical time text, which it keeps as it is; LitTemps reads only times of
// a day; the tick takes exactly one second off, a countdown's late tick
// several as ticks in a row would; EcritTemps of any number (NaN and infinities too)
// writes a time text.
#include "timetext.h"
#include "countdown.h"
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

    // A late tick of a countdown takes off several seconds at once: the
    // same as one tick, and as two ticks in a row that do not end on the
    // first; the warning and the end each come at most once, and never from
    // a text that is not a time (that countdown becomes idle, text kept).
    const int a = 1 + in.byte() % 100, b = 1 + in.byte() * 400 + in.byte();
    const qint64 part = in.byte() * 1000 / 256; // ms past the last whole second
    FUZZ_CHECK(RetireSecondes(typed, 1) == RetireSeconde(typed));
    Countdown late(Countdown::Warning::At15s), inTwo(Countdown::Warning::At15s);
    late.start(typed, 0);
    inTwo.start(typed, 0);
    const Countdown::Tick once = late.tick(1000LL * (a + b) + part);
    const Countdown::Tick first = inTwo.tick(1000LL * a);
    // The clock steps back: nothing is taken, and it counts from there.
    const qint64 back = 1000LL * a - 5000;
    FUZZ_CHECK(inTwo.tick(back).event == Countdown::Event::Nothing);
    const Countdown::Tick second = inTwo.tick(back + 1000LL * b + part);
    if (!read) {
        FUZZ_CHECK(once.event == Countdown::Event::Stopped && late.text() == typed);
        FUZZ_CHECK(late.state() == Countdown::State::Idle);
        FUZZ_CHECK(first.event == Countdown::Event::Stopped);
        FUZZ_CHECK(second.event == Countdown::Event::Nothing);
    } else {
        FUZZ_CHECK(once.seconds == a + b && late.text() == RetireSecondes(typed, a + b));
        FUZZ_CHECK(first.seconds == a && inTwo.text() != QString());
        FUZZ_CHECK((once.event == Countdown::Event::End) == (late.text() == u"0:00:00"));
        const int ends =
            (first.event == Countdown::Event::End) + (second.event == Countdown::Event::End);
        const int warnings = (first.event == Countdown::Event::Warning) +
                             (second.event == Countdown::Event::Warning);
        FUZZ_CHECK(ends == (once.event == Countdown::Event::End ? 1 : 0));
        FUZZ_CHECK(warnings <= 1);
        if (once.event == Countdown::Event::Warning) FUZZ_CHECK(warnings == 1);
        if (first.event != Countdown::Event::End) {
            FUZZ_CHECK(inTwo.text() == late.text());
            FUZZ_CHECK(inTwo.untilNext(back + 1000LL * b + part) ==
                       late.untilNext(1000LL * (a + b) + part));
        }
        if (once.event == Countdown::Event::Warning)
            FUZZ_CHECK(*LitTemps(late.text()) <= 15 && *read > 15);
        FUZZ_CHECK(late.tick(1000LL * (a + b + 1) + part).event != Countdown::Event::End ||
                   once.event != Countdown::Event::End);
    }

    const QString written = EcritTemps(seconds);
    FUZZ_CHECK(EstTemps(written));
    FUZZ_CHECK(EcritTemps(-seconds) == written);
}
