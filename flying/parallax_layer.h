#pragma once
// One layer of the flying levels' background: its children are segments side by side that
// drift at a share of the course's speed (read off a moving sky segment, so the layer stops
// with the course) and jump ahead when one has gone its length off the left. The sun and
// far hills take a small share, the near ground the whole speed: depth from motion alone.
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/scene/registry.h"

class ParallaxLayer : public pz::Component {
  public:
    /// The entity whose body sets the pace (a sky segment the course moves).
    pz::EntityRef referans;
    /// Share of the reference speed: 0 stands still, 1 moves with the course.
    float oran = 0.5f;
    /// Width of one segment, world units.
    float uzunluk = 20;

    void onFrame() override;

    static void describe(pz::Describe<ParallaxLayer>& d) {
        d.field("referans", &ParallaxLayer::referans)
            .field("oran", &ParallaxLayer::oran)
            .field("uzunluk", &ParallaxLayer::uzunluk);
    }
};
