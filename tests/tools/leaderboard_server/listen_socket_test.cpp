// The server's own socket: bound on either family, with the port the kernel chose read back.
#include "listen_socket.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <tuple>

namespace {

TEST(ListenSocket, BindsOnEitherFamilyAndReportsThePortTheKernelChose) {
    for (const std::string host : {"127.0.0.1", "::1"}) {
        SCOPED_TRACE(host);
        int fd = -1, family = 0;
        try {
            std::tie(fd, family) = pz::listenOn(host, 0);
        } catch (const std::runtime_error& e) {
            if (host == "::1") GTEST_SKIP() << "no IPv6 loopback here: " << e.what();
            throw;
        }
        EXPECT_EQ(family, host == "::1" ? AF_INET6 : AF_INET);
        const int port = pz::boundPort(fd);
        EXPECT_GT(port, 0);
        EXPECT_LE(port, 65535);
        // The same port again is taken while the first socket listens.
        EXPECT_THROW(pz::listenOn(host, port), std::runtime_error);
        ::close(fd);
    }
}

}  // namespace
