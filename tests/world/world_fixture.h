#pragma once
// Small level pieces built in code on the harness: a stand-in hero (tagged "Player", a dynamic
// body and a box), static and trigger boxes, points, and an AudioManager whose sounds can be
// counted.
#include <gtest/gtest.h>

#include <string>

#include "core/audio_manager.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/loader.h"
#include "tests/support/harness.h"

namespace worldtest {

using pz::Vec2;

class WorldTest : public ::testing::Test {
  protected:
    explicit WorldTest(pz::test::HarnessOptions o = {}) : h(std::move(o)) {}

    pz::test::Harness h;

    pz::Engine& engine() { return h.engine(); }

    pz::Entity& entity(const std::string& name, Vec2 at = {}, pz::Entity* parent = nullptr) {
        pz::Entity& e = engine().createEntity(name, parent);
        e.transform.setPosition(at);
        return e;
    }
    pz::Entity& point(const std::string& name, Vec2 at) { return entity(name, at); }

    /// A box collider; `trigger` makes it a sensor. Without a body it is static.
    pz::BoxCollider2D& box(pz::Entity& e, Vec2 size, bool trigger = false) {
        auto& b = e.addComponent<pz::BoxCollider2D>();
        b.size = size;
        b.isTrigger = trigger;
        return b;
    }
    pz::Rigidbody2D& body(pz::Entity& e, pz::BodyType type, float gravity = 1) {
        auto& rb = e.addComponent<pz::Rigidbody2D>();
        rb.bodyType = type;
        rb.gravityScale = gravity;
        rb.freezeRotation = true;
        return rb;
    }

    /// The stand-in hero: 0.5 × 0.8, dynamic, upright.
    pz::Entity& hero(Vec2 at, float gravity = 1) {
        pz::Entity& e = entity("Hero", at);
        e.tag = "Player";
        body(e, pz::BodyType::Dynamic, gravity);
        box(e, {0.5f, 0.8f}).friction = 0.4f;
        engine().awaken(e);
        return e;
    }
    pz::Rigidbody2D& rb(pz::Entity& e) { return *e.getComponent<pz::Rigidbody2D>(); }

    /// A solid static floor whose top is at `top`.
    pz::Entity& floor(float top, float x = 0, float width = 40) {
        pz::Entity& e = entity("Floor", {x, top - 0.5f});
        e.tag = "Ground";
        box(e, {width, 1});
        engine().awaken(e);
        return e;
    }

    /// An animator playing the walker's controller (it has a "Hit" state).
    pz::Animator& animator(pz::Entity& e, const char* file = "anim/walker.json") {
        pz::AnimatorController::registerLoader();
        auto& a = e.addComponent<pz::Animator>();
        a.controller = pz::Assets::get<pz::AnimatorController>(file);
        return a;
    }

    AudioManager& audio() {
        pz::AudioClip::registerLoader();
        pz::Entity& e = entity("AudioManager");
        auto& m = e.addComponent<AudioManager>();
        m.soundTemplate = {"SoundOneShot", &pz::Templates::get("SoundOneShot")};
        auto clip = [](const char* n) { return pz::Assets::get<pz::AudioClip>(std::string("synth:") + n); };
        m.BoxVurmaSes = clip("BoxVurmaSes");
        m.Jump = clip("Jump");
        m.RekatAlma = clip("RekatAlma");
        engine().awaken(e);
        return m;
    }
    /// One-shot sounds of `clip` alive now.
    int sounds(const pz::AudioClip* clip) {
        int n = 0;
        for (auto* s : engine().findAll<pz::AudioSource>())
            if (s->clip == clip && !s->entity().destroyed()) ++n;
        return n;
    }

    /// A template made in code: a named entity with a tag.
    static std::unique_ptr<pz::Template> itemTemplate(const std::string& name, const std::string& tag = "Untagged") {
        auto t = std::make_unique<pz::Template>();
        t->name = name;
        t->file = "test:" + name;
        t->root = {{"name", name}, {"tag", tag}};
        return t;
    }
    static pz::TemplateRef ref(const pz::Template& t) { return pz::TemplateRef{t.name, &t}; }

    int countNamed(const std::string& name) {
        int n = 0;
        engine().forEachEntity([&](pz::Entity& e) { n += e.name == name && !e.destroyed(); });
        return n;
    }
};

}  // namespace worldtest
