#include "platform/anim/animator.h"

#include <cmath>

#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/render/sprite_renderer.h"

namespace pz {

using C = AnimatorController;

void Animator::logOnce(const std::string& what) const {
    if (!logged_.insert(what).second) return;
    Log::write("animator on " + entity().path() + ": " + what);
}

// A controller set in the scene (or swapped by assigning the field) takes over here.
void Animator::ensureController() {
    if (active_ == controller) return;
    active_ = controller;
    values_.assign(controller ? controller->parameters.size() : 0, 0.f);
    state_ = -1;
    time_ = 0;
    if (controller && !controller->states.empty()) enter(controller->defaultState);
}

void Animator::setController(const AnimatorController* c) {
    controller = c;
    ensureController();
}

void Animator::enter(int state) {
    state_ = state;
    time_ = 0;
    applyFrame();
}

const std::string& Animator::currentState() const {
    static const std::string none;
    return active_ && state_ >= 0 ? active_->states[state_].name : none;
}

int Animator::currentFrame() const {
    if (!active_ || state_ < 0) return 0;
    const C::State& s = active_->states[state_];
    if (s.frames.empty()) return 0;
    int n = int(s.frames.size());
    int f = int(std::floor(time_ * s.fps + 1e-4f));
    return s.loop ? f % n : std::min(f, n - 1);
}

void Animator::applyFrame() {
    if (!active_ || state_ < 0) return;
    const C::State& s = active_->states[state_];
    if (s.frames.empty()) return;
    if (auto* sr = getComponent<SpriteRenderer>()) sr->sprite = s.frames[currentFrame()];
}

float* Animator::value(std::string_view name, bool forWrite) const {
    const_cast<Animator*>(this)->ensureController();
    if (!active_) {
        logOnce("no controller for parameter \"" + std::string(name) + "\"");
        return nullptr;
    }
    int p = active_->paramIndex(name);
    if (p < 0) {
        logOnce("no parameter \"" + std::string(name) + "\" in " + active_->path);
        return nullptr;
    }
    return &values_[p];
}

void Animator::SetBool(std::string_view name, bool v) {
    if (float* x = value(name, true)) *x = v ? 1.f : 0.f;
}
bool Animator::GetBool(std::string_view name) const {
    float* x = value(name, false);
    return x && *x != 0;
}
void Animator::SetTrigger(const std::string& name) {
    if (float* x = value(name, true)) *x = 1;
}
void Animator::ResetTrigger(const std::string& name) {
    if (float* x = value(name, true)) *x = 0;
}
void Animator::SetFloat(std::string_view name, float v) {
    if (float* x = value(name, true)) *x = v;
}
float Animator::GetFloat(std::string_view name) const {
    float* x = value(name, false);
    return x ? *x : 0;
}
void Animator::SetInteger(std::string_view name, int v) {
    if (float* x = value(name, true)) *x = float(v);
}
int Animator::GetInteger(std::string_view name) const {
    float* x = value(name, false);
    return x ? int(*x) : 0;
}

void Animator::Play(const std::string& state) {
    ensureController();
    if (!active_) {
        logOnce("no controller to play \"" + state + "\"");
        return;
    }
    int s = active_->stateIndex(state);
    if (s < 0) {
        logOnce("no state \"" + state + "\" in " + active_->path);
        return;
    }
    enter(s);
}

// `self`: the transition leads back into the current state, which only a trigger may do
// (else an "Any" transition on a held flag would restart the state every frame).
bool Animator::holds(const C::Transition& t, bool self) const {
    bool trigger = false;
    for (const C::Condition& c : t.when) {
        float v = values_[c.param];
        bool ok = false;
        switch (c.op) {
        case C::Condition::IsTrue:
            ok = v != 0;
            break;
        case C::Condition::IsFalse:
            ok = v == 0;
            break;
        case C::Condition::Trigger:
            ok = v != 0;
            trigger = true;
            break;
        case C::Condition::Greater:
            ok = v > c.value;
            break;
        case C::Condition::Less:
            ok = v < c.value;
            break;
        case C::Condition::Equals:
            ok = v == c.value;
            break;
        case C::Condition::NotEquals:
            ok = v != c.value;
            break;
        }
        if (!ok) return false;
    }
    if (self && !trigger) return false;
    if (t.exitTime && time_ + 1e-5f < active_->states[state_].length()) return false;
    return !t.when.empty() || t.exitTime;
}

void Animator::onStart() {
    ensureController();
    applyFrame();
}

void Animator::onFrame() {
    ensureController();
    if (!active_ || state_ < 0) return;
    // "Any" transitions first, then the current state's, in file order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const C::Transition& t : active_->transitions) {
            if ((pass == 0) != (t.from < 0)) continue;
            if (pass == 1 && t.from != state_) continue;
            if (!holds(t, t.to == state_)) continue;
            for (const C::Condition& c : t.when)
                if (c.op == C::Condition::Trigger) values_[c.param] = 0;  // used up
            enter(t.to);
            pass = 2;
            break;
        }
    }
    time_ += Time::deltaTime * speed;
    applyFrame();
}

std::function<std::string(const Ref<Animator>&)> animatorWith(std::vector<std::string> states,
                                                              std::vector<std::string> params) {
    return [states = std::move(states), params = std::move(params)](const Ref<Animator>& r) -> std::string {
        const Animator* a = r.get();
        if (!a) return "";
        std::string on = "the animator on \"" + a->entity().path() + "\"";
        const AnimatorController* c = a->controller;
        if (!c) return on + " has no controller";
        for (const std::string& s : states)
            if (c->stateIndex(s) < 0) return on + " runs " + c->path + ", which has no state \"" + s + "\"";
        for (const std::string& p : params)
            if (c->paramIndex(p) < 0) return on + " runs " + c->path + ", which has no parameter \"" + p + "\"";
        return "";
    };
}

}  // namespace pz
