#pragma once
// Internal to platform/render: rows of ARGB8888 surfaces, shared by the sprite cache's files.
#include <SDL.h>

#include <cstddef>
#include <cstdint>

namespace pz {

inline uint32_t* row(SDL_Surface* s, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch);
}

inline SDL_Surface* newSurface(int w, int h) {
    return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
}

}  // namespace pz
