#include "platform/engine/component.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace pz {

Component::~Component() = default;

void Component::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    bool active = entity_ && entity_->activeInHierarchy();
    if (on && active && created_ && !started_) Engine::get().queueStart(*this);
    if (active) onActivationChanged(on);
}

bool Component::isActiveAndEnabled() const { return enabled_ && entity_ && entity_->activeInHierarchy(); }

void Component::invoke(std::function<void()> fn, float secs) {
    Engine::get().schedule(this, std::move(fn), Time::time + secs, 0);
}

void Component::invokeRepeating(std::function<void()> fn, float delay, float rate) {
    Engine::get().schedule(this, std::move(fn), Time::time + delay, rate > 0 ? rate : 0.0001f);
}

void Component::cancelInvokes() { Engine::get().cancelScheduled(this); }

bool Component::isInvoking() const { return Engine::get().hasScheduled(this); }

void Component::startRoutine(Routine r) {
    if (r.finished()) return;
    // Runs up to its first wait now, as a caller expects. Held outside the list while it runs,
    // so starting or stopping routines from inside it is safe.
    unsigned epoch = routineEpoch_;
    r.resume();
    if (r.finished() || epoch != routineEpoch_) return;
    routines_.push_back(std::move(r));
    Engine::get().addRoutineHolder(this);
}

void Component::stopRoutines() {
    ++routineEpoch_;
    routines_.clear();
}

size_t Component::routineCount() const {
    return std::count_if(routines_.begin(), routines_.end(), [](const Routine& r) { return !r.finished(); });
}

// ---- Routine ----

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::write(std::string("routine failed: ") + e.what());
    } catch (...) {
        Log::write("routine failed");
    }
}

bool Routine::due(bool endPhase) const {
    if (finished()) return false;
    const Wait& w = h_.promise().wait;
    switch (w.kind) {
    case Wait::None:
        return !endPhase;
    case Wait::NextFrame:
        return !endPhase && Engine::get().frameIndex() > w.frame;
    case Wait::ScaledUntil:
        return !endPhase && Time::time + 1e-9 >= w.at;
    case Wait::RealUntil:
        return !endPhase && Time::realtimeSinceStartup + 1e-9 >= w.at;
    case Wait::EndOfFrame:
        return endPhase && (Engine::get().frameIndex() > w.frame || w.at == 0);
    case Wait::Until:
        return !endPhase && (!w.ready || w.ready());
    }
    return false;
}

WaitAwaiter nextFrame() { return {Wait{Wait::NextFrame, 0, Engine::get().frameIndex(), {}}}; }
WaitAwaiter seconds(float s) { return {Wait{Wait::ScaledUntil, Time::time + s, 0, {}}}; }
WaitAwaiter realSeconds(float s) { return {Wait{Wait::RealUntil, Time::realtimeSinceStartup + s, 0, {}}}; }
WaitAwaiter until(std::function<bool()> ready) { return {Wait{Wait::Until, 0, 0, std::move(ready)}}; }

}  // namespace pz
