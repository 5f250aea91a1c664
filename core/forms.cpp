/*
 * Keeps one entry per window identity, pairing the factory that builds it with a guarded pointer
 * to the widget now open. Showing a window goes through that shared table: it reuses the live
 * widget or calls the factory, then raises and activates it. Two helpers work on a window's outer
 * frame, one delaying a callback until the frame is known, the other moving the window onto a
 * screen.
 */
#include "forms.h"

#include "platform.h"
#include "screenplace.h"
#include "twips.h"

#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace zel::forms {

namespace {

struct Entry {
    Factory factory;
    // Becomes null by itself when the widget is deleted, which is how show() knows to build a new
    // one.
    QPointer<QWidget> instance;
};

QHash<Fenetre, Entry>& entries() {
    static QHash<Fenetre, Entry> all;
    return all;
}

bool frameKnown(const QWidget* window) {
    return window->frameGeometry().size() != window->size();
}

// Watches the platform window's events until the frame is known.
class FrameWatch final : public QObject {
public:
    // Owned by the window, so it dies with it and the callback is dropped. The platform window
    // must already exist.
    FrameWatch(QWidget* window, std::function<void()> then)
        : QObject(window), window_(window), then_(std::move(then)) {
        window->windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Expose || type == QEvent::Move || type == QEvent::Resize) &&
            frameKnown(window_)) {
            // Removed before the callback is queued, so a later event can't queue the moved-out
            // function again.
            watched->removeEventFilter(this);
            // After the event, which the widget takes in first.
            QMetaObject::invokeMethod(window_, std::move(then_), Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }

private:
    QWidget* window_;
    std::function<void()> then_;
};

} // namespace

void whenFrameKnown(QWidget* window, std::function<void()> then) {
    (void)window->winId(); // the platform window, whose events tell the frame
    if (frameKnown(window)) {
        then();
        return;
    }
    new FrameWatch(window, std::move(then));
}

void bringOnScreen(QWidget* window) {
    QList<QRect> areas;
    for (const QRect& a : platform().screenAreasTwips())
        areas << twipsRect(a.x(), a.y(), a.width(), a.height());
    const QRect frame = window->frameGeometry();
    // Both the frame's corner and QWidget::move() count the frame, so the result needs no
    // correction for the title bar.
    const QPoint place = placeOnScreens(frame, areas);
    if (place != frame.topLeft()) window->move(place);
}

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
        // The table was reset while the factory ran: the widget is returned unrecorded and not
        // shown.
        if (it == entries().end()) return created;
        it->instance = created;
    }
    QPointer<QWidget> w = it->instance;
    if (!w) return nullptr;
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
    // Showing can run handlers that delete the widget; the guarded pointer then makes the result
    // null.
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
    // Widgets still open are neither closed nor deleted, as the entries don't own them.
    entries().clear();
}

} // namespace zel::forms
