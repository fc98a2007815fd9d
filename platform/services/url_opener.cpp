#include "platform/services/url_opener.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "platform/engine/log.h"

namespace pz {
namespace {
std::vector<std::string> g_opened;
std::optional<bool> g_headless;
std::optional<mode_t> g_childUmask;

std::string lowerScheme(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos) return {};
    std::string s = url.substr(0, colon);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}
}  // namespace

bool UrlOpener::isOpenable(const std::string& url) {
    std::string scheme = lowerScheme(url);
    bool known = scheme == "http" || scheme == "https" || scheme == "market";
    return known && url.compare(scheme.size(), 3, "://") == 0 && url.size() > scheme.size() + 3;
}

bool UrlOpener::open(const std::string& url) {
    if (!isOpenable(url)) {
        log("open url: refused \"" + url + "\" (not a web or store address)");
        return false;
    }
    g_opened.push_back(url);
    if (headless()) {
        log("open url: " + url + " (headless, not opened)");
        return true;
    }
    log("open url: " + url);
    // SDL forks the opener inside this call: the child takes the umask in force here.
    const mode_t own = g_childUmask ? umask(*g_childUmask) : 0;
    const int rc = SDL_OpenURL(url.c_str());
    if (g_childUmask) umask(own);
    if (rc != 0) log(std::string("open url: the system could not open it: ") + SDL_GetError());
    return true;
}

const std::vector<std::string>& UrlOpener::opened() { return g_opened; }
void UrlOpener::clear() { g_opened.clear(); }
void UrlOpener::setHeadless(bool headless) { g_headless = headless; }
void UrlOpener::setChildUmask(unsigned mask) { g_childUmask = static_cast<mode_t>(mask); }

bool UrlOpener::headless() {
    if (g_headless) return *g_headless;
    const char* env = std::getenv("PZ_HEADLESS");
    if (env && *env && std::string(env) != "0") return true;
    return SDL_WasInit(SDL_INIT_VIDEO) == 0;
}

}  // namespace pz
