#pragma once
// A small physics scene built in code: an engine with a physics world, boxes, and a component
// that writes every contact callback into a shared list as "Name:event:Other".
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/layers.h"
#include "platform/engine/time.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"

namespace pz::test {

using Strings = std::vector<std::string>;

inline Strings sorted(Strings s) {
    std::sort(s.begin(), s.end());
    return s;
}

struct ContactRecorder : Component {
    Strings* out = nullptr;
    std::vector<Vec2> normals;  // of collision begins
    void note(const std::string& what, const Entity& other) {
        if (out) out->push_back(entity().name + ":" + what + ":" + other.name);
    }
    void onTriggerBegin(Collider2D& o) override { note("triggerBegin", o.entity()); }
    void onTriggerEnd(Collider2D& o) override { note("triggerEnd", o.entity()); }
    void onCollisionBegin(Collision2D& c) override {
        note("collisionBegin", c.otherEntity());
        normals.push_back(c.normal());
    }
    void onCollisionEnd(Collision2D& c) override { note("collisionEnd", c.otherEntity()); }
};

class PhysicsScene : public ::testing::Test {
  protected:
    Engine engine;
    PhysicsWorld world{engine};
    Strings log;

    /// A box collider entity at `pos`, recording into `log`.
    Entity& box(const std::string& name, Vec2 pos, Vec2 size = {1, 1}, bool trigger = false, Entity* parent = nullptr) {
        Entity& e = engine.createEntity(name, parent);
        e.transform.localPosition = pos;
        auto& c = e.addComponent<BoxCollider2D>();
        c.size = size;
        c.isTrigger = trigger;
        e.addComponent<ContactRecorder>().out = &log;
        return e;
    }
    Entity& dynamicBox(const std::string& name, Vec2 pos, Vec2 size = {1, 1}) {
        Entity& e = engine.createEntity(name);
        e.transform.localPosition = pos;
        e.addComponent<Rigidbody2D>();
        e.addComponent<BoxCollider2D>().size = size;
        e.addComponent<ContactRecorder>().out = &log;
        return e;
    }
    Rigidbody2D& rb(Entity& e) { return *e.getComponent<Rigidbody2D>(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(0.02f);
    }
    /// The log lines that start with "Name:".
    Strings of(const std::string& name) const {
        Strings out;
        for (auto& l : log)
            if (l.rfind(name + ":", 0) == 0) out.push_back(l);
        return out;
    }
};

}  // namespace pz::test
