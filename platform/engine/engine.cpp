#include "platform/engine/engine.h"

#include <algorithm>
#include <chrono>
#include <unordered_set>

#include "platform/engine/app.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace pz {
namespace {
Engine* g_current = nullptr;
constexpr float kMaxFrame = 0.1f;

double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Engine::Engine() {
    g_current = this;
    slots_.resize(1);  // index 0 is the empty handle
    Time::reset();
    App::reset();
}

Engine::~Engine() {
    std::vector<Entity*> all;
    for (EntityRef r : roots_)
        if (Entity* e = r.get()) all.push_back(e);
    destroyImmediate(all);
    systems_.clear();
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::get() { return *g_current; }
Engine* Engine::current() { return g_current; }

// ---- scheduling ----

void Engine::schedule(Component* c, std::function<void()> fn, double due, float rate) {
    scheduled_.push_back({c, EntityRef(c->entity_), std::move(fn), due, rate, scheduleOrder_++});
}

void Engine::cancelScheduled(Component* c) {
    std::erase_if(scheduled_, [c](const Scheduled& s) { return s.comp == c; });
}

bool Engine::hasScheduled(const Component* c) const {
    return std::any_of(scheduled_.begin(), scheduled_.end(), [c](const Scheduled& s) { return s.comp == c; });
}

void Engine::runScheduled() {
    std::vector<Scheduled> due;
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        if (it->due <= Time::time + 1e-9) {
            due.push_back(*it);
            if (it->rate > 0) {
                it->due += it->rate;
                ++it;
            } else {
                it = scheduled_.erase(it);
            }
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Scheduled& a, const Scheduled& b) {
        return a.due < b.due || (a.due == b.due && a.order < b.order);
    });
    for (auto& s : due) {
        Entity* e = s.owner.get();
        if (!e || e->destroyMarked_) continue;
        s.fn();
    }
    for (auto it = delayedDestroy_.begin(); it != delayedDestroy_.end();) {
        if (it->due <= Time::time + 1e-9) {
            if (Entity* e = it->e.get()) destroy(*e);
            it = delayedDestroy_.erase(it);
        } else {
            ++it;
        }
    }
}

void Engine::runRoutines(bool endPhase) {
    endPhase_ = endPhase;
    std::vector<Component*> holders = routineHolders_;
    for (Component* c : holders) {
        // A routine may have destroyed this holder's entity tree only at frame end, so c is valid.
        if (std::find(routineHolders_.begin(), routineHolders_.end(), c) == routineHolders_.end()) continue;
        if (c->entity_->destroyMarked_ || !c->entity_->activeInHierarchy()) continue;
        size_t n = c->routines_.size();
        for (size_t i = 0; i < n && i < c->routines_.size(); ++i) {
            if (!c->routines_[i].due(endPhase)) continue;
            Routine r = std::move(c->routines_[i]);
            unsigned epoch = c->routineEpoch_;
            r.resume();
            if (epoch != c->routineEpoch_) break;  // stopped from inside: r is dropped
            if (!r.finished()) c->routines_[i] = std::move(r);
        }
        std::erase_if(c->routines_, [](const Routine& r) { return r.finished(); });
    }
    std::erase_if(routineHolders_, [](Component* c) { return c->routines_.empty(); });
    endPhase_ = false;
}

// ---- the frame ----

template <class F>
void Engine::forStarted(F&& f) {
    size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        if (c->entity_->destroyMarked_ || !c->isActiveAndEnabled()) continue;
        f(*c);
    }
}

void Engine::startPending() {
    // Anything created in code and never awakened explicitly wakes now.
    for (Entity* e : std::vector<Entity*>(unawake_))
        if (!e->awake_ && !e->destroyMarked_ && (!e->parent() || e->parent()->awake_)) awaken(*e);
    unawake_.clear();
    std::vector<Component*> list;
    list.swap(pending_);
    for (Component* c : list) {
        c->queuedStart_ = false;
        if (c->started_ || c->entity_->destroyMarked_) continue;
        if (!c->isActiveAndEnabled()) continue;  // queued again when it becomes active
        c->started_ = true;
        live_.push_back(c);
        c->onStart();
    }
}

void Engine::physicsSteps(int n) {
    float saved = Time::deltaTime;
    for (int i = 0; i < n; ++i) {
        Time::deltaTime = Time::fixedDeltaTime;
        forStarted([](Component& c) { c.onPhysicsStep(); });
        for (System* s : systems_) s->physicsStep(Time::fixedDeltaTime);
    }
    Time::deltaTime = saved;
}

void Engine::flushDestroys() {
    while (!toDestroy_.empty()) {
        std::vector<EntityRef> list;
        list.swap(toDestroy_);
        std::vector<Entity*> tops;
        for (EntityRef r : list)
            if (Entity* e = r.get()) tops.push_back(e);
        destroyImmediate(tops);
    }
}

void Engine::frame(float dt, bool draw) {
    inFrame_ = true;
    ++frameIndex_;
    float real = std::clamp(dt, 0.f, kMaxFrame);
    Time::unscaledDeltaTime = real;
    Time::deltaTime = real * Time::timeScale;
    Time::time += Time::deltaTime;
    // A slow frame is capped for the simulation, but real time is what the clock says.
    Time::realtimeSinceStartup = wallClock_ ? wallClockBase_ + wallSeconds() : Time::realtimeSinceStartup + real;
    Time::tickTime += real;
    Time::frameCount++;

    for (System* s : systems_) s->beginFrame();
    startPending();

    physicsAccumulator_ += Time::deltaTime;
    int steps = 0;
    while (physicsAccumulator_ + 1e-7 >= Time::fixedDeltaTime && steps < 8) {
        physicsAccumulator_ -= Time::fixedDeltaTime;
        physicsSteps(1);
        ++steps;
    }
    if (steps == 8) physicsAccumulator_ = 0;

    forStarted([](Component& c) { c.onFrame(); });
    runScheduled();
    runRoutines(false);
    forStarted([](Component& c) { c.onLateFrame(); });
    for (System* s : systems_) s->afterFrameCalls();
    if (draw) drawAt(interpolationAlpha());
    runRoutines(true);
    flushDestroys();
    for (System* s : systems_) s->endFrame();
    inFrame_ = false;
    if (draw)
        for (System* s : systems_) s->endDisplayFrame();
}

void Engine::drawAt(float alpha) {
    for (System* s : systems_) s->beforeDraw(alpha);
    for (System* s : systems_) s->draw();
    for (System* s : systems_) s->afterDraw();
}

void Engine::drawOnly(float ahead) {
    float alpha = 1;
    if (Time::fixedDeltaTime > 0)
        alpha = std::clamp(float((physicsAccumulator_ + ahead * Time::timeScale) / Time::fixedDeltaTime), 0.f, 1.f);
    drawAt(alpha);
    for (System* s : systems_) s->endDisplayFrame();
}

void Engine::useWallClock(bool on) {
    wallClock_ = on;
    if (on) wallClockBase_ = Time::realtimeSinceStartup - wallSeconds();
}

float Engine::interpolationAlpha() const {
    if (Time::fixedDeltaTime <= 0) return 1;
    return std::clamp(float(physicsAccumulator_ / Time::fixedDeltaTime), 0.f, 1.f);
}

void Engine::addSystem(System* s) { systems_.push_back(s); }
void Engine::removeSystem(System* s) { std::erase(systems_, s); }

// Lives here because it reads the loop's phase.
WaitAwaiter endOfFrame() {
    Engine& e = Engine::get();
    return {Wait{Wait::EndOfFrame, e.inEndOfFramePhase() ? 1.0 : 0.0, e.frameIndex(), {}}};
}

}  // namespace pz
