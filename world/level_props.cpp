#include "world/level_props.h"

#include <algorithm>
#include <functional>

#include "core/text_table.h"
#include "core/touch_hint.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/scene_manager.h"

namespace {
bool isHero(const pz::Collider2D& c) { return c.entity().compareTag("Player"); }

// The Turkish text of a "TABLE.KEY" row; empty when there is no such row.
std::string signText(const std::string& tableKey) {
    size_t dot = tableKey.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == tableKey.size()) return "";
    std::string key = tableKey.substr(dot + 1), s = texts::yazi(tableKey.substr(0, dot), key);
    return s == key ? "" : s;
}
}  // namespace

void loadNextBuildScene() {
    pz::SceneManager* sm = pz::SceneManager::current();
    if (!sm) return;
    int here = sm->activeBuildIndex();
    if (here < 0) {
        pz::log("scene \"" + sm->activeName() + "\" is not in the build list; going to AnaMenu");
        sm->loadScene("AnaMenu");
        return;
    }
    sm->loadScene(here + 1);
}

void KapiLevelGecis::onTriggerBegin(pz::Collider2D& other) {
    if (isHero(other)) loadNextBuildScene();
}

// ---- TutorialGosterim ----

void TutorialGosterim::describe(pz::Describe<TutorialGosterim>& d) {
    d.field("myText", &TutorialGosterim::myText)
        .field("AllahYaziText", &TutorialGosterim::AllahYaziText)
        .field("textKey", &TutorialGosterim::textKey,
               std::function<std::string(const std::string&)>([](const std::string& k) {
                   return !k.empty() && signText(k).empty()
                              ? "no text at \"" + k + "\" (TABLE.KEY of assets/text/TABLE.json)"
                              : std::string();
               }));
}

void TutorialGosterim::onCreate() {
    if (!textKey.empty()) AllahYaziText = signText(textKey);
}

void TutorialGosterim::onStart() {
    if (myText) myText->text.clear();
}

// Counted, so a hero with two colliders that leaves with one still reads the sign.
void TutorialGosterim::onTriggerBegin(pz::Collider2D& other) {
    if (!isHero(other)) return;
    ++inside_;
    // On a touch screen a sign that names keys has a row naming the on-screen controls.
    const std::string touch = touchVariant(textKey);
    if (myText) myText->text = touch.empty() ? AllahYaziText : touch;
}

void TutorialGosterim::onTriggerEnd(pz::Collider2D& other) {
    if (!isHero(other)) return;
    if (--inside_ > 0) return;
    inside_ = 0;
    if (myText) myText->text.clear();
}

// ---- islamSart ----

void islamSart::describe(pz::Describe<islamSart>& d) { d.field("islamSartPanel", &islamSart::islamSartPanel); }

void islamSart::onTriggerBegin(pz::Collider2D& other) {
    if (!isHero(other)) return;
    ++inside_;
    if (islamSartPanel) islamSartPanel->setActive(true);
}

void islamSart::onTriggerEnd(pz::Collider2D& other) {
    if (!isHero(other)) return;
    if (--inside_ > 0) return;
    inside_ = 0;
    if (islamSartPanel) islamSartPanel->setActive(false);
}

// ---- SandikMesaj ----

void SandikMesaj::describe(pz::Describe<SandikMesaj>& d) {
    d.field("animasyonKareleri", &SandikMesaj::animasyonKareleri)
        .field("spriteRenderer", &SandikMesaj::spriteRenderer)
        .field("zaman", &SandikMesaj::zaman)
        .field("animasyonKareleriSayaci", &SandikMesaj::animasyonKareleriSayaci);
}

void SandikMesaj::onStart() { spriteRenderer = getComponent<pz::SpriteRenderer>(); }

void SandikMesaj::onFrame() {
    int n = static_cast<int>(animasyonKareleri.size());
    if (n == 0) return;
    zaman += pz::Time::deltaTime;
    if (zaman <= 0.1f) return;
    animasyonKareleriSayaci = std::clamp(animasyonKareleriSayaci, 0, n - 1);
    if (spriteRenderer) spriteRenderer->sprite = animasyonKareleri[animasyonKareleriSayaci];
    if (++animasyonKareleriSayaci >= n) animasyonKareleriSayaci = n - 1;
    zaman = 0;
}
