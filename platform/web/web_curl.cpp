// The desktop build's transport: libcurl's multi interface, loaded at the first request.
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/engine/log.h"
#include "platform/web/internal/curl_api.h"
#include "platform/web/internal/web_transfer.h"
#include "platform/web/web_client.h"

namespace pz {
namespace {
CURLM* multi(void* m) { return static_cast<CURLM*>(m); }
}  // namespace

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

void WebClient::endTransport() {
    if (!multi_) return;
    const CurlApi* c = loadCurl();
    c->multi_cleanup(multi(multi_));
    c->global_cleanup();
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

void WebClient::unhook(WebRequest& r) {
    if (r.transfer_ && r.transfer_->easy && multi_) loadCurl()->multi_remove_handle(multi(multi_), r.transfer_->easy);
}

void WebClient::finish(WebRequest& r, int curlCode) {
    WebRequest::Transfer& t = *r.transfer_;
    std::string err = t.outcome(static_cast<CURLcode>(curlCode), r.url());
    bool transportOk = curlCode == CURLE_OK && !t.overCap;
    settle(r, t.status(), std::move(err), transportOk ? std::move(t.body) : std::string());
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
