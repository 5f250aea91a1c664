// A platform that passes every call on to another one; a test overrides only
// the calls it wants real (the Qt layering, the real end of the event loop)
// and keeps the fake for the rest.
#pragma once

#include "platform.h"

namespace zel::test {

// Holds no state but a reference: each override hands its arguments to the target and returns the
// target's result, so recordings, scripted answers and clocks stay in the target. A subclass
// override takes effect for calls made through this object; calls the target makes on itself still
// reach the target's own methods.
class ForwardingPlatform : public Platform {
public:
    // The target is borrowed, so it must outlive this object.
    explicit ForwardingPlatform(Platform& to) : to_(to) {}

    void messageBox(const QString& text, MsgIcon icon, const QString& title) override {
        to_.messageBox(text, icon, title);
    }
    void messageBoxPrepare(MsgIcon icon, const QString& title) override {
        to_.messageBoxPrepare(icon, title);
    }
    void messageBoxShow(const QString& text, MsgIcon icon, const QString& title) override {
        to_.messageBoxShow(text, icon, title);
    }
    QString inputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override {
        return to_.inputBox(prompt, title, defaultText);
    }
    void soundPrepare(const QString& path, const QString& alias) override {
        to_.soundPrepare(path, alias);
    }
    void soundOpen(const QString& path, const QString& alias) override {
        to_.soundOpen(path, alias);
    }
    void soundPlayFromStart(const QString& alias) override { to_.soundPlayFromStart(alias); }
    void setOnTop(QWidget* window, bool topmost) override { to_.setOnTop(window, topmost); }
    void endProgram(int status) override { to_.endProgram(status); }
    QRect screenTwips(const QWidget* window) override { return to_.screenTwips(window); }
    QList<QRect> screenAreasTwips() override { return to_.screenAreasTwips(); }
    bool placesWindows() override { return to_.placesWindows(); }
    bool moveBySystem(QWidget* window) override { return to_.moveBySystem(window); }
    QString executableFolder() override { return to_.executableFolder(); }
    QString configFolder() override { return to_.configFolder(); }
    // Clock reads and waits belong on one target. With FakePlatform's fake clocks at 5,000,000,
    // waiting for 5,000,250 moves both its clocks on by 250, which a clock read from elsewhere
    // would not show.
    qint64 trueClockMs() override { return to_.trueClockMs(); }
    void waitForTrueClock(qint64 ms) override { to_.waitForTrueClock(ms); }
    qint64 wallClockMs() override { return to_.wallClockMs(); }
    QByteArray bootId() override { return to_.bootId(); }
    SoleOnFile soleOnFile(const QString& canonicalPath,
                          std::function<void()> comeForward) override {
        // The callback arrives by value and is used once, so it is moved on; the target decides
        // whether to keep it.
        return to_.soleOnFile(canonicalPath, std::move(comeForward));
    }
    quint32 notify(const QString& title, const QString& body, int passMs,
                   std::function<void()> lead) override {
        // The number returned is the target's own and must come back unchanged in withdraw:
        // FakePlatform counts from 1 and finds notice 1 at index 0.
        return to_.notify(title, body, passMs, std::move(lead));
    }
    void withdraw(quint32 notice) override { to_.withdraw(notice); }
    void markUrgent(QWidget* window) override { to_.markUrgent(window); }

private:
    // A reference cannot be reseated, so one target serves for this object's whole life.
    Platform& to_;
};

} // namespace zel::test
