#include "forms.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace zel::forms {

namespace {

struct Entry {
    Factory factory;
    QPointer<QWidget> instance;
};

QHash<QString, Entry>& entries() {
    static QHash<QString, Entry> all;
    return all;
}

} // namespace

void define(const QString& name, Factory factory) {
    entries()[name].factory = std::move(factory);
}

QWidget* show(const QString& name) {
    auto it = entries().find(name);
    if (it == entries().end() || !it->factory) return nullptr;
    if (!it->instance) {
        QWidget* created = it->factory();
        // The factory may show boxes that run other events; look the entry up again.
        it = entries().find(name);
        if (it == entries().end()) return created;
        it->instance = created;
    }
    QPointer<QWidget> w = it->instance;
    if (!w) return nullptr;
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
    if (w) {
        w->raise();
        w->activateWindow();
    }
    return w;
}

QWidget* find(const QString& name) {
    const auto it = entries().constFind(name);
    return it == entries().constEnd() ? nullptr : it->instance.data();
}

void reset() {
    entries().clear();
}

} // namespace zel::forms
