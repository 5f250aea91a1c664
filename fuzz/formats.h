// Number formats of real locales, for the number rules' targets: the
// player's format comes from the system and need not be French.
#pragma once

#include "numbers.h"

#include <QLocale>

#include <cstdint>
#include <vector>

namespace zel::fuzz {

inline const NumberFormat& formatFor(std::uint8_t choice) {
    static const std::vector<NumberFormat> formats = [] {
        std::vector<NumberFormat> f{NumberFormat::french(), NumberFormat::dot()};
        for (const QLocale& l :
             {QLocale(QLocale::German, QLocale::Germany),
              QLocale(QLocale::German, QLocale::Switzerland),
              QLocale(QLocale::Arabic, QLocale::Egypt), QLocale(QLocale::Persian, QLocale::Iran)})
            f.push_back(NumberFormat::fromLocale(l));
        f.push_back({QStringLiteral(","), QString()}); // no thousands separator
        return f;
    }();
    return formats[choice % formats.size()];
}

} // namespace zel::fuzz
