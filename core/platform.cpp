#include "platform.h"

#include "native.h"
#include "twips.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>

namespace zel {

namespace {

// The program's texts break lines with CR LF, as on Windows; Qt's labels want LF.
QString shown(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

class QtPlatform final : public Platform {
public:
    void messageBox(const QString& text, MsgIcon icon, const QString& title) override {
        QMessageBox box(icon == MsgIcon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon, title,
                        shown(text), QMessageBox::NoButton);
        // A button of our own rather than the standard Ok: the standard one
        // asks the style for its icon, and reading that picture loads every
        // image-format plugin (and libjpeg) the first time, which made the
        // first end message of a run late. Return and Escape close it as well.
        QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
        box.exec();
    }

    QString inputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override {
        QInputDialog dialog;
        dialog.setWindowTitle(title);
        dialog.setLabelText(shown(prompt));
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
    QString configFolder() override {
        return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
            .filePath(QStringLiteral("zel"));
    }

private:
    int endStatus_ = 0;
};

Platform* installed = nullptr;

} // namespace

qint64 Platform::trueClockMs() {
    return native::trueClockMs();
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

bool Platform::soleOnFile(const QString& canonicalPath, std::function<void()> comeForward) {
    return native::soleOnFile(canonicalPath, std::move(comeForward));
}

quint32 Platform::notify(const QString& title, const QString& body) {
    return native::notify(title, shown(body));
}

void Platform::withdraw(quint32 notice) {
    native::withdraw(notice);
}

void Platform::markUrgent(QWidget* window) {
    if (window) QApplication::alert(window->window());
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
