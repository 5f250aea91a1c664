// ZeL's icon in the desktop's notification area (the system tray on
// Windows, a status notifier item or an XEmbed tray icon on Linux): its
// tooltip and the first line of its menu name the countdown that ends next
// and its time left, a click brings the strip forward, and its menu opens the
// other windows and ends the program as the close image does. Where the
// desktop has no tray there is no icon, and nothing else changes.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class QWidget;

namespace zel {

// A running countdown as the tray names it: what it counts, and its time
// text now.
struct RunningCountdown {
    QString name;
    QString text;
};

// What the tray says of these countdowns: the one with the least time left
// ("Construction ville 2 : 0:12:34"), or that none runs. Texts that do not
// read as a time are left out.
QString nextEndLine(const std::vector<RunningCountdown>& running);

class Tray : public QObject {
public:
    struct Actions {
        std::function<void()> forward; // a click on the icon
        std::function<void()> attack, transport, params;
        std::function<void()> quit;
    };
    // The running countdowns of one window, asked for at each refresh.
    using Source = std::function<std::vector<RunningCountdown>()>;

    // The tray of the strip, gone with it. The icon is made once the desktop
    // is known to have a notification area (on Linux after a look at the
    // session bus made in the background); never when it has none.
    Tray(QWidget* strip, Actions actions);
    ~Tray() override;

    // The tray of this run, or nullptr.
    static Tray* instance();
    // Adds a window's countdowns, until owner is destroyed.
    void addSource(QObject* owner, Source source);
    // A countdown changed: the tooltip and the menu's first line follow,
    // at most once a second.
    static void changed();

    // What the tooltip and the menu's first line say now.
    QString line() const;

private:
    void make();
    void refresh();
    void schedule();

    Actions actions_;
    QWidget* strip_;
    QSystemTrayIcon* icon_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* first_ = nullptr;
    QTimer* pace_ = nullptr;
    qint64 last_ = 0; // the true clock at the last refresh
    bool pending_ = false;
    std::vector<std::pair<QObject*, Source>> sources_;
};

} // namespace zel
