// The web client against real HTTP peers on loopback: replies, errors, limits and cancelling.
#include <gtest/gtest.h>

#include <memory>

#include "platform/web/web_client.h"
#include "tests/platform/web/test_server.h"

namespace pz::test {
namespace {

// Runs a web client against HTTP servers and bare peers on the local machine and checks how each
// request ends: its ok flag, error text, status and body. The fixture registers its routes before
// it starts the server; fetch() then sends a request and pumps the client until that request is
// done. The tests without the fixture build their own client, since they need a refused port, a
// silent peer or no network at all. The limits are kept small, so that a stuck transfer ends
// within seconds and a reply of 5000 bytes is already too large.
WebSettings quickSettings() {
    WebSettings s;
    s.connectTimeoutSec = 2;
    s.totalTimeoutSec = 3;
    s.lowSpeedBytesPerSec = 1000;
    s.lowSpeedTimeSec = 1;
    s.maxReplyBytes = 4096;
    return s;
}

class WebRequestTest : public ::testing::Test {
  protected:
    TestServer server;
    // Declared after the server, so it is destroyed first, while the server its transfers talk to
    // still exists.
    WebClient client{quickSettings()};

    void SetUp() override {
        server.http.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("merhaba dünya", "text/plain");
        });
        server.http.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("broken", "text/plain");
        });
        server.http.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        server.http.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            // 5000 bytes against a limit of 4096. set_content announces the length, so the excess
            // can be known before the body is read.
            res.set_content(std::string(5000, 'x'), "text/plain");
        });
        server.http.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // No length up front: the cap must hold while the body streams in.
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                // Six parts of 1000 bytes: the fourth brings the total to 4000, still allowed, and
                // the fifth to 5000, over the limit of 4096.
                std::string part(1000, 'y');
                for (int i = 0; i < 6; ++i) sink.write(part.data(), part.size());
                sink.done();
                return true;
            });
        });
        server.http.Get("/moved", [this](const httplib::Request&, httplib::Response& res) {
            // The address is asked for when a request comes in, not at registration, so the server
            // is already running and has its port.
            res.set_redirect(server.url("/hello"));
        });
        server.http.Get("/loop", [this](const httplib::Request&, httplib::Response& res) {
            // Redirects to itself, so only the client's own limit on redirects can end the
            // request.
            res.set_redirect(server.url("/loop"));
        });
        server.http.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            // The first hop is a proper web address; the scheme has to be checked again on the
            // redirect's target.
            res.set_redirect("file:///etc/passwd");
        });
        server.http.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            // The handler waits here before it has set any content, so the client gets neither
            // headers nor body meanwhile.
            server.stall();
            res.set_content("late", "text/plain");
        });
        server.http.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
            // Status 200 and a length, a few bytes, then silence.
            res.set_content_provider(2000, "text/plain", [this](size_t offset, size_t, httplib::DataSink& sink) {
                // The first call, at offset 0, sends 3 of the 2000 promised bytes. The next call
                // comes with offset 3, stalls, and returns false to break off the reply.
                if (offset == 0) return sink.write("abc", 3);
                server.stall();
                return false;
            });
        });
        server.start();
    }

    std::shared_ptr<WebRequest> fetch(const std::string& url) {
        auto r = client.get(url);
        // A function that returns a value cannot use ASSERT_TRUE, so an unfinished request is
        // reported with its address and still handed back.
        EXPECT_TRUE(client.pumpUntilDone(*r, 10)) << url;
        return r;
    }
};

TEST_F(WebRequestTest, GetReturnsTheReplyAndFollowsRedirects) {
    for (const char* path : {"/hello", "/moved"}) {
        auto r = fetch(server.url(path));
        EXPECT_TRUE(r->ok()) << path << ": " << r->error();
        EXPECT_EQ(r->error(), "");
        EXPECT_EQ(r->status(), 200);
        EXPECT_EQ(r->text(), "merhaba dünya");
    }
    EXPECT_EQ(client.activeCount(), 0u);
}

TEST_F(WebRequestTest, FailuresGiveClearErrors) {
    struct Case {
        const char* path;
        std::string error;  // exact, or a prefix when it ends in "..."
        long status;
    };
    // The status expected is that of the last reply received, even if the request failed after it:
    // the oversized and slow replies had already begun with 200, and the refused redirects stop at
    // 302.
    const Case cases[] = {
        {"/fail", "HTTP 500", 500},
        {"/missing", "HTTP 404", 404},
        {"/big", "reply too large (over 4096 bytes)", 200},
        {"/big-chunked", "reply too large (over 4096 bytes)", 200},
        {"/loop", "too many redirects (more than 3)", 302},
        {"/to-file", "unsupported address", 302},
        {"/trickle", "reply too slow from 127.0.0.1:" + std::to_string(server.port()) + "...", 200},
    };
    for (const Case& c : cases) {
        auto r = fetch(server.url(c.path));
        EXPECT_FALSE(r->ok()) << c.path;
        EXPECT_EQ(r->status(), c.status) << c.path;
        // Without its dots the expected text ends at the port; what the client adds after that is
        // left open.
        if (c.error.ends_with("..."))
            EXPECT_TRUE(r->error().starts_with(c.error.substr(0, c.error.size() - 3))) << c.path << ": " << r->error();
        else
            EXPECT_EQ(r->error(), c.error) << c.path;
    }
    // A failed status keeps its body for diagnosis; a cut-off body is dropped.
    EXPECT_EQ(fetch(server.url("/fail"))->text(), "broken");
    EXPECT_EQ(fetch(server.url("/big"))->text(), "");
    EXPECT_EQ(fetch(server.url("/trickle"))->text(), "");
}

TEST(WebRequestPeers, RefusedConnectionNamesTheHostAndPort) {
    WebClient client(quickSettings());
    int port = closedPort();
    // The query carries a code on purpose. The error is compared in full, so neither the path nor
    // the query may show up in it.
    auto r = client.get("http://127.0.0.1:" + std::to_string(port) + "/probe?code=SECRET");
    ASSERT_TRUE(client.pumpUntilDone(*r, 10));
    EXPECT_FALSE(r->ok());
    EXPECT_EQ(r->error(), "could not connect to 127.0.0.1:" + std::to_string(port));
    // No reply came, so there is no HTTP status to report.
    EXPECT_EQ(r->status(), 0);
}

TEST(WebRequestPeers, APeerThatNeverAnswersIsGivenUpAfterTheTimeOut) {
    SilentPeer peer;
    WebSettings s = quickSettings();
    // A fraction, so the message has to print 0.3 and not a rounded whole second.
    s.totalTimeoutSec = 0.3;
    s.lowSpeedTimeSec = 30;  // the total limit is what must fire here
    WebClient client(s);
    auto r = client.get("http://127.0.0.1:" + std::to_string(peer.port()) + "/");
    ASSERT_TRUE(client.pumpUntilDone(*r, 10));
    EXPECT_EQ(r->error(), "timed out after 0.3 s waiting for 127.0.0.1:" + std::to_string(peer.port()));
}

TEST(WebRequestPeers, NonWebAddressesAreRefusedWithoutARequest) {
    WebClient client(quickSettings());
    for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "gopher://127.0.0.1/", "127.0.0.1/no-scheme", "",
                            "javascript:alert(1)"}) {
        auto r = client.get(url);
        EXPECT_TRUE(r->done()) << url;  // before any pump
        EXPECT_FALSE(r->ok()) << url;
        EXPECT_EQ(r->error(), "unsupported address") << url;
    }
    EXPECT_EQ(client.activeCount(), 0u);
    // Upper-case schemes are still web addresses.
    auto r = client.get("HTTP://127.0.0.1:" + std::to_string(closedPort()) + "/");
    // Not being done shows that the address was accepted, since a refused one is done as soon as
    // get() returns. Nothing has to listen on the port for that.
    EXPECT_FALSE(r->done());
}

TEST(WebRequestPeers, WithoutAClientARequestFailsAtOnce) {
    // The checks below mean something only without a current client, so one left over from another
    // test stops this test here.
    ASSERT_EQ(WebClient::current(), nullptr);
    auto r = WebRequest::get("http://127.0.0.1/");
    EXPECT_TRUE(r->done());
    EXPECT_EQ(r->error(), "web requests are not running");
}

TEST_F(WebRequestTest, DroppingOrCancellingARunningRequestIsClean) {
    auto r = client.get(server.url("/stall"));
    auto other = client.get(server.url("/stall"));
    // At most 500 rounds of 2 ms, about a second of sleep. The client is pumped while waiting, so
    // that both requests can reach their handlers.
    for (int i = 0; i < 500 && server.stalled < 2; ++i) {
        client.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(server.stalled, 2);
    EXPECT_EQ(client.activeCount(), 2u);
    r.reset();  // the last handle: the transfer is aborted
    EXPECT_EQ(client.activeCount(), 1u);
    // This handle is kept, so the outcome can still be read after the cancel.
    other->cancel();
    EXPECT_TRUE(other->done());
    EXPECT_EQ(other->error(), "cancelled");
    EXPECT_EQ(client.activeCount(), 0u);
    // Both transfers ended outside a pump; the next pump must cope with finding them gone.
    client.pump();
    // The client keeps working afterwards.
    EXPECT_TRUE(fetch(server.url("/hello"))->ok());
}

TEST_F(WebRequestTest, ARequestOutlivingItsClientEndsCancelled) {
    std::shared_ptr<WebRequest> r;
    {
        WebClient shortLived(quickSettings());
        // Never pumped, so the request is unfinished when the client is destroyed at the end of
        // the block.
        r = shortLived.get(server.url("/hello"));
    }
    EXPECT_TRUE(r->done());
    EXPECT_EQ(r->error(), "cancelled");
}

TEST(WebRequestText, EscapeKeepsUnreservedAndEncodesUtf8) {
    // A letter outside ASCII is escaped byte by byte: ş is C5 9F in UTF-8 and becomes %C5%9F. A
    // space becomes %20, not a plus sign.
    EXPECT_EQ(WebRequest::escape("Ayşe Yılmaz"), "Ay%C5%9Fe%20Y%C4%B1lmaz");
    EXPECT_EQ(WebRequest::escape("a-b_c.d~e"), "a-b_c.d~e");
    EXPECT_EQ(WebRequest::escape("x/y?z&w=1|#"), "x%2Fy%3Fz%26w%3D1%7C%23");
    EXPECT_EQ(WebRequest::escape(""), "");
}

TEST(WebRequestText, MaskedUrlHidesEverySecret) {
    EXPECT_EQ(WebRequest::maskedUrl("http://h/lb/K3Y/add/ayse/5", "K3Y"), "http://h/lb/***/add/ayse/5");
    // The secret stands in the address twice, and both places must be masked.
    EXPECT_EQ(WebRequest::maskedUrl("http://h/K/K", "K"), "http://h/***/***");
    EXPECT_EQ(WebRequest::maskedUrl("http://h/x", ""), "http://h/x");
}

TEST(WebRequestPeers, AGoneClientIsNoLongerCurrentNorReachedByItsEngineOrRequests) {
    Engine eng;
    // On the heap: a sanitizer run sees any later call into the freed client.
    auto client = std::make_unique<WebClient>(eng, quickSettings());
    // A client built with an engine becomes the current one, which the static WebRequest::get()
    // depends on.
    EXPECT_EQ(WebClient::current(), client.get());
    auto running = client->get("http://127.0.0.1:" + std::to_string(closedPort()) + "/");
    client.reset();
    EXPECT_EQ(WebClient::current(), nullptr);
    EXPECT_EQ(WebRequest::get("http://127.0.0.1/")->error(), "web requests are not running");
    EXPECT_EQ(running->error(), "cancelled");
    // The engine outlives the client; a frame now would call into freed memory if the client were
    // still registered with it.
    eng.frame(0.02f);
    // The handle goes last, so its clean-up must not reach for the client either.
    running.reset();
}

}  // namespace
}  // namespace pz::test
