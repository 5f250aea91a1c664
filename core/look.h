// Fonts and colours of the windows.
#pragma once

#include <QColor>
#include <QFont>

class QWidget;

namespace zel {

// Verdana at the given size, or DejaVu Sans, a close sans-serif, where
// Verdana is not installed.
QFont verdana(double pointSize, bool bold = false);

// Background of a text box, list or label (a label gets filled).
void setBackground(QWidget* control, const QColor& color);
QColor background(const QWidget* control);
void setTextColor(QWidget* control, const QColor& color);
QColor textColor(const QWidget* control);

namespace colours {
inline const QColor white{255, 255, 255};
inline const QColor darkBlue{0, 0, 192};
inline const QColor blue{0, 0, 255};
inline const QColor red{255, 0, 0};
inline const QColor lightOrange{255, 192, 128};
inline const QColor lightPink{255, 192, 192};
} // namespace colours

} // namespace zel
