#include "platform/ui/ui_system.h"

#include "platform/ui/on_screen_controls.h"
#include "platform/ui/on_screen_joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/input/input_recorder.h"
#include "platform/input/input_script.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_page.h"

namespace pz {
namespace {

Rect toScreen(const UiRect& u, const Rect& vp, float scale, float refH) {
    return {vp.x + u.x * scale, vp.y + (refH - u.y - u.h) * scale, u.w * scale, u.h * scale};
}

bool caretOn() { return std::fmod(Time::realtimeSinceStartup, 1.0) < 0.5; }

}  // namespace

UISystem::UISystem(Renderer* renderer) : renderer_(renderer ? renderer : Renderer::current()) {
    if (renderer_) renderer_->addLayer(this);
    InputScript::setClickHandler([this](const std::string& path) { return clickPath(path); });
    InputScript::setTypeHandler(
        [this](const std::string& path, const std::string& text) { return typePath(path, text); });
}

UISystem::~UISystem() {
    if (renderer_) renderer_->removeLayer(this);
    InputScript::setClickHandler(nullptr);
    InputScript::setTypeHandler(nullptr);
}

Rect UISystem::viewport() const {
    if (renderer_) return letterbox(renderer_->width(), renderer_->height());
    return letterbox(int(kReferenceWidth), int(kReferenceHeight));
}

std::vector<UISystem::Node> UISystem::layout() {
    std::vector<Node> out;
    Rect vp = viewport();
    std::vector<Canvas*> roots;
    for (Canvas* c : Canvas::all()) {
        if (!c->isActiveAndEnabled() || c->entity().destroyed()) continue;
        Entity* p = c->entity().parent();
        bool nested = false;
        for (; p && !nested; p = p->parent()) nested = p->getComponent<Canvas>() != nullptr;
        if (!nested) roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    // A window narrower than 16:9, whole: for the canvases laid out for any shape.
    Rect window = vp;
    if (renderer_ && renderer_->height() > 0 &&
        float(renderer_->width()) / float(renderer_->height()) < kReferenceWidth / kReferenceHeight)
        window = {0, 0, float(renderer_->width()), float(renderer_->height())};
    for (Canvas* c : roots) {
        const Rect& cvp = c->fitWindowShape ? window : vp;
        float scale = c->scaleFor(cvp);
        float refH = c->referenceResolution.y;
        UiRect root{0, 0, scale > 0 ? cvp.w / scale : 0, refH};
        // Depth first, parents before children: the drawing order.
        auto visit = [&](auto&& self, Entity& e, const UiRect& parent) -> void {
            if (!e.activeSelf() || e.destroyed()) return;
            const RectTransform* rt = e.getComponent<RectTransform>();
            UiRect r = (rt && &e != &c->entity()) ? rt->layout(parent) : parent;
            out.push_back({&e, toScreen(r, cvp, scale, refH), scale});
            for (const EntityRef& ch : e.children())
                if (Entity* x = ch.get()) self(self, *x, r);
        };
        visit(visit, c->entity(), root);
    }
    return out;
}

Rect UISystem::rectOf(const Entity& e) {
    for (const Node& n : layout())
        if (n.entity == &e) return n.rect;
    return {};
}

UISystem::Hit UISystem::hitTest(Vec2 p) {
    std::vector<Node> nodes = layout();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        Entity* e = it->entity;
        if (!it->rect.contains(p)) continue;
        const Image* img = e->getComponent<Image>();
        bool target = (img && img->isActiveAndEnabled() && img->raycastTarget) || e->getComponent<Button>() ||
                      e->getComponent<InputField>();
        if (!target) continue;
        Hit h;
        h.entity = e;
        // The press belongs to the nearest button or field at or above the element.
        for (Entity* x = e; x; x = x->parent()) {
            Button* b = x->getComponent<Button>();
            InputField* f = x->getComponent<InputField>();
            if (b && b->enabled()) {
                h.button = b;
                break;
            }
            if (f && f->enabled()) {
                h.field = f;
                break;
            }
            if (x->getComponent<Canvas>()) break;
        }
        return h;
    }
    return {};
}

Entity* UISystem::controlAt(Vec2 p) {
    Hit h = hitTest(p);
    if (h.button) return &h.button->entity();
    return h.field ? &h.field->entity() : nullptr;
}

InputField* UISystem::focusedField() const {
    Entity* e = focused_.get();
    return e ? e->getComponent<InputField>() : nullptr;
}

void UISystem::focus(InputField* f) {
    InputField* old = focusedField();
    if (old == f) return;
    focused_ = {};
    if (old) old->endEdit();
    if (f) {
        f->focus();
        focused_ = EntityRef(&f->entity());
    }
}

void UISystem::beginFrame() {
    if (InputField* f = focusedField(); f && !f->isActiveAndEnabled()) focus(nullptr);

    // A hold whose pointer is gone (input reset, focus lost) ends without a click.
    for (size_t i = holds_.size(); i-- > 0;)
        if (!pointerOf(holds_[i])) endHold(i, false);
    followSticks();
    // Every pointer in the order it went down: one finger may hold a button while another taps.
    for (const Input::Pointer& p : Input::pointers()) {
        if (p.down) pointerPressed(p);
        if (p.up) pointerReleased(p);
    }
    updateLooks();
    scrollPages(Input::pointerPosition());

    if (InputField* f = focusedField()) {
        if (!Input::textThisFrame().empty()) f->typeText(Input::textThisFrame());
        if (Input::getKeyDown("backspace")) f->backspace();
        if (Input::getKeyDown("return")) focus(nullptr);
    }
}

void UISystem::pointerPressed(const Input::Pointer& p) {
    Hit hit = hitTest(p.position);
    if (grabStick(p, hit.entity)) return;
    // No game tap under a control, nor under a panel's blocker or any other UI that takes presses.
    if (p.primary && hit.entity) Input::consumePointer();
    if (hit.field && hit.field->interactable) {
        focus(hit.field);
    } else if (!hit.field) {
        focus(nullptr);
    }
    if (!hit.button) return;
    holds_.push_back({p.finger, p.id, EntityRef(&hit.button->entity())});
    hit.button->pressed = true;
    // On-screen controls act while held, from the first pointer down to the last one up.
    if (hit.button->interactable)
        if (auto* c = hit.button->entity().getComponent<OnScreenControl>()) c->press();
}

void UISystem::pointerReleased(const Input::Pointer& p) {
    for (size_t i = 0; i < holds_.size(); ++i) {
        if (holds_[i].finger != p.finger || holds_[i].id != p.id) continue;
        Entity* e = holds_[i].button.get();
        Button* b = e ? e->getComponent<Button>() : nullptr;
        endHold(i, b && hitTest(p.position).button == b);
        return;
    }
}

void UISystem::endHold(size_t index, bool click) {
    EntityRef ref = holds_[index].button;
    holds_.erase(holds_.begin() + static_cast<std::ptrdiff_t>(index));
    Button* b = ref.get() ? ref->getComponent<Button>() : nullptr;
    if (!b) return;
    if (click && b->interactable) {
        clicks_.push_back(ref);
        if (InputRecorder::recording()) InputRecorder::noteClick(b->entity().path());
    }
    if (!held(*b)) {
        b->pressed = false;
        if (auto* c = b->entity().getComponent<OnScreenControl>()) c->release();
    }
}

bool UISystem::grabStick(const Input::Pointer& p, Entity* hit) {
    OnScreenJoystick* j = nullptr;
    for (Entity* x = hit; x && !j; x = x->parent()) j = x->getComponent<OnScreenJoystick>();
    if (!j || !j->isActiveAndEnabled()) return false;
    if (p.primary) Input::consumePointer();
    // One pointer per joystick: a second finger on a held one does nothing.
    for (const Hold& h : sticks_)
        if (h.button.get() == &j->entity()) return true;
    sticks_.push_back({p.finger, p.id, EntityRef(&j->entity())});
    j->follow(p.position, rectOf(j->entity()));
    return true;
}

void UISystem::followSticks() {
    for (size_t i = sticks_.size(); i-- > 0;) {
        Entity* e = sticks_[i].button.get();
        OnScreenJoystick* j = e ? e->getComponent<OnScreenJoystick>() : nullptr;
        const Input::Pointer* p = pointerOf(sticks_[i]);
        if (j && p && !p->up && j->isActiveAndEnabled()) {
            j->follow(p->position, rectOf(*e));
            continue;
        }
        if (j) j->release();
        sticks_.erase(sticks_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool UISystem::held(const Button& b) const {
    for (const Hold& h : holds_)
        if (h.button.get() == &b.entity()) return true;
    return false;
}

const Input::Pointer* UISystem::pointerOf(const Hold& h) const {
    for (const Input::Pointer& p : Input::pointers())
        if (p.finger == h.finger && p.id == h.id && (p.held || p.up)) return &p;
    return nullptr;
}

void UISystem::updateLooks() {
    for (EntityRef r : lit_)
        if (Entity* e = r.get())
            if (Button* b = e->getComponent<Button>()) b->hovered = false;
    lit_.clear();
    auto light = [&](Button* b) {
        if (!b) return;
        b->hovered = true;
        lit_.push_back(EntityRef(&b->entity()));
    };
    // The mouse (or the primary finger) hovers; every finger holding a button is over it or not.
    light(hitTest(Input::pointerPosition()).button);
    for (const Hold& h : holds_) {
        Entity* e = h.button.get();
        const Input::Pointer* p = pointerOf(h);
        Button* b = e ? e->getComponent<Button>() : nullptr;
        if (b && p && hitTest(p->position).button == b) light(b);
    }
}

void UISystem::afterFrameCalls() {
    std::vector<EntityRef> list;
    list.swap(clicks_);
    for (EntityRef r : list)
        if (Entity* e = r.get())
            if (Button* b = e->getComponent<Button>()) b->click();
    for (InputField* f : InputField::all())
        if (f->isActiveAndEnabled()) f->sync();
}

// Long pages scroll under a dragging finger or the wheel; the keys move the top-most page.
void UISystem::scrollPages(Vec2 p) {
    if (!renderer_) return;
    Hit hit = hitTest(p);
    std::vector<Node> nodes = layout();
    const Node* under = nullptr;
    const Node* top = nullptr;
    const Node* dragged = nullptr;
    for (const Node& n : nodes) {
        if (!n.entity->getComponent<TextPage>() || !n.entity->getComponent<TextPage>()->enabled()) continue;
        top = &n;
        if (n.rect.contains(p)) under = &n;
        if (n.entity == dragging_.get()) dragged = &n;
    }
    auto pageOf = [](const Node* n) { return n->entity->getComponent<TextPage>(); };
    if (Input::getMouseButtonDown(0) && under && !hit.button && !hit.field) {
        dragging_ = EntityRef(under->entity);
        dragY_ = p.y;
        dragged = under;
    }
    if (dragged && Input::getMouseButton(0) && dragged->scale > 0) {
        pageOf(dragged)->scrollBy((dragY_ - p.y) / dragged->scale, *renderer_, dragged->rect, dragged->scale);
        dragY_ = p.y;
    }
    if (!Input::getMouseButton(0) || !dragged) dragging_ = {};
    if (under && Input::wheel() != 0)
        pageOf(under)->scrollBy(-Input::wheel() * 3 * pageOf(under)->fontSize * 1.2f, *renderer_, under->rect,
                                under->scale);
    if (!top || focusedField()) return;
    TextPage* t = pageOf(top);
    float step = 2 * t->fontSize * 1.2f;
    float dy = Input::getKeyDown("down") ? step : Input::getKeyDown("up") ? -step : 0;
    if (Input::getKeyDown("end")) dy = 1e9f;
    if (Input::getKeyDown("home")) dy = -1e9f;
    if (dy != 0) t->scrollBy(dy, *renderer_, top->rect, top->scale);
}

bool UISystem::clickPath(const std::string& path) {
    Engine* eng = Engine::current();
    Entity* e = eng ? eng->findPath(path) : nullptr;
    Button* b = e ? e->getComponent<Button>() : nullptr;
    if (!b) return false;
    // A finger pressing here: the field in edit loses focus; a hidden or disabled button does nothing.
    focus(nullptr);
    if (b->interactable && b->isActiveAndEnabled() && e->activeInHierarchy()) {
        clicks_.push_back(EntityRef(e));
        if (InputRecorder::recording()) InputRecorder::noteClick(path);
    }
    return true;
}

bool UISystem::typePath(const std::string& path, const std::string& text) {
    Engine* eng = Engine::current();
    Entity* e = eng ? eng->findPath(path) : nullptr;
    InputField* f = e ? e->getComponent<InputField>() : nullptr;
    if (!f) return false;
    if (!f->interactable || !f->isActiveAndEnabled()) return true;
    focus(f);
    f->typeText(text);
    return true;
}

void UISystem::drawLayer(Renderer& r) {
    std::vector<Node> nodes = layout();
    // Looks first: a button may tint an image drawn before it.
    for (const Node& n : nodes)
        if (Button* b = n.entity->getComponent<Button>(); b && b->enabled())
            if (Image* img = b->target()) img->tint = b->currentTint();
    bool caret = caretOn();
    for (const Node& n : nodes) {
        if (Image* img = n.entity->getComponent<Image>(); img && img->enabled()) img->draw(r, n.rect, n.scale);
        if (InputField* f = n.entity->getComponent<InputField>(); f && f->enabled()) f->draw(r, n.rect, n.scale, caret);
        if (Text* t = n.entity->getComponent<Text>(); t && t->enabled()) t->draw(r, n.rect, n.scale);
        if (TextPage* t = n.entity->getComponent<TextPage>(); t && t->enabled()) t->draw(r, n.rect, n.scale);
    }
}

void UISystem::hashLayer(StateHash& h) {
    std::vector<Node> nodes = layout();
    for (const Node& n : nodes) {
        h.add(n.entity);
        h.add(n.rect);
        if (Button* b = n.entity->getComponent<Button>()) h.add(b->currentTint());
        if (Image* img = n.entity->getComponent<Image>(); img && img->enabled()) img->hash(h);
        if (InputField* f = n.entity->getComponent<InputField>(); f && f->enabled()) {
            f->hash(h);
            if (f->focused()) h.add(caretOn());
        }
        if (Text* t = n.entity->getComponent<Text>(); t && t->enabled()) t->hash(h);
        if (TextPage* t = n.entity->getComponent<TextPage>(); t && t->enabled()) {
            h.add(std::string_view(t->page));
            h.add(std::string_view(t->language));
            h.add(t->scroll);
        }
    }
}

}  // namespace pz
