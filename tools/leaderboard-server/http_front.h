#pragma once
// The server's HTTP connections, on libmicrohttpd's epoll loop: one event
// thread holds every connection, so a slow client costs its buffers, not a
// thread. Requests that wait on the store run on a small worker pool while
// their connection is set aside; quick ones (the health check) are answered
// on the event thread at once. Each whole request header has a deadline,
// each address and the server as a whole a cap on open connections, and a
// request may not carry a body: nothing here takes one, and an unread body
// must never be parsed as the next request.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

struct MHD_Daemon;
struct MHD_Connection;

namespace pz {

struct FrontLimits {
    std::chrono::milliseconds requestTimeout{5000};  // reading one whole request header
    std::chrono::milliseconds writeTimeout{5000};    // the client taking one whole reply
    std::chrono::milliseconds keepAlive{2000};       // idle time between requests
    std::size_t connectionsPerAddress = 8;
    std::size_t maxConnections = 4096;  // open connections in all
    std::size_t workers = 64;           // requests at the store at once
};

struct HttpRequest {
    std::string method;
    std::string target;  // as sent: not decoded, without the query
    std::string remoteAddress;
    std::string acceptEncoding;  // request headers the static files look at
    std::string ifNoneMatch;
};

struct HttpReply {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>>
        headers;  // besides Content-Length; Content-Type is text unless given
};

class HttpFront {
  public:
    // Answers on the event thread, or nullopt to hand the request to a worker.
    using QuickHandler = std::function<std::optional<HttpReply>(const HttpRequest&)>;
    using Handler = std::function<HttpReply(const HttpRequest&)>;
    using Log = std::function<void(const std::string&)>;

    HttpFront(FrontLimits limits, QuickHandler quick, Handler slow, Log log);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Listens on host:port (0: a free port) and serves on a thread of its own;
    // returns the bound port, already accepting. Throws std::runtime_error
    // when the address cannot be bound or the server cannot start.
    int start(const std::string& host, int port);
    // Stops accepting, answers the requests at the workers, closes the rest.
    void stop();

    // The callbacks libmicrohttpd calls; public only for its C trampolines.
    struct Connection;
    struct Exchange;
    int onRequest(MHD_Connection* c, const char* url, const char* method, const char* version, std::size_t* uploadSize,
                  void** reqCls);
    void onCompleted(MHD_Connection* c, void** reqCls);
    void onConnection(MHD_Connection* c, void** socketContext, bool started);
    void onLibraryMessage(const std::string& line);

  private:
    void run();
    void work();
    void post(std::function<void()> job);
    int send(MHD_Connection* c, Connection* conn, const HttpReply& reply, bool close);
    void setDeadline(Connection* conn, std::chrono::steady_clock::time_point deadline);
    // Cuts the connections past their deadline; the time to the next one.
    std::optional<std::chrono::milliseconds> reapOverdue();
    void wake();

    const FrontLimits limits_;
    const QuickHandler quick_;
    const Handler slow_;
    const Log log_;
    MHD_Daemon* daemon_ = nullptr;
    std::thread eventThread_;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> atWorkers_{0};  // set-aside connections not yet resumed

    // Owned by the event thread: the open connections by deadline.
    std::unordered_set<Connection*> connections_;
    std::set<std::pair<std::chrono::steady_clock::time_point, Connection*>> deadlines_;
    int wakeFd_ = -1;  // written by stop(): the event thread's wait ends at once

    std::mutex jobsMutex_;
    std::condition_variable jobsWake_;
    std::deque<std::function<void()>> jobs_;
    bool jobsClosed_ = false;
    std::vector<std::thread> workers_;

    std::mutex logMutex_;
    std::chrono::steady_clock::time_point lastLibraryLog_{};
    std::size_t skippedLibraryLogs_ = 0;
};

}  // namespace pz
