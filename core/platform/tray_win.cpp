// Windows always has its notification area.
#include "native.h"

#include <QCoreApplication>

namespace zel::native {

void whenTrayPossible(std::function<void()> then) {
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, std::move(then), Qt::QueuedConnection);
}

} // namespace zel::native
