#include "names.h"

namespace zel {

QString nom(Fenetre fenetre) {
    switch (fenetre) {
    case Fenetre::FConstruction:
        return QStringLiteral("FConstruction");
    case Fenetre::FAttaque:
        return QStringLiteral("FAttaque");
    case Fenetre::FTransport:
        return QStringLiteral("FTransport");
    case Fenetre::FParam:
        return QStringLiteral("FParam");
    }
    return {};
}

} // namespace zel
