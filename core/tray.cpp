#include "tray.h"

#include "native.h"
#include "platform.h"
#include "timetext.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace zel {

namespace {

// A refresh comes at most this often.
constexpr qint64 kPaceMs = 1000;

const QString kNoneRunning = QStringLiteral("Aucun décompte en cours");

QPointer<Tray>& current() {
    static QPointer<Tray> tray;
    return tray;
}

// The platforms of the tests and of the headless runs have no desktop.
bool desktopPlatform() {
    const QString name = QGuiApplication::platformName();
    return name != u"offscreen" && name != u"minimal";
}

} // namespace

QString nextEndLine(const std::vector<RunningCountdown>& running) {
    const RunningCountdown* next = nullptr;
    int least = 0;
    for (const RunningCountdown& r : running) {
        const std::optional<int> left = LitTemps(r.text);
        if (!left) continue;
        if (!next || *left < least) {
            next = &r;
            least = *left;
        }
    }
    return next ? next->name + QStringLiteral(" : ") + next->text : kNoneRunning;
}

Tray::Tray(QWidget* strip, Actions actions)
    : QObject(strip), actions_(std::move(actions)), strip_(strip) {
    current() = this;
    if (!desktopPlatform()) return;
    QPointer<Tray> self(this);
    native::whenTrayPossible([self] {
        if (self) self->make();
    });
}

Tray::~Tray() {
    // The menu is a window of its own, without a parent.
    delete menu_;
}

Tray* Tray::instance() {
    return current().data();
}

void Tray::addSource(QObject* owner, Source source) {
    sources_.emplace_back(owner, std::move(source));
    connect(owner, &QObject::destroyed, this, [this, owner] {
        std::erase_if(sources_, [owner](const auto& s) { return s.first == owner; });
        changed();
    });
    changed();
}

void Tray::changed() {
    if (Tray* tray = instance()) tray->schedule();
}

QString Tray::line() const {
    std::vector<RunningCountdown> running;
    for (const auto& [owner, source] : sources_) {
        const std::vector<RunningCountdown> some = source();
        running.insert(running.end(), some.begin(), some.end());
    }
    return nextEndLine(running);
}

void Tray::make() {
    if (icon_ || !QSystemTrayIcon::isSystemTrayAvailable()) return;
    menu_ = new QMenu;
    menu_->setObjectName(QStringLiteral("MenuZone"));
    first_ = menu_->addAction(line());
    first_->setEnabled(false);
    menu_->addSeparator();
    auto add = [this](const QString& text, const std::function<void()>& run) {
        connect(menu_->addAction(text), &QAction::triggered, this, [run] {
            if (run) run();
        });
    };
    add(QStringLiteral("Afficher ZeL"), actions_.forward);
    add(QStringLiteral("Fenêtre d'attaque"), actions_.attack);
    add(QStringLiteral("Fenêtre de transport"), actions_.transport);
    add(QStringLiteral("Paramètres"), actions_.params);
    menu_->addSeparator();
    add(QStringLiteral("Fermer"), actions_.quit);

    icon_ = new QSystemTrayIcon(QApplication::windowIcon(), this);
    icon_->setObjectName(QStringLiteral("IconeZone"));
    icon_->setContextMenu(menu_);
    icon_->setToolTip(QStringLiteral("ZeL\n") + line());
    connect(icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason why) {
                if (why != QSystemTrayIcon::Trigger && why != QSystemTrayIcon::DoubleClick) return;
                if (actions_.forward) actions_.forward();
                // The click on the icon lets its program take the foreground, which
                // Windows keeps from a program in the background otherwise.
                native::takeForeground(strip_);
            });
    // A click on the notification of an end leads to its box, or else to
    // the strip.
    connect(icon_, &QSystemTrayIcon::messageClicked, this, [this] {
        if (native::noticeClicked()) return;
        if (QWidget* box = QApplication::activeModalWidget()) {
            box->raise();
            box->activateWindow();
        } else if (actions_.forward) {
            actions_.forward();
        }
    });
    // The menu's first line is also brought up to date as it opens.
    connect(menu_, &QMenu::aboutToShow, this, [this] {
        first_->setText(line());
        // A menu opened from the tray belongs to a program in the background:
        // the program takes the foreground as it opens, as Windows lets the
        // icon's program do at its click, so that the menu takes the keys.
        native::takeForeground(strip_);
    });
    pace_ = new QTimer(this);
    pace_->setSingleShot(true);
    connect(pace_, &QTimer::timeout, this, &Tray::refresh);
    last_ = platform().trueClockMs();
    icon_->show();
}

void Tray::schedule() {
    if (!icon_ || pending_) return;
    pending_ = true;
    // Every countdown of a tick changes before the refresh, and the refresh
    // follows the last by at least a second.
    const qint64 since = platform().trueClockMs() - last_;
    pace_->start(int(std::clamp<qint64>(kPaceMs - since, 0, kPaceMs)));
}

void Tray::refresh() {
    pending_ = false;
    last_ = platform().trueClockMs();
    const QString now = line();
    const QString tip = QStringLiteral("ZeL\n") + now;
    if (icon_->toolTip() != tip) icon_->setToolTip(tip);
    if (first_->text() != now) first_->setText(now);
}

} // namespace zel
