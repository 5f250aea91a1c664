// What the transport tests share, with and without the window: the unit
// kinds they use and a resource table as the game gives it.
#pragma once

#include <QString>
#include <QStringList>

namespace zel::test {

// Rows of the unit list and of the cost table.
enum Unit {
    Ravitaillement = 0,
    Milicien = 1,
    Archer = 5,
    Catapulte = 11,
};

// Food 12,000 needed / 4,000 on hand, wood 8 500 / 9,000, stone 0 / 150,
// ore 3,200 / 1000: 8 000 food and 2 200 ore are missing.
inline QStringList table() {
    return {QStringLiteral("Nourriture"),
            QStringLiteral("Bois"),
            QStringLiteral("Pierre"),
            QStringLiteral("Minerai"),
            QString(),
            QStringLiteral("12,000"),
            QStringLiteral("8 500"),
            QStringLiteral("0"),
            QStringLiteral("3,200"),
            QString(),
            QStringLiteral("4,000"),
            QStringLiteral("9,000"),
            QStringLiteral("150"),
            QStringLiteral("1000")};
}

inline QString crlf(const QStringList& lines) {
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace zel::test
