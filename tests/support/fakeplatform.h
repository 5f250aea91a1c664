// A platform for tests: records every message, input box, sound, layering
// change, desktop notice, urgent mark and end of program, and answers input boxes from a script. An
// answer or a message may run a callback first, which is how a test shows
// events happening while a modal box is open.
#pragma once

#include "platform.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

class QWidget;

namespace zel::test {

struct Message {
    QString text;
    MsgIcon icon;
    QString title;
};

struct InputCall {
    QString prompt;
    QString title;
    QString defaultText;
};

// A desktop notice as sent, and whether it was withdrawn since.
struct Notice {
    quint32 number;
    QString title;
    QString body;
    int passMs;                 // 0: stays until withdrawn
    std::function<void()> lead; // what a click on it runs
    bool withdrawn = false;
};

struct OnTopCall {
    QString window; // objectName of the window
    bool topmost;
};

class FakePlatform final : public Platform {
public:
    std::vector<Message> messages;
    std::vector<Message> boxesPrepared; // the icon and title of each readying (no text)
    std::vector<Message> boxesShown;    // each box put on the screen ahead of its loop
    std::vector<InputCall> inputs;
    std::vector<OnTopCall> onTop;
    std::vector<int> endings;
    std::vector<Notice> notices;
    QStringList urgent;         // objectName of each window marked urgent, in order
    QStringList soundsPrepared; // aliases readied ahead (first readying of each)
    QStringList soundsOpened;   // aliases actually opened (first open of each)
    QStringList soundsPlayed;   // aliases played, in order
    QStringList soundPaths;     // paths of the opened aliases
    QString folder;
    QString config; // the configuration folder; "" is the executable's folder
    QRect screen{0, 0, 1280 * 15, 1024 * 15};
    // The screens' usable areas, in twips; none given is the one screen above.
    QList<QRect> screenAreas;
    // A window system that places windows itself (Wayland) when false.
    bool places = true;
    // The windows whose drag was handed to the window system (objectName).
    QStringList systemMoves;
    // The fake clocks, in milliseconds: the true clock the countdowns count
    // on, and the wall clock (22 December 2026, 06:00 UTC).
    qint64 trueClock = 5'000'000;
    qint64 wallClock = 1'797'919'200'000;
    // The system's own clocks instead, for tests on real timers.
    bool realClocks = false;
    // The boot the true clock counts from; a restart of the computer names
    // another and starts the true clock again.
    QByteArray boot = QByteArrayLiteral("fake-boot-1");

    // Runs when a box is put on the screen ahead of its loop.
    std::function<void(const Message&)> whenBoxShown;
    // Runs while the message box is "open", before it is closed.
    std::function<void(const Message&)> whileMessageOpen;

    // Queues the answer of the next input box; before runs first.
    void answer(const QString& text, std::function<void()> before = {});
    // Answers not used yet.
    std::size_t pendingAnswers() const { return answers_.size(); }
    // Time goes by: both clocks move on.
    void pass(qint64 ms) {
        trueClock += ms;
        wallClock += ms;
    }

    void messageBox(const QString& text, MsgIcon icon, const QString& title) override;
    void messageBoxPrepare(MsgIcon icon, const QString& title) override {
        boxesPrepared.push_back({QString(), icon, title});
    }
    void messageBoxShow(const QString& text, MsgIcon icon, const QString& title) override {
        boxesShown.push_back({text, icon, title});
        if (whenBoxShown) whenBoxShown(boxesShown.back());
    }
    QString inputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override;
    void soundPrepare(const QString& path, const QString& alias) override;
    void soundOpen(const QString& path, const QString& alias) override;
    void soundPlayFromStart(const QString& alias) override;
    void setOnTop(QWidget* window, bool topmost) override;
    void endProgram(int status) override { endings.push_back(status); }
    QRect screenTwips(const QWidget*) override { return screen; }
    QList<QRect> screenAreasTwips() override {
        return screenAreas.isEmpty() ? QList<QRect>{screen} : screenAreas;
    }
    bool placesWindows() override { return places; }
    bool moveBySystem(QWidget* window) override;
    QString executableFolder() override { return folder; }
    QString configFolder() override { return config.isEmpty() ? folder : config; }
    qint64 trueClockMs() override { return realClocks ? Platform::trueClockMs() : trueClock; }
    // The moments waited for on the true clock, in order; a wait on the fake
    // clocks lets the time go by up to its moment.
    QList<qint64> clockWaits;
    void waitForTrueClock(qint64 ms) override {
        clockWaits << ms;
        if (realClocks) return Platform::waitForTrueClock(ms);
        if (ms > trueClock) pass(ms - trueClock);
    }
    qint64 wallClockMs() override { return realClocks ? Platform::wallClockMs() : wallClock; }
    QByteArray bootId() override { return realClocks ? Platform::bootId() : boot; }
    // One ZeL per settings file: the files asked for, and what a start finds
    // there (another ZeL that came forward, or did not answer: this start
    // then ends).
    QStringList soleFiles;
    SoleOnFile found = SoleOnFile::Alone;
    std::function<void()> comeForward;
    SoleOnFile soleOnFile(const QString& canonicalPath, std::function<void()> forward) override {
        soleFiles << canonicalPath;
        if (found == SoleOnFile::Alone) comeForward = std::move(forward);
        return found;
    }
    quint32 notify(const QString& title, const QString& body, int passMs,
                   std::function<void()> lead) override;
    void withdraw(quint32 notice) override;
    void markUrgent(QWidget* window) override;

private:
    std::deque<std::pair<QString, std::function<void()>>> answers_;
};

} // namespace zel::test
