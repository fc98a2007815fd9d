// With English chosen, no shipped scene shows a Turkish string of the text tables: not its
// loaded texts, hidden panels included, not its world signs or input placeholders, and not the
// texts of the templates it spawns (spawned after the switch, as the game spawns them).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "core/save_keys.h"
#include "platform/render/world_text.h"
#include "platform/scene/loader.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "tests/progress/shipped_scenes.h"
#include "tests/support/harness.h"

using namespace pz;
using namespace pz::test;

namespace {

std::string fillNumber(std::string s, int n) {
    for (size_t at; (at = s.find("{n}")) != std::string::npos;) s.replace(at, 3, std::to_string(n));
    return s;
}

// Every Turkish side of every table that is not also some row's English side.
std::set<std::string> turkishOfTheTables() {
    std::set<std::string> tr, en;
    for (const auto& f : std::filesystem::recursive_directory_iterator(std::string(PZ_ASSETS_DIR) + "/text")) {
        if (f.path().extension() != ".json") continue;
        nlohmann::json doc = nlohmann::json::parse(std::ifstream(f.path()), nullptr, false);
        if (!doc.is_object() || !doc.contains("texts") || !doc["texts"].is_object()) continue;
        for (auto& [key, row] : doc["texts"].items()) {
            if (!row.is_object() || !row.contains("tr") || !row["tr"].is_string() || !row["en"].is_string()) continue;
            std::string t = row["tr"], e = row["en"];
            for (int n = 0; n <= 30; ++n) {
                tr.insert(fillNumber(t, n));
                en.insert(fillNumber(e, n));
                if (t.find("{n}") == std::string::npos) break;
            }
        }
    }
    for (const std::string& s : en) tr.erase(s);
    tr.erase("");
    return tr;
}

// The template names a scene file mentions (fields naming a template, and "template" nodes).
void templatesIn(const nlohmann::json& j, std::set<std::string>& out) {
    static const std::string dir = std::string(PZ_ASSETS_DIR) + "/templates/";
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (!s.empty() && s.find('/') == std::string::npos && std::filesystem::exists(dir + s + ".json")) out.insert(s);
    } else if (j.is_object() || j.is_array()) {
        for (const auto& x : j) templatesIn(x, out);
    }
}

// Every string a player could be shown under `root`: texts (hidden ones too), world signs,
// the placeholders of empty fields.
void shownStrings(Entity& root, const std::function<void(const Entity&, const std::string&)>& fn) {
    std::function<void(Entity&)> visit = [&](Entity& e) {
        for (Text* t : e.getComponents<Text>()) fn(e, t->text);
        for (WorldText* w : e.getComponents<WorldText>()) fn(e, w->text);
        for (InputField* f : e.getComponents<InputField>()) fn(e, f->placeholderText);
        for (const EntityRef& c : e.children())
            if (Entity* x = c.get()) visit(*x);
    };
    visit(root);
}

TEST(EnglishEverywhere, NoSceneOrSpawnedTemplateShowsATurkishStringOfTheTables) {
    const std::set<std::string> turkish = turkishOfTheTables();
    ASSERT_TRUE(turkish.count("Oyna")) << "the tables were read";
    Harness h;
    for (const std::string& name : shippedScenes()) {
        SCOPED_TRACE(name);
        keys::Dil.set("Ingilizcesi");
        h.loadScene(name);
        h.seconds(1.5f);
        auto check = [&](const Entity& e, const std::string& s) {
            EXPECT_FALSE(turkish.count(s)) << "scene \"" << name << "\": " << e.path() << " shows \"" << s << "\"";
        };
        for (Entity* root : h.engine().roots()) shownStrings(*root, check);

        // Each template the scene names, spawned now (under the canvas when it is a UI piece).
        std::set<std::string> names;
        templatesIn(nlohmann::json::parse(std::ifstream(std::string(PZ_ASSETS_DIR) + "/scenes/" + name + ".json")),
                    names);
        Entity* canvas = h.engine().findPath("Canvas");
        for (const std::string& t : names) {
            SCOPED_TRACE(t);
            const Template& tmpl = Templates::get(t);
            bool ui = false;
            for (const auto& c : tmpl.root.value("components", nlohmann::json::array()))
                ui = ui || c.value("type", "") == "RectTransform";
            EntityRef spawned(&instantiate(tmpl, {0, 0}, 0, ui ? canvas : nullptr));
            h.frames(1);
            if (!spawned.get() || spawned->destroyed()) continue;  // gone by itself (an effect)
            shownStrings(*spawned, [&](const Entity& e, const std::string& s) {
                EXPECT_FALSE(turkish.count(s))
                    << "scene \"" << name << "\", template " << t << ": " << e.path() << " shows \"" << s << "\"";
            });
        }
    }
}

}  // namespace
