#pragma once
// The shipped platform hero (template PlatformNinja) on a code-built floor, with the texts and
// the fire button it writes to, in the real runtime.
#include <gtest/gtest.h>

#include <string>

#include "hero/level_hazards.h"
#include "hero/platform_hero.h"
#include "hero/player_repawn.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/loader.h"
#include "platform/store/prefs.h"
#include "platform/ui/text.h"
#include "tests/support/harness.h"

namespace herotest {

using namespace pz;

struct HeroFixture : ::testing::Test {
    test::Harness h;
    Entity* hero = nullptr;
    Ninja1* ninja = nullptr;
    PlayerRepawn* repawn = nullptr;
    Rigidbody2D* rb = nullptr;
    Text* kursunText = nullptr;
    Text* canText = nullptr;
    Entity* fireButton = nullptr;

    Entity& box(const std::string& name, Vec2 at, Vec2 size, const std::string& tag = "Untagged",
                bool trigger = false) {
        Entity& e = h.engine().createEntity(name);
        e.tag = tag;
        e.transform.setPosition(at);
        auto& b = e.addComponent<BoxCollider2D>();
        b.size = size;
        b.isTrigger = trigger;
        return e;
    }
    Entity& ground(Vec2 at, Vec2 size) { return box("Zemin", at, size, "Ground"); }

    /// A floor along y = 0 and the hero standing on it at x, settled.
    void spawn(float x = 0, int bullets = 0) {
        Prefs::setInt("NinjakursunToplam_KayitDosyasi", bullets);
        h.engine().awaken(ground({0, -0.5f}, {60, 1}));
        Entity& texts = h.engine().createEntity("Yazilar");
        kursunText = &texts.addComponent<Text>();
        canText = &h.engine().createEntity("Can").addComponent<Text>();
        fireButton = &h.engine().createEntity("Ates");
        hero = &instantiate(Templates::get("PlatformNinja"), {x, 0.45f});
        ninja = hero->getComponent<Ninja1>();
        repawn = hero->getComponent<PlayerRepawn>();
        rb = hero->getComponent<Rigidbody2D>();
        ninja->toplamKursun = Ref<Text>(kursunText);
        ninja->fireButton = fireButton->ref();
        repawn->canText = Ref<Text>(canText);
        h.seconds(0.5f);
    }
    Vec2 pos() const { return hero->transform.position(); }
    Vec2 vel() const { return rb->velocity(); }
    /// Runs frames until `done` holds (at most `maxSeconds`); false when it never did.
    template <class F>
    bool until(F done, float maxSeconds = 3) {
        for (int i = 0; i < int(maxSeconds * 60); ++i) {
            if (done()) return true;
            h.frames(1);
        }
        return done();
    }
    int bulletsAlive() { return int(h.engine().findAllWithTag("ninjaKursun").size()); }
};

}  // namespace herotest
