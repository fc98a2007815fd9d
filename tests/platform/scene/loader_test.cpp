// Scene and template files: building, references, templates, instantiate, loads, errors, dumps.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/loader.h"
#include "platform/scene/scene_manager.h"
#include "tests/platform/engine/recorder.h"
#include "tests/support/asset_mirror.h"
#include "tests/support/harness.h"

namespace pz::test {
namespace {

class Loader : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { Registry::get().add<Recorder>("Recorder"); }
    static HarnessOptions fixtures() {
        HarnessOptions o;
        o.assetsDir = PZ_TEST_DATA_DIR "/assets";
        return o;
    }
    Harness h{fixtures()};
    std::string file(const std::string& scene) {
        return std::string(PZ_TEST_DATA_DIR) + "/assets/scenes/" + scene + ".json";
    }
};

TEST_F(Loader, BuildsEntitiesFieldsAndReferences) {
    h.loadScene("First");
    Entity& hero = h.at("Hero");
    EXPECT_EQ(hero.tag, "Player");
    EXPECT_EQ(hero.layer, 6);
    EXPECT_EQ(hero.transform.position(), Vec2(1, 2));
    auto& r = h.get<Recorder>("Hero");
    EXPECT_EQ(r.label, "hero");
    EXPECT_EQ(r.value, 7);
    EXPECT_EQ(r.partner.get(), &h.at("World/Ground"));
    EXPECT_FLOAT_EQ(h.at("World/Ground").transform.localRotation, 90);
    Entity& hidden = h.at("World/Hidden");
    EXPECT_FALSE(hidden.activeSelf());
    EXPECT_FALSE(hidden.getComponent<Recorder>()->enabled());
}

TEST_F(Loader, TemplateInstanceOverridesFieldsAndMergesChildrenByName) {
    h.loadScene("First");
    Entity& piece = h.at("Piece1");
    EXPECT_EQ(piece.tag, "Enemy");
    auto& r = *piece.getComponent<Recorder>();
    EXPECT_EQ(r.value, 42);       // overridden by the scene
    EXPECT_EQ(r.label, "piece");  // kept from the template
    ASSERT_EQ(piece.getComponents<Recorder>().size(), 1u);
    Entity& gem = h.at("Piece1/Gem");
    EXPECT_EQ(gem.tag, "Fruit");
    EXPECT_EQ(r.partner.get(), &gem);  // "./Gem" is relative to the template's root
    EXPECT_EQ(gem.children().size(), 0u);
    EXPECT_EQ(piece.children().size(), 1u);
}

TEST_F(Loader, InstantiateCopiesChildrenAndFieldsWithInnerReferencesOnTheCopies) {
    h.loadScene("First");
    const Template& t = Templates::get("Piece");
    Entity& a = instantiate(t, {10, 0}, 0);
    Entity& b = instantiate(t, {20, 0}, 0);
    ASSERT_NE(a.child("Gem"), nullptr);
    EXPECT_EQ(a.child("Gem")->transform.position(), Vec2(10, 1.5f));
    EXPECT_EQ(a.getComponent<Recorder>()->partner.get(), a.child("Gem"));
    EXPECT_EQ(b.getComponent<Recorder>()->partner.get(), b.child("Gem"));
    EXPECT_EQ(a.child("Gem")->getComponent<Recorder>()->partner.get(), &a);

    // A live entity: current values, inner references remapped, outer ones kept.
    Entity& hero = h.at("Hero");
    hero.getComponent<Recorder>()->value = 99;
    Entity& copy = instantiate(hero, {0, 5}, 45);
    EXPECT_EQ(copy.getComponent<Recorder>()->value, 99);
    EXPECT_EQ(copy.getComponent<Recorder>()->partner.get(), &h.at("World/Ground"));
    EXPECT_FLOAT_EQ(copy.transform.rotation(), 45);
    Entity& piece2 = instantiate(h.at("Piece1"), {0, 0}, 0);
    EXPECT_EQ(piece2.getComponent<Recorder>()->partner.get(), piece2.child("Gem"));
}

TEST_F(Loader, ScenesLoadByNameAndNumberAndKeptEntitiesSurviveTwoLoads) {
    h.loadScene("First");
    EntityRef keeper = h.at("Keeper").ref();
    EntityRef hero = h.at("Hero").ref();
    h.rt().scenes.loadScene("Second");
    EXPECT_TRUE(hero.alive());  // replaced at the end of the frame
    h.frames(1);
    EXPECT_FALSE(hero.alive());
    EXPECT_EQ(h.rt().scenes.activeName(), "Second");
    EXPECT_NE(h.engine().findPath("Only"), nullptr);
    h.rt().scenes.loadScene(0);
    h.frames(1);
    EXPECT_EQ(h.rt().scenes.activeName(), "First");
    EXPECT_TRUE(keeper.alive());
    h.rt().scenes.loadScene(99);  // past the last number: the main menu
    h.frames(1);
    EXPECT_EQ(h.rt().scenes.activeName(), "AnaMenu");
    EXPECT_TRUE(keeper.alive());
}

TEST_F(Loader, TheBuildListNamesTheSceneANumberPastItLoads) {
    auto list = [&](const std::string& body) {
        std::string path = h.tempDir() + "/build.json";
        std::ofstream(path) << body;
        return path;
    };
    h.loadScene("First");
    h.rt().scenes.readBuildList(list(R"({"version": 1, "fallback": "Second", "scenes": ["First", "Second"]})"));
    h.rt().scenes.loadScene(2);
    h.frames(1);
    EXPECT_EQ(h.rt().scenes.activeName(), "Second");

    h.rt().scenes.readBuildList(list(R"({"version": 1, "scenes": ["First", "Second"]})"));
    h.rt().scenes.loadScene(7);
    h.frames(1);
    EXPECT_EQ(h.rt().scenes.activeName(), "Second") << "no fallback: the scene stays";
    EXPECT_TRUE(h.logged("scene number 7 is not in the build and it names no fallback"));

    for (const char* bad : {R"({"version": 1, "fallback": "Nowhere", "scenes": ["First"]})",
                            R"({"version": 1, "fallback": 3, "scenes": ["First"]})"}) {
        SCOPED_TRACE(bad);
        try {
            h.rt().scenes.readBuildList(list(bad));
            ADD_FAILURE() << "accepted";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(h.tempDir() + "/build.json: \"fallback\" must name a scene"),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST_F(Loader, ReloadingASceneWiresReferencesToTheNewEntitiesNotTheOldOnes) {
    h.loadScene("First");
    EntityRef oldGround = h.at("World/Ground").ref();
    h.rt().scenes.loadScene("First");
    h.frames(1);
    EXPECT_FALSE(oldGround.alive());
    auto& r = h.get<Recorder>("Hero");
    ASSERT_TRUE(r.partner.alive());
    EXPECT_EQ(r.partner.get(), &h.at("World/Ground"));
}

TEST_F(Loader, BrokenFilesNameTheFileTheEntityAndTheField) {
    struct Case {
        const char* scene;
        std::vector<std::string> fragments;
    };
    const Case cases[] = {
        {"broken_json", {"broken_json.json", "not valid JSON"}},
        {"broken_component", {"broken_component.json", "entity \"A\"", "unknown component \"Rocket\""}},
        {"broken_field", {"broken_field.json", "entity \"A/B\"", "field \"Recorder.valu\"", "unknown field"}},
        {"broken_type", {"broken_type.json", "entity \"A\"", "field \"Recorder.value\"", "expected an integer"}},
        {"broken_ref", {"broken_ref.json", "entity \"A\"", "field \"Recorder.partner\"", "Nowhere/Else"}},
        {"broken_template", {"broken_template.json", "entity \"A\"", "NoSuchTemplate.json"}},
        {"broken_template_field", {"BadField.json", "entity \"Bad\"", "field \"Recorder.nope\""}},
        {"broken_layer", {"broken_layer.json", "entity \"A\"", "field \"layer\"", "Lava"}},
        {"broken_property", {"broken_property.json", "entity \"A\"", "field \"positon\""}},
        {"broken_shape", {"broken_shape.json", "\"entities\""}},
    };
    h.loadScene("Second");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        std::string msg;
        try {
            h.rt().scenes.loadNow(c.scene);
        } catch (const LoadError& e) {
            msg = e.what();
        }
        for (auto& f : c.fragments) EXPECT_NE(msg.find(f), std::string::npos) << msg;
        EXPECT_EQ(msg.find('\n'), std::string::npos) << "one line";
        // The scene the player was in stays.
        EXPECT_EQ(h.rt().scenes.activeName(), "Second");
        EXPECT_NE(h.engine().findPath("Only"), nullptr);
    }
    // At run time a broken load is logged and the game goes on.
    h.rt().scenes.loadScene("broken_type");
    h.frames(2);
    EXPECT_TRUE(h.logged("scene load failed: "));
    EXPECT_NE(h.engine().findPath("Only"), nullptr);
}

TEST_F(Loader, ADumpLoadedAgainGivesTheSameDump) {
    h.loadScene("First");
    h.frames(3);
    json first = dumpScene("First");
    // Write the dump as a scene under a temp assets folder sharing the fixture templates.
    std::string scenePath = h.tempDir() + "/Dumped.json";
    std::ofstream(scenePath) << first.dump();
    std::vector<Entity*> roots;
    h.engine().clearScene();
    for (Entity* e : h.engine().roots()) h.engine().destroyImmediate(*e);  // kept ones are in the dump
    roots = buildSceneFile(scenePath);
    for (Entity* e : roots) h.engine().awaken(*e);
    json second = dumpScene("First");
    EXPECT_EQ(first, second) << first.dump(1) << "\n---\n" << second.dump(1);
}

TEST_F(Loader, TheDumpWritesTheVelocityOfAFallingBodyAsItIsNow) {
    h.loadScene("First");
    h.frames(1);
    Entity& faller = h.engine().createEntity("Faller");
    faller.addComponent<Rigidbody2D>();
    faller.addComponent<BoxCollider2D>();
    h.frames(30);
    const json dump = dumpScene("First");
    bool found = false;
    for (const json& e : dump["entities"]) {
        if (e["path"] != "Faller") continue;
        for (const json& c : e["components"]) {
            if (c["type"] != "Rigidbody2D") continue;
            found = true;
            EXPECT_LT(c["fields"]["velocity"][1].get<float>(), -1.0f) << c.dump();
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(Loader, ABrokenTemplateOrEntityLeavesNoEntityBehind) {
    const std::string assets = h.tempDir() + "/assets";
    mirrorAssets(PZ_TEST_DATA_DIR "/assets", assets);
    // Built, then refused when its reference is resolved.
    std::ofstream(assets + "/templates/BadRef.json") << R"({"version": 1, "entity": {"name": "Ref",
        "components": [{"type": "Recorder", "fields": {"partner": "./Nowhere"}}]}})";
    const std::string root = Assets::root();
    Assets::setRoot(assets);
    Templates::clear();
    const size_t before = h.engine().entityCount();
    for (const char* name : {"BadField", "BadRef"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(Templates::get(name), LoadError);
        EXPECT_EQ(h.engine().entityCount(), before);
    }
    Assets::setRoot(root);
    Templates::clear();

    const std::string path = h.tempDir() + "/missing_template.json";
    std::ofstream(path) << R"({"version": 1, "entities": [{"name": "K", "components": [
        {"type": "OyunKontrol", "fields": {"engel": "NoSuchTemplate"}}]}]})";
    std::string error;
    try {
        buildSceneFile(path);
    } catch (const LoadError& e) {
        error = e.what();
    }
    for (const char* part : {"entity \"K\"", "OyunKontrol.engel", "NoSuchTemplate"})
        EXPECT_NE(error.find(part), std::string::npos) << error;
    EXPECT_EQ(h.engine().entityCount(), before);
}

// A component the registry does not know (an engine helper) has no place in a file or a copy.
struct Unlisted : Component {};

TEST_F(Loader, WrittenEntitiesAndCopiesLeaveOutComponentsNoFileCanName) {
    Entity& e = h.engine().createEntity("Mixed");
    e.addComponent<Unlisted>();
    e.addComponent<Recorder>().label = "kept";
    const json node = writeEntity(e, {});
    ASSERT_EQ(node["components"].size(), 1u) << node.dump();
    EXPECT_EQ(node["components"][0]["type"], "Recorder");
    EXPECT_FALSE(node["components"][0].contains("enabled"));

    Entity& copy = instantiate(e, {1, 2}, 0);
    EXPECT_EQ(copy.getComponent<Unlisted>(), nullptr);
    ASSERT_NE(copy.getComponent<Recorder>(), nullptr);
    EXPECT_EQ(copy.getComponent<Recorder>()->label, "kept");

    const json dump = dumpScene("Any");
    int dumped = 0;
    for (const json& d : dump["entities"]) {
        if (d["path"] != "Mixed") continue;
        ++dumped;
        ASSERT_EQ(d["components"].size(), 1u) << d.dump();
        EXPECT_EQ(d["components"][0]["type"], "Recorder");
        EXPECT_EQ(d["components"][0]["enabled"], true);
    }
    EXPECT_EQ(dumped, 2);  // the entity and its copy
}

}  // namespace
}  // namespace pz::test
