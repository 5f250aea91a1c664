// Always on top through the window's flag. On a shown window the flag is
// changed on its QWindow: QWidget::setWindowFlags would hide the window and
// may move it. The window system's requests sent at once. The urgent mark in
// both forms X11 window managers read.
#include "native.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace zel::native {

void setOnTop(QWidget* window, bool topmost) {
    if (!window) return;
    if (QWindow* handle = window->windowHandle(); handle && window->isVisible()) {
        handle->setFlag(Qt::WindowStaysOnTopHint, topmost);
        return;
    }
    window->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
}

namespace {

xcb_connection_t* x11Connection() {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : XCB_ATOM_NONE;
}

xcb_window_t rootOf(xcb_connection_t* c, xcb_window_t window) {
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> reply(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
    return reply ? reply->root : XCB_WINDOW_NONE;
}

// ICCCM: WM_HINTS is nine 32-bit fields, the first of them the flags; bit 8
// is the urgency hint. The other fields (input, group leader) are Qt's and
// stay as they are.
constexpr uint32_t kUrgencyHint = 1u << 8;
constexpr int kWmHintsFields = 9;

void setUrgencyHint(xcb_connection_t* c, xcb_window_t window, bool urgent) {
    uint32_t hints[kWmHintsFields] = {};
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(
            c,
            xcb_get_property(c, 0, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, kWmHintsFields),
            nullptr),
        &std::free);
    if (reply && reply->format == 32) {
        const int n = std::min(xcb_get_property_value_length(reply.get()) / 4, kWmHintsFields);
        const auto* value = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
        std::copy(value, value + n, hints);
    }
    const uint32_t flags = urgent ? hints[0] | kUrgencyHint : hints[0] & ~kUrgencyHint;
    if (reply && flags == hints[0] && reply->type == XCB_ATOM_WM_HINTS) return;
    hints[0] = flags;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                        kWmHintsFields, hints);
}

// EWMH: a managed window's state is changed by asking the window manager,
// through the root window.
void setDemandsAttention(xcb_connection_t* c, xcb_window_t window, bool urgent) {
    const xcb_window_t root = rootOf(c, window);
    if (root == XCB_WINDOW_NONE) return;
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(c, "_NET_WM_STATE");
    event.data.data32[0] = urgent ? 1 : 0; // _NET_WM_STATE_ADD, _NET_WM_STATE_REMOVE
    event.data.data32[1] = atom(c, "_NET_WM_STATE_DEMANDS_ATTENTION");
    event.data.data32[3] = 1; // from an application
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

void setUrgent(xcb_connection_t* c, QWidget* window, bool urgent) {
    const auto id = xcb_window_t(window->winId());
    setUrgencyHint(c, id, urgent);
    setDemandsAttention(c, id, urgent);
    xcb_flush(c);
}

// Takes the mark off once the player comes back to the window.
class UrgentMark final : public QObject {
public:
    explicit UrgentMark(QWidget* window) : QObject(window), window_(window) {
        setObjectName(QStringLiteral("zel_urgent_mark"));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::WindowActivate) {
            if (xcb_connection_t* c = x11Connection()) setUrgent(c, window_, false);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
};

} // namespace

void markUrgent(QWidget* window) {
    xcb_connection_t* c = x11Connection();
    if (!c) {
        // Another window system (Wayland): Qt's own mark, as far as it goes.
        QApplication::alert(window);
        return;
    }
    // A window the player is at needs no mark; an unshown one is not there
    // to be found.
    if (!window->isVisible() || window->isActiveWindow()) return;
    setUrgent(c, window, true);
    if (!window->findChild<UrgentMark*>(QStringLiteral("zel_urgent_mark"),
                                        Qt::FindDirectChildrenOnly))
        new UrgentMark(window);
}

void putEndBoxAbove(QWidget*) {
    // The window manager puts a new modal box above the others and gives it
    // the keyboard.
}

void takeForeground(QWidget*) {
    // An X11 popup grabs the keyboard as it opens; the status notifier's
    // menu is the panel's own.
}

void flushWindowSystem() {
    // X11: the requests wait in the xcb connection's buffer until the event
    // loop flushes it.
    if (xcb_connection_t* c = x11Connection()) xcb_flush(c);
}

} // namespace zel::native
