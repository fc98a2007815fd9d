#include "platform/web/web_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/engine/log.h"
#include "platform/engine/outside_text.h"
#include "platform/web/internal/curl_api.h"
#include "platform/web/internal/web_transfer.h"

namespace pz {
namespace {
WebClient* g_client = nullptr;
CURLM* multi(void* m) { return static_cast<CURLM*>(m); }
}  // namespace

WebClient::WebClient(Engine& engine, WebSettings settings) : WebClient(settings) {
    engine_ = &engine;
    engine_->addSystem(this);
}

// libcurl is loaded and started with the first request, not with the client.
WebClient::WebClient(WebSettings settings) : settings_(checkedWebSettings(settings)) { g_client = this; }

bool WebClient::startCurl(std::string& why) {
    if (multi_) return true;
    if (curlFailed_) {
        why = curlWhy_;
        return false;
    }
    const CurlApi* c = loadCurl(&why);
    if (c && c->global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) {
        multi_ = c->multi_init();
        if (multi_) return true;
        c->global_cleanup();
        why = "curl could not start";
    } else if (c) {
        why = "curl could not start";
    }
    curlFailed_ = true;  // said once in the log, then every request fails the same way
    curlWhy_ = why;
    log("web: " + why);
    return false;
}

WebClient::~WebClient() {
    if (engine_) engine_->removeSystem(this);
    // Requests may outlive the client: they end as cancelled and forget it.
    while (!active_.empty()) {
        WebRequest* r = active_.back();
        detach(*r);
        r->fail("cancelled");
    }
    if (multi_) {
        const CurlApi* c = loadCurl();
        c->multi_cleanup(multi(multi_));
        c->global_cleanup();
    }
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

void WebClient::start(WebRequest& r) {
    std::string why;
    if (!startCurl(why)) {
        r.fail("could not start the request: " + why);
        return;
    }
    auto t = std::make_unique<WebRequest::Transfer>();
    if (!t->setUp(r.url(), settings_, &r) || loadCurl()->multi_add_handle(multi(multi_), t->easy) != CURLM_OK) {
        r.fail("could not start the request");
        return;
    }
    r.transfer_ = std::move(t);
    r.client_ = this;
    active_.push_back(&r);
}

void WebClient::detach(WebRequest& r) {
    if (r.transfer_ && r.transfer_->easy && multi_) loadCurl()->multi_remove_handle(multi(multi_), r.transfer_->easy);
    r.transfer_.reset();
    r.client_ = nullptr;
    std::erase(active_, &r);
}

void WebClient::finish(WebRequest& r, int curlCode) {
    WebRequest::Transfer& t = *r.transfer_;
    r.status_ = t.status();
    std::string err = t.outcome(static_cast<CURLcode>(curlCode), r.url());
    bool transportOk = curlCode == CURLE_OK && !t.overCap;
    std::string body = transportOk ? std::move(t.body) : std::string();
    detach(r);
    r.done_ = true;
    r.error_ = std::move(err);
    r.text_ = validUtf8(body);  // replies end up on screen, in the store and in dumps
}

void WebClient::pump() {
    if (!multi_ || active_.empty()) return;
    if (settings_.settleEachFrame) {
        // Time-outs still bound it: curl gives up on its own after totalTimeoutSec.
        while (!active_.empty()) {
            pumpOnce();
            if (!active_.empty()) loadCurl()->multi_poll(multi(multi_), nullptr, 0, 10, nullptr);
        }
        return;
    }
    pumpOnce();
}

void WebClient::pumpOnce() {
    const CurlApi* c = loadCurl();
    int running = 0;
    c->multi_perform(multi(multi_), &running);
    int left = 0;
    while (CURLMsg* m = c->multi_info_read(multi(multi_), &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        void* owner = nullptr;
        c->easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &owner);
        auto* r = static_cast<WebRequest*>(owner);
        if (r && std::find(active_.begin(), active_.end(), r) != active_.end()) finish(*r, m->data.result);
    }
}

bool WebClient::pumpUntilDone(const WebRequest& request, double timeoutSec) {
    using Clock = std::chrono::steady_clock;
    auto end = Clock::now() + std::chrono::duration<double>(timeoutSec);
    pump();
    while (!request.done() && Clock::now() < end) {
        if (multi_) loadCurl()->multi_poll(multi(multi_), nullptr, 0, 10, nullptr);
        pump();
    }
    return request.done();
}

}  // namespace pz
