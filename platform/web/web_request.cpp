#include "platform/web/web_request.h"

#include <curl/curl.h>

#include "platform/web/internal/web_transfer.h"
#include "platform/web/web_client.h"

namespace pz {

std::shared_ptr<WebRequest> WebRequest::get(std::string url) {
    if (WebClient* c = WebClient::current()) return c->get(std::move(url));
    auto r = std::make_shared<WebRequest>(Key{}, std::move(url));
    r->fail("web requests are not running");
    return r;
}

std::string WebRequest::escape(std::string_view utf8) {
    if (utf8.empty()) return {};
    // Since curl 7.82 the handle argument is unused.
    char* out = curl_easy_escape(nullptr, utf8.data(), static_cast<int>(utf8.size()));
    if (!out) return {};
    std::string s(out);
    curl_free(out);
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

}  // namespace pz
