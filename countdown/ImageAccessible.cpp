/*
 * Registers a factory through which Qt's accessibility gets an interface for an Image, with role,
 * texts and actions worked out from the widget's current properties at each query, so nothing
 * needs syncing. Creating the interface also puts an event filter on the image, which turns each
 * later tooltip change into a notice that the description changed.
 */
#include "ImageAccessible.h"

#include "Image.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>

namespace zel {

namespace {

// Tells an assistive tool that the description changed with the tooltip, so
// the stopwatch's time it reads is the one on screen.
class TipWatch final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ToolTipChange) {
            QAccessibleEvent changed(watched, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&changed);
        }
        // False lets the event carry on to the image; the filter only observes.
        return false;
    }
};

class ImageAccessible final : public QAccessibleWidget {
public:
    explicit ImageAccessible(Image* image) : QAccessibleWidget(image) {
        // Owned by the image: gone with it, whoever holds the interface.
        image->installEventFilter(new TipWatch(image));
    }

    Image* image() const { return static_cast<Image*>(widget()); }
    bool isButton() const { return !image()->accessibleName().isEmpty(); }

    QAccessible::Role role() const override {
        return isButton() ? QAccessible::Button : QAccessible::Graphic;
    }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            return image()->accessibleName();
        case QAccessible::Description:
            // An explicit accessible description wins over the tooltip.
            return image()->accessibleDescription().isEmpty() ? image()->toolTip()
                                                              : image()->accessibleDescription();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QStringList actionNames() const override {
        if (isButton() && image()->isEnabled()) return {pressAction()};
        return {};
    }

    void doAction(const QString& action) override {
        // The conditions of actionNames() are tested again, since a caller can pass the action
        // name without asking for the list first. Only clicked() is emitted, with no mouseDown or
        // mouseUp around it.
        if (action == pressAction() && isButton() && image()->isEnabled()) emit image()->clicked();
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* imageInterface(const QString& className, QObject* object) {
    // The class name match is what makes the downcast below valid.
    if (className == QLatin1String(Image::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new ImageAccessible(static_cast<Image*>(object));
    return nullptr;
}

} // namespace

void installImageAccessibility() {
    // The static's initializer runs once, so later calls install no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(imageInterface);
        return true;
    }();
    (void)installed;
}

} // namespace zel
