// The program's pictures (":/pictures/….svg", compiled into this library),
// drawn by the program itself (as vectors from the SVG files, or on Windows
// from PNGs rendered from them at build time): window icons, the hand
// pointer and the images of the countdown window. An icon made by QIcon from
// an .svg file would load Qt's SVG icon plugin on the spot, at every window
// that opens; drawn here, no plugin is ever loaded.
#pragma once

#include <QString>

class QCursor;
class QIcon;
class QPainter;
class QPixmap;
class QRectF;

namespace zel {

// Draws the picture into the rectangle as vectors, at the painter's own
// resolution (sharp on a high-DPI screen). Draws nothing for an unknown
// picture; returns whether it drew.
bool paintPicture(QPainter& painter, const QString& picture, const QRectF& target);

// The picture on a transparent square pixmap, size x size device pixels.
QPixmap pixmapOf(const QString& picture, int size);

// A window icon drawn from a picture at the sizes desktops ask for.
QIcon iconOf(const QString& picture);

// The pointing-hand pointer shown over the main window's title strip and its
// buttons, with its hot spot on the tip of the index finger.
const QCursor& handCursor();

} // namespace zel
