#include "platform/web/web_request.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/log.h"
#include "platform/web/internal/web_transfer.h"
#include "platform/web/web_client.h"

namespace pz {

std::shared_ptr<WebRequest> WebRequest::get(std::string url) {
    if (WebClient* c = WebClient::current()) return c->get(std::move(url));
    auto r = std::make_shared<WebRequest>(Key{}, std::move(url));
    r->fail("web requests are not running");
    return r;
}

WebSettings checkedWebSettings(WebSettings s) {
    // A time-out of 0 (or below, or NaN) would tell curl to wait for ever.
    const WebSettings def;
    auto seconds = [](double& v, double fallback, const char* name) {
        if (std::isfinite(v) && v > 0 && v <= kMaxWebTimeoutSec) return;
        char shown[32];
        std::snprintf(shown, sizeof shown, "%g", v);
        log(std::string("web: ") + name + " " + shown + " s is outside 0 to " + std::to_string(int(kMaxWebTimeoutSec)) +
            " s; using " + std::to_string(int(fallback)) + " s");
        v = fallback;
    };
    seconds(s.connectTimeoutSec, def.connectTimeoutSec, "connect time-out");
    seconds(s.totalTimeoutSec, def.totalTimeoutSec, "total time-out");
    if (s.lowSpeedTimeSec <= 0 || s.lowSpeedTimeSec > long(kMaxWebTimeoutSec)) {
        log("web: low-speed time " + std::to_string(s.lowSpeedTimeSec) + " s is out of range; using " +
            std::to_string(def.lowSpeedTimeSec) + " s");
        s.lowSpeedTimeSec = def.lowSpeedTimeSec;
    }
    return s;
}

std::string WebRequest::maskedUrl(std::string_view url, std::string_view secret) {
    std::string out(url);
    if (secret.empty()) return out;
    for (size_t at = out.find(secret); at != std::string::npos; at = out.find(secret, at + 3))
        out.replace(at, secret.size(), "***");
    return out;
}

WebRequest::WebRequest(Key, std::string url) : url_(std::move(url)) {}

WebRequest::~WebRequest() {
    if (client_) client_->detach(*this);
}

void WebRequest::cancel() {
    if (done_) return;
    if (client_) client_->detach(*this);
    fail("cancelled");
}

void WebRequest::fail(std::string error) {
    done_ = true;
    error_ = std::move(error);
    text_.clear();
}

// Both builds: as curl_easy_escape writes it, everything but the unreserved characters as %XX
// (no library needed to build an address).
std::string WebRequest::escape(std::string_view utf8) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : utf8) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Both builds fetch only http and https addresses.
bool isWebAddress(const std::string& url) {
    auto colon = url.find("://");
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return scheme == "http" || scheme == "https";
}

}  // namespace pz
