#include "platform/services/share_text.h"

#include <SDL.h>

namespace pz {

bool shareText(const std::string&, const std::string& text) {
    return SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace pz
