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

QHash<Fenetre, Entry>& entries() {
    static QHash<Fenetre, Entry> all;
    return all;
}

} // namespace

void define(Fenetre fenetre, Factory factory) {
    entries()[fenetre].factory = std::move(factory);
}

QWidget* show(Fenetre fenetre) {
    auto it = entries().find(fenetre);
    if (it == entries().end() || !it->factory) return nullptr;
    if (!it->instance) {
        QWidget* created = it->factory();
        // The factory may show boxes that run other events; look the entry up again.
        it = entries().find(fenetre);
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

QWidget* find(Fenetre fenetre) {
    const auto it = entries().constFind(fenetre);
    return it == entries().constEnd() ? nullptr : it->instance.data();
}

void reset() {
    entries().clear();
}

} // namespace zel::forms
