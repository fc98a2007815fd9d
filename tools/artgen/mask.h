// A coverage mask: the silhouette of one flat shape (or a union of several),
// sampled at pixel centres. Images paint masks with a fill and an outline.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace pz::artgen {

struct Pt {
    float x = 0, y = 0;
};

// Rotates p about centre c by deg degrees (screen coordinates: y down, so
// positive angles turn clockwise on screen).
Pt rotate(Pt p, Pt c, float deg);
// The point at distance len from p in direction deg, measured from straight down
// and turning towards +x: 0 points down, 90 right, 180 up.
Pt along(Pt p, float deg, float len);

class Mask {
  public:
    Mask(int w, int h);

    int width() const { return w_; }
    int height() const { return h_; }
    bool at(int x, int y) const;
    bool empty() const;

    Mask& rect(float x, float y, float w, float h);
    Mask& roundRect(float x, float y, float w, float h, float r);
    Mask& circle(float cx, float cy, float r);
    Mask& ellipse(float cx, float cy, float rx, float ry, float deg = 0);
    // A thick line with round ends (limbs, handles, strokes).
    Mask& capsule(Pt a, Pt b, float r);
    // Any simple polygon, even-odd rule.
    Mask& polygon(const std::vector<Pt>& pts);
    Mask& star(float cx, float cy, float outer, float inner, int points, float deg = 0);
    // Pixels whose centre satisfies the test.
    Mask& where(const std::function<bool(float x, float y)>& inside);

    Mask& unite(const Mask& o);
    Mask& subtract(const Mask& o);
    Mask& intersect(const Mask& o);

  private:
    void cover(int x0, int y0, int x1, int y1, const std::function<bool(float, float)>& in);

    int w_, h_;
    std::vector<std::uint8_t> bits_;
};

}  // namespace pz::artgen
