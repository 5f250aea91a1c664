// The player's own folder on Windows: ZeL in the roaming application data
// (%APPDATA%\ZeL), where Windows programs keep their settings and where they
// follow the player from one computer to another.
#include "native.h"

#include <QDir>

#include <windows.h>

#include <shlobj.h>

namespace zel::native {

QString configFolder() {
    QString folder;
    PWSTR path = nullptr;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &path)))
        folder = QString::fromWCharArray(path);
    CoTaskMemFree(path);
    if (folder.isEmpty()) folder = qEnvironmentVariable("APPDATA");
    return QDir(QDir::fromNativeSeparators(folder)).filePath(QStringLiteral("ZeL"));
}

} // namespace zel::native
