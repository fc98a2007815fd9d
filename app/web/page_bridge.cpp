#include "app/web/page_bridge.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runtime.h"
#include "app/store_notice.h"
#include "core/save_keys.h"
#include "platform/engine/entity.h"
#include "platform/engine/log.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_system.h"
// What a panel is and what stays in reach over one, as the native check of the phone's touch
// targets has it, so the page's check and that one agree.
#include "app/scene_panels.h"

namespace pz {
namespace {

Runtime* g_runtime = nullptr;
InputField* g_shownField = nullptr;
double g_ratioCap = kMaxPixelRatio;
std::string g_shownPlace;

// The browser build makes one window, the first SDL numbers.
SDL_Window* gameWindow() { return SDL_GetWindowFromID(1); }

double cssWidth() {
    double w = 0, h = 0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    return w;
}

}  // namespace

void attachPage(Runtime& runtime) { g_runtime = &runtime; }

// Lowers the cap while frames are slow or late; a pause (the turn card, a hidden tab) is not a
// frame.
static void followFrameTime() {
    static double last = 0;
    static std::vector<double> gaps;
    const double now = emscripten_get_now() / 1000;
    const double gap = now - last;
    last = now;
    if (gap <= 0 || gap > 0.25) return;
    gaps.push_back(gap);
    if (int(gaps.size()) < kRatioWindow) return;
    const double cap = nextRatioCap(g_ratioCap, gaps);
    if (cap != g_ratioCap) {
        double sum = 0;
        for (double g : gaps) sum += g;
        g_ratioCap = cap;
        Log::write("render: " + std::to_string(int(gaps.size() / sum)) + " frames a second; pixel ratio capped at " +
                   std::to_string(g_ratioCap).substr(0, 3));
    }
    gaps.clear();
}

void fitCanvasToPage() {
    followFrameTime();
    SDL_Window* window = gameWindow();
    double w = 0, h = 0;
    if (!window || emscripten_get_element_css_size("#canvas", &w, &h) != EMSCRIPTEN_RESULT_SUCCESS || w < 1 || h < 1)
        return;
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, g_ratioCap);
    const int want_w = static_cast<int>(std::lround(w * ratio)), want_h = static_cast<int>(std::lround(h * ratio));
    int now_w = 0, now_h = 0;
    SDL_GetWindowSize(window, &now_w, &now_h);
    // SDL's own resize handler sets the backing store to the CSS size; this puts the ratio back.
    if (now_w != want_w || now_h != want_h) SDL_SetWindowSize(window, want_w, want_h);
    EM_ASM({ Module.pzPixelRatio = $0; }, ratio);
}

void followTextField(Runtime& runtime) {
    InputField* field = runtime.ui().focusedField();
    if (!field) {
        if (g_shownField) EM_ASM(Module.pzHideTextField && Module.pzHideTextField());
        g_shownField = nullptr;
        return;
    }
    // The field's rectangle in CSS pixels: window pixels over the backing store's ratio.
    const Rect r = runtime.ui().rectOf(field->entity());
    int window_w = 1, window_h = 1;
    if (SDL_Window* w = gameWindow()) SDL_GetWindowSize(w, &window_w, &window_h);
    const double css = cssWidth();
    const double k = css > 0 ? css / window_w : 1.0;
    const std::string place = std::to_string(std::lround(r.x * k)) + "," + std::to_string(std::lround(r.y * k)) + "," +
                              std::to_string(std::lround(r.w * k)) + "," + std::to_string(std::lround(r.h * k));
    if (field == g_shownField && place == g_shownPlace) return;
    const bool fresh = field != g_shownField;
    g_shownField = field;
    g_shownPlace = place;
    EM_ASM({ Module.pzShowTextField&& Module.pzShowTextField($0, $1, $2, $3, UTF8ToString($4), $5, $6); }, r.x * k,
           r.y * k, r.w * k, r.h * k, field->text.c_str(), field->characterLimit, fresh);
}

}  // namespace pz

// The page's text element changed: its whole value becomes the field's text.
extern "C" EMSCRIPTEN_KEEPALIVE void pz_set_text(const char* utf8) {
    if (!pz::g_runtime) return;
    if (pz::InputField* f = pz::g_runtime->ui().focusedField()) f->setText(utf8 ? utf8 : "");
}

// "en" or "tr": the language the player chose (for the page's own cards).
extern "C" EMSCRIPTEN_KEEPALIVE const char* pz_language() {
    return pz::g_runtime && keys::Dil.get() == "Ingilizcesi" ? "en" : "tr";
}

// A notice from store_notice.json on screen, by key (the page's storage failing, for one).
extern "C" EMSCRIPTEN_KEEPALIVE void pz_notice(const char* key) {
    if (pz::g_runtime && key) pz::showNotice(pz::g_runtime->engine, key);
}

// Every control on screen now, in drawing order, as JSON: [{"path", "x", "y", "w", "h",
// "kind", "languageSwitch"}] in CSS pixels; for the page's tests (sizes, overlaps, where to tap) and its console.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pz_controls() {
    static std::string out;
    nlohmann::json list = nlohmann::json::array();
    if (pz::g_runtime) {
        int window_w = 1, window_h = 1;
        if (SDL_Window* w = pz::gameWindow()) SDL_GetWindowSize(w, &window_w, &window_h);
        const double css = pz::cssWidth();
        const double k = css > 0 ? css / window_w : 1.0;
        for (const pz::UISystem::Node& n : pz::g_runtime->ui().layout()) {
            const auto* b = n.entity->getComponent<pz::Button>();
            const auto* f = n.entity->getComponent<pz::InputField>();
            if (!(b && b->enabled()) && !(f && f->enabled())) continue;
            list.push_back({{"path", n.entity->path()},
                            {"kind", b ? "button" : "field"},
                            {"languageSwitch", pz::panels::switchesLanguage(*n.entity)},
                            {"x", n.rect.x * k},
                            {"y", n.rect.y * k},
                            {"w", n.rect.w * k},
                            {"h", n.rect.h * k}});
        }
    }
    out = list.dump();
    return out.c_str();
}

// Opens scene `name` now, as a fresh load would; 0 when it cannot be loaded. For the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE int pz_load_scene(const char* name) {
    if (!pz::g_runtime || !name) return 0;
    try {
        pz::g_runtime->scenes.loadNow(name);
    } catch (const std::exception& e) {
        pz::Log::write(std::string("web: cannot load ") + name + ": " + e.what());
        return 0;
    }
    return 1;
}

// The scene's panels (hidden dialogs a button opens), as a JSON list of their paths.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pz_panels() {
    static std::string out;
    nlohmann::json list = nlohmann::json::array();
    if (pz::g_runtime)
        for (pz::Entity* p : pz::panels::panelsOf(pz::g_runtime->engine)) list.push_back(p->path());
    out = list.dump();
    return out.c_str();
}

// Shows the panel at `path` as its button would; 0 when there is no such entity.
extern "C" EMSCRIPTEN_KEEPALIVE int pz_open_panel(const char* path) {
    pz::Entity* e = pz::g_runtime && path ? pz::g_runtime->engine.findPath(path) : nullptr;
    if (!e) return 0;
    e->setActive(true);
    return 1;
}
