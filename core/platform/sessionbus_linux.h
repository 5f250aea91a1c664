// Whether a session bus can be there at all. Without an address, the bus
// library would start a bus of its own for the X display (dbus-launch),
// which takes time and on which no service listens.
#pragma once

#include <QFileInfo>
#include <QString>
#include <QtGlobal>

namespace zel::native {

inline bool sessionBusKnown() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

} // namespace zel::native
