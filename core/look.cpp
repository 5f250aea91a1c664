#include "look.h"

#include <QFontDatabase>
#include <QWidget>

namespace zel {

QFont verdana(double pointSize, bool bold) {
    // One family, chosen once: a first family that is not installed makes
    // font lookups ask fontconfig for its fallbacks, which slowed the main
    // window's start-up.
    static const QString family = QFontDatabase::hasFamily(QStringLiteral("Verdana"))
                                      ? QStringLiteral("Verdana")
                                      : QStringLiteral("DejaVu Sans");
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

void setBackground(QWidget* control, const QColor& color) {
    QPalette p = control->palette();
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Window, color);
    control->setPalette(p);
    control->setAutoFillBackground(true);
}

QColor background(const QWidget* control) {
    return control->palette().color(QPalette::Base);
}

void setTextColor(QWidget* control, const QColor& color) {
    QPalette p = control->palette();
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::ButtonText, color);
    control->setPalette(p);
}

QColor textColor(const QWidget* control) {
    return control->palette().color(QPalette::Text);
}

} // namespace zel
