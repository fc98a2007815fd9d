/*
 * Turns geometric shapes into a grid of 0 and 1 bytes. Each shape method works out a bounding box
 * and an inside test and hands both to cover, which tries the pixel centres in the box. Shapes
 * only ever set pixels, so chained calls build a union, while subtract and intersect are what
 * clear them. Order therefore matters: a shape added after a cut is not cut.
 */
#include "mask.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pz::artgen {

namespace {
constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;
}

// With y down, turning (1, 0) by 90 degrees about the origin gives (0, 1), which is below it on
// screen.
Pt rotate(Pt p, Pt c, float deg) {
    float s = std::sin(deg * kDeg), co = std::cos(deg * kDeg);
    float dx = p.x - c.x, dy = p.y - c.y;
    return Pt{c.x + dx * co - dy * s, c.y + dx * s + dy * co};
}

Pt along(Pt p, float deg, float len) { return Pt{p.x + std::sin(deg * kDeg) * len, p.y + std::cos(deg * kDeg) * len}; }

Mask::Mask(int w, int h) : w_(w), h_(h), bits_(static_cast<size_t>(w) * h, 0) {}

bool Mask::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return false;
    return bits_[static_cast<size_t>(y) * w_ + x] != 0;
}

bool Mask::empty() const {
    return std::none_of(bits_.begin(), bits_.end(), [](std::uint8_t b) { return b != 0; });
}

// The box is inclusive and is clipped to the mask first, so writes stay in bounds; a box wholly
// outside leaves empty loops. It may be generous, since the test decides, but one that is too
// small would cut the shape.
void Mask::cover(int x0, int y0, int x1, int y1, const std::function<bool(float, float)>& in) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, w_ - 1);
    y1 = std::min(y1, h_ - 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (in(x + 0.5f, y + 0.5f)) bits_[static_cast<size_t>(y) * w_ + x] = 1;
}

Mask& Mask::rect(float x, float y, float w, float h) {
    // The test is half-open, so rectangles that share an edge never claim the same pixel: x 0 with
    // w 4 takes columns 0 to 3.
    cover(int(std::floor(x)), int(std::floor(y)), int(std::ceil(x + w)), int(std::ceil(y + h)),
          [=](float px, float py) { return px >= x && px < x + w && py >= y && py < y + h; });
    return *this;
}

Mask& Mask::roundRect(float x, float y, float w, float h, float r) {
    // Capping r at half of each side keeps the clamp ranges below in order, as std::clamp needs
    // low <= high.
    r = std::min({r, w / 2, h / 2});
    cover(int(std::floor(x)), int(std::floor(y)), int(std::ceil(x + w)), int(std::ceil(y + h)),
          [=](float px, float py) {
              if (px < x || px >= x + w || py < y || py >= y + h) return false;
              // Finds the nearest point of the inner rectangle. Along straight sides one
              // difference is 0, so only the corners are rounded.
              float cx = std::clamp(px, x + r, x + w - r);
              float cy = std::clamp(py, y + r, y + h - r);
              float dx = px - cx, dy = py - cy;
              return dx * dx + dy * dy <= r * r;
          });
    return *this;
}

Mask& Mask::circle(float cx, float cy, float r) { return ellipse(cx, cy, r, r); }

Mask& Mask::ellipse(float cx, float cy, float rx, float ry, float deg) {
    // Each pixel is turned back by deg into the ellipse's own axes, where the plain equation
    // holds. Both radii must be above zero because the test divides by them.
    float s = std::sin(-deg * kDeg), co = std::cos(-deg * kDeg);
    float m = std::max(rx, ry) + 1;
    cover(int(cx - m), int(cy - m), int(cx + m), int(cy + m), [=](float px, float py) {
        float dx = px - cx, dy = py - cy;
        float u = dx * co - dy * s, v = dx * s + dy * co;
        return (u * u) / (rx * rx) + (v * v) / (ry * ry) <= 1.0f;
    });
    return *this;
}

Mask& Mask::capsule(Pt a, Pt b, float r) {
    float minx = std::min(a.x, b.x) - r - 1, maxx = std::max(a.x, b.x) + r + 1;
    float miny = std::min(a.y, b.y) - r - 1, maxy = std::max(a.y, b.y) + r + 1;
    float vx = b.x - a.x, vy = b.y - a.y, len2 = vx * vx + vy * vy;
    cover(int(minx), int(miny), int(maxx), int(maxy), [=](float px, float py) {
        // Here t is the nearest spot on the segment, clamped to its ends, which makes the caps
        // round. If a equals b, t is 0 and the shape is a circle.
        float t = len2 > 0 ? std::clamp(((px - a.x) * vx + (py - a.y) * vy) / len2, 0.0f, 1.0f) : 0;
        float dx = px - (a.x + vx * t), dy = py - (a.y + vy * t);
        return dx * dx + dy * dy <= r * r;
    });
    return *this;
}

Mask& Mask::polygon(const std::vector<Pt>& pts) {
    if (pts.size() < 3) return *this;
    float minx = pts[0].x, maxx = pts[0].x, miny = pts[0].y, maxy = pts[0].y;
    for (const Pt& p : pts) {
        minx = std::min(minx, p.x);
        maxx = std::max(maxx, p.x);
        miny = std::min(miny, p.y);
        maxy = std::max(maxy, p.y);
    }
    cover(int(minx) - 1, int(miny) - 1, int(maxx) + 1, int(maxy) + 1, [&pts](float px, float py) {
        bool in = false;
        // Starting j at the last point closes the polygon without repeating the first one.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Pt &a = pts[i], &b = pts[j];
            // Each edge crossed to the right of the pixel flips the result. The first test fails
            // for horizontal edges, so the division never meets a zero height.
            if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    });
    return *this;
}

Mask& Mask::star(float cx, float cy, float outer, float inner, int points, float deg) {
    std::vector<Pt> pts;
    for (int i = 0; i < points * 2; ++i) {
        float r = (i % 2 == 0) ? outer : inner;
        // Starts straight up and alternates the radii; 4 points give 8 corners, 45 degrees apart.
        pts.push_back(along(Pt{cx, cy}, 180.0f + deg + i * 180.0f / points, r));
    }
    return polygon(pts);
}

Mask& Mask::where(const std::function<bool(float, float)>& inside) {
    cover(0, 0, w_ - 1, h_ - 1, inside);
    return *this;
}

Mask& Mask::unite(const Mask& o) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (o.at(x, y)) bits_[static_cast<size_t>(y) * w_ + x] = 1;
    return *this;
}

Mask& Mask::subtract(const Mask& o) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (o.at(x, y)) bits_[static_cast<size_t>(y) * w_ + x] = 0;
    return *this;
}

// Pixels beyond a smaller o read as unset, so they are cleared here, while subtract leaves them
// alone.
Mask& Mask::intersect(const Mask& o) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (!o.at(x, y)) bits_[static_cast<size_t>(y) * w_ + x] = 0;
    return *this;
}

}  // namespace pz::artgen
