/*
 * Keeps a row-major grid of colours and copies shapes into it: a drawer builds a Mask, the
 * painting methods write a colour wherever that mask is set, and savePng encodes the result. A
 * write replaces the whole pixel, alpha included, with no blending, so later calls cover earlier
 * ones and call order is layer order. Pixels outside the picture read as clear and ignore writes,
 * so shapes may hang over the edges.
 */
#include "image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace pz::artgen {

Image::Image(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, pal::clear) {}

Color Image::get(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return pal::clear;
    return px_[static_cast<size_t>(y) * w_ + x];
}

void Image::set(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    px_[static_cast<size_t>(y) * w_ + x] = c;
}

void Image::paint(const Mask& m, Color fill) { paint(m, fill, darker(fill), kOutline); }

void Image::paint(const Mask& m, Color fill, Color outline, int width) {
    // Ring = pixels within `width` of the mask but outside it (a round dilation).
    const int r2 = width * width + 1;
    // At width 2 the limit r2 is 5, so a mask pixel at offset (2, 1) makes this one outline, while
    // (2, 2), at 8, is too far. Mask pixels skip the search, so the outline never eats into the
    // fill.
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            if (m.at(x, y)) {
                set(x, y, fill);
                continue;
            }
            bool near = false;
            for (int dy = -width; dy <= width && !near; ++dy)
                for (int dx = -width; dx <= width && !near; ++dx)
                    near = dx * dx + dy * dy <= r2 && m.at(x + dx, y + dy);
            if (near) set(x, y, outline);
        }
    }
}

void Image::flat(const Mask& m, Color fill) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (m.at(x, y)) set(x, y, fill);
}

void Image::gradient(const Mask& m, Color top, Color bottom, float y0, float y1) {
    auto mix = [](std::uint8_t a, std::uint8_t b, float t) {
        return static_cast<std::uint8_t>(a + (b - a) * t + 0.5f);
    };
    shade(m, [&](float, float y) {
        // A span below 1 is raised to 1, so equal y0 and y1 cannot divide by zero.
        float t = std::clamp((y - y0) / std::max(1.0f, y1 - y0), 0.0f, 1.0f);
        return Color{mix(top.r, bottom.r, t), mix(top.g, bottom.g, t), mix(top.b, bottom.b, t),
                     mix(top.a, bottom.a, t)};
    });
}

void Image::shade(const Mask& m, const std::function<Color(float, float)>& colorAt) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (m.at(x, y)) set(x, y, colorAt(x + 0.5f, y + 0.5f));
}

bool Image::anyOpaque() const {
    return std::any_of(px_.begin(), px_.end(), [](Color c) { return c.a != 0; });
}

void Image::savePng(const std::string& path) const {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> s(
        SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    if (!s) throw std::runtime_error("artgen: cannot make a surface for " + path + ": " + SDL_GetError());
    for (int y = 0; y < h_; ++y) {
        // Rows are found through pitch because SDL may pad them beyond w * 4 bytes. RGBA32 is r,
        // g, b, a in memory on either endianness, so the bytes need no swapping.
        auto* row = static_cast<std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < w_; ++x) {
            const Color& c = px_[static_cast<size_t>(y) * w_ + x];
            // Fully clear pixels are stored as zeros so stray colours never leak into filtering.
            std::uint8_t v[4] = {c.r, c.g, c.b, c.a};
            if (c.a == 0) std::memset(v, 0, sizeof v);
            std::memcpy(row + x * 4, v, 4);
        }
    }
    if (IMG_SavePNG(s.get(), path.c_str()) != 0)
        throw std::runtime_error("artgen: cannot write " + path + ": " + IMG_GetError());
}

}  // namespace pz::artgen
