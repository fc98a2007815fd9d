#include "platform/web/internal/curl_api.h"

#include <dlfcn.h>

namespace pz {
namespace {

struct Loaded {
    CurlApi api{};
    bool ok = false;
    std::string why;
};

template <typename F>
bool find(void* lib, const char* name, F& into, std::string& why) {
    into = reinterpret_cast<F>(dlsym(lib, name));
    if (!into) why = std::string("libcurl has no ") + name;
    return into != nullptr;
}

Loaded load() {
    Loaded l;
    void* lib = nullptr;
    // Debian's OpenSSL build first (the one the game is built against), then the GnuTLS one.
    for (const char* name : {"libcurl.so.4", "libcurl-gnutls.so.4"})
        if ((lib = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
    if (!lib) {
        const char* e = dlerror();
        l.why = std::string("cannot load libcurl (") + (e ? e : "not found") + ")";
        return l;
    }
    CurlApi& a = l.api;
    std::string& w = l.why;
    l.ok = find(lib, "curl_global_init", a.global_init, w) && find(lib, "curl_global_cleanup", a.global_cleanup, w) &&
           find(lib, "curl_multi_init", a.multi_init, w) && find(lib, "curl_multi_cleanup", a.multi_cleanup, w) &&
           find(lib, "curl_multi_add_handle", a.multi_add_handle, w) &&
           find(lib, "curl_multi_remove_handle", a.multi_remove_handle, w) &&
           find(lib, "curl_multi_perform", a.multi_perform, w) && find(lib, "curl_multi_poll", a.multi_poll, w) &&
           find(lib, "curl_multi_info_read", a.multi_info_read, w) && find(lib, "curl_easy_init", a.easy_init, w) &&
           find(lib, "curl_easy_cleanup", a.easy_cleanup, w) && find(lib, "curl_easy_setopt", a.easy_setopt, w) &&
           find(lib, "curl_easy_getinfo", a.easy_getinfo, w) && find(lib, "curl_easy_strerror", a.easy_strerror, w) &&
           find(lib, "curl_free", a.free, w) && find(lib, "curl_url", a.url, w) &&
           find(lib, "curl_url_cleanup", a.url_cleanup, w) && find(lib, "curl_url_set", a.url_set, w) &&
           find(lib, "curl_url_get", a.url_get, w);
    // Kept loaded for the rest of the run, even when a function is missing: unloading a TLS
    // library is not safe once its initialisers ran.
    return l;
}

bool& loadedFlag() {
    static bool loaded = false;
    return loaded;
}

}  // namespace

const CurlApi* loadCurl(std::string* why) {
    static const Loaded l = load();
    loadedFlag() = l.ok;
    if (!l.ok && why) *why = l.why;
    return l.ok ? &l.api : nullptr;
}

bool curlLoaded() { return loadedFlag(); }

}  // namespace pz
