#pragma once
// Background motion: BGHareket tiles each background layer across twice the view and recycles
// the tiles as its camera drifts right; BGAlex slides one strip left forever and wraps it.
#include <vector>

#include "platform/engine/component.h"
#include "platform/render/camera.h"
#include "platform/scene/registry.h"

class BGHareket : public pz::Component {
  public:
    std::vector<pz::EntityRef> levels;
    pz::Ref<pz::Camera> mainCamera;
    pz::Vec2 screenBounds;
    float choke = 0;
    float scrollSpeed = 0;

    void onStart() override;
    void onFrame() override;
    void onLateFrame() override;

    static void describe(pz::Describe<BGHareket>& d);

  private:
    void loadChildObjects(pz::Entity& layer);
    void repositionChildObjects(pz::Entity& layer);
};

class BGAlex : public pz::Component {
  public:
    float moveSpeed = 1;
    float offset = 0;
    pz::Vec2 startPosition;
    float newXPos = 0;

    void onStart() override;
    void onFrame() override;

    static void describe(pz::Describe<BGAlex>& d);
};
