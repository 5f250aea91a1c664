#include "secondtimer.h"

#include "platform.h"

#include <QPointer>

#include <algorithm>
#include <utility>
#include <vector>

namespace zel {

namespace {
qint64 phaseOf(qint64 ms) {
    return ((ms % 1000) + 1000) % 1000;
}
} // namespace

// The countdowns on the shared second, in the order they joined it. Each
// one's own timer is set for its moment of the shared second; the first of
// them to wake up (at or after that moment: a timer never comes early) brings
// the tick of every one due by then, and each sets its timer again. So there
// is one wake-up a second, however many countdowns run.
class SharedSecond {
public:
    static SharedSecond& instance() {
        // Never destroyed: a timer may go after the program's statics.
        static auto* shared = new SharedSecond;
        return *shared;
    }

    // Timer t follows the shared second from now on: set for its moment.
    void join(SecondTimer* t, qint64 now) {
        if (std::find(members_.begin(), members_.end(), t) == members_.end()) members_.push_back(t);
        choosePhase(now, t);
        arm(t, now);
    }

    // Timer t no longer follows it. The others keep their moment; the
    // shared second is chosen again as each of them sets its timer again.
    void leave(SecondTimer* t) {
        t->sharedAt_ = -1;
        members_.erase(std::remove(members_.begin(), members_.end(), t), members_.end());
    }

    // Timer t woke up: its tick, then that of every other countdown due by now.
    void wake(SecondTimer* t) {
        const qint64 now = platform().trueClockMs();
        std::vector<QPointer<SecondTimer>> due;
        for (SecondTimer* m : members_)
            if (m != t && m->isActive() && m->sharedAt_ <= now) due.emplace_back(m);
        emit t->due();
        // A tick may stop or start another countdown (an end's box, a closed
        // window): only those still due tick. A timer stopped as a whole
        // (its window closing) is not due.
        for (const QPointer<SecondTimer>& m : due)
            if (m && m->isActive() && m->sharedAt_ >= 0 && m->sharedAt_ <= now) emit m->due();
    }

private:
    // Its moment: the first moment of the shared second at or after its
    // countdown's next whole second not yet counted; now if that moment has
    // passed already (set again as the shared second moved).
    static qint64 nextSecond(const SecondTimer* t, qint64 now) {
        return now - t->countdown_.sinceLast(now) + 1000;
    }
    void arm(SecondTimer* t, qint64 now) {
        const qint64 next = nextSecond(t, now);
        t->sharedAt_ = std::max(now, next + phaseOf(phase_ - next));
        t->wakeIn(now, int(t->sharedAt_ - now));
    }

    // The shared second falls on the second of the countdown after which
    // the widest gap comes: every other countdown shows its change less than
    // a second (1000 ms less that gap) after its own second. Chosen again at
    // each countdown's tick, as countdowns start and stop. When it moves,
    // the countdowns set for the old one are set again, except those due
    // already, whose timer is about to come.
    void choosePhase(qint64 now, const SecondTimer* armedNext) {
        if (members_.empty()) return;
        std::vector<qint64> phases;
        phases.reserve(members_.size());
        for (const SecondTimer* m : members_)
            phases.push_back(phaseOf(nextSecond(m, now)));
        std::sort(phases.begin(), phases.end());
        qint64 phase = phases.back(), widest = 1000 - (phases.back() - phases.front());
        for (std::size_t k = 0; k + 1 < phases.size(); ++k)
            if (phases[k + 1] - phases[k] > widest) {
                widest = phases[k + 1] - phases[k];
                phase = phases[k];
            }
        if (phase == std::exchange(phase_, phase)) return;
        for (SecondTimer* m : members_)
            if (m != armedNext && m->sharedAt_ > now) arm(m, now);
    }

    std::vector<SecondTimer*> members_;
    qint64 phase_ = -1;
};

SecondTimer::SecondTimer(Countdown& countdown, QObject* parent)
    : QTimer(parent), countdown_(countdown) {
    setInterval(1000);
    // Precise: a coarse timer may slip by up to 5 % a tick.
    setTimerType(Qt::PreciseTimer);
    connect(this, &QTimer::timeout, this, &SecondTimer::onTimeout);
}

SecondTimer::~SecondTimer() {
    SharedSecond::instance().leave(this);
}

void SecondTimer::onTimeout() {
    // A timer set ahead of the ending tick waits for its moment first.
    if (endAt_ >= 0) platform().waitForTrueClock(std::exchange(endAt_, -1));
    if (sharedAt_ >= 0)
        SharedSecond::instance().wake(this);
    else
        emit due();
}

void SecondTimer::wakeIn(qint64 now, int ms) {
    wakeAt_ = now + ms;
    start(ms);
}

void SecondTimer::follow() {
    endAt_ = -1;
    const qint64 now = platform().trueClockMs();
    if (!countdown_.running()) {
        SharedSecond::instance().leave(this);
        stop();
        return;
    }
    // The ticks a player hears come on the countdown's own second.
    if (countdown_.endsAtNext() || countdown_.warnsAtNext()) {
        SharedSecond::instance().leave(this);
        const int until = countdown_.untilNext(now);
        if (countdown_.endsAtNext() && until > kEndAheadMs) {
            endAt_ = now + until;
            wakeIn(now, until - kEndAheadMs);
        } else {
            wakeIn(now, until);
        }
        return;
    }
    SharedSecond::instance().join(this, now);
}

Countdown::Tick SecondTimer::tick() {
    const Countdown::Tick t = countdown_.tick(platform().trueClockMs());
    follow();
    return t;
}

} // namespace zel
