// Input scripts and settings files from outside: bounded in size, valid UTF-8 once read, and
// a bad one refused with its file named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/log.h"
#include "platform/engine/outside_text.h"
#include "platform/engine/settings.h"
#include "platform/input/input_script.h"

namespace pz::test {
namespace {

class BoundedInput : public ::testing::Test {
  protected:
    std::string dir = std::filesystem::temp_directory_path() / ("pz_bounded_" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        Settings::clear();
    }
    std::string write(const std::string& name, const std::string& text) {
        std::string p = dir + "/" + name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    std::string loadError(const std::string& path) {
        try {
            InputScript::load(path);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(BoundedInput, OversizedOrEndlessScriptsAreRefusedNamingTheFile) {
    const std::string big = write("big.txt", std::string(InputScript::kMaxBytes + 1, '#'));
    const std::string cases[] = {big, "/dev/zero", dir};
    for (const std::string& path : cases) {
        std::string msg = loadError(path);
        EXPECT_TRUE(msg.starts_with(path + ": ")) << msg;
        EXPECT_NE(msg.find("input script"), std::string::npos) << msg;
    }
    EXPECT_NE(loadError(big).find("larger than 8 MiB"), std::string::npos);
    // Just under the cap still loads.
    EXPECT_EQ(loadError(write("fits.txt", std::string(InputScript::kMaxBytes - 10, '\n') + "0.5 tap\n")), "");
}

TEST_F(BoundedInput, TypedTextAndNamesFromAScriptAreValidUtf8) {
    InputScript s = InputScript::load(write("bad.txt",
                                            "0.1 type Canvas/\xFFInput Ay\xC5\x9F"
                                            "e\xC0\xAF!\n"));
    ASSERT_EQ(s.events().size(), 1u);
    EXPECT_EQ(s.events()[0].name, "Canvas/\xEF\xBF\xBDInput");
    EXPECT_EQ(s.events()[0].text,
              "Ay\xC5\x9F"
              "e\xEF\xBF\xBD\xEF\xBF\xBD!");
    std::string msg = loadError(write("badkey.txt", "0.1 key \xFE\n"));
    EXPECT_TRUE(isValidUtf8(msg)) << msg;
}

TEST_F(BoundedInput, SettingsFilesAreBoundedAndHoldOnlySingleValues) {
    const std::string defaults = write("defaults.json", R"({"version": 1, "webTotalTimeout": 15, "name": "a"})");
    struct Case {
        const char* name;
        std::string text;
        const char* logged;
    };
    const Case cases[] = {
        {"huge.json", "{\"name\": \"" + std::string(Settings::kMaxBytes, 'x') + "\"}", "larger than 1 MiB"},
        {"deep.json", "{\"name\": " + std::string(200000, '[') + std::string(200000, ']') + "}",
         "\"name\" is not a string, number or true/false; ignored"},
        {"list.json", R"({"name": ["b"]})", "\"name\" is not a string"},
        {"syntax.json", R"({"name": )", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::clear();
        Settings::clear();
        std::string user = write(c.name, c.text);
        ASSERT_TRUE(Settings::load(defaults, user));
        EXPECT_EQ(Settings::getString("name"), "a") << "the default stays";
        EXPECT_TRUE(Log::contains(user)) << "names the file";
        EXPECT_TRUE(Log::contains(c.logged));
    }
    Settings::clear();
    std::string err;
    EXPECT_FALSE(Settings::load("/dev/zero", "", &err));
    EXPECT_NE(err.find("/dev/zero: larger than 1 MiB"), std::string::npos) << err;
}

}  // namespace
}  // namespace pz::test
