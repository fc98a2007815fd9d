// What the game keeps to itself: the private code never reaches a process it starts, and every
// file it writes is the player's alone (0600, folders 0700) whatever umask started it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/app/run_game.h"
#include "tests/support/harness.h"

namespace pz::test {
namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A link opened from the main menu, with a browser that writes down the environment it got.
TEST(PrivateCode, ALinksBrowserNeverSeesIt) {
    TempDir dir;
    const std::string bin = dir.path + "/bin", envFile = dir.path + "/browser-env";
    fs::create_directory(bin);
    {
        std::ofstream opener(bin + "/xdg-open");
        opener << "#!/bin/sh\nenv > '" << envFile << "'\necho \"$1\" >> '" << envFile << "'\n";
    }
    fs::permissions(bin + "/xdg-open", fs::perms::owner_all);
    {
        std::ofstream script(dir.path + "/click.txt");
        script << "0.50 click Canvas/Paylas/VideoBtn\n";
    }
    // A window (the dummy driver), so the link really goes to the system's opener.
    const RunResult r = runGame("--scene AnaMenu --seconds 1.5 --input " + dir.path + "/click.txt --store " + dir.path +
                                    "/save.db --assets " PZ_ASSETS_DIR,
                                "env -u PZ_HEADLESS PATH='" + bin +
                                    ":/usr/bin:/bin' PZ_PRIVATE_CODE=sekret-kod-123 "
                                    "PZ_PUBLIC_CODE=herkese-acik ");
    ASSERT_EQ(r.status, 0) << r.out;
    for (int i = 0; i < 100 && readAll(envFile).find("://") == std::string::npos; ++i) usleep(20'000);
    const std::string env = readAll(envFile);
    ASSERT_NE(env.find("://"), std::string::npos) << "the opener was not started:\n" << r.out;
    EXPECT_NE(env.find("PZ_PUBLIC_CODE=herkese-acik"), std::string::npos) << "the rest of the environment is passed";
    EXPECT_EQ(env.find("PZ_PRIVATE_CODE"), std::string::npos);
    EXPECT_EQ(env.find("sekret-kod-123"), std::string::npos);
}

// Every file of a run, and of a run that had to set a damaged save aside, under umask 000.
TEST(PrivateFiles, EveryFileTheGameWritesIsTheOwnersAlone) {
    TempDir dir;
    const std::string d = dir.path + "/out";
    fs::create_directory(d);
    const std::string run = "--headless --scene AnaMenu --frames 20 --assets " PZ_ASSETS_DIR " --log " + d +
                            "/game.log --dump-scene " + d + "/dump.json --record " + d + "/rec.txt --screenshot " + d +
                            "/shot.png --frame-stats " + d + "/stats.jsonl";
    const std::string env = "umask 000; XDG_DATA_HOME='" + dir.path + "/xdg' HOME='" + dir.path + "' ";
    RunResult r = runGame(run + " --store " + d + "/save.db", env);
    ASSERT_EQ(r.status, 0) << r.out;
    std::ofstream(d + "/save.db", std::ios::trunc) << "x";  // the next run sets it aside
    r = runGame(run + " --store " + d + "/save.db", env);
    ASSERT_EQ(r.status, 0) << r.out;
    r = runGame(run, env);  // the default save, in a data folder the game makes
    ASSERT_EQ(r.status, 0) << r.out;

    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir.path)) {
        if (e.path().parent_path() == dir.path && e.path().filename() != "out" && e.path().filename() != "xdg")
            continue;
        struct stat st {};
        ASSERT_EQ(lstat(e.path().c_str(), &st), 0);
        const unsigned mode = st.st_mode & 07777;
        names.push_back(e.path().filename().string());
        if (e.is_directory()) {
            if (e.path() != d) EXPECT_EQ(mode, 0700u) << e.path();
        } else {
            EXPECT_EQ(mode, 0600u) << e.path();
        }
    }
    std::string all;
    for (const auto& n : names) all += n + " ";
    for (const char* f : {"game.log", "dump.json", "rec.txt", "shot.png", "stats.jsonl", "save.db.lastgood",
                          "save.db.commits", "save.db.broken-", "pilot-zarvok.db"})
        EXPECT_NE(all.find(f), std::string::npos) << f << " was not written: " << all;
}

}  // namespace
}  // namespace pz::test
