// A routine waiting on a request inside the engine's loop, the client pumped as a system.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/web/web_client.h"
#include "tests/platform/web/test_server.h"

namespace pz::test {
namespace {

struct Fetcher : Component {
    std::string url;
    std::string result;
    bool resumed = false;
    long resumedInFrame = -1;
    void onStart() override { startRoutine(fetch()); }
    Routine fetch() {
        auto req = WebRequest::get(url);
        co_await *req;
        resumed = true;
        resumedInFrame = Engine::get().frameIndex();
        result = req->ok() ? req->text() : "error: " + req->error();
    }
};

TEST(WebRoutine, AnAwaitingRoutineResumesOnceTheRequestCompletes) {
    TestServer server;
    server.http.Get("/gate",
                    [&](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    server.start();

    Engine engine;
    WebClient client(engine);
    ASSERT_EQ(WebClient::current(), &client);
    Entity& e = engine.createEntity("Gate");
    auto& f = e.addComponent<Fetcher>();
    f.url = server.url("/gate");
    engine.awaken(e);

    engine.frame(0.02f);  // onStart sends the request; no reply can be in yet
    EXPECT_FALSE(f.resumed);
    for (int i = 0; i < 2000 && !f.resumed; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        engine.frame(0.02f);
    }
    ASSERT_TRUE(f.resumed);
    EXPECT_EQ(f.result, "ok");
    EXPECT_EQ(client.activeCount(), 0u);
}

TEST(WebRoutine, DestroyingTheEntityMidRequestAbortsTheTransfer) {
    TestServer server;
    server.http.Get("/stall", [&](const httplib::Request&, httplib::Response& res) { server.stall(); });
    server.start();

    Engine engine;
    WebClient client(engine);
    Entity& e = engine.createEntity("Gate");
    auto& f = e.addComponent<Fetcher>();
    f.url = server.url("/stall");
    engine.awaken(e);
    for (int i = 0; i < 500 && server.stalled == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        engine.frame(0.02f);
    }
    ASSERT_EQ(server.stalled, 1);
    engine.destroy(e);
    engine.frame(0.02f);  // the routine's frame, and with it the last handle, is freed
    EXPECT_EQ(client.activeCount(), 0u);
    engine.frame(0.02f);
}

}  // namespace
}  // namespace pz::test
