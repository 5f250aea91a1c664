// The X tools the real-window tests use to look at windows from outside the
// program (xwininfo, xprop) and to move the real pointer (xdotool). Every
// call and every wait has a time limit, and the event loop runs meanwhile.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

namespace zel::x11 {

// Runs a tool to its end and gives what it printed; "" when it failed or
// took longer than the limit (it is then killed).
QString run(const QString& program, const QStringList& arguments, int limitMs = 10000);
// xdotool with these arguments.
QString xdotool(const QStringList& arguments);

// Waits, running the event loop, until the condition holds or the time is up.
bool waitFor(const std::function<bool()>& condition, int limitMs = 10000);

struct WindowInfo {
    bool viewable = false;
    QRect geometry; // on the screen, in pixels
};
// What the X server knows of a window; an empty geometry when it is gone.
WindowInfo windowInfo(unsigned long id);
// A property of a window as xprop prints it ("" when it has none).
QString property(unsigned long id, const QString& name);

// The visible top-level windows of a process, as X window ids.
QList<unsigned long> windowsOf(qint64 pid);
// The visible top-level windows whose class (WM_CLASS's first part) is the
// given one: the windows of a program under Wine, whose process ids are not
// those of the process that started it.
QList<unsigned long> windowsOfClass(const QString& name);

// The colour the screen shows at a point.
QColor colourAt(QPoint screen);

// A picture of the whole X screen, ZEL_SCREENSHOTS/<desktop>-<name>.png,
// when ZEL_SCREENSHOTS names a folder (the evidence of a run by hand).
void screenshot(const char* name);

// The real pointer: moves to a point of the screen, in small steps when a
// button is down so that every step is a motion the program sees.
void pointerTo(QPoint screen);
void drag(int button, QPoint from, QPoint to);
void click(int button, QPoint at);

} // namespace zel::x11
