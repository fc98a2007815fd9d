// The engine's entities: creating, waking, finding and destroying them.
#include <algorithm>
#include <functional>
#include <unordered_set>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace pz {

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

}  // namespace pz
