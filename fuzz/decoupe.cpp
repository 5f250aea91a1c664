// Decoupe on any text and separator (the first byte gives the separator's
// length, 0 to 3 characters). The pieces joined by the separator give the
// text back, less one trailing separator; no piece holds the separator. The
// count is the number of pieces, and the split that stops early (the next
// byte gives where) gives the first pieces of the whole split.
#include "fuzztarget.h"
#include "paramfile.h"

ZEL_FUZZ_TARGET(decoupe) {
    zel::fuzz::Input in{data, size};
    const int length = in.byte() % 4;
    const int most = in.byte() % 8;
    const QString all = in.rest();
    const QString separator = all.left(length);
    const QString text = all.mid(separator.size());

    const QStringList pieces = zel::Decoupe(text, separator);
    FUZZ_CHECK(zel::CompteDecoupe(text, separator) == pieces.size());
    FUZZ_CHECK(zel::Decoupe(text, separator, most) == pieces.mid(0, most));
    if (separator.isEmpty()) {
        FUZZ_CHECK(pieces == (text.isEmpty() ? QStringList() : QStringList{text}));
        return;
    }
    const QString joined = pieces.join(separator);
    FUZZ_CHECK(joined == text || joined + separator == text);
    FUZZ_CHECK(text.isEmpty() == pieces.isEmpty());
    for (const QString& piece : pieces)
        FUZZ_CHECK(!piece.contains(separator));
}
