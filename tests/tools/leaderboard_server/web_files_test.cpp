// The browser build served beside the API (--web DIR): which paths are served, which coding
// and caching each reply gets, and what is refused.
#include "web_files.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "leaderboard_server.h"
#include "test_helpers.h"

namespace {

namespace fs = std::filesystem;

TEST(WebFiles, RelativePaths) {
    struct Case {
        const char* target;
        const char* want;  // nullptr: refused
    };
    for (const Case& c : std::initializer_list<Case>{
             {"/", "index.html"},
             {"/index.html?v=2", "index.html"},
             {"/sub/", "sub/index.html"},
             {"/a%20b.png", "a b.png"},
             {"/%C3%A7.txt", "\xC3\xA7.txt"},
             {"/../secret", nullptr},
             {"/sub/../../x", nullptr},
             {"/%2e%2e/x", nullptr},
             {"/.hidden", nullptr},
             {"/a%2Fb", nullptr},
             {"/a%2fb", nullptr},
             {"/a%5Cb", nullptr},
             {"/a%00b", nullptr},
             {"/a//b", nullptr},
             {"/%zz", nullptr},
             {"index.html", nullptr},
         }) {
        const auto got = pz::webRelativePath(c.target);
        if (c.want) {
            EXPECT_EQ(got.value_or("<refused>"), c.want) << c.target;
        } else {
            EXPECT_FALSE(got) << c.target << " gave " << *got;
        }
    }
}

TEST(WebFiles, AcceptEncoding) {
    struct Case {
        const char* header;
        bool br, gzip;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"", false, false},
             {"gzip, deflate, br", true, true},
             {"gzip;q=1.0, br;q=0", false, true},
             {"BR; q=0.5", true, false},
             {"*", true, true},
             {"*;q=0, gzip", false, true},
             {"br;q=0.000, *", false, true},
             {"identity", false, false},
             {"xbr, gzipx", false, false},
             {"br;x=0, gzip;level=1", true, true},  // only q weighs
         }) {
        EXPECT_EQ(pz::acceptsCoding(c.header, "br"), c.br) << c.header;
        EXPECT_EQ(pz::acceptsCoding(c.header, "gzip"), c.gzip) << c.header;
    }
}

TEST(WebFiles, HashedNames) {
    EXPECT_TRUE(pz::isHashedName("index.3f9a0c1b.wasm"));
    EXPECT_TRUE(pz::isHashedName("index.3F9A0C1B2D.js"));
    EXPECT_FALSE(pz::isHashedName("index.html"));
    EXPECT_FALSE(pz::isHashedName("sw.js"));
    EXPECT_FALSE(pz::isHashedName("index.3f9a0c1.js"));  // 7 digits: a word, not a hash
    EXPECT_FALSE(pz::isHashedName("manifest.webmanifest"));
    EXPECT_FALSE(pz::isHashedName("icon-deadbeefcafe.png"));
}

void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

class WebFilesServer : public ::testing::Test {
  protected:
    void SetUp() override {
        web_ = fs::path(dir_.file("web"));
        write(web_ / "index.html", "<!doctype html>page");
        write(web_ / "index.0123abcd.wasm", "wasm-plain");
        write(web_ / "index.0123abcd.wasm.br", "wasm-brotli");
        write(web_ / "index.0123abcd.wasm.gz", "wasm-gzip");
        write(web_ / "sw.js", "self.x=1");
        write(web_ / "big.data", std::string(4096, 'x'));
        write(web_ / "sub" / "index.html", "sub page");
        write(fs::path(dir_.file("outside.txt")), "secret");
        fs::create_symlink(dir_.file("outside.txt"), web_ / "leak.txt");
        fs::create_directory_symlink(dir_.file(""), web_ / "up");
        fs::create_symlink(web_ / "sw.js", web_ / "alias.js");

        pz::LeaderboardConfig config;
        config.dbPath = dir_.file("scores.db");
        config.privateCode = lbtest::kPrivate;
        config.publicCode = lbtest::kPublic;
        config.rate = 1000;
        config.burst = 2000;
        config.webDir = web_.string();
        config.webFileCap = 1024;
        server_ = std::make_unique<pz::LeaderboardServer>(config);
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->start());
        client_->set_url_encode(false);
        client_->set_decompress(false);
    }

    httplib::Result get(const std::string& path, httplib::Headers headers = {}) {
        return client_->Get(path.c_str(), headers);
    }

    lbtest::ScratchDir dir_;
    fs::path web_;
    std::unique_ptr<pz::LeaderboardServer> server_;
    std::unique_ptr<httplib::Client> client_;
};

TEST_F(WebFilesServer, ServesThePageBesideTheApi) {
    auto page = get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->body, "<!doctype html>page");
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(page->get_header_value("Cache-Control"), "no-cache");
    EXPECT_EQ(get("/sub/")->body, "sub page");
    EXPECT_EQ(get("/sw.js")->get_header_value("Content-Type"), "text/javascript; charset=utf-8");
    EXPECT_EQ(get("/alias.js")->body, "self.x=1");  // a symlink within the folder is fine
    EXPECT_EQ(get("/health")->body, "OK");
    EXPECT_EQ(get(std::string("/lb/") + lbtest::kPublic + "/pipe/")->status, 200);
    EXPECT_EQ(get("/lb/wrong")->status, 404);  // the API's space is never a file
    EXPECT_EQ(get("/missing.js")->status, 404);
    EXPECT_EQ(get("/sub")->status, 404);  // a folder is no file
}

TEST_F(WebFilesServer, PicksTheCodingTheClientTakes) {
    struct Case {
        const char* accept;
        const char* body;
        const char* coding;
    };
    for (const Case& c : std::initializer_list<Case>{{"gzip, deflate, br", "wasm-brotli", "br"},
                                                     {"gzip", "wasm-gzip", "gzip"},
                                                     {"br;q=0, gzip", "wasm-gzip", "gzip"},
                                                     {"identity", "wasm-plain", ""}}) {
        auto r = get("/index.0123abcd.wasm", {{"Accept-Encoding", c.accept}});
        ASSERT_TRUE(r);
        EXPECT_EQ(r->body, c.body) << c.accept;
        EXPECT_EQ(r->get_header_value("Content-Encoding"), c.coding) << c.accept;
        EXPECT_EQ(r->get_header_value("Content-Type"), "application/wasm");
        EXPECT_EQ(r->get_header_value("Vary"), "Accept-Encoding");
        EXPECT_EQ(r->get_header_value("Cache-Control"), "public, max-age=31536000, immutable");
    }
    // A page without compressed copies goes out as it is, whatever is accepted.
    EXPECT_EQ(get("/sw.js", {{"Accept-Encoding", "br"}})->get_header_value("Content-Encoding"), "");
}

TEST_F(WebFilesServer, RevalidatesByETag) {
    auto first = get("/sw.js");
    const std::string etag = first->get_header_value("ETag");
    ASSERT_FALSE(etag.empty());
    auto again = get("/sw.js", {{"If-None-Match", etag}});
    EXPECT_EQ(again->status, 304);
    EXPECT_TRUE(again->body.empty());
    EXPECT_EQ(get("/sw.js", {{"If-None-Match", "\"other\", W/" + etag}})->status, 304);
    EXPECT_EQ(get("/sw.js", {{"If-None-Match", "\"other\""}})->status, 200);
    // Each coding is its own representation: a gzip tag does not stand for the brotli copy.
    const std::string gzTag = get("/index.0123abcd.wasm", {{"Accept-Encoding", "gzip"}})->get_header_value("ETag");
    EXPECT_EQ(get("/index.0123abcd.wasm", {{"Accept-Encoding", "br"}, {"If-None-Match", gzTag}})->status, 200);
    // A new build changes the tag.
    write(web_ / "sw.js", "self.x=22");
    auto changed = get("/sw.js", {{"If-None-Match", etag}});
    EXPECT_EQ(changed->status, 200);
    EXPECT_EQ(changed->body, "self.x=22");
}

TEST_F(WebFilesServer, RefusesEscapesAndOversizedFiles) {
    for (const char* target : {"/../outside.txt", "/%2e%2e/outside.txt", "/sub%2F..%2F..%2Foutside.txt",
                               "/sub%2findex.html", "/.%2e/outside.txt"}) {
        auto r = get(target);
        ASSERT_TRUE(r) << target;
        EXPECT_EQ(r->status, 403) << target;
        EXPECT_EQ(r->body.find("secret"), std::string::npos) << target;
    }
    EXPECT_EQ(get("/leak.txt")->status, 404);  // a symlink out of the folder
    EXPECT_EQ(get("/up/outside.txt")->status, 404);
    EXPECT_EQ(get("/big.data")->status, 403);  // over the 1 KiB cap of this server
    EXPECT_EQ(client_->Post("/index.html")->status, 405);
}

TEST(WebFilesConfig, AFolderThatIsNotThereIsAnError) {
    lbtest::ScratchDir dir;
    EXPECT_THROW(pz::WebFiles(dir.file("none")), std::runtime_error);
}

}  // namespace
