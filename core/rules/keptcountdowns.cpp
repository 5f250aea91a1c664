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

std::optional<KeptCountdown> readLine(int index, const QList<QByteArray>& fields) {
    KeptCountdown kept;
    if (fields.size() == 2 && fields[1] == kEnded) {
        if (index >= 8) return std::nullopt; // only a city box stays ended
        kept.ended = true;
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
    const qint64 passed = nowMs - kept.startedMs;
    if (passed <= 0) return {false, kept.seconds, 0};
    // Days are more than any countdown holds; the count stays small.
    const int whole = int(std::min<qint64>(passed / 1000, 2 * 24 * 3600));
    if (whole == 0) return {false, kept.seconds, passed};
    const auto left = LitTemps(RetireSecondes(EcritTemps(kept.seconds), whole));
    if (!left || *left == 0) return {true, 0, 0};
    return {false, *left, passed % 1000};
}

} // namespace zel
