// Positions and sizes are kept in twips, 15 to a device-independent pixel;
// these helpers are the only place that converts.
#pragma once

#include <QRect>

class QWidget;

namespace zel {

constexpr int kTwipsPerPixel = 15;

int twipsToPx(double twips);
int pxToTwips(int px);
QRect twipsRect(int left, int top, int width, int height);

// A control's place and size inside its window, in twips.
void placeTwips(QWidget* control, int left, int top, int width, int height);

// A window's Left and Top are those of its outer frame.
int leftTwips(const QWidget* window);
int topTwips(const QWidget* window);
void moveTwips(QWidget* window, double left, double top);

} // namespace zel
