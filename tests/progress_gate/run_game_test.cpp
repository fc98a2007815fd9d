// `make run` with no internet: scripts/run-game starts the local leaderboard server, points the
// game at it and the start screen's probe gets through to the play button.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "tests/support/harness.h"

namespace {

std::string run(const std::string& cmd, int& status) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    status = pclose(p);
    return out;
}

const nlohmann::json* entityAt(const nlohmann::json& dump, const std::string& path) {
    for (auto& e : dump["entities"])
        if (e.value("path", "") == path) return &e;
    return nullptr;
}

TEST(RunGame, StartScreenReachesThePlayButtonOnTheLocalServer) {
    pz::test::TempDir home;
    std::string dump = home.path + "/scene.json";
    std::string cmd = "env -u XDG_DATA_HOME -u PZ_WEB_URL -u PZ_PRIVATE_CODE -u PZ_PUBLIC_CODE HOME='" + home.path +
                      "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy bash '" PZ_SOURCE_DIR
                      "/scripts/run-game' '" PZ_BINARY_DIR "' --headless --frames 20000 --dump-scene '" +
                      dump + "' 2>&1";
    int status = -1;
    std::string out = run(cmd, status);
    ASSERT_EQ(status, 0) << out;

    std::ifstream in(dump);
    ASSERT_TRUE(in) << out;
    nlohmann::json scene = nlohmann::json::parse(in);
    EXPECT_EQ(scene["scene"], "Giris");
    const nlohmann::json* play = entityAt(scene, "Canvas/PlayBtn");
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE((*play)["active"].get<bool>()) << out;
    EXPECT_FALSE((*entityAt(scene, "Canvas/LoadingText"))["active"].get<bool>());
    EXPECT_FALSE((*entityAt(scene, "Canvas/TryAgainBtn"))["active"].get<bool>());

    // The dev codes are kept private to the user, and the private one never reached the log.
    std::string data = home.path + "/.local/share/pilot-zarvok";
    struct stat st {};
    ASSERT_EQ(stat((data + "/lb-codes").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
    std::ifstream codes(data + "/lb-codes");
    std::string line, priv;
    while (std::getline(codes, line))
        if (line.rfind("private=", 0) == 0) priv = line.substr(8);
    ASSERT_EQ(priv.size(), 44u);
    EXPECT_EQ(out.find(priv), std::string::npos);

    // The server went away with the game.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex("leaderboard at http://127\\.0\\.0\\.1:(\\d+)"))) << out;
    httplib::Client probe("127.0.0.1", std::stoi(m[1]));
    probe.set_connection_timeout(1);
    EXPECT_FALSE(probe.Get("/health"));
}

}  // namespace
