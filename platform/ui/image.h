#pragma once
// A UI picture: a sprite (or a plain rectangle) tinted by color; 9-sliced when the sprite has
// a border in sprites.json, so panels and buttons keep their corners at any size.
#include "platform/engine/component.h"
#include "platform/render/sprite.h"
#include "platform/scene/registry.h"

namespace pz {

class Renderer;
struct Rect;
struct StateHash;

class Image : public Component {
  public:
    const Sprite* sprite = nullptr;
    Color color;
    bool preserveAspect = false;
    /// Use the sprite's 9-slice border when it has one.
    bool sliced = true;
    /// Takes pointer presses (so buttons beneath it get none).
    bool raycastTarget = true;

    /// Set by a Button that targets this image (hover, pressed, disabled looks).
    Color tint;

    void draw(Renderer& r, const Rect& rect, float scale) const;
    void hash(StateHash& h) const;

    static void describe(Describe<Image>& d) {
        Sprite::registerLoader();
        d.field("sprite", &Image::sprite)
            .field("color", &Image::color)
            .field("preserveAspect", &Image::preserveAspect)
            .field("sliced", &Image::sliced)
            .field("raycastTarget", &Image::raycastTarget);
    }
};

}  // namespace pz
