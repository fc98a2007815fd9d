#pragma once
// Internal to pz_web (desktop): libcurl, loaded when the first request starts rather than with
// the game. curl and its TLS stack map some megabytes that a scene with no request never needs.
// Only the functions the client calls, looked up once; the declarations are curl's own.
#include <curl/curl.h>

#include <string>

namespace pz {

struct CurlApi {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_global_cleanup) global_cleanup;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_poll) multi_poll;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_free) free;
    decltype(&::curl_url) url;
    decltype(&::curl_url_cleanup) url_cleanup;
    decltype(&::curl_url_set) url_set;
    decltype(&::curl_url_get) url_get;
};

/// libcurl, loaded at the first call; null when it cannot be (then `why` says why, and every
/// later call answers the same).
const CurlApi* loadCurl(std::string* why = nullptr);
/// True once loadCurl has loaded it (nothing is loaded by asking).
bool curlLoaded();

}  // namespace pz
