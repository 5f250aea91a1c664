#include "fakeplatform.h"

#include "assetlists.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace zel::test {

void FakePlatform::answer(const QString& text, std::function<void()> before) {
    answers_.emplace_back(text, std::move(before));
}

void FakePlatform::messageBox(const QString& text, MsgIcon icon, const QString& title) {
    messages.push_back({text, icon, title});
    if (whileMessageOpen) {
        // A message shown by the callback itself must not re-enter it.
        auto callback = std::move(whileMessageOpen);
        whileMessageOpen = nullptr;
        callback(messages.back());
    }
}

QString FakePlatform::inputBox(const QString& prompt, const QString& title,
                               const QString& defaultText) {
    inputs.push_back({prompt, title, defaultText});
    if (answers_.empty()) return {}; // no answer scripted: Cancel
    auto [text, before] = std::move(answers_.front());
    answers_.pop_front();
    if (before) before();
    return text;
}

namespace {

// A cue the program reaches for must be one it ships: a cue added to the
// code and not to cmake/assets.cmake would never sound for a player.
void expectShipped(const QString& alias) {
    EXPECT_TRUE(kCues.contains(alias)) << alias.toStdString() << " is no cue of cmake/assets.cmake";
}

} // namespace

void FakePlatform::soundPrepare(const QString&, const QString& alias) {
    expectShipped(alias);
    if (!soundsPrepared.contains(alias) && !soundsOpened.contains(alias)) soundsPrepared << alias;
}

void FakePlatform::soundOpen(const QString& path, const QString& alias) {
    expectShipped(alias);
    if (soundsOpened.contains(alias)) return; // an open alias stays as it is
    soundsOpened << alias;
    soundPaths << path;
}

void FakePlatform::soundPlayFromStart(const QString& alias) {
    if (soundsOpened.contains(alias)) soundsPlayed << alias;
}

void FakePlatform::setOnTop(QWidget* window, bool topmost) {
    onTop.push_back({window ? window->objectName() : QString(), topmost});
}

bool FakePlatform::moveBySystem(QWidget* window) {
    if (places || !window) return false;
    systemMoves << window->objectName();
    return true;
}

quint32 FakePlatform::notify(const QString& title, const QString& body, int passMs,
                             std::function<void()> lead) {
    const auto number = quint32(notices.size() + 1);
    notices.push_back({number, title, body, passMs, std::move(lead)});
    return number;
}

void FakePlatform::withdraw(quint32 notice) {
    if (notice > 0 && notice <= notices.size()) notices[notice - 1].withdrawn = true;
}

void FakePlatform::markUrgent(QWidget* window) {
    urgent << (window ? window->objectName() : QString());
}

} // namespace zel::test
