// Seeded mutation fuzz over the shipped data: scene files, templates, Tiled maps and tilesets
// (whatever assets/levels holds), the faith texts, the settings and input scripts, and the data
// seeds of seeds/assets (laid over the assets: a map with two tilesets and every kind of object
// property, a scene of template fields, a faith page of slots). Each case loads the mutated file
// the way the game does and runs a few frames. A case must end in a load or a clean rejection
// that names the mutated file as the one at fault (the last file an error line names before its
// words); a crash or an escaped exception fails the run, and so does a case over 10 s (cases over
// 2 s are counted and kept).
//
// PZ_FUZZ_CASES (default 1500, about a minute under the sanitizers) and PZ_FUZZ_SEED (default 1)
// set the run; the case in progress is written to fuzz-last-case-SEED.txt in the build folder (a
// slow one is kept), and PZ_FUZZ_REPLAY=FILE runs such a file's case alone.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "flying/oyun_kontrol.h"
#include "platform/engine/class_values.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/settings.h"
#include "platform/engine/time.h"
#include "platform/input/input_script.h"
#include "platform/store/prefs.h"
#include "platform/ui/text_page.h"
#include "platform/web/web_client.h"
#include "tests/fuzz/fuzz_seeds.h"
#include "tests/fuzz/mutator.h"
#include "tests/support/asset_mirror.h"
#include "tests/support/harness.h"

namespace pz::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace fuzz;

class Fuzz : public ::testing::Test {
  protected:
    Harness h;
    const fs::path shipped = PZ_ASSETS_DIR;
    const fs::path work = fs::path(h.tempDir()) / "fuzz";
    const fs::path assets = work / "assets";       // the shipped assets and the data seeds
    std::map<std::string, std::string> dataFiles;  // how errors name each seed file → its rel
    int rejected = 0, failures = 0, hangs = 0, overTwo = 0;
    double slowest = 0;
    std::map<Kind, int> perKind;

    // Back to a clean game between cases: nothing kept, the class-wide values and store reset.
    void reset() {
        h.engine().clearScene();
        for (Entity* e : h.engine().roots()) h.engine().destroyImmediate(*e);
        Assets::setRoot(assets.string());
        Templates::clear();
        ClassValues::resetAll();
        Prefs::deleteAll();
        Time::timeScale = 1;
        Random::seed(1);  // so a kept case replays as it ran
    }

    void fail(const std::string& what) {
        ++failures;
        ADD_FAILURE() << what;
    }

    std::vector<Seed> setUpAssets() {
        makeOverlay(shipped, assets);
        std::vector<Seed> seeds = discover(assets);
        for (const Seed& s : seeds)
            if (s.kind != Kind::Script && s.kind != Kind::Settings) {
                dataFiles[(assets / s.rel).string()] = s.rel;
                dataFiles[s.rel] = s.rel;  // the faith texts and text pages name their file so
            }
        return seeds;
    }

    // A rejection names its file (the path the loader was given) as the one at fault.
    void rejection(const std::string& msg, const std::string& file, const std::string& rel = {}) {
        ++rejected;
        if (std::getenv("PZ_FUZZ_VERBOSE")) std::printf("rejected: %s\n", msg.c_str());
        if (msg.find(file) == std::string::npos) return fail("a rejection without its file (" + file + "): " + msg);
        if (rel.empty()) return;
        if (std::string blamed = blamedFile(msg, dataFiles); blamed != rel)
            fail("a rejection that blames " + blamed + ", not the mutated " + rel + ": " + msg);
    }

    void run(const Seed& s, const std::string& text) {
        switch (s.kind) {
        case Kind::Scene:
        case Kind::Template:
        case Kind::Map:
        case Kind::Tileset:
        case Kind::Faith:
            runScenes(s, text);
            break;
        case Kind::Settings:
            runSettings(text);
            break;
        case Kind::Script:
            runScript(s, text);
            break;
        }
        reset();
    }

    void runScenes(const Seed& s, const std::string& text) {
        const fs::path overlay = assets;
        replaceFile(overlay, s.rel, text);
        Assets::setRoot(overlay.string());
        // Maps, tilesets and faith texts are cached assets: each case reads its own.
        const bool cached = s.kind == Kind::Map || s.kind == Kind::Tileset || s.kind == Kind::Faith;
        if (cached) Assets::clear();
        // The faith loaders name files as the scenes do, under assets/.
        const std::string file = s.kind == Kind::Faith ? s.rel : (overlay / s.rel).string();
        std::vector<std::string> scenes = s.scenes;
        try {
            if (scenes.empty() && s.kind == Kind::Template) {
                // Named by no scene (made at run time): read and built as the game would.
                instantiate(Templates::get(fs::path(s.rel).stem().string()), {0, 0});
                h.frames(3);
            } else if (scenes.empty()) {
                readJsonFile(file);
            }
            for (const std::string& name : scenes) {
                h.rt().scenes.loadNow(name);
                h.frames(4);
            }
        } catch (const LoadError& e) {
            rejection(e.what(), file, s.rel);
        } catch (const std::exception& e) {
            fail(std::string("escaped the loader: ") + e.what());
        }
        if (cached) Assets::clear();
        replaceFile(overlay, s.rel, s.text);
    }

    void runSettings(const std::string& text) {
        const std::string user = (work / "user-settings.json").string(), defaults = (assets / "settings.json").string();
        std::ofstream(user, std::ios::binary) << text;
        Log::clear();
        Settings::clear();
        if (!Settings::load(defaults, user)) fail("the shipped defaults stopped loading");
        json keys = json::parse(readAll(defaults));
        for (auto& [k, v] : keys.items()) {
            Settings::getString(k);
            Settings::getInt(k, 1);
            Settings::getFloat(k, 1);
            Settings::getBool(k, true);
        }
        WebSettings w;
        w.connectTimeoutSec = Settings::getFloat("webConnectTimeout", float(w.connectTimeoutSec));
        w.totalTimeoutSec = Settings::getFloat("webTotalTimeout", float(w.totalTimeoutSec));
        w = checkedWebSettings(w);
        if (!(w.totalTimeoutSec > 0 && w.connectTimeoutSec > 0)) fail("a time-out of none got through");
        for (auto& l : Log::lines())
            if (l.rfind("settings: ", 0) == 0) rejection(l, user);
        Settings::clear();
        Settings::load(defaults, "");
    }

    void runScript(const Seed& s, const std::string& text) {
        const std::string file = (work / s.rel).string();
        std::ofstream(file, std::ios::binary) << text;
        InputScript script;
        try {
            script = InputScript::load(file);
        } catch (const std::exception& e) {
            rejection(e.what(), file);
            return;
        }
        try {
            h.rt().scenes.loadNow(s.scenes.front());
            int n = 0;
            for (auto& e : script.events()) {
                InputScript::apply(e);
                h.frames(1);
                if (++n == 200) break;
            }
            h.frames(2);
        } catch (const std::exception& e) {
            fail(std::string("escaped while playing the script: ") + e.what());
        }
    }
};

TEST_F(Fuzz, MutatedDataFilesLoadOrAreRefusedNamingTheFile) {
    if (const char* replay = std::getenv("PZ_FUZZ_REPLAY")) {
        // "seed S case I: KIND REL (MUTATION)" and the file's text below it.
        std::string all = readAll(replay);
        std::string head = all.substr(0, all.find('\n')), text = all.substr(all.find('\n') + 1);
        fs::create_directories(work);
        for (const Seed& s : setUpAssets())
            if (head.find(" " + s.rel + " (") != std::string::npos) {
                for (long r = 1; r < envNumber("PZ_FUZZ_REPEAT", 1); ++r) run(s, text);
                auto start = Clock::now();
                run(s, text);
                std::printf("fuzz: replayed %s in %.2f s, %d rejected, %d failures\n", head.c_str(),
                            std::chrono::duration<double>(Clock::now() - start).count(), rejected, failures);
                return;
            }
        FAIL() << "no such file in the corpus: " << head;
    }
    const long cases = envNumber("PZ_FUZZ_CASES", 1500);
    const uint64_t seed = uint64_t(envNumber("PZ_FUZZ_SEED", 1));
    fs::create_directories(work);
    std::vector<Seed> seeds = setUpAssets();
    ASSERT_GT(seeds.size(), 20u);
    fuzz::Mutator m(seed);
    const std::string lastCase = std::string(PZ_BINARY_DIR) + "/fuzz-last-case-" + std::to_string(seed) + ".txt";
    // Each case picks a kind by weight, then a file of that kind.
    std::map<Kind, std::vector<const Seed*>> byKind;
    for (const Seed& s : seeds) byKind[s.kind].push_back(&s);
    const std::pair<Kind, int> weights[] = {{Kind::Scene, 30},  {Kind::Template, 15}, {Kind::Map, 12},
                                            {Kind::Tileset, 8}, {Kind::Faith, 10},    {Kind::Settings, 12},
                                            {Kind::Script, 13}};
    int total = 0;
    for (auto& [k, w] : weights) total += byKind.count(k) ? w : 0;
    for (long i = 0; i < cases && failures < 20; ++i) {
        int roll = int(m.below(uint64_t(total)));
        Kind kind = Kind::Scene;
        for (auto& [k, w] : weights) {
            if (!byKind.count(k)) continue;
            if (roll < w) {
                kind = k;
                break;
            }
            roll -= w;
        }
        const Seed& s = *byKind[kind][m.below(byKind[kind].size())];
        const bool isJson = s.kind != Kind::Script;
        std::string text = m.mutate(s.text, isJson);
        {
            std::ofstream note(lastCase, std::ios::trunc);
            note << "seed " << seed << " case " << i << ": " << kindName(s.kind) << " " << s.rel << " (" << m.last()
                 << ")\n"
                 << text;
        }
        SCOPED_TRACE("case " + std::to_string(i) + ": " + s.rel + " (" + m.last() + ")");
        auto start = Clock::now();
        run(s, text);
        double took = std::chrono::duration<double>(Clock::now() - start).count();
        slowest = std::max(slowest, took);
        if (took > 2) {
            // A file inside the bounds loads or is refused within 2 s; kept for a look.
            ++overTwo;
            fs::copy_file(
                lastCase,
                std::string(PZ_BINARY_DIR) + "/fuzz-over-2s-" + std::to_string(seed) + "-" + std::to_string(i) + ".txt",
                fs::copy_options::overwrite_existing);
        }
        if (took > 10) {
            ++hangs;
            const std::string keep = std::string(PZ_BINARY_DIR) + "/fuzz-slow-case-" + std::to_string(seed) + "-" +
                                     std::to_string(i) + ".txt";
            fs::copy_file(lastCase, keep, fs::copy_options::overwrite_existing);
            ADD_FAILURE() << "case " << i << " took " << took << " s (kept as " << keep << ")";
        }
        ++perKind[s.kind];
        if (std::getenv("PZ_FUZZ_VERBOSE") && i % 250 == 0) std::printf("fuzz: case %ld, %.3f s\n", i, took);
    }
    std::string kinds;
    for (auto& [k, n] : perKind)
        kinds += std::string(kinds.empty() ? "" : ", ") + kindName(k) + " " + std::to_string(n);
    std::printf(
        "fuzz: %ld cases (seed %llu; %s) over %zu files: %d rejected with their file named, %d failures, "
        "%d hangs over 10 s, %d cases over 2 s, slowest case %.2f s\n",
        cases, static_cast<unsigned long long>(seed), kinds.c_str(), seeds.size(), rejected, failures, hangs, overTwo,
        slowest);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(hangs, 0);
}

// The data seeds load as they are (a seed refused whole would only test its refusal), and each
// reaches what it is there for: the map's objects, the placed templates, the filled slots.
TEST_F(Fuzz, TheDataSeedsLoadAsTheyAre) {
    fs::create_directories(work);
    setUpAssets();
    Assets::setRoot(assets.string());
    Assets::clear();
    h.rt().scenes.loadNow("FuzzMap");
    h.frames(4);
    EXPECT_NE(h.engine().findPath("Map/Nesneler/Yuruyen"), nullptr);
    EXPECT_NE(h.engine().findPath("Map/Zemin"), nullptr);
    h.rt().scenes.loadNow("FuzzTemplateFields");
    h.frames(4);
    Entity* course = h.engine().findPath("GameController");
    ASSERT_NE(course, nullptr);
    EXPECT_EQ(course->getComponent<OyunKontrol>()->engeller.size(), 3u) << "the pool was placed";
    h.rt().scenes.loadNow("FuzzPages");
    h.frames(4);
    Entity* page = h.engine().findPath("Canvas/Sayfa");
    ASSERT_NE(page, nullptr);
    size_t arabic = 0, slots = 0;
    for (const PageBlock& b : page->getComponent<TextPage>()->blocks()) {
        arabic += b.kind == PageBlock::Arabic;
        slots += b.kind == PageBlock::Slot;
    }
    EXPECT_GT(arabic, 10u) << "the suras filled their slots";
    EXPECT_EQ(slots, 1u) << "only the unknown slot is left";
    Assets::clear();
}

}  // namespace
}  // namespace pz::test
