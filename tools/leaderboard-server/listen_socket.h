#pragma once
// The server's listening socket, and the text of an address.
#include <sys/socket.h>

#include <string>
#include <utility>

namespace pz {

/// The numeric text of an IPv4 or IPv6 address; empty for none or another family.
std::string addressText(const sockaddr* a);
/// A bound, listening socket for host:port, and its family; throws std::runtime_error naming
/// host:port and why.
std::pair<int, int> listenOn(const std::string& host, int port);
/// The port `fd` is bound to, or -1.
int boundPort(int fd);

}  // namespace pz
