// The player's own folder elsewhere: zel in the desktop's configuration
// folder ($XDG_CONFIG_HOME/zel, ~/.config/zel by default).
#include "native.h"

#include <QDir>
#include <QStandardPaths>

namespace zel::native {

QString configFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("zel"));
}

} // namespace zel::native
