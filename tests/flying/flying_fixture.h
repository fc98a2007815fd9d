#pragma once
// Code-built flying scenes: a course with two sky segments and templates made in the test, and
// a hero, so the course and the hero run without the level files.
#include <memory>
#include <string>

#include "flying/ninja.h"
#include "flying/oyun_kontrol.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/loader.h"
#include "platform/scene/registry.h"
#include "tests/support/harness.h"

namespace flytest {

/// A template made in code: one entity with a tag and a trigger box.
inline std::unique_ptr<pz::Template> makeTemplate(const std::string& name, const std::string& tag) {
    auto t = std::make_unique<pz::Template>();
    t->name = name;
    t->file = "test:" + name;
    t->root = {
        {"name", name},
        {"tag", tag},
        {"components",
         pz::json::array({{{"type", "BoxCollider2D"}, {"fields", {{"size", {0.5, 0.5}}, {"isTrigger", true}}}}})}};
    return t;
}

/// The runtime's physics world, or one of our own while the runtime has none.
struct WorldIfMissing {
    std::unique_ptr<pz::PhysicsWorld> own;
    explicit WorldIfMissing(pz::Engine& e) {
        if (!pz::PhysicsWorld::current()) own = std::make_unique<pz::PhysicsWorld>(e);
    }
};

inline pz::TemplateRef ref(const pz::Template& t) { return pz::TemplateRef{t.name, &t}; }

struct Course {
    std::unique_ptr<pz::Template> engel = makeTemplate("Engel", "Enemy");
    std::unique_ptr<pz::Template> elmas = makeTemplate("Elmas", "Fruit");
    std::unique_ptr<pz::Template> kapi = makeTemplate("Kapi", "levelbitsin");
    pz::Entity* sky1 = nullptr;
    pz::Entity* sky2 = nullptr;
    pz::Entity* controller = nullptr;
    OyunKontrol* ok = nullptr;

    pz::Entity& segment(const char* name, float x, float length) {
        auto& e = pz::Engine::get().createEntity(name);
        e.transform.setPosition({x, 0});
        auto& rb = e.addComponent<pz::Rigidbody2D>();
        rb.bodyType = pz::BodyType::Kinematic;
        rb.gravityScale = 0;
        auto& box = e.addComponent<pz::BoxCollider2D>();
        box.size = {length, 6};
        box.isTrigger = true;
        return e;
    }

    /// Builds the course; `setup` adjusts its fields before its first frame.
    template <class F>
    OyunKontrol& build(F&& setup, float length = 20) {
        sky1 = &segment("Sky1", 0, length);
        sky2 = &segment("Sky2", length, length);
        controller = &pz::Engine::get().createEntity("GameController");
        controller->tag = "GameController";
        ok = &controller->addComponent<OyunKontrol>();
        ok->gokyuzuBir = sky1;
        ok->gokyuzuIki = sky2;
        ok->engel = ref(*engel);
        ok->elmas = ref(*elmas);
        ok->Kapi = ref(*kapi);
        setup(*ok);
        for (pz::Entity* e : {sky1, sky2, controller}) pz::Engine::get().awaken(*e);
        return *ok;
    }
    OyunKontrol& build() {
        return build([](OyunKontrol&) {});
    }
};

inline pz::Vec2 pos(pz::EntityRef e) { return e->transform.position(); }
inline pz::Vec2 vel(pz::EntityRef e) { return e->getComponent<pz::Rigidbody2D>()->velocity(); }

}  // namespace flytest
