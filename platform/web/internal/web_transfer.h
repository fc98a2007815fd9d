#pragma once
// Internal to pz_web: the curl easy handle of one request, its reply buffer and the mapping of
// curl's outcome to the request's plain error text. The browser build's requests go through
// the browser instead (web_fetch_transfer.h).
#ifdef __EMSCRIPTEN__
#include "platform/web/internal/web_fetch_transfer.h"
#else
#include <curl/curl.h>

#include <string>

#include "platform/web/web_request.h"

namespace pz {

struct CurlApi;

struct WebRequest::Transfer {
    const CurlApi* curl = nullptr;  // set with easy
    CURL* easy = nullptr;
    WebSettings settings;
    std::string body;
    bool overCap = false;
    char errbuf[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer();

    /// Creates the easy handle with every option set; false when curl cannot make one.
    bool setUp(const std::string& url, const WebSettings& s, void* owner);

    /// The HTTP status curl read (0 when none).
    long status() const;
    /// Empty on success (CURLE_OK and 2xx), else the text the request reports.
    std::string outcome(CURLcode code, const std::string& url) const;
};

}  // namespace pz
#endif

namespace pz {

/// True for an http:// or https:// address (scheme compared without case).
bool isWebAddress(const std::string& url);
/// "HOST:PORT" of an address, the default port filled in; "?" parts when it cannot be parsed.
std::string hostAndPort(const std::string& url);

}  // namespace pz
