#include "platform/engine/entity.h"

#include <algorithm>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"

namespace pz {

EntityRef::EntityRef(const Entity* e) {
    if (e) {
        index = e->index_;
        gen = e->gen_;
    }
}

Entity* EntityRef::get() const {
    if (index == 0) return nullptr;
    Engine* eng = Engine::current();
    return eng ? eng->resolve(index, gen) : nullptr;
}

// ---- Transform ----

Vec2 Transform::localToWorld(Vec2 v) const {
    Vec2 p = localPosition + rotate({v.x * localScale.x, v.y * localScale.y}, localRotation);
    Entity* parent = owner_ ? owner_->parent() : nullptr;
    return parent ? parent->transform.localToWorld(p) : p;
}

Vec2 Transform::worldToLocal(Vec2 w) const {
    Entity* parent = owner_ ? owner_->parent() : nullptr;
    Vec2 p = parent ? parent->transform.worldToLocal(w) : w;
    Vec2 v = rotate(p - localPosition, -localRotation);
    return {localScale.x != 0 ? v.x / localScale.x : 0, localScale.y != 0 ? v.y / localScale.y : 0};
}

Vec2 Transform::position() const {
    Entity* parent = owner_ ? owner_->parent() : nullptr;
    return parent ? parent->transform.localToWorld(localPosition) : localPosition;
}

void Transform::setPosition(Vec2 w) {
    Entity* parent = owner_ ? owner_->parent() : nullptr;
    localPosition = parent ? parent->transform.worldToLocal(w) : w;
}

float Transform::rotation() const {
    float r = localRotation;
    for (Entity* p = owner_ ? owner_->parent() : nullptr; p; p = p->parent()) r += p->transform.localRotation;
    return r;
}

void Transform::setRotation(float worldDeg) {
    Entity* parent = owner_ ? owner_->parent() : nullptr;
    localRotation = worldDeg - (parent ? parent->transform.rotation() : 0.f);
}

Vec2 Transform::lossyScale() const {
    Vec2 s = localScale;
    for (Entity* p = owner_ ? owner_->parent() : nullptr; p; p = p->parent()) {
        s.x *= p->transform.localScale.x;
        s.y *= p->transform.localScale.y;
    }
    return s;
}

// ---- Entity ----

Entity::~Entity() = default;

bool Entity::activeInHierarchy() const {
    for (const Entity* e = this; e; e = e->parent())
        if (!e->active_) return false;
    return true;
}

void Entity::setActive(bool on) {
    if (on == active_) return;
    bool was = activeInHierarchy();
    active_ = on;
    if (was != activeInHierarchy()) activationChanged(was);
}

void Entity::activationChanged(bool wasActive) {
    bool now = activeInHierarchy();
    for (auto& c : components_) {
        if (now && awake_ && !c->created_) {
            c->created_ = true;
            c->onCreate();
        }
        if (now && c->created_ && !c->started_) engine_->queueStart(*c);
        if (!now) c->stopRoutines();
        c->onActivationChanged(now && c->enabled_);
    }
    for (auto& ch : children_)
        if (Entity* e = ch.get(); e && e->active_) e->activationChanged(wasActive);
}

void Entity::setParent(Entity* p, bool keepWorld) {
    if (p == parent()) return;
    Vec2 wp = transform.position();
    float wr = transform.rotation();
    Vec2 ws = transform.lossyScale();
    EntityRef me = ref();
    if (Entity* old = parent())
        std::erase(old->children_, me);
    else
        std::erase(engine_->roots_, me);
    parent_ = EntityRef(p);
    if (p)
        p->children_.push_back(me);
    else
        engine_->roots_.push_back(me);
    if (keepWorld) {
        transform.setPosition(wp);
        transform.setRotation(wr);
        Vec2 ps = p ? p->transform.lossyScale() : Vec2{1, 1};
        transform.localScale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y};
    }
}

Entity* Entity::child(std::string_view n) const {
    for (auto& c : children_)
        if (Entity* e = c.get(); e && e->name == n) return e;
    return nullptr;
}

Entity* Entity::findPath(std::string_view path) const {
    const Entity* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (!part.empty() && part != ".") cur = cur->child(part);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Entity*>(cur);
}

std::string Entity::path() const {
    std::string p = name;
    for (Entity* e = parent(); e; e = e->parent()) p = e->name + "/" + p;
    return p;
}

Component& Entity::attach(std::unique_ptr<Component> c) {
    c->entity_ = this;
    Component& r = *c;
    components_.push_back(std::move(c));
    engine_->componentAttached(r);
    return r;
}

}  // namespace pz
