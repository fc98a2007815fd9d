// The web client's part that both builds share; the transport is web_curl.cpp on the
// desktop and web_fetch.cpp in the browser.
#include "platform/web/web_client.h"

#include "platform/engine/outside_text.h"
#include "platform/web/internal/web_transfer.h"

namespace pz {
namespace {
WebClient* g_client = nullptr;
}  // namespace

WebClient::WebClient(Engine& engine, WebSettings settings) : WebClient(settings) {
    engine_ = &engine;
    engine_->addSystem(this);
}

// The transport starts with the first request, not with the client.
WebClient::WebClient(WebSettings settings) : settings_(checkedWebSettings(settings)) { g_client = this; }

WebClient::~WebClient() {
    if (engine_) engine_->removeSystem(this);
    // Requests may outlive the client: they end as cancelled and forget it.
    while (!active_.empty()) {
        WebRequest* r = active_.back();
        detach(*r);
        r->fail("cancelled");
    }
    endTransport();
    if (g_client == this) g_client = nullptr;
}

WebClient* WebClient::current() { return g_client; }

std::shared_ptr<WebRequest> WebClient::get(std::string url) {
    auto r = std::make_shared<WebRequest>(WebRequest::Key{}, std::move(url));
    // Refused before any connection: only web addresses are fetched.
    if (!isWebAddress(r->url())) {
        r->fail("unsupported address");
        return r;
    }
    start(*r);
    return r;
}

void WebClient::detach(WebRequest& r) {
    unhook(r);
    r.transfer_.reset();
    r.client_ = nullptr;
    std::erase(active_, &r);
}

void WebClient::settle(WebRequest& r, long status, std::string error, std::string body) {
    r.status_ = status;
    detach(r);
    r.done_ = true;
    r.error_ = std::move(error);
    r.text_ = validUtf8(body);  // replies end up on screen, in the store and in dumps
}

}  // namespace pz
