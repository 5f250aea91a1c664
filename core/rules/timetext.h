// Time text "h:mm:ss": what every countdown shows and is given (countdown.h).
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace zel {

// Reads H:M or H:M:S (digits only, H 0-23, M and S 0-59) into seconds.
std::optional<int> LitTemps(QStringView text);

// The time test: whether LitTemps reads the text.
inline bool EstTemps(QStringView text) {
    return LitTemps(text).has_value();
}

// Writes the magnitude of a number of seconds, whole days dropped, as h:mm:ss.
QString EcritTemps(double seconds);

// One second less: EcritTemps(LitTemps(text) - 1); empty when the text is not
// a time text.
QString RetireSeconde(QStringView text);

// A tick that comes n seconds after the last one (n >= 1): RetireSeconde n
// times over, stopping at 0:00:00, the end. Empty when the text is not a time
// text.
QString RetireSecondes(QStringView text, int n);

// Whether the 15-second warning sounds on a tick from the text before to the
// text after: the time left goes from more than 15 s to 15 s or less, and
// the countdown does not end in that same tick.
bool Avertit15(QStringView avant, QStringView apres);

// The canonical time text for what the player typed, or "" when unreadable.
QString NormaliseTemps(QStringView typed);

} // namespace zel
