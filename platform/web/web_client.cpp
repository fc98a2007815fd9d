#include "platform/web/web_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/engine/log.h"
#include "platform/engine/outside_text.h"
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

WebClient::WebClient(WebSettings settings) : settings_(checkedWebSettings(settings)) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    g_client = this;
}

WebClient::~WebClient() {
    if (engine_) engine_->removeSystem(this);
    // Requests may outlive the client: they end as cancelled and forget it.
    while (!active_.empty()) {
        WebRequest* r = active_.back();
        detach(*r);
        r->fail("cancelled");
    }
    if (multi_) curl_multi_cleanup(multi(multi_));
    curl_global_cleanup();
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
    auto t = std::make_unique<WebRequest::Transfer>();
    if (!multi_ || !t->setUp(r.url(), settings_, &r) || curl_multi_add_handle(multi(multi_), t->easy) != CURLM_OK) {
        r.fail("could not start the request");
        return;
    }
    r.transfer_ = std::move(t);
    r.client_ = this;
    active_.push_back(&r);
}

void WebClient::detach(WebRequest& r) {
    if (r.transfer_ && r.transfer_->easy && multi_) curl_multi_remove_handle(multi(multi_), r.transfer_->easy);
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
            if (!active_.empty()) curl_multi_poll(multi(multi_), nullptr, 0, 10, nullptr);
        }
        return;
    }
    pumpOnce();
}

void WebClient::pumpOnce() {
    int running = 0;
    curl_multi_perform(multi(multi_), &running);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi(multi_), &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        void* owner = nullptr;
        curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &owner);
        auto* r = static_cast<WebRequest*>(owner);
        if (r && std::find(active_.begin(), active_.end(), r) != active_.end()) finish(*r, m->data.result);
    }
}

bool WebClient::pumpUntilDone(const WebRequest& request, double timeoutSec) {
    using Clock = std::chrono::steady_clock;
    auto end = Clock::now() + std::chrono::duration<double>(timeoutSec);
    pump();
    while (!request.done() && Clock::now() < end) {
        if (multi_) curl_multi_poll(multi(multi_), nullptr, 0, 10, nullptr);
        pump();
    }
    return request.done();
}

}  // namespace pz
