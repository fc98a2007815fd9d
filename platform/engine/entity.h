#pragma once
// Entities: a name, a tag, a layer, an active flag, a transform, children and components.
// Owned by the Engine; game code holds EntityRef handles or short-lived pointers.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/engine/math.h"

namespace pz {

class Component;
class Engine;

/// Position (units), rotation (degrees counter-clockwise about the screen axis) and scale,
/// local to the parent.
class Transform {
  public:
    Vec2 localPosition;
    float localRotation = 0;
    Vec2 localScale{1, 1};

    Vec2 position() const;
    void setPosition(Vec2 world);
    float rotation() const;
    void setRotation(float worldDeg);
    Vec2 lossyScale() const;
    Vec2 localToWorld(Vec2 local) const;
    Vec2 worldToLocal(Vec2 world) const;
    void translate(Vec2 d) { setPosition(position() + d); }

  private:
    friend class Entity;
    friend class Engine;
    Entity* owner_ = nullptr;
};

class Entity {
  public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    Transform transform;
    /// Survives scene loads (only meaningful on a root entity).
    bool keepAcrossLoads = false;

    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    ~Entity();

    EntityRef ref() const { return EntityRef(this); }
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool on);
    bool destroyed() const { return destroyMarked_; }

    Entity* parent() const { return parent_.get(); }
    const std::vector<EntityRef>& children() const { return children_; }
    /// Re-parents, keeping the world position when keepWorld is set.
    void setParent(Entity* p, bool keepWorld = true);
    Entity* child(std::string_view name) const;
    /// "A/B/C" below this entity.
    Entity* findPath(std::string_view path) const;
    /// "Canvas/Panel/Button" from the scene root.
    std::string path() const;

    template <class T, class... A>
    T& addComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& r = *c;
        attach(std::move(c));
        return r;
    }
    /// Takes ownership of an already built component.
    Component& attach(std::unique_ptr<Component> c);
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const {
        for (const Entity* e = this; e; e = e->parent())
            if (auto* t = e->getComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    bool compareTag(std::string_view t) const { return tag == t; }

  private:
    friend class Engine;
    friend class Transform;
    friend struct EntityRef;
    Entity() = default;

    void activationChanged(bool wasActive);

    Engine* engine_ = nullptr;
    uint32_t index_ = 0, gen_ = 0;
    bool active_ = true;
    bool awake_ = false;
    bool destroyMarked_ = false;
    EntityRef parent_;
    std::vector<EntityRef> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Entity::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto& c : children_)
        if (Entity* e = c.get())
            if (auto* t = e->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

}  // namespace pz
