#pragma once
// Shared bits of the leaderboard server tests: a scratch folder, the game's
// URL escaping, and the pipe reply parsed as the game parses it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace lbtest {

inline constexpr const char* kPrivate = "Pr1vate_code_for_tests_only_0123456789abcdef";
inline constexpr const char* kPublic = "0123456789abcdef01234567";

class ScratchDir {
  public:
    ScratchDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "pz-lb-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// Percent-encodes every byte but the unreserved ones, as curl_easy_escape does.
inline std::string escape(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

struct Line {
    std::vector<std::string> fields;
};

// Lines at line feeds (empty ones dropped), fields at "|".
inline std::vector<Line> parsePipe(const std::string& body) {
    std::vector<Line> lines;
    std::stringstream in(body);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        Line l;
        std::size_t start = 0;
        while (true) {
            const std::size_t bar = line.find('|', start);
            l.fields.push_back(line.substr(start, bar - start));
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        lines.push_back(l);
    }
    return lines;
}

// A TCP connection to 127.0.0.1:port made from `from`, any address of the
// loopback net (127.0.0.0/8), so that a test can be several clients.
class RawConnection {
  public:
    RawConnection(const std::string& from, int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd_ < 0) throw std::runtime_error("socket failed");
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from.c_str(), &local.sin_addr);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
            throw std::runtime_error("bind failed");
        sockaddr_in remote{};
        remote.sin_family = AF_INET;
        remote.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
            throw std::runtime_error("connect failed");
        }
    }
    ~RawConnection() { ::close(fd_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // False once the peer has closed or reset the connection.
    bool send(const std::string& bytes) {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

    // Everything received until the peer closes or `timeout` passes.
    std::string receive(std::chrono::milliseconds timeout, std::size_t stopAfterReplies = 0) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (true) {
            if (stopAfterReplies > 0 && replies() >= stopAfterReplies) return got_;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
            if (left <= 0) return got_;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
            char buf[4096];
            const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) {
                closed_ = true;
                return got_;
            }
            got_.append(buf, static_cast<std::size_t>(n));
        }
    }

    bool closedByPeer() const { return closed_; }

    // Complete replies received so far: headers and as much body as they announce.
    std::size_t replies() const {
        std::size_t n = 0, at = 0;
        while (true) {
            const std::size_t end = got_.find("\r\n\r\n", at);
            if (end == std::string::npos) return n;
            const std::string head = got_.substr(at, end - at);
            std::size_t length = 0;
            if (const std::size_t cl = head.find("Content-Length: "); cl != std::string::npos) {
                length = std::stoul(head.substr(cl + 16));
            }
            if (got_.size() < end + 4 + length) return n;
            at = end + 4 + length;
            ++n;
        }
    }

  private:
    int fd_ = -1;
    std::string got_;
    bool closed_ = false;
};

}  // namespace lbtest
