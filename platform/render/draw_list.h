#pragma once
// What the renderer draws: world drawables (sprites, particles, world texts, tiles...) sorted
// by sortingOrder, then screen layers (the UI) on top. Each also feeds a cheap hash of what
// it shows, so a frame where nothing changed is not drawn again.
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"

namespace pz {

class Renderer;

/// FNV-1a over the values a frame shows.
struct StateHash {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void add(const T& v) {
        bytes(&v, sizeof v);
    }
    void add(std::string_view s) {
        bytes(s.data(), s.size());
        add(s.size());
    }
};

/// A component drawn in the world. Registers itself while it exists.
class Drawable : public Component {
  public:
    Drawable();
    ~Drawable() override;
    /// Higher draws later (on top); equal orders draw in creation order.
    int sortingOrder = 0;

    /// Shown: enabled and on an active entity.
    bool visible() const { return isActiveAndEnabled(); }
    virtual void draw(Renderer& r) = 0;
    /// Mixes in everything the drawing depends on (called only while visible).
    virtual void hashState(StateHash& h) const = 0;
    /// True while it changes by itself from frame to frame (running particles).
    virtual bool animating() const { return false; }
    /// Fills the whole view with opaque pixels this frame: what is under it is not drawn.
    virtual bool coversView(Renderer& r) const { return false; }

    static const std::vector<Drawable*>& all();
    /// Changes whenever a drawable is made or goes (so a kept draw order knows it is stale).
    static uint64_t generation();
};

/// Drawn in window pixels over the world (the UI).
class DrawLayer {
  public:
    virtual ~DrawLayer() = default;
    virtual void drawLayer(Renderer& r) = 0;
    virtual void hashLayer(StateHash& h) = 0;
};

}  // namespace pz
