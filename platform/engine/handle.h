#pragma once
// Handles: every reference the game keeps to an entity is an index + generation, so a
// reference to a destroyed entity reads as dead instead of dangling.
#include <cstdint>

namespace pz {

class Entity;

struct EntityRef {
    uint32_t index = 0;  // 0 = empty
    uint32_t gen = 0;

    EntityRef() = default;
    EntityRef(const Entity* e);  // NOLINT: implicit on purpose, entities pass as refs
    Entity* get() const;
    bool alive() const { return get() != nullptr; }
    explicit operator bool() const { return alive(); }
    Entity* operator->() const { return get(); }
    Entity& operator*() const { return *get(); }
    bool operator==(const EntityRef& o) const { return index == o.index && gen == o.gen; }
};

/// A reference to a component of type T on some entity; dead when the entity is.
template <class T>
struct Ref {
    EntityRef entity;
    T* ptr = nullptr;

    Ref() = default;
    Ref(T* c);  // NOLINT: implicit on purpose
    T* get() const { return entity.alive() ? ptr : nullptr; }
    bool alive() const { return get() != nullptr; }
    explicit operator bool() const { return alive(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
};

}  // namespace pz
