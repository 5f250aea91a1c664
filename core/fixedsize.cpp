#include "fixedsize.h"

#include <QEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QWidget>

namespace zel {

namespace {

class SizeKeeper final : public QObject {
public:
    explicit SizeKeeper(QWidget* window) : QObject(window), window_(window) {
        setObjectName(QStringLiteral("zel_size_keeper"));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_ || event->type() != QEvent::Resize) return false;
        const QSize fixed = window_->minimumSize();
        const QSize given = static_cast<QResizeEvent*>(event)->size();
        if (fixed != window_->maximumSize() || given == fixed) {
            refused_ = QSize();
            return false;
        }
        // Given again the size just refused: the window system insists.
        if (given == refused_) return false;
        refused_ = given;
        // After the event, which the widget takes in first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (window_ && window_->minimumSize() == window_->maximumSize())
                    window_->resize(window_->minimumSize());
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    QPointer<QWidget> window_;
    QSize refused_; // the last size the window system gave and was refused
};

} // namespace

void fixSize(QWidget* window, QSize size) {
    window->setFixedSize(size);
    if (!window->findChild<SizeKeeper*>(QStringLiteral("zel_size_keeper"),
                                        Qt::FindDirectChildrenOnly))
        new SizeKeeper(window);
}

} // namespace zel
