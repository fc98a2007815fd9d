#include "http_front.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "listen_socket.h"
#include "name_rules.h"
#include "request_framing.h"

namespace pz {

namespace {

using Clock = std::chrono::steady_clock;
constexpr Clock::time_point kNoDeadline = Clock::time_point::max();
constexpr const char* kText = "text/plain; charset=utf-8";
// Per connection: the request header and the reply's headers. A request line
// and its headers longer than this are refused by the library (431 / 414).
constexpr std::size_t kConnectionMemory = 16 * 1024;

// The library's callbacks, into the front.
MHD_Result requestTrampoline(void* cls, MHD_Connection* c, const char* url, const char* method, const char* version,
                             const char*, size_t* uploadSize, void** reqCls) {
    return static_cast<HttpFront*>(cls)->onRequest(c, url, method, version, uploadSize, reqCls) ? MHD_YES : MHD_NO;
}

// The header fields, and where the library left them in its buffer.
struct Fields {
    std::string_view header;  // from the method's first byte, the whole header
    std::vector<HeaderField> fields;
    std::vector<FieldPlace> places;

    std::size_t offset(const char* p) const {
        const auto base = reinterpret_cast<std::uintptr_t>(header.data());
        const auto at = reinterpret_cast<std::uintptr_t>(p);
        return p && at >= base && at - base <= header.size() ? at - base : FieldPlace::npos;
    }
};

MHD_Result collectField(void* cls, MHD_ValueKind, const char* key, size_t keySize, const char* value,
                        size_t valueSize) {
    auto* out = static_cast<Fields*>(cls);
    out->fields.push_back(
        {std::string(key ? key : "", key ? keySize : 0), std::string(value ? value : "", value ? valueSize : 0)});
    out->places.push_back({out->offset(key), keySize, out->offset(value), valueSize});
    return MHD_YES;
}

void completedTrampoline(void* cls, MHD_Connection* c, void** reqCls, MHD_RequestTerminationCode) {
    static_cast<HttpFront*>(cls)->onCompleted(c, reqCls);
}

void connectionTrampoline(void* cls, MHD_Connection* c, void** socketContext, MHD_ConnectionNotificationCode code) {
    static_cast<HttpFront*>(cls)->onConnection(c, socketContext, code == MHD_CONNECTION_NOTIFY_STARTED);
}

// Routing looks at the target as sent: decoded, an escaped "/" in a name
// would split it.
size_t keepEscapes(void*, MHD_Connection*, char* s) { return std::strlen(s); }

void libraryLog(void* cls, const char* format, va_list args) {
    char buf[512];
    std::vsnprintf(buf, sizeof buf, format, args);
    std::string line = buf;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    static_cast<HttpFront*>(cls)->onLibraryMessage(line);
}

}  // namespace

struct HttpFront::Connection {
    int fd = -1;
    std::string address;
    // Past this the connection is cut: its request header, or the client's
    // taking of the reply, took too long. None while a worker has it.
    Clock::time_point deadline = kNoDeadline;
};

struct HttpFront::Exchange {
    HttpRequest request;
    bool dispatched = false;         // answered, or handed to a worker
    HttpReply reply;                 // written by the worker before `ready`
    std::atomic<bool> ready{false};  // the worker's reply is there
};

HttpFront::HttpFront(FrontLimits limits, QuickHandler quick, Handler slow, Log log)
    : limits_(limits), quick_(std::move(quick)), slow_(std::move(slow)), log_(std::move(log)) {}

HttpFront::~HttpFront() { stop(); }

int HttpFront::start(const std::string& host, int port) {
    if (daemon_) throw std::runtime_error("server already started");
    const auto [fd, family] = listenOn(host, port);
    const int bound = boundPort(fd);
    const unsigned idleSeconds =
        static_cast<unsigned>(std::max<long long>(1, (limits_.keepAlive.count() + 999) / 1000));
    unsigned flags = MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG | MHD_USE_TURBO;
    if (family == AF_INET6) flags |= MHD_USE_IPv6;
    daemon_ =
        MHD_start_daemon(flags, 0, nullptr, nullptr, &requestTrampoline, this, MHD_OPTION_EXTERNAL_LOGGER, &libraryLog,
                         this, MHD_OPTION_LISTEN_SOCKET, static_cast<MHD_socket>(fd), MHD_OPTION_CONNECTION_LIMIT,
                         static_cast<unsigned>(limits_.maxConnections), MHD_OPTION_PER_IP_CONNECTION_LIMIT,
                         static_cast<unsigned>(limits_.connectionsPerAddress), MHD_OPTION_CONNECTION_TIMEOUT,
                         idleSeconds, MHD_OPTION_CONNECTION_MEMORY_LIMIT, kConnectionMemory,
                         MHD_OPTION_NOTIFY_COMPLETED, &completedTrampoline, this, MHD_OPTION_NOTIFY_CONNECTION,
                         &connectionTrampoline, this, MHD_OPTION_UNESCAPE_CALLBACK, &keepEscapes, this, MHD_OPTION_END);
    if (!daemon_) {
        ::close(fd);
        throw std::runtime_error("cannot start the HTTP server on " + host + ":" + std::to_string(port));
    }
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) {
        MHD_stop_daemon(daemon_);
        daemon_ = nullptr;
        throw std::runtime_error("cannot start the HTTP server: no event descriptor");
    }
    stopping_ = false;
    jobsClosed_ = false;
    for (std::size_t i = 0; i < std::max<std::size_t>(1, limits_.workers); ++i)
        workers_.emplace_back([this] { work(); });
    eventThread_ = std::thread([this] { run(); });
    return bound;
}

void HttpFront::stop() {
    if (!daemon_) return;
    stopping_ = true;
    wake();
    if (eventThread_.joinable()) eventThread_.join();
    {
        std::lock_guard lock(jobsMutex_);
        jobsClosed_ = true;
    }
    jobsWake_.notify_all();
    // Workers finish every job they were given (a stalled store has its own
    // time-out), each resuming its connection; the library must see those
    // resumed before it may stop.
    for (auto& t : workers_) t.join();
    workers_.clear();
    for (int i = 0; i < 3; ++i) MHD_run_wait(daemon_, 0);
    MHD_stop_daemon(daemon_);
    daemon_ = nullptr;
    connections_.clear();  // the library's close notices freed them
    deadlines_.clear();
    ::close(wakeFd_);
    wakeFd_ = -1;
}

void HttpFront::wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto n = ::write(wakeFd_, &one, sizeof one);
}

void HttpFront::run() {
    // The loop waits on the library's epoll descriptor and on its own wake
    // descriptor, so its wait ends when a socket is ready, when a worker has
    // resumed a connection, at the next deadline, or at stop.
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_EPOLL_FD);
    const int epollFd = info ? info->epoll_fd : -1;
    bool quiesced = false;
    Clock::time_point drainUntil{};
    while (true) {
        if (stopping_ && !quiesced) {
            // No new connections; the ones open finish what the workers have.
            const MHD_socket listener = MHD_quiesce_daemon(daemon_);
            if (listener != MHD_INVALID_SOCKET) ::close(listener);
            quiesced = true;
            drainUntil = Clock::now() + limits_.writeTimeout;
        }
        if (quiesced && (atWorkers_ == 0 || Clock::now() > drainUntil)) break;
        std::optional<std::chrono::milliseconds> wait = reapOverdue();
        MHD_UNSIGNED_LONG_LONG libraryWait = 0;
        if (MHD_get_timeout(daemon_, &libraryWait) == MHD_YES) {
            const std::chrono::milliseconds lib(
                static_cast<long long>(std::min<MHD_UNSIGNED_LONG_LONG>(libraryWait, 60000)));
            wait = wait ? std::min(*wait, lib) : lib;
        }
        // While draining, the workers' last replies are looked for now and then.
        if (quiesced) wait = std::min(wait.value_or(std::chrono::milliseconds(10)), std::chrono::milliseconds(10));
        pollfd fds[2] = {{epollFd, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        ::poll(fds, 2, wait ? static_cast<int>(wait->count()) : -1);
        if (fds[1].revents & POLLIN) {
            std::uint64_t count = 0;
            [[maybe_unused]] const auto n = ::read(wakeFd_, &count, sizeof count);
        }
        MHD_run(daemon_);
    }
}

std::optional<std::chrono::milliseconds> HttpFront::reapOverdue() {
    const auto now = Clock::now();
    while (!deadlines_.empty() && deadlines_.begin()->first <= now) {
        Connection* conn = deadlines_.begin()->second;
        // The library sees the connection end at its next turn and closes
        // it; its buffers are freed then.
        ::shutdown(conn->fd, SHUT_RDWR);
        setDeadline(conn, kNoDeadline);
    }
    if (deadlines_.empty()) return std::nullopt;
    return std::max(std::chrono::milliseconds(1),
                    std::chrono::ceil<std::chrono::milliseconds>(deadlines_.begin()->first - now));
}

void HttpFront::setDeadline(Connection* conn, Clock::time_point deadline) {
    if (conn->deadline != kNoDeadline) deadlines_.erase({conn->deadline, conn});
    conn->deadline = deadline;
    if (deadline != kNoDeadline) deadlines_.insert({deadline, conn});
}

void HttpFront::onConnection(MHD_Connection* c, void** socketContext, bool started) {
    if (started) {
        auto* conn = new Connection;
        if (const MHD_ConnectionInfo* fd = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CONNECTION_FD)) {
            conn->fd = fd->connect_fd;
        }
        if (const MHD_ConnectionInfo* a = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CLIENT_ADDRESS)) {
            conn->address = addressText(a->client_addr);
        }
        connections_.insert(conn);
        setDeadline(conn, Clock::now() + limits_.requestTimeout);
        *socketContext = conn;
        return;
    }
    auto* conn = static_cast<Connection*>(*socketContext);
    if (!conn) return;
    setDeadline(conn, kNoDeadline);
    connections_.erase(conn);
    delete conn;
    *socketContext = nullptr;
}

int HttpFront::onRequest(MHD_Connection* c, const char* url, const char* method, const char* version,
                         std::size_t* uploadSize, void** reqCls) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    auto* conn = info ? static_cast<Connection*>(info->socket_context) : nullptr;
    if (!conn) return false;
    auto* ex = static_cast<Exchange*>(*reqCls);
    if (!ex) {
        // The whole header is in: the client's part of the deadline is over.
        setDeadline(conn, kNoDeadline);
        ex = new Exchange;
        *reqCls = ex;
        ex->request.method = method;
        ex->request.target = url;
        ex->request.remoteAddress = conn->address;
        for (auto [name, field] : {std::pair{MHD_HTTP_HEADER_ACCEPT_ENCODING, &HttpRequest::acceptEncoding},
                                   std::pair{MHD_HTTP_HEADER_IF_NONE_MATCH, &HttpRequest::ifNoneMatch}}) {
            if (const char* v = MHD_lookup_connection_value(c, MHD_HEADER_KIND, name)) ex->request.*field = v;
        }

        // A request another server could frame differently is refused, and
        // the connection closed, before anything of it is run.
        // The library parsed the header in place: the method is its first
        // byte, and what it cut or moved shows as bytes no field holds.
        Fields fields;
        const MHD_ConnectionInfo* size = MHD_get_connection_info(c, MHD_CONNECTION_INFO_REQUEST_HEADER_SIZE);
        fields.header = std::string_view(method ? method : "", method && size ? size->header_size : 0);
        MHD_get_connection_values_n(c, MHD_HEADER_KIND, &collectField, &fields);
        std::string why = framingError(fields.fields, version ? version : "", url ? url : "");
        if (why.empty() && version) {
            why = hiddenBytesError(fields.header, fields.offset(version + std::strlen(version)), fields.places);
        }
        if (!why.empty()) {
            onLibraryMessage("refused a request from " + conn->address + ": " + why);
            return send(c, conn, HttpReply{400, "bad request: " + why + "\n", {}}, true);
        }

        // A body would be left unread on the connection and taken for the
        // next request: refuse it, and close, before reading any of it.
        const char* length = MHD_lookup_connection_value(c, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
        const char* coding = MHD_lookup_connection_value(c, MHD_HEADER_KIND, MHD_HTTP_HEADER_TRANSFER_ENCODING);
        if ((length && std::strcmp(length, "0") != 0) || coding) {
            return send(c, conn, HttpReply{400, "requests here carry no body\n", {}}, true);
        }
        return true;
    }
    if (*uploadSize != 0) {
        *uploadSize = 0;  // a refused body: the connection closes after the reply
        return true;
    }
    // The request is complete: a reply queued before this would make the
    // library close the connection.
    if (!ex->dispatched) {
        ex->dispatched = true;
        if (auto reply = quick_(ex->request)) return send(c, conn, *reply, stopping_);
        MHD_suspend_connection(c);
        ++atWorkers_;
        post([this, c, ex] {
            try {
                ex->reply = slow_(ex->request);
            } catch (const std::exception& e) {
                log_("request failed: " + logSafe(e.what()));
                ex->reply = HttpReply{500, "server error\n", {}};
            }
            ex->ready.store(true, std::memory_order_release);
            MHD_resume_connection(c);
            --atWorkers_;
            // The library only marks the connection; the event thread must
            // look now, not at its next deadline.
            wake();
        });
        return true;
    }
    if (ex->ready.load(std::memory_order_acquire)) {
        ex->ready = false;
        return send(c, conn, ex->reply, stopping_);
    }
    return true;
}

void HttpFront::onCompleted(MHD_Connection* c, void** reqCls) {
    delete static_cast<Exchange*>(*reqCls);
    *reqCls = nullptr;
    // A kept-alive connection may idle, then has the usual time for its next header.
    const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    if (auto* conn = info ? static_cast<Connection*>(info->socket_context) : nullptr) {
        setDeadline(conn, Clock::now() + limits_.keepAlive + limits_.requestTimeout);
    }
}

int HttpFront::send(MHD_Connection* c, Connection* conn, const HttpReply& reply, bool close) {
    MHD_Response* r =
        MHD_create_response_from_buffer(reply.body.size(), const_cast<char*>(reply.body.data()), MHD_RESPMEM_MUST_COPY);
    if (!r) return false;
    const bool typed = std::any_of(reply.headers.begin(), reply.headers.end(),
                                   [](const auto& h) { return h.first == MHD_HTTP_HEADER_CONTENT_TYPE; });
    if (!typed) MHD_add_response_header(r, MHD_HTTP_HEADER_CONTENT_TYPE, kText);
    for (const auto& [name, value] : reply.headers) MHD_add_response_header(r, name.c_str(), value.c_str());
    if (close) MHD_add_response_header(r, MHD_HTTP_HEADER_CONNECTION, "close");
    const MHD_Result queued = MHD_queue_response(c, static_cast<unsigned>(reply.status), r);
    MHD_destroy_response(r);
    // The next request's header, after this reply and the idle time, has its
    // own deadline; until then the reply must be taken.
    setDeadline(conn, Clock::now() + limits_.writeTimeout);
    return queued == MHD_YES;
}

void HttpFront::post(std::function<void()> job) {
    {
        std::lock_guard lock(jobsMutex_);
        jobs_.push_back(std::move(job));
    }
    jobsWake_.notify_one();
}

void HttpFront::work() {
    std::unique_lock lock(jobsMutex_);
    while (true) {
        jobsWake_.wait(lock, [this] { return jobsClosed_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // closed, nothing left
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

void HttpFront::onLibraryMessage(const std::string& line) {
    // Under a flood of bad clients the library has a line for each: one a
    // second is kept, with a count of the rest.
    std::lock_guard lock(logMutex_);
    const auto now = Clock::now();
    if (now - lastLibraryLog_ < std::chrono::seconds(1)) {
        ++skippedLibraryLogs_;
        return;
    }
    std::string out = "http: " + logSafe(line);
    if (skippedLibraryLogs_ > 0) out += " (" + std::to_string(skippedLibraryLogs_) + " more since the last)";
    skippedLibraryLogs_ = 0;
    lastLibraryLog_ = now;
    log_(out);
}

}  // namespace pz
