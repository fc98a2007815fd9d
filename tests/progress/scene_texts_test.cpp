// Every text a shipped scene shows when it loads is in a text table of assets/text with its
// Turkish and its English form, so the language switch has a pair for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "tests/progress/shipped_scenes.h"
#include "tests/support/harness.h"

using namespace pz;
using namespace pz::test;

namespace {

struct Row {
    std::string file, key;
    std::regex tr, en;
};

// "{n}" stands for a number ("Bölüm {n}").
std::regex pattern(const std::string& form) {
    std::string re;
    for (size_t i = 0; i < form.size(); ++i) {
        if (form.compare(i, 3, "{n}") == 0) {
            re += "[0-9]+";
            i += 2;
        } else if (std::string("\\^$.|?*+()[]{}").find(form[i]) != std::string::npos) {
            re += std::string("\\") + form[i];
        } else {
            re += form[i];
        }
    }
    return std::regex(re);
}

std::vector<Row> readTables() {
    std::vector<Row> rows;
    std::string dir = std::string(PZ_ASSETS_DIR) + "/text";
    for (const auto& f : std::filesystem::directory_iterator(dir)) {
        if (f.path().extension() != ".json") continue;
        std::string file = "assets/text/" + f.path().filename().string();
        nlohmann::json doc = nlohmann::json::parse(std::ifstream(f.path()), nullptr, false);
        if (!doc.is_object() || !doc.contains("texts") || !doc["texts"].is_object()) {
            ADD_FAILURE() << file << ": not a text table ({\"version\": 1, \"texts\": {KEY: {\"tr\": …, \"en\": …}}})";
            continue;
        }
        EXPECT_EQ(doc.value("version", 0), 1) << file;
        for (auto& [key, row] : doc["texts"].items()) {
            bool both = row.is_object() && row.contains("tr") && row.contains("en") && row["tr"].is_string() &&
                        row["en"].is_string() && !row["tr"].get<std::string>().empty() &&
                        !row["en"].get<std::string>().empty();
            EXPECT_TRUE(both) << file << " \"" << key << "\": needs both \"tr\" and \"en\", neither empty";
            if (both) rows.push_back({file, key, pattern(row["tr"]), pattern(row["en"])});
        }
    }
    return rows;
}

// Numbers, signs and blanks need no translation.
bool hasLetters(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80 || std::isalpha(c)) return true;
    return false;
}

TEST(SceneTexts, EveryShownStringOfEveryShippedSceneIsInATableWithBothForms) {
    std::vector<Row> rows = readTables();
    ASSERT_FALSE(rows.empty());
    Harness h;
    for (const std::string& name : shippedScenes()) {
        SCOPED_TRACE(name);
        h.loadScene(name);
        std::vector<std::pair<std::string, std::string>> shown;  // entity path, string
        for (Text* t : h.engine().findAll<Text>()) shown.emplace_back(t->entity().path(), t->text);
        for (InputField* f : h.engine().findAll<InputField>())
            shown.emplace_back(f->entity().path() + " (placeholder)", f->placeholderText);
        for (const auto& [path, s] : shown) {
            if (!hasLetters(s)) continue;
            bool found = false;
            for (const Row& r : rows)
                if (std::regex_match(s, r.tr)) {
                    found = true;
                    break;
                }
            EXPECT_TRUE(found) << "scene \"" << name << "\": \"" << path << "\" shows \"" << s
                               << "\", which no table in assets/text holds in Turkish. Add it to assets/text/" << name
                               << ".json (or the table its generator reads) under \"texts\" as\n"
                               << "  \"a_key\": {\"tr\": \"" << s << "\", \"en\": \"<the English form>\"}\n"
                               << "and take the string from there in the scene's generator.";
        }
    }
}

}  // namespace
