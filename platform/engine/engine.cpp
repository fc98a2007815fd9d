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

// ---- entities ----

Entity& Engine::createEntity(std::string name, Entity* parent) {
    uint32_t idx;
    if (!free_.empty()) {
        idx = free_.back();
        free_.pop_back();
    } else {
        idx = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[idx];
    s.e.reset(new Entity());
    Entity& e = *s.e;
    e.engine_ = this;
    e.index_ = idx;
    e.gen_ = s.gen;
    e.name = std::move(name);
    e.transform.owner_ = &e;
    if (parent) {
        e.parent_ = EntityRef(parent);
        parent->children_.push_back(EntityRef(&e));
    } else {
        roots_.push_back(EntityRef(&e));
    }
    unawake_.push_back(&e);
    return e;
}

void Engine::awaken(Entity& root) {
    if (root.destroyMarked_) return;
    if (!root.awake_) {
        root.awake_ = true;
        if (root.activeInHierarchy()) {
            // Index loop: onCreate may add components to its own entity.
            for (size_t i = 0; i < root.components_.size(); ++i) {
                Component& c = *root.components_[i];
                if (c.created_) continue;
                c.created_ = true;
                c.onCreate();
                if (c.isActiveAndEnabled()) queueStart(c);
            }
        }
    }
    for (size_t i = 0; i < root.children_.size(); ++i)
        if (Entity* ch = root.children_[i].get()) awaken(*ch);
}

void Engine::componentAttached(Component& c) {
    Entity& e = *c.entity_;
    if (e.awake_ && e.activeInHierarchy()) {
        c.created_ = true;
        c.onCreate();
        if (c.isActiveAndEnabled()) queueStart(c);
    }
}

void Engine::queueStart(Component& c) {
    if (c.started_ || c.queuedStart_) return;
    c.queuedStart_ = true;
    pending_.push_back(&c);
}

void Engine::addRoutineHolder(Component* c) {
    if (std::find(routineHolders_.begin(), routineHolders_.end(), c) == routineHolders_.end())
        routineHolders_.push_back(c);
}

void Engine::markTree(Entity& e) {
    if (e.destroyMarked_) return;
    e.destroyMarked_ = true;
    for (auto& c : e.children_)
        if (Entity* ch = c.get()) markTree(*ch);
}

void Engine::destroy(Entity& e) {
    if (e.destroyMarked_) return;
    markTree(e);
    toDestroy_.push_back(EntityRef(&e));
}

void Engine::destroy(Entity& e, float secs) {
    if (secs <= 0) return destroy(e);
    delayedDestroy_.push_back({EntityRef(&e), Time::time + secs});
}

void Engine::destroyImmediate(Entity& e) { destroyImmediate(std::vector<Entity*>{&e}); }

void Engine::destroyImmediate(const std::vector<Entity*>& tops) {
    // Each tree once, even when a top is also inside another top's tree.
    std::vector<Entity*> tree;
    std::unordered_set<Entity*> seen;
    std::vector<Entity*> heads;
    std::function<void(Entity&)> collect = [&](Entity& x) {
        if (!seen.insert(&x).second) return;
        tree.push_back(&x);
        for (auto& c : x.children_)
            if (Entity* ch = c.get()) collect(*ch);
    };
    for (Entity* t : tops) {
        if (seen.count(t)) continue;
        markTree(*t);
        heads.push_back(t);
        collect(*t);
    }
    // onDestroy for every tree first, then free: a component may still read a sibling.
    for (Entity* x : tree)
        for (size_t i = 0; i < x->components_.size(); ++i) {
            Component& c = *x->components_[i];
            if (c.created_) c.onDestroy();
        }
    for (Entity* x : tree)
        for (System* s : systems_) s->entityDestroyed(*x);
    // One pass over each list for the whole batch: a scene of N entities frees in O(N), not
    // O(N²) as a pass per entity would.
    std::unordered_set<Entity*> headSet;
    std::vector<Entity*> parents;
    for (Entity* h : heads) {
        if (seen.count(h->parent())) continue;  // inside another head's tree: freed with it
        headSet.insert(h);
        if (Entity* p = h->parent()) parents.push_back(p);
    }
    auto cut = [&](const EntityRef& r) { return headSet.count(r.get()) != 0; };
    std::erase_if(roots_, cut);
    for (Entity* p : parents) std::erase_if(p->children_, cut);
    freeTrees(tree, seen);
}

void Engine::freeTrees(const std::vector<Entity*>& tree, const std::unordered_set<Entity*>& entities) {
    std::unordered_set<Component*> gone;
    for (Entity* e : tree)
        for (auto& c : e->components_) gone.insert(c.get());
    if (!gone.empty()) {
        auto dead = [&](Component* c) { return gone.count(c) != 0; };
        std::erase_if(live_, dead);
        std::erase_if(pending_, dead);
        std::erase_if(routineHolders_, dead);
        std::erase_if(scheduled_, [&](const Scheduled& s) { return gone.count(s.comp) != 0; });
    }
    std::erase_if(unawake_, [&](Entity* e) { return entities.count(e) != 0; });
    // Children before parents, as the tree was freed before.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        uint32_t idx = (*it)->index_;
        Slot& s = slots_[idx];
        std::unique_ptr<Entity> hold = std::move(s.e);  // handles read dead before destructors run
        s.gen++;
        free_.push_back(idx);
        hold.reset();
    }
}

Entity* Engine::resolve(uint32_t index, uint32_t gen) const {
    if (index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    return (s.e && s.gen == gen) ? s.e.get() : nullptr;
}

void Engine::forEachEntity(const std::function<void(Entity&)>& fn) const {
    std::function<void(Entity&)> walk = [&](Entity& e) {
        fn(e);
        for (size_t i = 0; i < e.children_.size(); ++i)
            if (Entity* c = e.children_[i].get()) walk(*c);
    };
    for (size_t i = 0; i < roots_.size(); ++i)
        if (Entity* e = roots_[i].get()) walk(*e);
}

size_t Engine::entityCount() const { return slots_.size() - 1 - free_.size(); }

Entity* Engine::find(std::string_view name) const {
    Entity* found = nullptr;
    forEachEntity([&](Entity& e) {
        if (!found && !e.destroyMarked_ && e.name == name && e.activeInHierarchy()) found = &e;
    });
    return found;
}

Entity* Engine::findPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots_) {
        Entity* e = r.get();
        if (!e || e->name != first) continue;
        if (slash == std::string_view::npos) return e;
        if (Entity* hit = e->findPath(path.substr(slash + 1))) return hit;
    }
    return nullptr;
}

Entity* Engine::findWithTag(std::string_view tag) const {
    Entity* found = nullptr;
    forEachEntity([&](Entity& e) {
        if (!found && !e.destroyMarked_ && e.tag == tag && e.activeInHierarchy()) found = &e;
    });
    return found;
}

std::vector<Entity*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<Entity*> out;
    forEachEntity([&](Entity& e) {
        if (!e.destroyMarked_ && e.tag == tag && e.activeInHierarchy()) out.push_back(&e);
    });
    return out;
}

std::vector<Entity*> Engine::roots() const {
    std::vector<Entity*> out;
    for (auto& r : roots_)
        if (Entity* e = r.get()) out.push_back(e);
    return out;
}

void Engine::clearScene() {
    std::vector<Entity*> gone;
    for (EntityRef r : roots_)
        if (Entity* e = r.get(); e && !e->keepAcrossLoads) gone.push_back(e);
    destroyImmediate(gone);
}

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
