// pilot-zarvok in the browser: the same runtime as the desktop game, driven by the browser's
// frames (emscripten_set_main_loop) instead of a loop of our own, with the save file on the
// browser's persistent storage.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/runtime.h"
#include "app/web/page_bridge.h"
#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "platform/input/input.h"
#include "platform/store/store.h"
#include "platform/ui/ui_system.h"

namespace {

// Where page.js mounts the browser's persistent storage and the bundled data.
constexpr const char* kSaveFile = "/save/pilot-zarvok.db";
constexpr const char* kAssets = "/assets";

std::unique_ptr<pz::Runtime> g_runtime;
uint64_t g_flushedCommits = 0;

// Copies the save folder to the browser's storage (asynchronous; page.js queues overlapping
// calls), once the store has committed something since the last copy.
void flushIfBehind() {
    pz::Store* store = g_runtime ? g_runtime->store() : nullptr;
    if (!store || store->commits() == g_flushedCommits) return;
    g_flushedCommits = store->commits();
    EM_ASM(Module.pzFlushSave && Module.pzFlushSave());
}

void frame() {
    pz::fitCanvasToPage();
    g_runtime->frame();
    pz::followTextField(*g_runtime);
    // For the page's tests and benchmarks: frames shown, and when the first one was.
    EM_ASM(if (!Module.pzFrames) Module.pzFirstFrameMs = performance.now();
           Module.pzFrames = (Module.pzFrames || 0) + 1;);
    flushIfBehind();  // each frame's commits are one batch for the browser's storage
}

// The page's own server stands in for the local one the settings name: its scheme, host and port
// replace the address's, so requests stay same-origin (no cross-origin setting needed).
void rebaseOnPage(const char* key) {
    std::string url = pz::Settings::getString(key);
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) return;
    const size_t path = url.find('/', scheme + 3);
    char origin[512] = {};
    EM_ASM({ stringToUTF8(location.origin, $0, $1); }, origin, sizeof origin);
    const std::string rebased = std::string(origin) + (path == std::string::npos ? "/" : url.substr(path));
    pz::Settings::set(key, rebased);
}

// The codes the serving machine gives (local-settings.json, read by page.js), over the shipped.
void applyPageSettings() {
    for (const char* key : {"publicCode", "privateCode"}) {
        char value[256] = {};
        EM_ASM(
            {
                var s = Module.pzSettings || {};
                var v = s[UTF8ToString($0)];
                stringToUTF8(typeof v == "string" ? v : "", $1, $2);
            },
            key, value, sizeof value);
        if (value[0]) pz::Settings::set(key, value);
    }
}

}  // namespace

// The page calls this when it is hidden or closed: the save file is checkpointed (its log folded
// into the file) and copied out at once.
extern "C" EMSCRIPTEN_KEEPALIVE void pz_save_now() {
    if (!g_runtime || !g_runtime->store()) return;
    g_runtime->store()->checkpoint();
    g_flushedCommits = g_runtime->store()->commits();
    EM_ASM(Module.pzFlushSave && Module.pzFlushSave());
}

// What the save holds under `key` (0 when absent), for the page's tests and its console.
extern "C" EMSCRIPTEN_KEEPALIVE int pz_saved_int(const char* key) {
    return g_runtime && g_runtime->store() ? g_runtime->store()->getInt(key) : 0;
}

// The page stops the game under its cards (a phone held upright, another tab writing) and lets
// it go on where it was.
extern "C" EMSCRIPTEN_KEEPALIVE void pz_pause(int on) {
    if (on)
        emscripten_pause_main_loop();
    else
        emscripten_resume_main_loop();
}

// Presses the button at a scene path as a finger would; for the page's tests and its console.
extern "C" EMSCRIPTEN_KEEPALIVE int pz_click(const char* path) {
    return g_runtime && path && g_runtime->ui().clickPath(path) ? 1 : 0;
}

// The scene to open: "?scene=NAME" in the page's address (as the desktop's --scene), else Giris.
static std::string firstScene() {
    char scene[128] = {};
    EM_ASM({ stringToUTF8(new URLSearchParams(location.search).get("scene") || "", $0, $1); }, scene, sizeof scene);
    return scene[0] ? scene : "Giris";
}

int main() {
    // "?renderer=software" (or accelerated) picks the renderer, as the setting does. Without it
    // the page draws with WebGL: SDL's software renderer spends most of a phone's frame
    // converting and scaling pixels. Where WebGL cannot start, the software renderer draws.
    char renderer[32] = {};
    EM_ASM({ stringToUTF8(new URLSearchParams(location.search).get("renderer") || "", $0, $1); }, renderer,
           sizeof renderer);
    setenv("PZ_RENDERER", renderer[0] ? renderer : "accelerated", 1);
    pz::RuntimeOptions o;
    o.headless = false;
    o.assetsDir = kAssets;
    o.storePath = kSaveFile;
    double w = 0, h = 0;
    if (emscripten_get_element_css_size("#canvas", &w, &h) == EMSCRIPTEN_RESULT_SUCCESS && w > 0 && h > 0) {
        // Sharp from the first frame: the backing store at the (capped) pixel ratio.
        const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, pz::kMaxPixelRatio);
        o.width = static_cast<int>(std::lround(w * ratio));
        o.height = static_cast<int>(std::lround(h * ratio));
    }
    try {
        g_runtime = std::make_unique<pz::Runtime>(o);
        pz::attachPage(*g_runtime);
        // A phone is a touch screen from the start: the browser names its touch device only at
        // the first touch, and the first screens' hints and controls must name touches already.
        if (EM_ASM_INT(return (navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches) ? 1 : 0;))
            pz::Input::setTouchSeen(true);
        for (const char* key : {"webURL", "internetProbeURL"}) rebaseOnPage(key);
        applyPageSettings();
        g_runtime->scenes.loadNow(firstScene());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        EM_ASM({ Module.pzFailed&& Module.pzFailed(UTF8ToString($0)); }, e.what());
        return 1;
    }
    if (g_runtime->store()) g_flushedCommits = g_runtime->store()->commits();
    pz::Log::write("web: running");
    // Frames come from the browser (requestAnimationFrame); main returns and the runtime lives on.
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
