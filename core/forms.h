// The single windows of the program. Each is defined once by name with a
// factory that creates it and runs its load step; showing it creates it the
// first time, brings it forward while it is open, and after it is closed
// (it deletes itself on close) the next showing starts afresh.
#pragma once

#include <QString>
#include <Qt>

#include <functional>

class QWidget;

namespace zel::forms {

using Factory = std::function<QWidget*()>;

// The frame of the attack, transport and parameters windows: a title bar
// with a close box only (no minimise or maximise button).
inline constexpr Qt::WindowFlags kCloseBoxOnly =
    Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;

// Defines the window shown under this name; the factory's widget must bear the
// same objectName and delete itself on close (Qt::WA_DeleteOnClose).
void define(const QString& name, Factory factory);

// Shows the window, modeless and without owner; returns it, or nullptr when
// no window of that name is defined.
QWidget* show(const QString& name);

// The open window of that name, or nullptr.
QWidget* find(const QString& name);

// Forgets every open instance and every definition (tests).
void reset();

} // namespace zel::forms
