#pragma once
// Level props that react to the hero: the exit door, tutorial signs, an information zone and
// a chest that plays its opening once.
#include <string>
#include <vector>

#include "core/touch_hint.h"
#include "platform/engine/component.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_text.h"
#include "platform/scene/registry.h"

/// Loads the scene after the active one in the build list ("AnaMenu" past the last one, and
/// from a scene that is not in the list).
void loadNextBuildScene();

class KapiLevelGecis : public pz::Component {
  public:
    void onTriggerBegin(pz::Collider2D& other) override;
};

class TutorialGosterim : public pz::Component {
  public:
    pz::Ref<pz::WorldText> myText;
    std::string AllahYaziText;
    /// "TABLE.KEY": the row of assets/text/TABLE.json whose Turkish becomes AllahYaziText on
    /// creation, so the language switch finds its English. Empty: AllahYaziText as set.
    std::string textKey;

    void onCreate() override;
    void onStart() override;
    void onTriggerBegin(pz::Collider2D& other) override;
    void onTriggerEnd(pz::Collider2D& other) override;

    static void describe(pz::Describe<TutorialGosterim>& d);

  private:
    int inside_ = 0;
};

class islamSart : public pz::Component {
  public:
    pz::EntityRef islamSartPanel;

    void onTriggerBegin(pz::Collider2D& other) override;
    void onTriggerEnd(pz::Collider2D& other) override;

    static void describe(pz::Describe<islamSart>& d);

  private:
    int inside_ = 0;
};

class SandikMesaj : public pz::Component {
  public:
    std::vector<const pz::Sprite*> animasyonKareleri;
    pz::Ref<pz::SpriteRenderer> spriteRenderer;
    float zaman = 0;
    int animasyonKareleriSayaci = 0;

    void onStart() override;
    void onFrame() override;

    static void describe(pz::Describe<SandikMesaj>& d);
};
