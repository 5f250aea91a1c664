// An image used as a button, as the countdown window's title strip carries
// them: it draws one of the program's pictures at the screen's own resolution
// (sharp on a high-DPI screen), emits clicked() for a left click, and reports
// the mouse with the pointer's position in twips relative to the image.
#pragma once

#include <QWidget>

namespace zel {

class Image : public QWidget {
    Q_OBJECT
public:
    explicit Image(const QString& picture, QWidget* parent = nullptr);

    // The resource path of the picture shown (":/pictures/or.svg").
    const QString& picture() const { return picture_; }
    void setPicture(const QString& path);

    // Changes the tooltip; a tip already on screen for this image shows the
    // new text at once, so a countdown read from its tip keeps moving.
    void changeToolTip(const QString& text);

signals:
    void clicked();
    // x and y in twips relative to the image.
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);
    void mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, float x, float y);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointF twipsAt(const QMouseEvent* event) const;

    QString picture_;
    bool armed_ = false; // a left press on the image waiting for its release
};

} // namespace zel
