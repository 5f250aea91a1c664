// The few controls of the attack window that need more than Qt's own
// widgets give: a text box that selects its text whenever the player enters
// it, a label that takes clicks, and a push button whose caption wraps.
#pragma once

#include "textbox.h"

#include <QLabel>
#include <QPushButton>

namespace attaque {

// Emits gotFocus() each time the box receives the focus from the mouse, the
// keyboard or the program, after the focus has been given, so a handler can
// set the selection. The window coming back to the front after a message box
// is not a new entry: the box then keeps the selection it had.
class EntryBox : public zel::TextBox {
    Q_OBJECT
public:
    using zel::TextBox::TextBox;

signals:
    void gotFocus();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The click that gave the focus must not move the caret over the
    // selection just made.
    bool enteredByPress_ = false;
};

// A label that emits clicked() when the left button is released over it.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A push button whose caption breaks onto a second line when it does not fit
// on one, as "Attente pour miliciens" needs in a big bold font.
class WrapButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace attaque
