#include "keptcountdowns.h"

#include "timetext.h"

#include <QList>

#include <algorithm>

namespace zel {

namespace {

const QByteArray kFirst = QByteArrayLiteral("ZeL d\xc3\xa9"
                                            "comptes 1");
const QByteArray kLast = QByteArrayLiteral("fin");
const QByteArray kEnded = QByteArrayLiteral("fini");
const QString kZero = QStringLiteral("0:00:00");

// The last moment a file may name: the end of the year 9999.
constexpr qint64 kLatestMs = 253'402'300'799'999;
// The longest time a countdown shows, 23:59:59.
constexpr int kMostSeconds = 24 * 3600 - 1;

QByteArray keyOf(int index) {
    if (index == kDecompteOr) return QByteArrayLiteral("Or");
    if (index == kDecompteLibre) return QByteArrayLiteral("Libre");
    return QByteArrayLiteral("T") + QByteArray::number(index);
}

int indexOf(const QByteArray& key) {
    for (int i = 0; i < kDecomptes; ++i)
        if (keyOf(i) == key) return i;
    return -1;
}

// Digits only: no sign, no blanks, nothing a looser reading would accept.
std::optional<qint64> number(const QByteArray& field, qint64 most) {
    if (field.isEmpty() || field.size() > 18) return std::nullopt;
    qint64 v = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v > most) return std::nullopt;
    return v;
}

// An ended box's text other than 0:00:00: percent-encoded, "-" encoded too,
// so that a lone "-" can stand for an empty box.
const QByteArray kEmptied = QByteArrayLiteral("-");

QByteArray encodedText(const QString& text) {
    return text.isEmpty() ? kEmptied : text.toUtf8().toPercentEncoding({}, kEmptied);
}

std::optional<QString> endedText(const QByteArray& field) {
    if (field == kEmptied) return QString();
    const QString text = QString::fromUtf8(QByteArray::fromPercentEncoding(field));
    // Written only when it is not 0:00:00, and never empty.
    if (field.isEmpty() || text.isEmpty() || text == kZero) return std::nullopt;
    return text;
}

std::optional<KeptCountdown> readLine(int index, const QList<QByteArray>& fields) {
    KeptCountdown kept;
    if ((fields.size() == 2 || fields.size() == 3) && fields[1] == kEnded) {
        if (index >= 8) return std::nullopt; // only a city box stays ended
        kept.ended = true;
        if (fields.size() == 3) {
            const auto text = endedText(fields[2]);
            if (!text) return std::nullopt;
            kept.text = *text;
        }
        return kept;
    }
    const bool withMessage = index == kDecompteLibre && fields.size() == 4;
    if (fields.size() != 3 && !withMessage) return std::nullopt;
    const auto started = number(fields[1], kLatestMs);
    const auto seconds = number(fields[2], kMostSeconds);
    if (!started || !seconds) return std::nullopt;
    kept.startedMs = *started;
    kept.seconds = int(*seconds);
    if (withMessage) {
        if (fields[3].isEmpty()) return std::nullopt;
        kept.message = QString::fromUtf8(QByteArray::fromPercentEncoding(fields[3]));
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
            out += QByteArray::number(std::clamp<qint64>(k.startedMs, 0, kLatestMs)) + ' ' +
                   QByteArray::number(std::clamp(k.seconds, 0, kMostSeconds));
            if (i == kDecompteLibre && !k.message.isEmpty())
                out += ' ' + k.message.toUtf8().toPercentEncoding();
        }
        out += '\n';
    }
    return out + kLast + '\n';
}

std::optional<KeptCountdowns> readKeptCountdowns(const QByteArray& content) {
    if (!content.endsWith('\n')) return std::nullopt; // cut short
    QList<QByteArray> lines = content.chopped(1).split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r')) line.chop(1); // carried by way of Windows
    if (lines.size() < 2 || lines.first() != kFirst || lines.last() != kLast) return std::nullopt;
    KeptCountdowns kept;
    for (qsizetype n = 1; n + 1 < lines.size(); ++n) {
        const QList<QByteArray> fields = lines[n].split(' ');
        const int index = indexOf(fields[0]);
        if (index < 0 || kept[index] || fields.size() < 2) return std::nullopt;
        kept[index] = readLine(index, fields);
        if (!kept[index]) return std::nullopt;
    }
    return kept;
}

Resumed resumeKeptCountdown(const KeptCountdown& kept, qint64 nowMs) {
    if (kept.ended) return {true, 0, 0};
    // As if it had run all along: one late tick on the wall clock.
    Countdown countdown;
    countdown.start(EcritTemps(kept.seconds), kept.startedMs);
    if (countdown.tick(nowMs).event == Countdown::Event::End) return {true, 0, 0};
    return {false, LitTemps(countdown.text()).value_or(0), countdown.sinceLast(nowMs)};
}

std::optional<KeptCountdown> keptOf(const Countdown& countdown, bool cityBox, qint64 nowMs,
                                    qint64 trueNowMs) {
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
    // The moment its current second began, on the wall clock.
    kept.startedMs = nowMs - countdown.sinceLast(trueNowMs);
    kept.seconds = *seconds;
    return kept;
}

} // namespace zel
