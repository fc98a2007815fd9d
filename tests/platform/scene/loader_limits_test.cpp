// Crafted scene files: deep nesting, numbers past their field's range, bad versions and keys,
// oversized files. Each is refused with one line naming the file (and entity and field).
#include <gtest/gtest.h>

#include <fstream>

#include "platform/scene/loader.h"
#include "tests/platform/engine/recorder.h"
#include "tests/support/asset_mirror.h"
#include "tests/support/harness.h"

namespace pz::test {
namespace {

class LoaderLimits : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { Registry::get().add<Recorder>("Recorder"); }
    static HarnessOptions fixtures() {
        HarnessOptions o;
        o.assetsDir = PZ_TEST_DATA_DIR "/assets";
        return o;
    }
    Harness h{fixtures()};

    std::string write(const std::string& name, const std::string& text) {
        std::string path = h.tempDir() + "/" + name + ".json";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The load's error, or "" when it loaded (its entities then go again).
    std::string loadError(const std::string& path) {
        try {
            for (Entity* e : buildSceneFile(path)) h.engine().destroyImmediate(*e);
        } catch (const LoadError& e) {
            return e.what();
        }
        return "";
    }
    static std::string oneEntity(const std::string& props) {
        return R"({"version": 1, "entities": [{"name": "A")" + props + "}]}";
    }
    static std::string nestedChildren(int depth) {
        std::string s = R"({"version": 1, "entities": [)";
        for (int i = 0; i < depth; ++i) s += R"({"name": "N", "children": [)";
        for (int i = 0; i < depth; ++i) s += "]}";
        return s + "]}";
    }
};

TEST_F(LoaderLimits, CraftedFilesAreRefusedNamingFileEntityAndField) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> fragments;
    };
    const std::string recorder = R"(, "components": [{"type": "Recorder", "fields": )";
    const Case cases[] = {
        // Numbers past float range used to reach Box2D's assertions.
        {"float_position", oneEntity(R"(, "position": [1e39, 0])"), {"entity \"A\"", "field \"position\"", "outside"}},
        {"float_rotation", oneEntity(R"(, "rotation": -1e39)"), {"field \"rotation\"", "outside"}},
        {"float_scale", oneEntity(R"(, "scale": [1, 3.5e38])"), {"field \"scale\"", "outside"}},
        {"float_in_vector",
         oneEntity(R"(, "components": [{"type": "Image", "fields": {"color": [1, 1, 1e300]}}])"),
         {"field \"Image.color\"", "outside"}},
        // A number past double range failed in the parser without the file's name.
        {"double_overflow", oneEntity(R"(, "position": [1e400, 0])"), {"not valid JSON"}},
        {"syntax_in_a_long_token",
         R"({"version": 1, "entities": [")" + std::string(100000, 'x') + "\x01\"]}",
         {"not valid JSON", "..."}},
        // Integers wrapped silently.
        {"int_below",
         oneEntity(R"(, "components": [{"type": "Canvas", "fields": {"sortingOrder": -2147483649}}])"),
         {"field \"Canvas.sortingOrder\"", "-2147483649", "outside"}},
        {"int_above",
         oneEntity(recorder + R"({"value": 18446744073709551615}}])"),
         {"field \"Recorder.value\"", "outside"}},
        {"int_as_float",
         oneEntity(recorder + R"({"value": 1e10}}])"),
         {"field \"Recorder.value\"", "expected an integer"}},
        {"layer_wraps_to_0", oneEntity(R"(, "layer": 4294967296)"), {"field \"layer\"", "unknown layer"}},
        {"op_arg_wraps",
         oneEntity(
             R"(, "components": [{"type": "Button", "fields": {"onClick": [{"entity": "A", "component": "CheckInternet", "op": "Play", "arg": 4294967297}]}}])"),
         {"field \"Button.onClick[0]\"", "CheckInternet.Play"}},
        // Nesting: a deep tree used to overflow the stack, a moderately deep one took seconds.
        {"children_257", nestedChildren(257), {"field \"children\"", "nested more than 256 deep", "N/N/N"}},
        {"children_20000", nestedChildren(20000), {"nested", "more than 600"}},
        {"deep_value",
         oneEntity(recorder + R"({"label": )" + std::string(100000, '[') + std::string(100000, ']') + "}}]"),
         {"nested", "more than 600"}},
        {"template_in_itself", oneEntity(R"(, "template": "SelfNested")"), {"SelfNested.json", "contains itself"}},
        // The file's frame.
        {"no_version", R"({"entities": []})", {"no \"version\""}},
        {"version_2", R"({"version": 2, "entities": []})", {"\"version\" 2", "not 1"}},
        {"version_text", R"({"version": "1", "entities": []})", {"\"version\" \"1\""}},
        {"unknown_key", R"({"version": 1, "entitys": [], "entities": []})", {"unknown top-level key \"entitys\""}},
        {"not_an_object", R"([1, 2])", {"expected a JSON object"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = write(c.name, c.text);
        std::string msg = loadError(path);
        ASSERT_FALSE(msg.empty()) << "loaded";
        EXPECT_NE(msg.find(path), std::string::npos) << msg;
        for (auto& f : c.fragments) EXPECT_NE(msg.find(f), std::string::npos) << msg;
        EXPECT_EQ(msg.find('\n'), std::string::npos) << "one line";
        EXPECT_LT(msg.size(), 1000u) << "a short line, not the value";
    }
}

TEST_F(LoaderLimits, ValuesAtTheLimitsStillLoad) {
    const std::string recorder = R"(, "components": [{"type": "Recorder", "fields": )";
    const std::string files[] = {
        nestedChildren(256),
        oneEntity(R"(, "position": [1e6, -1e6], "rotation": 720, "scale": [-2, 0.001])"),
        oneEntity(recorder + R"({"value": -2147483648}}])"),
        oneEntity(recorder + R"({"value": 2147483647}}])"),
        R"({"version": 1, "comment": "kept", "scene": "Dumped", "entities": []})",
    };
    int n = 0;
    for (const std::string& text : files) {
        SCOPED_TRACE(text.substr(0, 80));
        EXPECT_EQ(loadError(write("ok" + std::to_string(n++), text)), "");
    }
}

TEST_F(LoaderLimits, AnOversizedOrEndlessFileIsNotRead) {
    std::string big = write("big", "");
    {
        std::ofstream out(big, std::ios::binary);
        out << R"({"version": 1, "entities": [], "comment": ")";
        out << std::string(kMaxDataFileBytes, 'x') << "\"}";
    }
    std::string msg = loadError(big);
    EXPECT_NE(msg.find(big + ": larger than 16 MiB"), std::string::npos) << msg;
    msg = loadError("/dev/zero");
    EXPECT_NE(msg.find("/dev/zero: larger than 16 MiB"), std::string::npos) << msg;
    msg = loadError(h.tempDir());
    EXPECT_NE(msg.find(h.tempDir() + ": cannot read"), std::string::npos) << msg;
}

// Entities are the cost of a load: a file building more than the cap, by its own entities or
// through templates, is refused naming it; one at the cap loads.
TEST_F(LoaderLimits, AFileBuildingMoreEntitiesThanTheCapIsRefused) {
    auto flat = [](int n, const std::string& entity) {
        std::string s = R"({"version": 1, "entities": [)";
        for (int i = 0; i < n; ++i) s += (i ? "," : "") + entity;
        return s + "]}";
    };
    const std::string plain = R"({"name": "E"})";
    EXPECT_EQ(loadError(write("at_cap", flat(kMaxEntitiesPerFile, plain))), "");
    const std::string over = write("over_cap", flat(kMaxEntitiesPerFile + 1, plain));
    std::string err = loadError(over);
    EXPECT_NE(err.find(over), std::string::npos) << err;
    EXPECT_NE(err.find("more than 5000 entities"), std::string::npos) << err;
    // Two entities a template, counted against the scene that uses it.
    const std::string viaTemplates =
        write("via_templates", flat(kMaxEntitiesPerFile / 2 + 1, R"({"name": "T", "template": "Piece"})"));
    err = loadError(viaTemplates);
    EXPECT_NE(err.find(viaTemplates), std::string::npos) << err;
    EXPECT_NE(err.find("templates included"), std::string::npos) << err;
}

TEST_F(LoaderLimits, ABrokenBuildListNamesItsFile) {
    std::string path = write("build", R"({"version": 1, "scenes": ["A"], "extra": 1})");
    try {
        h.rt().scenes.readBuildList(path);
        FAIL() << "read";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find(path + ": unknown top-level key \"extra\""), std::string::npos)
            << e.what();
    }
}

// A template a field names is one a component places: its entities count against the file that
// names it (through templates' own fields too), and what components place at run time stops
// at the run-time cap with stand-ins instead of copies.
TEST_F(LoaderLimits, EntitiesPlacedThroughTemplateFieldsCountAgainstTheCaps) {
    const std::string assets = h.tempDir() + "/assets";
    mirrorAssets(PZ_TEST_DATA_DIR "/assets", assets);
    std::string wide = R"({"version": 1, "entity": {"name": "Wide", "children": [)";
    for (int i = 1; i < 2000; ++i) wide += std::string(i > 1 ? "," : "") + R"({"name": "W)" + std::to_string(i) + "\"}";
    std::ofstream(assets + "/templates/Wide.json") << wide + "]}}";
    std::ofstream(assets + "/templates/Holder.json") << R"({"version": 1, "entity": {"name": "Holder",
              "components": [{"type": "OyunKontrol", "fields": {"engel": "Wide"}}]}})";
    const std::string before = Assets::root();
    Assets::setRoot(assets);
    Templates::clear();
    auto course = [](const std::string& fields) {
        return R"({"name": "K", "components": [{"type": "OyunKontrol", "fields": {)" + fields + "}}]}";
    };
    auto scene = [](const std::vector<std::string>& entities) {
        std::string s = R"({"version": 1, "entities": [)";
        for (size_t i = 0; i < entities.size(); ++i) s += (i ? "," : "") + entities[i];
        return s + "]}";
    };
    // `n` plain entities, then `last`: its fields are read with the file's count at its highest.
    auto withPlain = [](const std::string& last, int n) {
        std::vector<std::string> all(size_t(n), R"({"name": "E"})");
        all.push_back(last);
        return all;
    };
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> says;  // empty: it loads
    };
    const std::string three = course(R"("engel": "Wide", "elmas": "Wide", "Kapi": "Wide")");
    const std::string holder = R"({"name": "H", "template": "Holder"})";
    const Case cases[] = {
        {"three fields naming 2,000 entities each",
         scene({three}),
         {"entity \"K\": field \"OyunKontrol.", "more than 5000 entities", "Wide.json holds 2000"}},
        {"two such fields", scene({course(R"("engel": "Wide", "Kapi": "Wide")")}), {}},
        {"two such fields and 999 entities: 5,000 in all",
         scene(withPlain(course(R"("engel": "Wide", "Kapi": "Wide")"), 999)),
         {}},
        {"two such fields and 1,000 entities",
         scene(withPlain(course(R"("engel": "Wide", "Kapi": "Wide")"), 1000)),
         {"more than 5000 entities"}},
        {"a template whose own field names them, three times",
         scene({holder, holder, holder}),
         {"entity \"H\"", "more than 5000 entities in one file, templates included"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = write("fields", c.text);
        const std::string err = loadError(file);
        if (c.says.empty()) EXPECT_EQ(err, "");
        if (!c.says.empty()) EXPECT_NE(err.find(file), std::string::npos) << err;
        for (const std::string& s : c.says) EXPECT_NE(err.find(s), std::string::npos) << err;
    }
    // At run time: a pool of 1,000 copies of 2,000 entities would be two million; the scene
    // stops at the cap, and its frames go on.
    std::vector<Entity*> roots =
        buildSceneFile(write("pool", scene({course(R"("engel": "Wide", "kacAdetEngel": 1000)")})));
    for (Entity* e : roots) h.engine().awaken(*e);
    h.frames(2);
    EXPECT_LE(h.engine().entityCount(), kMaxLiveEntities);
    EXPECT_GT(h.engine().entityCount(), kMaxLiveEntities - 2000) << "copies were placed up to the cap";
    EXPECT_TRUE(h.logged("not placed: the scene holds")) << "and the log says why";
    for (Entity* e : h.engine().roots()) h.engine().destroyImmediate(*e);
    Assets::setRoot(before);
    Templates::clear();
}

}  // namespace
}  // namespace pz::test
