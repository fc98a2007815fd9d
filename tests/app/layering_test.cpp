// The include check of scripts/check-layering: the tree follows its table, and each kind of
// wrong include is caught on a small tree planted with it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/harness.h"

namespace pz::test {
namespace {

namespace fs = std::filesystem;

struct CheckRun {
    int status = -1;
    std::string out;
};

CheckRun checkLayering(const std::string& root, const std::string& table = PZ_SOURCE_DIR "/scripts/layering.txt") {
    std::string cmd =
        std::string(PZ_SOURCE_DIR "/scripts/check-layering --table '") + table + "' --root '" + root + "' 2>&1";
    CheckRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) r.out += buf;
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

void write(const std::string& root, const std::string& rel, const std::string& text) {
    fs::path p = fs::path(root) / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// A few real-looking files, every include of them allowed.
void writeCleanTree(const std::string& root) {
    write(root, "platform/physics/internal/physics_internal.h", "#pragma once\n#include <box2d/box2d.h>\n");
    write(root, "platform/physics/rigidbody2d.h", "#pragma once\n#include \"platform/engine/math.h\"\n");
    write(root, "platform/physics/rigidbody2d.cpp",
          "#include \"platform/physics/rigidbody2d.h\"\n#include \"platform/physics/internal/physics_internal.h\"\n");
    write(root, "platform/engine/math.h", "#pragma once\n#include <cmath>\n");
    write(root, "core/save_keys.h", "#pragma once\n#include <string_view>\n");
    write(root, "flying/ninja.h",
          "#pragma once\n#include <vector>\n#include <nlohmann/json.hpp>\n#include \"core/save_keys.h\"\n"
          "#include \"platform/physics/rigidbody2d.h\"\n");
    write(root, "hero/platform_hero.h", "#pragma once\n#include \"flying/ninja.h\"\n");
    write(root, "app/main.cpp", "#include <SDL.h>\n#include <CLI/CLI.hpp>\n#include \"flying/ninja.h\"\n");
}

TEST(Layering, TheTreeFollowsTheTable) {
    CheckRun r = checkLayering(PZ_SOURCE_DIR);
    EXPECT_EQ(r.status, 0) << r.out;
}

TEST(Layering, EachWrongIncludeIsNamedWithItsFileAndLine) {
    struct Case {
        const char* file;
        const char* include;
        const char* why;
    } cases[] = {
        {"flying/planted.cpp", "<box2d/box2d.h>", "flying may not include box2d headers"},
        {"core/planted.h", "<sqlite3.h>", "core may not include sqlite headers"},
        {"progress/planted.cpp", "<SDL2/SDL.h>", "progress may not include sdl headers"},
        {"flying/planted.cpp", "\"platform/physics/internal/physics_internal.h\"",
         "an internal header of platform/physics"},
        {"platform/physics/planted.cpp", "\"flying/ninja.h\"", "platform/physics may not include flying"},
        {"platform/render/planted.cpp", "\"flying/ninja.h\"", "platform/render may not include flying"},
        {"core/planted.cpp", "\"hero/platform_hero.h\"", "core may not include hero"},
        {"flying/planted.cpp", "\"hero/platform_hero.h\"", "flying may not include hero"},
        {"flying/planted.cpp", "<tinyxml2.h>", "a library the table does not know"},
        {"flying/planted.cpp", "\"platform/physics/physics_internal.h\"", "no such header in the tree"},
        {"editor/planted.cpp", "<vector>", "folder editor has no row"},
    };
    {
        TempDir clean;
        writeCleanTree(clean.path);
        CheckRun r = checkLayering(clean.path);
        ASSERT_EQ(r.status, 0) << "the fixture itself is clean: " << r.out;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.include);
        TempDir dir;
        writeCleanTree(dir.path);
        write(dir.path, c.file, "// planted\n#include " + std::string(c.include) + "\n");
        CheckRun r = checkLayering(dir.path);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.out.find(c.why), std::string::npos) << r.out;
        if (std::string(c.file).rfind("editor/", 0) != 0) {
            EXPECT_NE(r.out.find(std::string(c.file) + ":2: #include " + c.include), std::string::npos) << r.out;
        }
    }
}

// Game folders may not lean on each other in a ring, even where a table's rows would let them:
// the check names the ring and an include for each of its steps.
TEST(Layering, ACycleAmongGameFoldersIsNamedWithTheIncludesThatMakeIt) {
    TempDir dir;
    writeCleanTree(dir.path);
    const std::string table = dir.path + "/loose.txt";
    write(dir.path, "loose.txt",
          "group game: core hero flying ads\nplatform/*: platform/* std json box2d\n"
          "@game: platform/* @game std json\napp: *\n");
    ASSERT_EQ(checkLayering(dir.path, table).status, 0) << "no ring yet";
    write(dir.path, "ads/admob.h", "#pragma once\n#include \"hero/platform_hero.h\"\n");
    write(dir.path, "flying/planted.cpp", "// planted\n#include \"ads/admob.h\"\n");
    CheckRun r = checkLayering(dir.path, table);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("cycle: ads -> hero -> flying -> ads"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("flying -> ads (flying/planted.cpp:2)"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace pz::test
