#pragma once
// A player for the whole of GEZI: the first areas as GeziBot plays them, then the trampoline
// onto the ledge, the lift across, the drop through the far one-way platform, the two
// mushrooms (one shot twice, one stomped), over the burning walker and every box; then the
// second mushroom pair with the plant and the flyer, down through the hidden floor into the
// secret cave and up through its one-way ceiling, over the second walker, the second set of
// boxes, past the chest and into the exit door. It reads where the pieces are from the running scene, so moving a
// piece in Tiled keeps it working; the tests replay its recording (tests/hero/data).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/hero/gezi_bot.h"
#include "world/platforms.h"

namespace herotest {

class GeziFullBot : public pz::System {
  public:
    bool done = false;
    int stage = 0;

    void beginFrame() override {
        for (const std::string& k : release_) pz::Input::releaseKey(k);
        release_.clear();
        pz::Entity* hero = pz::Engine::get().find("Ninja");
        auto* rb = hero ? hero->getComponent<pz::Rigidbody2D>() : nullptr;
        if (rb) {
            p_ = hero->transform.position();
            v_ = rb->velocity();
            ground_ = CheckGround::isGrounded && std::fabs(v_.y) < 0.01f;
        }
        if (stage == 0) {
            first_.beginFrame();
            if (first_.done) stage = 1;
            // The melon on the hill ledge is the one fruit the first areas' walk leaves: jump for it.
            // It sits on a floating ledge: a double jump from just before it lands on top.
            if (rb && ground_ && !hill_ && std::fabs(p_.x - (fruitX("Karpuz_tepe") - 1.4f)) < 0.1f) {
                tap("space");
                hill_ = pendingDouble_ = true;
            }
            if (rb && pendingDouble_ && !ground_ && v_.y < 0.4f) {
                tap("space");
                pendingDouble_ = false;
            }
            return;
        }
        if (!rb || done) return axis(0);
        ++frames_;
        switch (stage) {
        case 1:
            return toLedge();
        case 2:
            return waitForLift();
        case 3:
            return rideLift();
        case 4:
            return toFarPlatform();
        case 5:
            return dropThrough();
        case 6:
            return shootBlue("MaviMantar_zararsiz_iki_vurus");
        case 7:
            return stompMushroom("Mantar_zararsiz");
        case 8:
            return boxes();
        case 9:
            return stompMushroom("Mantar2");
        case 10:
            return overThePlant();
        case 11:
            return shootBlue("MaviMantar2_iki_vurus");
        case 12:
            return secretCave();
        case 13:
            return boxes();
        default:
            return axis(1);
        }
    }

  private:
    static float fruitX(const std::string& name) {
        pz::Entity* e = pz::Engine::get().findPath("Map/Meyveler/" + name);
        return e ? e->transform.position().x : -100;
    }
    static pz::Entity* piece(const std::string& name) { return pz::Engine::get().findPath("Map/Dunya/" + name); }
    static float xOf(const std::string& name, float otherwise) {
        pz::Entity* e = piece(name);
        return e ? e->transform.position().x : otherwise;
    }
    static float spotX(PlatformMove* m, size_t i, float otherwise) {
        pz::Entity* s = m && m->moveSpots.size() > i ? m->moveSpots[i].get() : nullptr;
        return s ? s->transform.position().x : otherwise;
    }
    void next() {
        ++stage;
        frames_ = 0;
        jumped_ = 0;
    }
    void steer(float x, float gain = 3) { axis(std::clamp((x - p_.x) * gain, -1.f, 1.f)); }
    bool high() const { return p_.y > 5.5f; }

    // Walk into the trampoline; it throws the hero onto the ledge.
    void toLedge() {
        float ledge = xOf("TekYon1", 56.8f);
        if (high() && ground_ && std::fabs(p_.x - ledge) < 1.2f) return next();
        if (high() && p_.x > ledge - 1) return steer(ledge + 0.6f);
        axis(1);
    }
    // Stand at the ledge's right end until the lift rests at its left end, then jump over.
    void waitForLift() {
        steer(xOf("TekYon1", 56.8f) + 0.6f);
        pz::Entity* lift = piece("Asansor");
        if (!lift || !ground_) return;
        auto* m = lift->getComponent<PlatformMove>();
        float a = spotX(m, 0, 59.5f);
        if (std::fabs(lift->transform.position().x - a) < 0.15f && frames_ > 20) {
            tap("space");
            next();
        }
    }
    // Land on the lift and stand still on it while it carries the hero right; jump off at its
    // far end towards the one-way platform.
    void rideLift() {
        pz::Entity* lift = piece("Asansor");
        if (!lift) return next();
        float lx = lift->transform.position().x;
        steer(lx, ground_ ? 1.5f : 3.f);
        if (ground_ && high()) ++ridden;
        // The cherry over the lift's way: a hop on the moving lift.
        if (ground_ && high() && std::fabs(p_.x - fruitX("Kiraz_asansor")) < 0.3f) tap("space");
        auto* m = lift->getComponent<PlatformMove>();
        float b = spotX(m, 1, 63.5f);
        if (ridden > 60 && ground_ && std::fabs(lx - b) < 0.15f) {
            tap("space");
            next();
        }
    }
    void toFarPlatform() {
        float far = xOf("TekYon2", 65.9f);
        steer(far);
        if (!ground_ && v_.y < 0.4f && jumped_ == 0) {
            tap("space");  // the second jump carries over the gap
            ++jumped_;
        }
        if (ground_ && high() && std::fabs(p_.x - far) < 0.4f) next();
    }
    // Down and S open the one-way platform under the hero.
    void dropThrough() {
        axis(0);
        if (frames_ < 10) return;
        if (p_.y > 4.6f) {
            pz::Input::pressKey("s");
            return;
        }
        pz::Input::releaseKey("s");
        dropped = true;
        next();
    }
    // Face the blue mushroom and fire until it is gone (two hits).
    void shootBlue(const std::string& name) {
        pz::Entity* blue = piece(name);
        if (!blue || frames_ > 900) return next();
        float bx = blue->transform.position().x;
        // Into range first (a bullet flies a few units), then face it and fire.
        if (bx - p_.x > 4) return axis(1);
        if (frames_ < 4) return axis(bx < p_.x ? -1.f : 1.f);
        axis(0);
        if (ground_ && frames_ % 40 == 0) tap("left ctrl");
    }
    // Walk to the mushroom and land on it.
    void stompMushroom(const std::string& name) {
        pz::Entity* m = piece(name);
        if (!m || frames_ > 900) return next();
        float mx = m->transform.position().x;
        steer(mx, 2);
        if (ground_ && std::fabs(mx - p_.x) < 1.6f && frames_ > 10) tap("space");
    }
    // Under the plant's ledge with no jump (the ledge is low), with the flyer high above.
    void overThePlant() {
        pz::Entity* plant = pz::Engine::get().findPath("Map/Nesneler/Bitki2");
        if (!plant || p_.x > plant->transform.position().x + 1.5f) return next();
        axis(1);
    }
    // Stop on the hidden one-way floor, hold S to drop into the cave, walk it for its fruit and
    // jump up through the one-way ceiling at its far end.
    void secretCave() {
        float in = xOf("TekYonGizli1", 99), out = xOf("TekYonGizli2", 105);
        if (!inCave_) {
            if (p_.y < 2.6f) {
                pz::Input::releaseKey("s");
                inCave_ = sawCave = true;
                return;
            }
            if (std::fabs(p_.x - in) > 0.15f || std::fabs(v_.x) > 0.05f) return steer(in, 4);
            axis(0);
            pz::Input::pressKey("s");
            return;
        }
        if (p_.y > 3.1f && ground_) {
            pendingDouble_ = false;
            return next();
        }
        if (std::fabs(p_.x - out) > 0.12f || (ground_ && std::fabs(v_.x) > 0.05f)) {
            if (ground_) return steer(out, 4);
            return axis(0);
        }
        axis(0);
        if (ground_ && p_.y < 2.f) {
            tap("space");
            pendingDouble_ = true;
        }
        if (pendingDouble_ && !ground_ && v_.y < 0.4f) {
            tap("space");
            pendingDouble_ = false;
        }
    }
    // Right past the walker, then each box in turn: crates are stomped from above until they
    // break, raised boxes are bumped from below, gold boxes are climbed, the rest walked into.
    void boxes() {
        // Over the walker with a double jump.
        // It burns on touch: wait behind it while it walks away, jump it as it comes back.
        if (pz::Entity* w = piece(walker_)) {
            float wx = w->transform.position().x, d = wx - p_.x;
            bool coming = wx < walkerX_ - 0.001f;
            walkerX_ = wx;
            if (ground_ && d > 0 && d < 1.3f && coming) {
                tap("space");
                pendingDouble_ = true;
            } else if (ground_ && d > 0 && d < 2.f && !coming) {
                return axis(0);
            }
        }
        if (pendingDouble_ && !ground_ && v_.y < 0.4f) {
            tap("space");
            pendingDouble_ = false;
        }
        while (target_ < targets_.size()) {
            const Target& t = targets_[target_];
            pz::Entity* e = piece(t.name);
            bool onIt = e && ground_ && p_.y > 4.f && std::fabs(p_.x - e->transform.position().x) < 0.6f;
            bool gone = !e || (t.kind == Bump && jumped_ >= 1 && ground_) || (t.kind == Climb && onIt) ||
                        (t.kind == Walk && p_.x > e->transform.position().x + 0.3f);
            if (!gone && frames_ < 1200) break;
            ++target_;
            frames_ = 0;
            jumped_ = 0;
        }
        if (target_ >= targets_.size()) {
            if (stage == 8) {
                // The second set: after the other walker, in the last stretch.
                targets_ = {{"CiftKutu2", Stomp},  {"Kutu2", Stomp},       {"SoruKutusu2", Bump},
                            {"AltinKutu2", Climb}, {"KirilanKutu2", Walk}, {"Sandik", Walk}};
                target_ = 0;
                walker_ = "Yuruyen2_deginca_yakar";
                return next();
            }
            return axis(1);
        }
        const Target& t = targets_[target_];
        float tx = piece(t.name)->transform.position().x;
        if (t.kind == Walk) return axis(1);
        if (t.kind == Climb) {
            // Walk into it (its hit stops the hero), then up onto it for the gold on top.
            axis(1);
            if (ground_ && p_.y < 3.9f && tx - p_.x < 0.9f && std::fabs(v_.x) < 0.2f) {
                tap("space");
                pendingDouble_ = true;
            }
            return;
        }
        if (t.kind == Stomp) {
            steer(tx, 2);
            if (ground_ && std::fabs(tx - p_.x) < 1.4f && !onTop(tx)) tap("space");
            if (ground_ && onTop(tx)) tap("space");  // bounce on it again
            return;
        }
        steer(tx, 4);  // Bump: jump straight up under it
        if (ground_ && std::fabs(tx - p_.x) < 0.15f && std::fabs(v_.x) < 0.3f) {
            tap("space");
            ++jumped_;
        }
    }
    bool onTop(float bx) const { return std::fabs(bx - p_.x) < 0.7f && p_.y > 3.9f; }

    void axis(float a) { pz::VirtualInput::setAxis("Horizontal", a); }
    void tap(const std::string& k) {
        pz::Input::pressKey(k);
        release_.push_back(k);
    }

    enum Kind { Stomp, Bump, Climb, Walk };
    struct Target {
        std::string name;
        Kind kind;
    };
    std::vector<Target> targets_{
        {"CiftKutu", Stomp}, {"Kutu", Stomp}, {"SoruKutusu", Bump}, {"AltinKutu", Climb}, {"KirilanKutu", Walk}};
    std::string walker_ = "Yuruyen_deginca_yakar";
    bool inCave_ = false;
    size_t target_ = 0;
    GeziBot first_;
    std::vector<std::string> release_;
    pz::Vec2 p_, v_;
    bool ground_ = false, pendingDouble_ = false, hill_ = false;
    int frames_ = 0, jumped_ = 0;
    float walkerX_ = 0;

  public:
    int ridden = 0;
    bool dropped = false, sawCave = false;
};

}  // namespace herotest
