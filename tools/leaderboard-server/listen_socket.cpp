// The server's listening socket, and the text of an address.
#include "listen_socket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace pz {

// The family is checked before each cast. The buffer starts zeroed, so an unknown family gives an
// empty text.
std::string addressText(const sockaddr* a) {
    char buf[INET6_ADDRSTRLEN] = {};
    if (!a) return {};
    if (a->sa_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a)->sin_addr, buf, sizeof buf);
    } else if (a->sa_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr, buf, sizeof buf);
    }
    return buf;
}

// Tries the resolved addresses in order and keeps the first that both binds and listens. The
// caller owns the returned descriptor and must close it.
std::pair<int, int> listenOn(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string where = host + ":" + std::to_string(port);
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) {
        throw std::runtime_error("cannot listen on " + where + ": unknown address");
    }
    // This text survives only if no socket could be created; a later bind or listen failure
    // replaces it.
    std::string why = "no usable address";
    for (addrinfo* a = found; a; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        const int one = 1;
        // Must be set before bind(). It lets a restarted server take its port while old
        // connections are still in TIME_WAIT.
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // A long queue of connections not yet accepted: its overflow would
        // leave clients waiting for a SYN retry. The kernel caps it at
        // net.core.somaxconn (4096 on current Linux).
        if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, 65535) == 0) {
            // Copied out first, because freeaddrinfo() frees the node a points to.
            const int family = a->ai_family;
            freeaddrinfo(found);
            return {fd, family};
        }
        // Read before close(), which may overwrite errno.
        why = std::strerror(errno);
        ::close(fd);
    }
    freeaddrinfo(found);
    throw std::runtime_error("cannot listen on " + where + ": " + why);
}

// Needed after binding port 0, where the kernel picks the number. Ports are stored in network byte
// order, hence ntohs().
int boundPort(int fd) {
    sockaddr_storage a{};
    socklen_t len = sizeof a;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) return -1;
    if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in*>(&a)->sin_port);
    if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6*>(&a)->sin6_port);
    return -1;
}

}  // namespace pz
