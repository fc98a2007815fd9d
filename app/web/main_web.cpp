// pilot-zarvok in the browser: the same runtime as the desktop game, driven by the browser's
// frames (emscripten_set_main_loop) instead of a loop of our own, with the save file on the
// browser's persistent storage.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/runtime.h"
#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "platform/store/store.h"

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
    g_runtime->frame();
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

int main() {
    pz::RuntimeOptions o;
    o.headless = false;
    o.assetsDir = kAssets;
    o.storePath = kSaveFile;
    double w = 0, h = 0;
    if (emscripten_get_element_css_size("#canvas", &w, &h) == EMSCRIPTEN_RESULT_SUCCESS && w > 0 && h > 0) {
        o.width = static_cast<int>(w);
        o.height = static_cast<int>(h);
    }
    try {
        g_runtime = std::make_unique<pz::Runtime>(o);
        for (const char* key : {"webURL", "internetProbeURL"}) rebaseOnPage(key);
        g_runtime->scenes.loadNow("Giris");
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
