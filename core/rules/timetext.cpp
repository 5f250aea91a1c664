#include "timetext.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace zel {

namespace {

// A non-empty run of digits; values past 999 are all out of range anyway.
std::optional<int> field(QStringView s) {
    if (s.isEmpty()) return std::nullopt;
    int v = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9') return std::nullopt;
        v = std::min(v * 10 + (c.unicode() - u'0'), 1000);
    }
    return v;
}

} // namespace

std::optional<int> LitTemps(QStringView text) {
    const auto parts = text.split(u':');
    if (parts.size() != 2 && parts.size() != 3) return std::nullopt;
    const auto h = field(parts[0]);
    const auto m = field(parts[1]);
    const auto s = parts.size() == 3 ? field(parts[2]) : std::optional<int>(0);
    if (!h || !m || !s || *h > 23 || *m > 59 || *s > 59) return std::nullopt;
    return *h * 3600 + *m * 60 + *s;
}

QString EcritTemps(double seconds) {
    double v = std::fabs(seconds);
    if (!std::isfinite(v)) v = 0;
    const long long total = static_cast<long long>(std::fmod(std::round(v), 86400.0));
    const long long h = total / 3600, m = total / 60 % 60, s = total % 60;
    // Written by hand: a running countdown writes one each second.
    QString text = QString::number(h);
    const char16_t rest[] = {u':', char16_t(u'0' + m / 10), char16_t(u'0' + m % 10),
                             u':', char16_t(u'0' + s / 10), char16_t(u'0' + s % 10)};
    text.append(QStringView(rest, 6));
    return text;
}

QString RetireSeconde(QStringView text) {
    const auto t = LitTemps(text);
    if (!t) return {};
    return EcritTemps(*t - 1);
}

QString RetireSecondes(QStringView text, int n) {
    auto t = LitTemps(text);
    if (!t) return {};
    if (n <= 0) return EcritTemps(*t);
    // From zero the first second goes to minus one, written 0:00:01.
    if (*t == 0) {
        *t = 1;
        --n;
    }
    return EcritTemps(n >= *t ? 0 : *t - n);
}

bool Avertit15(QStringView avant, QStringView apres) {
    const auto a = LitTemps(avant), b = LitTemps(apres);
    return a && b && *a > 15 && *b <= 15 && *b > 0;
}

QString NormaliseTemps(QStringView typed) {
    // 1. Every non-digit becomes a separator; the length stays.
    QString s;
    s.reserve(typed.size() + 3);
    for (QChar c : typed)
        s += (c >= u'0' && c <= u'9') ? c : QChar(u':');
    // 2. Positions, counted from 1, of the first and second separators; the
    //    second one counted inside the part after the first.
    const int p1 = int(s.indexOf(u':')) + 1;
    const int p2 = int(QStringView(s).mid(p1).indexOf(u':')) + 1;
    // 3. A bare number is minutes; one separator means minutes and seconds.
    if (p2 == 0) s.prepend(QStringLiteral("0:"));
    // 4. A text ending with its second separator gets zero seconds.
    if (s.size() == p1 + p2) s += u'0';
    // 5.
    const auto t = LitTemps(s);
    return t ? EcritTemps(*t) : QString();
}

} // namespace zel
