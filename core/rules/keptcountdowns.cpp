#include "keptcountdowns.h"

#include "timetext.h"

#include <QByteArrayView>

#include <algorithm>
#include <vector>

namespace zel {

namespace {

const QByteArray kFirstV1 = QByteArrayLiteral("ZeL d\xc3\xa9"
                                              "comptes 1");
const QByteArray kFirst = QByteArrayLiteral("ZeL d\xc3\xa9"
                                            "comptes 2");
const QByteArray kLast = QByteArrayLiteral("fin");
const QByteArray kEnded = QByteArrayLiteral("fini");
const QByteArray kNoBoot = QByteArrayLiteral("-");
const QString kZero = QStringLiteral("0:00:00");

// The last moment a file may name: the end of the year 9999.
constexpr qint64 kLatestMs = 253'402'300'799'999;
// The longest time a countdown shows, 23:59:59.
constexpr int kMostSeconds = 24 * 3600 - 1;
// The longest name of a boot (Linux names it with 36 characters).
constexpr qsizetype kMostBoot = 64;
// More fields than any line has: a line is never split further.
constexpr qsizetype kMostFields = 7;

QByteArray keyOf(int index) {
    if (index == kDecompteOr) return QByteArrayLiteral("Or");
    if (index == kDecompteLibre) return QByteArrayLiteral("Libre");
    return QByteArrayLiteral("T") + QByteArray::number(index);
}

int indexOf(QByteArrayView key) {
    for (int i = 0; i < kDecomptes; ++i)
        if (keyOf(i) == key) return i;
    return -1;
}

// Digits only: no sign, no blanks, nothing a looser reading would accept.
std::optional<qint64> number(QByteArrayView field, qint64 most) {
    if (field.isEmpty() || field.size() > 18) return std::nullopt;
    qint64 v = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v > most) return std::nullopt;
    return v;
}

bool bootName(QByteArrayView field) {
    if (field.isEmpty() || field.size() > kMostBoot) return false;
    return std::all_of(field.begin(), field.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               c == '-';
    });
}

// The fields of a line between single spaces, at most kMostFields of them:
// a longer line is refused without being split any further.
std::vector<QByteArrayView> fieldsOf(QByteArrayView line) {
    std::vector<QByteArrayView> fields;
    qsizetype from = 0;
    while (fields.size() < kMostFields) {
        const qsizetype space = line.indexOf(' ', from);
        if (space < 0) {
            fields.push_back(line.sliced(from));
            break;
        }
        fields.push_back(line.sliced(from, space - from));
        from = space + 1;
    }
    return fields;
}

// An ended box's text other than 0:00:00: percent-encoded, "-" encoded too,
// so that a lone "-" can stand for an empty box.
const QByteArray kEmptied = QByteArrayLiteral("-");

QByteArray encodedText(const QString& text) {
    return text.isEmpty() ? kEmptied : text.toUtf8().toPercentEncoding({}, kEmptied);
}

std::optional<QString> endedText(QByteArrayView field) {
    if (field == kEmptied) return QString();
    const QString text = QString::fromUtf8(QByteArray::fromPercentEncoding(field.toByteArray()));
    // Written only when it is not 0:00:00, and never empty.
    if (field.isEmpty() || text.isEmpty() || text == kZero) return std::nullopt;
    return text;
}

// One line's countdown; version 1 lines carry no boot.
std::optional<KeptCountdown> readLine(int index, const std::vector<QByteArrayView>& fields,
                                      bool withBoot) {
    KeptCountdown kept;
    if ((fields.size() == 2 || fields.size() == 3) && fields[1] == kEnded) {
        if (index >= kCityBoxes) return std::nullopt; // only a city box stays ended
        kept.ended = true;
        if (fields.size() == 3) {
            const auto text = endedText(fields[2]);
            if (!text) return std::nullopt;
            kept.text = *text;
        }
        return kept;
    }
    const std::size_t plain = withBoot ? 5 : 3;
    const bool withMessage = index == kDecompteLibre && fields.size() == plain + 1;
    if (fields.size() != plain && !withMessage) return std::nullopt;
    const auto started = number(fields[1], kLatestMs);
    const auto seconds = number(fields[2], kMostSeconds);
    if (!started || !seconds) return std::nullopt;
    kept.startedMs = *started;
    kept.seconds = int(*seconds);
    if (withBoot) {
        const auto bootMs = number(fields[4], kLatestMs);
        if (!bootName(fields[3]) || !bootMs) return std::nullopt;
        // Without a boot its clock's reading says nothing, and is not kept.
        if (fields[3] != kNoBoot) {
            kept.boot = fields[3].toByteArray();
            kept.bootMs = *bootMs;
        }
    }
    if (withMessage) {
        if (fields[plain].isEmpty()) return std::nullopt;
        kept.message =
            QString::fromUtf8(QByteArray::fromPercentEncoding(fields[plain].toByteArray()));
    }
    return kept;
}

} // namespace

QByteArray writeKeptCountdowns(const KeptCountdowns& kept) {
    QByteArray out = kFirst + '\n';
    for (int i = 0; i < kDecomptes; ++i) {
        if (!kept[i]) continue;
        const KeptCountdown& k = *kept[i];
        out += keyOf(i) + ' ';
        if (k.ended) {
            out += kEnded;
            if (k.text != kZero) out += ' ' + encodedText(k.text);
        } else {
            const bool boot = bootName(k.boot) && k.boot != kNoBoot;
            out += QByteArray::number(std::clamp<qint64>(k.startedMs, 0, kLatestMs)) + ' ' +
                   QByteArray::number(std::clamp(k.seconds, 0, kMostSeconds)) + ' ' +
                   (boot ? k.boot : kNoBoot) + ' ' +
                   QByteArray::number(boot ? std::clamp<qint64>(k.bootMs, 0, kLatestMs) : 0);
            if (i == kDecompteLibre && !k.message.isEmpty())
                out += ' ' + k.message.toUtf8().toPercentEncoding();
        }
        out += '\n';
    }
    return out + kLast + '\n';
}

std::optional<KeptCountdowns> readKeptCountdowns(const QByteArray& content, int* dropped) {
    // The lines are read in place, one at a time: the file is never copied
    // line by line.
    const QByteArrayView all(content);
    if (!all.endsWith('\n')) return std::nullopt; // cut short
    auto lineAt = [&](qsizetype from, qsizetype& next) {
        const qsizetype end = all.indexOf('\n', from);
        next = end + 1;
        QByteArrayView line = all.sliced(from, end - from);
        if (line.endsWith('\r')) line.chop(1); // carried by way of Windows
        return line;
    };
    qsizetype at = 0;
    const QByteArrayView first = lineAt(0, at);
    const bool withBoot = first == kFirst;
    if (!withBoot && first != kFirstV1) return std::nullopt;
    // The last line, "fin", then nothing.
    const qsizetype lastStart = all.lastIndexOf('\n', all.size() - 2) + 1;
    qsizetype ignored = 0;
    if (lastStart < at || lineAt(lastStart, ignored) != kLast) return std::nullopt;

    KeptCountdowns kept;
    int bad = 0;
    while (at < lastStart) {
        const auto fields = fieldsOf(lineAt(at, at));
        const int index = indexOf(fields[0]);
        std::optional<KeptCountdown> line;
        if (index >= 0 && !kept[index] && fields.size() >= 2)
            line = readLine(index, fields, withBoot);
        if (line)
            kept[index] = std::move(line);
        else
            ++bad;
    }
    if (dropped) *dropped = bad;
    return kept;
}

bool keptInThisBoot(const KeptCountdown& kept, const KeptMoment& now) {
    return !kept.boot.isEmpty() && kept.boot == now.boot && now.bootMs >= kept.bootMs;
}

Resumed resumeKeptCountdown(const KeptCountdown& kept, const KeptMoment& now) {
    if (kept.ended) return {true, 0, 0};
    const qint64 passed =
        keptInThisBoot(kept, now) ? now.bootMs - kept.bootMs : now.wallMs - kept.startedMs;
    // Kept at a later time than now: it has lost nothing.
    if (passed <= 0) return {false, kept.seconds, 0};
    // As if it had run all along: one late tick.
    Countdown countdown;
    countdown.start(EcritTemps(kept.seconds), 0);
    if (countdown.tick(passed).event == Countdown::Event::End) return {true, 0, 0};
    return {false, LitTemps(countdown.text()).value_or(0), countdown.sinceLast(passed)};
}

std::optional<KeptCountdown> keptOf(const Countdown& countdown, bool cityBox,
                                    const KeptMoment& now) {
    KeptCountdown kept;
    if (countdown.ended()) {
        if (!cityBox) return std::nullopt;
        kept.ended = true;
        kept.text = countdown.text();
        return kept;
    }
    if (!countdown.running()) return std::nullopt;
    const auto seconds = LitTemps(countdown.text());
    if (!seconds) return std::nullopt;
    // The moment its current second began, on the wall clock and, when the
    // boot is known, on the clock of this boot.
    const qint64 since = countdown.sinceLast(now.bootMs);
    kept.startedMs = now.wallMs - since;
    kept.seconds = *seconds;
    if (!now.boot.isEmpty()) {
        kept.boot = now.boot;
        kept.bootMs = now.bootMs - since;
    }
    return kept;
}

} // namespace zel
