// Every shipped scene against its language switch: each string a text shows at load has a
// pair, English fits where the Turkish stood, and a switch to English and back leaves every
// text as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "core/save_keys.h"
#include "language/language.h"
#include "platform/render/renderer.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_system.h"
#include "tests/progress/shipped_scenes.h"
#include "tests/support/harness.h"

using namespace pz;
using namespace pz::test;

namespace {

// Numbers, signs and blanks need no translation.
bool hasLetters(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80 || std::isalpha(c)) return true;
    return false;
}

bool hasDigits(const std::string& s) {
    for (unsigned char c : s)
        if (std::isdigit(c)) return true;
    return false;
}

Language* sceneLanguage(Harness& h, const std::string& scene) {
    std::vector<Language*> all = h.engine().findAll<Language>();
    EXPECT_EQ(all.size(), 1u) << "scene \"" << scene << "\" needs one Language (scene_kit.language())";
    return all.empty() ? nullptr : all.front();
}

TEST(SceneLanguage, NoTableRowHasTheSameTwoSidesUnlessItSaysSo) {
    for (const auto& f : std::filesystem::directory_iterator(std::string(PZ_ASSETS_DIR) + "/text")) {
        if (f.path().extension() != ".json") continue;
        nlohmann::json doc = nlohmann::json::parse(std::ifstream(f.path()), nullptr, false);
        if (!doc.is_object() || !doc.contains("texts")) continue;
        for (auto& [key, row] : doc["texts"].items())
            if (row.value("tr", "") == row.value("en", "")) {
                EXPECT_TRUE(row.value("same", false))
                    << f.path().filename() << " \"" << key << "\": both sides read \"" << row.value("tr", "")
                    << "\"; translate it, or mark it \"same\": true when it is the same in both";
            }
    }
}

TEST(SceneLanguage, EveryShownStringHasAPairAndASwitchToEnglishAndBackKeepsEveryText) {
    Harness h;
    for (const std::string& name : shippedScenes()) {
        SCOPED_TRACE(name);
        h.loadScene(name);
        h.frames(1);
        Language* lang = sceneLanguage(h, name);
        if (!lang) continue;
        std::map<std::string, std::string> english;  // Turkish side -> English side, first pair wins
        for (const SahnedekiCevirici& c : lang->Ceviriler) english.emplace(c.Turkcesi, c.Ingilizcesi);

        std::vector<std::pair<Text*, std::string>> atLoad;
        for (const Ref<Text>& r : lang->SahnelerdekiTextler)
            if (Text* t = r.get()) atLoad.emplace_back(t, t->text);
        EXPECT_EQ(atLoad.size(), h.engine().findAll<Text>().size()) << "texts loaded but not collected";
        // Counts built at run time ("300 Altın", "Para: 0$") are in no pair and stay as they are.
        for (auto& [t, s] : atLoad)
            if (hasLetters(s) && !hasDigits(s)) {
                EXPECT_TRUE(english.count(s)) << "scene \"" << name << "\": \"" << t->entity().path() << "\" shows \""
                                              << s << "\", which none of its Language's tables pairs";
            }

        lang->DilDegistir("Ingilizcesi");
        for (auto& [t, s] : atLoad) {
            auto it = english.find(s);
            if (it == english.end()) continue;
            EXPECT_EQ(t->text, it->second) << t->entity().path() << " is not in English";
        }
        lang->DilDegistir("Turkcesi");
        for (auto& [t, s] : atLoad) EXPECT_EQ(t->text, s) << t->entity().path() << " did not come back";
    }
}

TEST(SceneLanguage, EnglishFitsEveryTextsRectAtItsOwnSize) {
    Harness h;
    Renderer* r = Renderer::current();
    ASSERT_NE(r, nullptr);
    for (const std::string& name : shippedScenes()) {
        SCOPED_TRACE(name);
        h.loadScene(name);
        h.frames(1);
        Language* lang = sceneLanguage(h, name);
        if (!lang) continue;
        // Shown as the panels show them: everything on at once (no frame runs, so no component
        // hears of it), laid out at the reference size.
        h.engine().forEachEntity([](Entity& e) { e.setActive(true); });
        lang->DilDegistir("Ingilizcesi");
        for (const auto& node : h.rt().ui().layout()) {
            Text* t = node.entity->getComponent<Text>();
            if (!t || !hasLetters(t->text)) continue;
            float px = t->fontSize * node.scale;
            float lines = 1;
            if (t->wrap) {
                lines = float(ui::wrapLines(t->text, node.rect.w, [&](std::string_view s) {
                                  return r->measureText(s, px, t->bold).x;
                              }).size());
            } else {
                EXPECT_LE(r->measureText(t->text, px, t->bold).x, node.rect.w + 1)
                    << node.entity->path() << ": \"" << t->text << "\" is wider than its rect";
            }
            EXPECT_LE(lines * r->lineHeight(px, t->bold), node.rect.h + 2)
                << node.entity->path() << ": \"" << t->text << "\" takes " << lines << " lines, more than its rect";
        }
    }
}

// Each collected text of the scene, in collection order.
std::vector<std::string> collectedTexts(Language& lang) {
    std::vector<std::string> out;
    for (const Ref<Text>& r : lang.SahnelerdekiTextler) out.push_back(r.get() ? r.get()->text : "<gone>");
    return out;
}

TEST(SceneLanguage, TheLanguageChosenOnTheStartScreenOpensEverySceneAndTurkishBringsThemBack) {
    Harness h;
    // Every scene as it opens in Turkish, and as its own EN button makes it (a frame later, so
    // texts that components write at run time have followed the choice too).
    std::map<std::string, std::vector<std::string>> turkish, english;
    // Every pass looks at a scene two frames after its load.
    for (const std::string& name : shippedScenes()) {
        h.loadScene(name);
        h.frames(2);
        Language* lang = sceneLanguage(h, name);
        if (!lang) continue;
        turkish[name] = collectedTexts(*lang);
        lang->Cevir("Ingilizcesi");
        ASSERT_FALSE(keys::Dil.exists()) << "switching without a button press keeps nothing";
        h.loadScene(name);
        h.frames(1);
        lang = sceneLanguage(h, name);
        lang->DilDegistir("Ingilizcesi");
        h.frames(1);
        english[name] = collectedTexts(*lang);
        Prefs::deleteKey(keys::Dil.name);
    }

    h.loadScene("Giris");
    h.frames(1);
    ASSERT_TRUE(h.rt().ui().clickPath("Canvas/DilSecimi/EN"));
    h.frames(1);
    for (const char* pass : {"Ingilizcesi", "Turkcesi"}) {
        auto& want = std::string(pass) == "Turkcesi" ? turkish : english;
        for (const auto& [name, texts] : want) {
            SCOPED_TRACE(std::string(pass) + " " + name);
            h.loadScene(name);
            h.frames(2);
            Language* lang = sceneLanguage(h, name);
            ASSERT_NE(lang, nullptr);
            EXPECT_EQ(lang->dil(), pass);
            std::vector<std::string> now = collectedTexts(*lang);
            ASSERT_EQ(now.size(), texts.size());
            for (size_t i = 0; i < now.size(); ++i)
                EXPECT_EQ(now[i], texts[i]) << lang->SahnelerdekiTextler[i].get()->entity().path();
        }
        // Back to Turkish from the main menu's own buttons.
        h.loadScene("AnaMenu");
        h.frames(1);
        ASSERT_TRUE(h.rt().ui().clickPath("Canvas/DilSecimi/TR"));
        h.frames(1);
    }
}

TEST(SceneLanguage, TheButtonOfTheLanguageInForceIsLit) {
    Harness h;
    h.loadScene("AnaMenu");
    h.frames(1);
    auto lit = [&](const char* b) {
        Button& btn = h.get<Button>(std::string("Canvas/DilSecimi/") + b);
        return btn.normalColor.r == 1 && btn.normalColor.g == 1 && btn.normalColor.b == 1;
    };
    EXPECT_TRUE(lit("TR"));
    EXPECT_FALSE(lit("EN"));
    ASSERT_TRUE(h.rt().ui().clickPath("Canvas/DilSecimi/EN"));
    h.frames(1);
    EXPECT_FALSE(lit("TR"));
    EXPECT_TRUE(lit("EN"));
    h.loadScene("LevellerMenu");
    h.frames(1);
    EXPECT_TRUE(lit("EN")) << "the next scene shows the kept choice";
    EXPECT_EQ(h.get<Text>("Canvas/DilSecimi/EN/Text").text, "EN");
}

}  // namespace
