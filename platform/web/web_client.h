#pragma once
// The web client: owns the libcurl multi handle and moves every running request forward once
// a frame (beginFrame), without blocking and without threads of its own. libcurl itself is
// loaded with the first request (a scene that asks nothing maps none of it).
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/web/web_request.h"

namespace pz {

/// Time-outs past this (or zero, negative, NaN) are taken as a mistake in the settings.
constexpr double kMaxWebTimeoutSec = 600;
/// `s` with each out-of-range time-out replaced by its default, each replacement logged.
WebSettings checkedWebSettings(WebSettings s);

class WebClient : public System {
  public:
    /// Registers itself as a system of `engine` and as the current client.
    explicit WebClient(Engine& engine, WebSettings settings = {});
    /// Not tied to an engine: pump() by hand.
    explicit WebClient(WebSettings settings = {});
    ~WebClient() override;
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    /// The most recently created live client, or null.
    static WebClient* current();

    const WebSettings& settings() const { return settings_; }
    /// Applies to requests started afterwards.
    void setSettings(const WebSettings& s) { settings_ = checkedWebSettings(s); }

    std::shared_ptr<WebRequest> get(std::string url);

    /// One non-blocking step of every transfer; finishes those that completed.
    void pump();
    void beginFrame() override { pump(); }

    /// Requests still in flight.
    size_t activeCount() const { return active_.size(); }

    /// Tests and tools only: pumps, sleeping in curl's poll between steps, until the request is
    /// done or `timeoutSec` of real time have passed. Returns done().
    bool pumpUntilDone(const WebRequest& request, double timeoutSec);

  private:
    void pumpOnce();
    /// Loads and starts libcurl at the first request; false (with why) when it cannot.
    bool startCurl(std::string& why);
    friend class WebRequest;
    void start(WebRequest& r);
    void detach(WebRequest& r);
    void finish(WebRequest& r, int curlCode);
    // What each transport (web_curl.cpp, web_fetch.cpp) adds to the shared client.
    /// Lets go of the transport's part of a request that is leaving the client.
    void unhook(WebRequest& r);
    /// Closes the transport itself, once no request is left.
    void endTransport();
    /// The request done with this outcome, and no longer the client's.
    void settle(WebRequest& r, long status, std::string error, std::string body);

    Engine* engine_ = nullptr;
    WebSettings settings_;
    void* multi_ = nullptr;  // CURLM*, kept out of this header; made at the first request
    bool curlFailed_ = false;
    std::string curlWhy_;
    std::vector<WebRequest*> active_;
};

}  // namespace pz
