// The web client of the browser build: requests through the browser's own HTTP (emscripten
// fetch), so a page talks to the server that served it with no cross-origin setting.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/engine/log.h"
#include "platform/web/internal/web_transfer.h"
#include "platform/web/web_client.h"

namespace pz {
namespace {

WebRequest::Transfer* transferOf(emscripten_fetch_t* f) { return static_cast<WebRequest::Transfer*>(f->userData); }

void onSuccess(emscripten_fetch_t* f) {
    WebRequest::Transfer* t = transferOf(f);
    if (!t) return;
    t->finished = true;
    t->succeeded = true;
    t->status = f->status;
    t->body.assign(f->data, static_cast<size_t>(f->numBytes));
}

void onError(emscripten_fetch_t* f) {
    WebRequest::Transfer* t = transferOf(f);
    if (!t) return;
    t->finished = true;
    t->succeeded = false;
    // An HTTP error status still carries its body; status 0 is a transport failure.
    t->status = f->status == static_cast<unsigned short>(-1) ? 0 : f->status;
    if (f->data && f->numBytes > 0) t->body.assign(f->data, static_cast<size_t>(f->numBytes));
}

}  // namespace

WebRequest::Transfer::~Transfer() {
    if (!fetch) return;
    fetch->userData = nullptr;  // an abort's error callback finds no transfer
    emscripten_fetch_close(fetch);
}

std::string hostAndPort(const std::string& url) {
    auto colon = url.find("://");
    if (colon == std::string::npos) return "?:?";
    std::string scheme = url.substr(0, colon);
    std::string rest = url.substr(colon + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (auto at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
    auto portAt = rest.rfind(':');
    if (portAt != std::string::npos && rest.find(']', portAt) == std::string::npos) return rest;
    return rest + (scheme == "https" ? ":443" : ":80");
}

void WebClient::start(WebRequest& r) {
    auto t = std::make_unique<WebRequest::Transfer>();
    t->settings = settings_;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned>(settings_.totalTimeoutSec * 1000);
    attr.onsuccess = onSuccess;
    attr.onerror = onError;
    attr.userData = t.get();
    t->fetch = emscripten_fetch(&attr, r.url().c_str());
    if (!t->fetch) {
        r.fail("could not start the request");
        return;
    }
    r.transfer_ = std::move(t);
    r.client_ = this;
    active_.push_back(&r);
}

// A fetch is closed with its transfer.
void WebClient::unhook(WebRequest&) {}
void WebClient::endTransport() {}

void WebClient::finish(WebRequest& r, int) {
    WebRequest::Transfer& t = *r.transfer_;
    const std::string peer = hostAndPort(r.url());
    std::string err;
    if (t.body.size() > t.settings.maxReplyBytes) {
        err = "reply too large (over " + std::to_string(t.settings.maxReplyBytes) + " bytes)";
        t.body.clear();
    } else if (t.status == 0) {
        err = "could not connect to " + peer;
    } else if (t.status < 200 || t.status >= 300) {
        err = "HTTP " + std::to_string(t.status);
    }
    settle(r, t.status, std::move(err), t.status == 0 ? std::string() : std::move(t.body));
}

void WebClient::pump() { pumpOnce(); }

void WebClient::pumpOnce() {
    // The browser delivers the outcome between frames; finish those in the order started.
    std::vector<WebRequest*> done;
    for (WebRequest* r : active_)
        if (r->transfer_ && r->transfer_->finished) done.push_back(r);
    for (WebRequest* r : done) finish(*r, 0);
}

// The browser cannot be waited on from inside a frame: one pump, then whatever is known.
bool WebClient::pumpUntilDone(const WebRequest& request, double) {
    pump();
    return request.done();
}

}  // namespace pz
