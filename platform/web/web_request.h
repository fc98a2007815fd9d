#pragma once
// One HTTP GET on the web client's libcurl multi handle, pumped by the main loop.
//
//   auto req = pz::WebRequest::get(url);
//   co_await *req;                       // inside a pz::Routine
//   if (req->ok()) use(req->text()); else pz::log("Error: " + req->error());
//
// Dropping the last handle aborts the transfer. Error texts are plain and never hold the
// address's path or query (where secrets live): callers log them as they are.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace pz {

class WebClient;

/// Limits every request of a client gets.
struct WebSettings {
    double connectTimeoutSec = 5;
    double totalTimeoutSec = 15;
    /// A reply slower than this many bytes per second for lowSpeedTimeSec is given up.
    long lowSpeedBytesPerSec = 64;
    long lowSpeedTimeSec = 10;
    int maxRedirects = 3;
    size_t maxReplyBytes = 1 << 20;
    /// Headless runs: each frame's pump waits until the requests in flight have finished (or
    /// timed out), so a result always lands in the frame after its request started and a
    /// replayed run does not depend on the network's speed.
    bool settleEachFrame = false;
};

class WebRequest {
    struct Key {};  // only the client builds requests

  public:
    /// Starts a GET on WebClient::current(); without a client the request fails at once.
    static std::shared_ptr<WebRequest> get(std::string url);

    /// Percent-encodes UTF-8 for a URL path or query: unreserved characters stay, space is %20.
    static std::string escape(std::string_view utf8);
    /// The url with every occurrence of `secret` replaced by "***", for log lines.
    static std::string maskedUrl(std::string_view url, std::string_view secret);

    WebRequest(Key, std::string url);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    /// Finished: succeeded, failed or cancelled.
    bool done() const { return done_; }
    /// Finished with a complete reply and an HTTP 2xx status.
    bool ok() const { return done_ && error_.empty(); }
    /// Empty unless the request failed.
    const std::string& error() const { return error_; }
    /// The reply body (also kept for an HTTP error status; empty after a transport error).
    const std::string& text() const { return text_; }
    /// The HTTP status, 0 when none was received.
    long status() const { return status_; }
    const std::string& url() const { return url_; }

    /// Aborts a running transfer; the request is done with the error "cancelled".
    void cancel();

    struct Transfer;  // internal: the curl side (web_transfer.h)

  private:
    friend class WebClient;

    void fail(std::string error);

    std::string url_;
    std::unique_ptr<Transfer> transfer_;
    WebClient* client_ = nullptr;
    bool done_ = false;
    long status_ = 0;
    std::string error_;
    std::string text_;
};

}  // namespace pz
