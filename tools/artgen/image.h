// An RGBA picture that flat shapes are painted into, saved as PNG through an
// SDL surface. Starts fully transparent.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mask.h"
#include "palette.h"

namespace pz::artgen {

constexpr int kOutline = 2;

class Image {
  public:
    Image(int w, int h);

    int width() const { return w_; }
    int height() const { return h_; }
    // An empty mask the size of this image.
    Mask mask() const { return Mask(w_, h_); }

    Color get(int x, int y) const;
    void set(int x, int y, Color c);

    // Fill plus a 2 px outline in the fill's darker shade, drawn around the mask.
    void paint(const Mask& m, Color fill);
    void paint(const Mask& m, Color fill, Color outline, int width = kOutline);
    // Fill only: details inside a shape that already has its outline.
    void flat(const Mask& m, Color fill);
    // Vertical gradient from top colour at row y0 to bottom colour at row y1.
    void gradient(const Mask& m, Color top, Color bottom, float y0, float y1);
    // Per-pixel colour for soft things (glows, dots); pixels in the mask only.
    void shade(const Mask& m, const std::function<Color(float x, float y)>& colorAt);

    bool anyOpaque() const;
    // Writes the PNG; throws std::runtime_error naming the file on failure.
    void savePng(const std::string& path) const;

  private:
    int w_, h_;
    std::vector<Color> px_;
};

}  // namespace pz::artgen
