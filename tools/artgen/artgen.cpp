#include "artgen.h"

#include <SDL.h>
#include <SDL_image.h>

#include "drawers.h"

namespace pz::artgen {

std::size_t generateAll(const std::string& outDir) {
    // PNG saving needs no video; surfaces only.
    IMG_Init(IMG_INIT_PNG);
    SpriteWriter out(outDir);
    drawHeroes(out);
    drawFlying(out);
    drawFlyingThemes(out);
    drawWorld(out);
    drawLevel(out);
    drawTiles(out);
    drawPlatformBackdrop(out);
    drawUi(out);
    drawParticles(out);
    drawShop(out);
    drawFaith(out);
    drawYard(out);
    out.writeManifest();
    return out.count();
}

}  // namespace pz::artgen
