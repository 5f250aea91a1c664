#include "platform.h"

#include "messagebox.h"
#include "native.h"
#include "twips.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace zel {

namespace {

class QtPlatform final : public Platform {
public:
    void messageBox(const QString& text, MsgIcon icon, const QString& title) override {
        // The box already on the screen when it is this one.
        std::unique_ptr<MessageBox> box;
        if (shown_ && shownText_ == text && shown_->looks(icon, title)) {
            box.reset(shown_.data());
            shown_.clear();
        } else {
            box = takeBox(icon, title);
            box->setMessage(text);
        }
        box->exec();
    }

    void messageBoxShow(const QString& text, MsgIcon icon, const QString& title) override {
        std::unique_ptr<MessageBox> box = takeBox(icon, title);
        box->setMessage(text);
        // Modal from its first map, as its loop makes it: the window manager
        // is told the same as for a box shown by its loop.
        box->setAttribute(Qt::WA_ShowModal, true);
        box->show();
        native::putEndBoxAbove(box.get());
        native::flushWindowSystem();
        delete shown_.data();
        shown_ = box.release();
        shownText_ = text;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, shown_.data(),
                         &QObject::deleteLater);
    }

    void messageBoxPrepare(MsgIcon icon, const QString& title) override {
        if (ready_ && ready_->looks(icon, title)) return;
        delete ready_.data();
        ready_ = new MessageBox(icon, title);
        // Built now, hidden: its style, fonts, icon and layout are ready, and
        // its window exists on the display, not yet mapped.
        ready_->ensurePolished();
        ready_->winId();
        // A box still readied when the program ends goes before the application.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, ready_.data(),
                         &QObject::deleteLater);
    }

    QString inputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override {
        QInputDialog dialog;
        dialog.setWindowTitle(title);
        // The prompt as it is, never as markup. Its label names the text box
        // as its buddy, for which a "&" marks a shortcut letter: "&&" shows one.
        dialog.setLabelText(labelText(prompt).replace(u'&', QStringLiteral("&&")));
        if (auto* label = dialog.findChild<QLabel*>()) label->setTextFormat(Qt::PlainText);
        dialog.setTextValue(defaultText);
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setOkButtonText(QStringLiteral("OK"));
        dialog.setCancelButtonText(QStringLiteral("Annuler"));
        return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
    }

    void soundPrepare(const QString& path, const QString& alias) override {
        native::soundPrepare(path, alias);
    }
    void soundOpen(const QString& path, const QString& alias) override {
        native::soundOpen(path, alias);
    }
    void soundPlayFromStart(const QString& alias) override { native::soundPlayFromStart(alias); }
    void setOnTop(QWidget* window, bool topmost) override { native::setOnTop(window, topmost); }

    void endProgram(int status) override {
        // The first failure stands: a file that could not be written on the
        // way out is not turned into success by the window's ending after it.
        if (endStatus_ == 0) endStatus_ = status;
        QCoreApplication::exit(endStatus_);
    }

    QRect screenTwips(const QWidget* window) override {
        QScreen* screen = window && window->isVisible() ? window->screen() : nullptr;
        if (!screen) screen = QGuiApplication::primaryScreen();
        if (!screen) return {};
        const QRect g = screen->geometry();
        return {pxToTwips(g.x()), pxToTwips(g.y()), pxToTwips(g.width()), pxToTwips(g.height())};
    }

    QString executableFolder() override { return QCoreApplication::applicationDirPath(); }
    QString configFolder() override { return native::configFolder(); }

private:
    // The box readied for this look, if there is one; a new one otherwise
    // (and for a second box while the first is open).
    std::unique_ptr<MessageBox> takeBox(MsgIcon icon, const QString& title) {
        std::unique_ptr<MessageBox> box;
        if (ready_ && ready_->looks(icon, title)) box.reset(ready_.data());
        if (box)
            ready_.clear();
        else
            box = std::make_unique<MessageBox>(icon, title);
        return box;
    }

    int endStatus_ = 0;
    QPointer<MessageBox> ready_;
    // The box put on the screen ahead of its loop, and its text.
    QPointer<MessageBox> shown_;
    QString shownText_;
};

Platform* installed = nullptr;

} // namespace

void Platform::messageBoxPrepare(MsgIcon, const QString&) {}

void Platform::messageBoxShow(const QString&, MsgIcon, const QString&) {}

qint64 Platform::trueClockMs() {
    return native::trueClockMs();
}

void Platform::waitForTrueClock(qint64 ms) {
    // A wait longer than this is no wait for a moment just ahead: the clock
    // was read far from it.
    constexpr qint64 kLongestWaitMs = 50;
    const qint64 now = trueClockMs();
    if (ms > now && ms - now <= kLongestWaitMs) native::sleepUntilTrueClock(ms);
}

qint64 Platform::wallClockMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

QList<QRect> Platform::screenAreasTwips() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect a = screen->availableGeometry();
        areas << QRect(pxToTwips(a.x()), pxToTwips(a.y()), pxToTwips(a.width()),
                       pxToTwips(a.height()));
    }
    return areas;
}

bool Platform::placesWindows() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool Platform::moveBySystem(QWidget* window) {
    if (placesWindows() || !window) return false;
    QWindow* handle = window->windowHandle();
    return handle && handle->startSystemMove();
}

QByteArray Platform::bootId() {
    return native::bootId();
}

SoleOnFile Platform::soleOnFile(const QString& canonicalPath, std::function<void()> comeForward) {
    return native::soleOnFile(canonicalPath, std::move(comeForward));
}

quint32 Platform::notify(const QString& title, const QString& body, int passMs,
                         std::function<void()> lead) {
    const quint32 notice = native::notify(title, labelText(body), passMs, std::move(lead));
    // Some services keep a notice past the time it asked for: it goes then
    // all the same. Withdrawn already (by the service or the program), this
    // does nothing.
    if (notice != 0 && passMs > 0)
        QTimer::singleShot(passMs, QCoreApplication::instance(),
                           [notice] { native::withdraw(notice); });
    return notice;
}

void Platform::withdraw(quint32 notice) {
    native::withdraw(notice);
}

void Platform::markUrgent(QWidget* window) {
    if (window) native::markUrgent(window->window());
}

Platform& qtPlatform() {
    static QtPlatform instance;
    return instance;
}

Platform& platform() {
    return installed ? *installed : qtPlatform();
}

void installPlatform(Platform* replacement) {
    installed = replacement;
}

void tellPlayer(const QString& text, bool error) {
    native::tellPlayer(text, error);
}

QByteArray windowSystemToAskFor() {
    return native::windowSystemToAskFor();
}

} // namespace zel
