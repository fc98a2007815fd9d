#pragma once
// Components: every piece of game logic. The engine calls the hooks below, each frame in
// this order (see Engine::frame):
//   input poll
//   → fixed physics steps, 0.02 s of scaled time each: onPhysicsStep() of every component,
//     the physics step, then the trigger/collision callbacks gathered during it
//   → onFrame() → due scheduled calls and routines → onLateFrame()
//   → drawing → end-of-frame routines → destroying what was marked → a pending scene load.
//
// onCreate() runs when the component's entity is created active (or first activated), after all
// fields of the entity tree are set. onStart() runs at the start of the next frame, before its
// first onFrame/onPhysicsStep. Inactive entities and disabled components get no frame calls.
// onDestroy() runs when the entity is destroyed (also at a scene load).
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/entity.h"
#include "platform/engine/routine.h"

namespace pz {

class Collider2D;
struct Collision2D;

class Component {
  public:
    virtual ~Component();

    virtual void onCreate() {}
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onLateFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onTriggerBegin(Collider2D& other) {}
    virtual void onTriggerEnd(Collider2D& other) {}
    virtual void onCollisionBegin(Collision2D& c) {}
    virtual void onCollisionEnd(Collision2D& c) {}
    virtual void onDestroy() {}

    /// Engine-internal: the entity's active-in-hierarchy state or this component's enabled flag
    /// changed (physics and drawing follow it). Game code uses the hooks above.
    virtual void onActivationChanged(bool activeAndEnabled) {}

    Entity& entity() const { return *entity_; }
    Transform& transform() const { return entity_->transform; }
    EntityRef entityRef() const { return EntityRef(entity_); }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    /// Enabled and on an entity active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    template <class T>
    T* getComponent() const {
        return entity_->getComponent<T>();
    }

    /// Runs fn after `secs` of scaled time; never runs if the entity is destroyed first.
    void invoke(std::function<void()> fn, float secs);
    template <class T>
    void invoke(void (T::*op)(), float secs) {
        T* self = static_cast<T*>(this);
        invoke([self, op] { (self->*op)(); }, secs);
    }
    /// Runs fn after `delay`, then every `rate` seconds.
    void invokeRepeating(std::function<void()> fn, float delay, float rate);
    void cancelInvokes();
    bool isInvoking() const;

    /// Starts a routine: it runs at once up to its first co_await.
    void startRoutine(Routine r);
    void stopRoutines();
    size_t routineCount() const;

  private:
    friend class Entity;
    friend class Engine;
    Entity* entity_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool queuedStart_ = false;
    unsigned routineEpoch_ = 0;  // bumped by stopRoutines, so a running routine knows
    std::vector<Routine> routines_;
};

template <class T>
Ref<T>::Ref(T* c) : entity(c ? EntityRef(&c->entity()) : EntityRef()), ptr(c) {}

}  // namespace pz
