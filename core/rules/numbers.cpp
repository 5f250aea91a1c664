#include "numbers.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>

namespace zel {

namespace {

NumberFormat& userFormat() {
    static NumberFormat format = NumberFormat::fromLocale(QLocale::system());
    return format;
}

bool isSkipped(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The C library's conversions (strtod, printf) follow LC_NUMERIC, which the
// application object sets from the environment: on a French desktop they
// would write "6,25e+01" and read "2.5" as 2. The number rules convert with
// std::from_chars and std::to_chars instead, which ignore the locale.

// "[sign]digits" as a whole number, saturating far beyond any exponent.
long long exponentOf(std::string_view s) {
    long long v = 0;
    const bool negative = !s.empty() && s.front() == '-';
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
    for (char c : s)
        v = std::min(v * 10 + (c - '0'), 1LL << 40);
    return negative ? -v : v;
}

// The value of "[sign]digits[.digits][e[sign]digits]", as strtod gives it:
// a magnitude past the largest double is an infinity, one below the smallest
// is 0.
double decimalValue(std::string_view s) {
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    double v = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (error == std::errc::result_out_of_range) {
        // Out of range one way or the other: the decimal exponent of the
        // first significant digit says which.
        const std::size_t e = std::min(s.find_first_of("eE"), s.size());
        const std::string_view mantissa = s.substr(0, e);
        const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
        const std::size_t first = mantissa.find_first_of("123456789");
        const long long digitsBefore =
            (long long)point - (long long)first - (first > point ? 0 : 1);
        v = digitsBefore + exponentOf(s.substr(std::min(e + 1, s.size()))) > 0 ? HUGE_VAL : 0.0;
    } else if (error != std::errc()) {
        v = 0;
    }
    return negative ? -v : v;
}

// Digits of |value| rounded to 15 significant digits, with the decimal
// exponent of the first digit: 1234.5 gives "123450000000000" and 3.
void significantDigits(double value, std::string& digits, int& exponent) {
    char buf[64];
    const auto written =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    // buf is "d.ddddddddddddddde[+-]XX". Near the largest double the rounded
    // digits pass it (1.79769313486232E+308), a text no reader takes back as
    // a number: those few values lose their last digit downwards instead.
    const std::string_view text(buf, std::size_t(written.ptr - buf));
    const std::size_t e = text.find('e');
    if (std::isinf(decimalValue(text))) {
        std::size_t last = e - 1;
        while (buf[last] == '0')
            buf[last--] = '9';
        --buf[last];
    }
    digits.clear();
    for (std::size_t k = 0; k < e; ++k)
        if (buf[k] != '.') digits.push_back(buf[k]);
    exponent = int(exponentOf(text.substr(e + 1)));
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
}

} // namespace

NumberFormat NumberFormat::fromLocale(const QLocale& locale) {
    NumberFormat f;
    f.decimal = locale.decimalPoint();
    f.group = locale.groupSeparator();
    if (f.decimal.isEmpty()) f.decimal = QStringLiteral(".");
    return f;
}

NumberFormat NumberFormat::french() {
    return {QStringLiteral(","), QString(QChar(0x202F))};
}

NumberFormat NumberFormat::dot() {
    return {QStringLiteral("."), QStringLiteral(",")};
}

const NumberFormat& NumberFormat::user() {
    return userFormat();
}

void NumberFormat::setUser(const NumberFormat& format) {
    userFormat() = format;
}

double LeadingNumber(QStringView text) {
    std::string s;
    bool digitsSeen = false, pointSeen = false;
    int i = 0;
    const int n = int(text.size());
    auto skip = [&] {
        while (i < n && isSkipped(text[i]))
            ++i;
    };
    skip();
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        s.push_back(char(text[i].unicode()));
        ++i;
    }
    for (;; ++i) {
        skip();
        if (i >= n) break;
        const QChar c = text[i];
        if (isDigit(c)) {
            s.push_back(char(c.unicode()));
            digitsSeen = true;
        } else if (c == u'.' && !pointSeen) {
            s.push_back('.');
            pointSeen = true;
        } else {
            break;
        }
    }
    if (!digitsSeen) return 0;
    // Optional exponent: E, an optional sign, at least one digit.
    skip();
    if (i < n && (text[i] == u'E' || text[i] == u'e')) {
        std::string e = "e";
        int j = i + 1;
        auto skipJ = [&] {
            while (j < n && isSkipped(text[j]))
                ++j;
        };
        skipJ();
        if (j < n && (text[j] == u'-' || text[j] == u'+')) e.push_back(char(text[j++].unicode()));
        bool expDigits = false;
        for (;; ++j) {
            skipJ();
            if (j >= n || !isDigit(text[j])) break;
            if (e.size() < 8) e.push_back(char(text[j].unicode())); // far beyond any double
            expDigits = true;
        }
        if (expDigits) s += e;
    }
    const double v = decimalValue(s);
    // A magnitude beyond double range cannot stand for anything the program
    // computes with; it reads as no number rather than as an infinity.
    return std::isfinite(v) ? v : 0.0;
}

QString NumberText(double value, const NumberFormat& format) {
    if (std::isnan(value)) return QStringLiteral("0");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-1E+309") : QStringLiteral("1E+309");
    if (value == 0) return QStringLiteral("0");
    std::string digits;
    int exponent = 0;
    significantDigits(value, digits, exponent);
    QString out;
    if (value < 0) out += u'-';
    if (exponent >= 15 || exponent < -4) {
        out += QLatin1Char(digits[0]);
        if (digits.size() > 1) {
            out += format.decimal;
            out += QString::fromLatin1(digits.c_str() + 1);
        }
        out += exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
        out += QStringLiteral("%1").arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
        return out;
    }
    if (exponent < 0) {
        out += u'0';
        out += format.decimal;
        out += QString(-exponent - 1, u'0');
        out += QString::fromLatin1(digits.c_str());
        return out;
    }
    const std::size_t whole = std::size_t(exponent) + 1;
    if (digits.size() <= whole) {
        out += QString::fromLatin1(digits.c_str());
        out += QString(int(whole - digits.size()), u'0');
    } else {
        out += QString::fromLatin1(digits.c_str(), int(whole));
        out += format.decimal;
        out += QString::fromLatin1(digits.c_str() + whole);
    }
    return out;
}

std::optional<double> LocaleNumber(QStringView text, const NumberFormat& format) {
    auto isBlank = [](QChar c) { return c.isSpace() || c == QChar(0x202F) || c == QChar(0xA0); };
    int b = 0, e = int(text.size());
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    const QStringView t = text.mid(b, e - b);
    const bool groupIsBlank = !format.group.isEmpty() && isBlank(format.group[0]);
    auto isGroup = [&](int at) {
        if (format.group.isEmpty()) return 0;
        if (groupIsBlank && isBlank(t[at])) return 1;
        return t.mid(at).startsWith(format.group) ? int(format.group.size()) : 0;
    };

    std::string s;
    int i = 0;
    const int n = int(t.size());
    if (i < n && (t[i] == u'-' || t[i] == u'+')) s.push_back(char(t[i++].unicode()));
    int intDigits = 0, fracDigits = 0;
    while (i < n) {
        if (isDigit(t[i])) {
            s.push_back(char(t[i++].unicode()));
            ++intDigits;
        } else if (int g = intDigits > 0 ? isGroup(i) : 0; g && i + g < n && isDigit(t[i + g])) {
            i += g; // a thousands separator stands between digits only
        } else {
            break;
        }
    }
    if (i < n && t.mid(i).startsWith(format.decimal)) {
        i += int(format.decimal.size());
        s.push_back('.');
        while (i < n && isDigit(t[i])) {
            s.push_back(char(t[i++].unicode()));
            ++fracDigits;
        }
    }
    if (intDigits + fracDigits == 0) return std::nullopt;
    if (i < n && (t[i] == u'E' || t[i] == u'e')) {
        s.push_back('e');
        ++i;
        if (i < n && (t[i] == u'-' || t[i] == u'+')) s.push_back(char(t[i++].unicode()));
        int expDigits = 0;
        while (i < n && isDigit(t[i])) {
            s.push_back(char(t[i++].unicode()));
            ++expDigits;
        }
        if (expDigits == 0) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    const double v = decimalValue(s);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

QString GroupedText(double value, const NumberFormat& format) {
    if (!std::isfinite(value)) value = 0;
    const double r = std::round(value); // halves away from zero
    char buf[400];
    const auto written =
        std::to_chars(buf, buf + sizeof buf, std::fabs(r), std::chars_format::fixed, 0);
    QString digits = QString::fromLatin1(buf, written.ptr - buf);
    if (digits.size() < 2) digits.prepend(QString(2 - digits.size(), u'0'));
    QString out;
    for (int k = 0; k < digits.size(); ++k) {
        if (k > 0 && (digits.size() - k) % 3 == 0) out += format.group;
        out += digits[k];
    }
    if (r < 0) out.prepend(u'-');
    return out;
}

double RoundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    const double f = std::floor(value);
    const double diff = value - f;
    if (diff > 0.5) return f + 1;
    if (diff < 0.5) return f;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

QString FixedText(double value, int decimals, int wholeDigits, Halves halves) {
    if (!std::isfinite(value)) value = 0;
    decimals = std::clamp(decimals, 0, 3);
    qint64 unit = 1; // of the last decimal, in whole numbers
    for (int k = 0; k < decimals; ++k)
        unit *= 10;
    const double magnitude = std::fabs(value);
    double scaled = magnitude * double(unit);
    if (halves == Halves::OfTheDecimal) {
        // 1.005 x 100 is 100.49999999999999 in binary; a millionth settles it.
        const double cleaned = std::round(scaled * 1e6) / 1e6;
        if (std::isfinite(cleaned)) scaled = cleaned;
    }
    const double count = std::round(scaled); // in last decimals, halves away from zero

    QString whole, fraction;
    // 2^63: below it the count converts to a 64-bit whole number exactly.
    if (count < 9223372036854775808.0) {
        const qint64 n = qint64(count);
        whole = QString::number(n / unit);
        if (decimals > 0)
            fraction = QStringLiteral("%1").arg(n % unit, decimals, 10, QLatin1Char('0'));
    } else {
        // So large that the double holds no fraction: its digits, all of them.
        char buf[400];
        const auto written =
            std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, 0);
        whole = QString::fromLatin1(buf, written.ptr - buf);
        fraction = QString(decimals, u'0');
    }
    if (whole.size() < wholeDigits) whole.prepend(QString(wholeDigits - whole.size(), u'0'));
    QString out;
    if (value < 0 && count > 0) out += u'-';
    out += whole;
    if (decimals > 0) out += u'.' + fraction;
    return out;
}

bool EstNombreSaisi(const QString& answer) {
    return NumberText(LeadingNumber(answer)) == answer;
}

QString TexteTempsConstant(double secondesParCase) {
    return FixedText(secondesParCase, 2, 2, Halves::OfTheDecimal);
}

} // namespace zel
