/*
 * Turns a cell's value into text or a number: the kind asked for comes back unchanged, the other
 * is converted.
 */
#include "cell.h"

#include "numbers.h"

namespace zel {

QString Cell::text() const {
    if (const auto* t = std::get_if<QString>(&value_)) return *t;
    if (const auto* n = std::get_if<double>(&value_)) return NumberText(*n);
    return {};
}

double Cell::number() const {
    if (const auto* n = std::get_if<double>(&value_)) return *n;
    if (const auto* t = std::get_if<QString>(&value_)) return LeadingNumber(*t);
    return 0;
}

} // namespace zel
