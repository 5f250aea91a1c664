#include "countdown.h"

#include "timetext.h"

#include <optional>

namespace zel {

namespace {
const QString kZero = QStringLiteral("0:00:00");
}

void Countdown::start(const QString& text, qint64 nowMs, qint64 msIntoSecond) {
    text_ = text;
    state_ = State::Running;
    count_.start(nowMs, msIntoSecond);
    changed();
}

void Countdown::stop() {
    if (state_ == State::Idle) return;
    state_ = State::Idle;
    changed();
}

void Countdown::markEnded(const QString& text) {
    text_ = text;
    state_ = State::Ended;
    changed();
}

void Countdown::setText(const QString& text, qint64 nowMs) {
    if (text == text_) return;
    text_ = text;
    if (state_ == State::Running) count_.start(nowMs);
    changed();
}

namespace {
// The seconds of a time text whose next second is plainly one less (no
// wrap past a day, not at zero), read once: asked at every tick, where
// writing the next second's text would cost more than the tick itself.
std::optional<int> plainSeconds(QStringView text) {
    const auto t = LitTemps(text);
    return t && *t >= 2 && *t < 86400 ? t : std::nullopt;
}
} // namespace

bool Countdown::endsAtNext() const {
    if (!running()) return false;
    if (plainSeconds(text_)) return false;
    return RetireSecondes(text_, 1) == kZero;
}

bool Countdown::warnsAtNext() const {
    if (!running() || warning_ != Warning::At15s) return false;
    if (const auto t = plainSeconds(text_)) return *t == 16; // 0:00:16 to 0:00:15
    return Avertit15(text_, RetireSecondes(text_, 1));
}

Countdown::Tick Countdown::tick(qint64 nowMs) {
    if (state_ != State::Running) return {};
    const int seconds = count_.take(nowMs);
    if (seconds == 0) return {};
    const QString left = RetireSecondes(text_, seconds);
    if (left.isEmpty()) {
        // Changed from outside into something that is not a time (pasted
        // with the mouse): idle, as for a time the player's Enter refuses.
        state_ = State::Idle;
        changed();
        return {Event::Stopped, seconds};
    }
    const QString before = text_;
    text_ = left;
    // Heard once, on the tick that passes 15 seconds left, unless that same
    // tick ends the countdown.
    if (warning_ == Warning::At15s && Avertit15(before, left)) return {Event::Warning, seconds};
    if (left != kZero) return {Event::Nothing, seconds};
    state_ = State::Ended;
    changed();
    return {Event::End, seconds};
}

} // namespace zel
