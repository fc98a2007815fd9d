#pragma once
// The HUD's strip along the top of the screen is the HUD's own: the camera's view grows so
// that the course, floor to ceiling, fits in the window below the strip, its floor on the
// view's lower edge. Anything drawn higher (the columns' tops) is under the strip's opaque
// band, and no HUD value ever stands over the course. It follows the window's shape and the
// banner's strip at the bottom from frame to frame. The HUD's canvas takes the window's shape
// (a level canvas does).
#include "platform/engine/component.h"
#include "platform/render/camera_math.h"
#include "platform/scene/registry.h"

class HudStrip : public pz::Component {
  public:
    /// The strip's height in the HUD canvas's reference pixels.
    float stripHeight = 104;
    /// World heights kept on the view: the course's top just under the strip, its bottom on
    /// the view's lower edge.
    float courseTop = 3;
    float courseBottom = -3;

    void onLateFrame() override;

    /// The strip's lower edge in window pixels, for a w×h window.
    float stripBottom(int w, int h) const;

    static void describe(pz::Describe<HudStrip>& d) {
        d.field("stripHeight", &HudStrip::stripHeight)
            .field("courseTop", &HudStrip::courseTop)
            .field("courseBottom", &HudStrip::courseBottom);
    }

  private:
    float placedY_ = 0;  // the camera's height this component last set
    bool placed_ = false;
};
