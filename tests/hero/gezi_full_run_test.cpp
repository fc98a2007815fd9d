// GEZI from the start to the exit door, replayed headless from a recorded input script: the run
// must reach "AnaMenu" having used each piece of the world on the way, and the save file must
// hold the totals the run earned. A screenshot of each area stays in build/screens.

#include <algorithm>
#include <filesystem>
#include <set>

#include "core/running_totals.h"
#include "core/save_keys.h"
#include "platform/engine/log.h"
#include "platform/input/input_recorder.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "tests/hero/gezi_full_bot.h"
#include "tests/hero/hero_fixture.h"
#include "tests/progress/world_clear_of_banner.h"
#include "tests/support/store_file.h"
#include "world/collectibles.h"
#include "world/stomp_enemies.h"

namespace herotest {
namespace {

const std::string kData = PZ_TEST_DIR "/data/";

// Where each area begins (world units along x) and what it is called in the screenshot names.
struct Area {
    float x;
    int n;
};
const std::vector<Area> kAreas{{1.f, 1},  {10.f, 2}, {23.5f, 3}, {38.f, 4},  {57.f, 5},
                               {71.f, 6}, {81.f, 7}, {112.f, 8}, {137.f, 9}, {146.f, 10}};

// Writes the frame as build/screens/gezi_area_N.png and checks it: many colours (not blank),
// and the pixels around the hero change when the hero's sprite is hidden (the hero is shown).
void areaShot(test::Harness& h, int n) {
    Renderer* r = Renderer::current();
    ASSERT_NE(r, nullptr);
    std::filesystem::create_directories(PZ_BINARY_DIR "/screens");
    r->renderNow();
    r->screenshot(PZ_BINARY_DIR "/screens/gezi_area_" + std::to_string(n) + ".png");
    std::set<uint32_t> colours;
    for (int y = 0; y < r->height(); y += 16)
        for (int x = 0; x < r->width(); x += 16) colours.insert(r->pixel(x, y));
    EXPECT_GT(colours.size(), 20u) << "area " << n << " looks blank";

    Entity& hero = *h.engine().find("Ninja");
    Vec2 s = r->view().worldToScreen(hero.transform.position());
    auto around = [&] {
        std::vector<uint32_t> px;
        for (int dy = -24; dy <= 24; dy += 3)
            for (int dx = -24; dx <= 24; dx += 3)
                px.push_back(r->pixel(std::clamp(int(s.x) + dx, 0, r->width() - 1),
                                      std::clamp(int(s.y) + dy, 0, r->height() - 1)));
        return px;
    };
    std::vector<uint32_t> with = around();
    auto* sprite = hero.getComponentInChildren<SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    sprite->setEnabled(false);
    r->renderNow();
    std::vector<uint32_t> without = around();
    sprite->setEnabled(true);
    r->renderNow();
    EXPECT_NE(with, without) << "the hero is not on the screenshot of area " << n;
}

// What the run did, watched frame by frame.
struct RunWatch {
    int ridden = 0, bounces = 0, dropped = 0, fruitsLeft = -1;
    bool stomped = false, shot = false, lastWasUp = false;
    std::set<std::string> gone;
    std::vector<EntityRef> watched;
    std::vector<std::string> names;

    void track(test::Harness& h, const std::vector<std::string>& pieces) {
        for (const std::string& n : pieces) {
            names.push_back(n);
            watched.push_back(h.at("Map/Dunya/" + n).ref());
        }
    }
    void frame(test::Harness& h) {
        for (size_t i = 0; i < watched.size(); ++i)
            if (!watched[i].alive()) gone.insert(names[i]);
        Entity* hero = h.engine().find("Ninja");
        if (!hero) return;
        Vec2 p = hero->transform.position();
        float vy = hero->getComponent<Rigidbody2D>()->velocity().y;
        if (Entity* lift = h.engine().findPath("Map/Dunya/Asansor")) {
            Vec2 l = lift->transform.position();
            if (std::fabs(p.x - l.x) < 1 && p.y > l.y && p.y - l.y < 0.8f && std::fabs(vy) < 0.01f) ++ridden;
        }
        if (Entity* t = h.engine().findPath("Map/Dunya/Trambolin")) {
            // Higher than a double jump reaches, right over it.
            bool up = std::fabs(p.x - t->transform.position().x) < 1.5f && p.y > 6.6f && vy > 0;
            if (up && !lastWasUp) ++bounces;
            lastWasUp = up;
        }
    }
};

TEST(GeziPlay, TheWholeWorldFromTheStartToTheExitDoor) {
    test::HarnessOptions o;
    o.scene = "GEZI";
    o.inputScript = kData + "gezi_full_run.txt";
    test::Harness h(o);
    h.frames(2);
    Log::clear();
    RunWatch w;
    w.track(h, {"Mantar_zararsiz", "MaviMantar_zararsiz_iki_vurus", "CiftKutu", "Kutu", "KirilanKutu", "Mantar2",
                "MaviMantar2_iki_vurus", "CiftKutu2", "Kutu2", "KirilanKutu2"});
    std::vector<EntityRef> gold;
    for (Entity* g : h.engine().findAllWithTag("Altin")) gold.push_back(g->ref());
    ASSERT_GE(gold.size(), 14u) << "gold on the paths and on the gold boxes";
    size_t goldLeft = gold.size();
    bool inCave = false;
    std::string goldNames;
    auto& fm = h.get<FruitManager>("Map/Dunya/MeyveSayaci");
    int fruitsAtStart = fm.totalFruitsInLevel;
    std::vector<std::pair<std::string, EntityRef>> fruits;
    for (const EntityRef& f : h.at("Map/Meyveler").children()) fruits.push_back({f->name, f});
    std::string left;
    size_t area = 0;
    int shotsFired = 0, bulletsBefore = Ninja1::Ninjakursun;
    int bannerFrames = 0;
    std::string underBanner;
    for (int i = 0; i < 60 * 400 && h.rt().scenes.activeName() == "GEZI"; ++i) {
        int before = Ninja1::Ninjakursun;
        h.frames(1);
        if (h.rt().scenes.activeName() != "GEZI") break;
        w.frame(h);
        test::UnderTheBanner under = test::worldUnderTheBanner(h.engine());
        bannerFrames += under.bannerUp;
        if (underBanner.empty() && !under.paths.empty())
            underBanner = under.paths.front() + " at frame " + std::to_string(i);
        if (Ninja1::Ninjakursun < before) ++shotsFired;
        Entity* hero = h.engine().find("Ninja");  // a child of the lift while it rides it
        if (!hero) continue;
        Vec2 p = hero->transform.position();
        if (area < kAreas.size() && p.x >= kAreas[area].x) areaShot(h, kAreas[area++].n);
        // Below the ground's surface, between the hidden floor and the one-way ceiling.
        inCave |= p.y < 2.f && p.x > 136 && p.x < 144;
        goldLeft = std::count_if(gold.begin(), gold.end(), [](const EntityRef& g) { return g.alive(); });
        goldNames.clear();
        for (const EntityRef& g : gold)
            if (g.alive()) goldNames += g->path() + " ";
        if (Entity* k = h.engine().findPath("Map/Dunya/MeyveSayaci/Canvas/Kalan"))
            w.fruitsLeft = std::stoi(k->getComponent<Text>()->text);
        left.clear();
        for (auto& [n, f] : fruits)
            if (f.alive()) left += n + " ";
    }
    EXPECT_EQ(h.rt().scenes.activeName(), "AnaMenu") << "the run did not reach the exit door";
    EXPECT_GE(Time::time, 150) << "a skilled run takes at least two and a half minutes";
    EXPECT_EQ(area, kAreas.size()) << "screenshots missing";
    EXPECT_GT(bannerFrames, 60 * 20) << "the banner was hardly up";
    EXPECT_EQ(underBanner, "") << "the world runs under the banner";
    EXPECT_EQ(Prefs::getInt("ReklamKayit"), 0) << "the hero died on the way";
    // The last checkpoint, between the secret cave and the last stretch.
    EXPECT_FLOAT_EQ(Prefs::getFloat("checkPointPositionX"), 145.2f);
    EXPECT_TRUE(inCave) << "the secret cave was not found";
    EXPECT_EQ(goldLeft, 0u) << "gold left on the way: " << goldNames;

    EXPECT_TRUE(w.gone.count("Mantar_zararsiz")) << "the mushroom was not stomped";
    EXPECT_TRUE(w.gone.count("MaviMantar_zararsiz_iki_vurus")) << "the blue mushroom was not shot";
    for (const char* n :
         {"CiftKutu", "Kutu", "KirilanKutu", "Mantar2", "MaviMantar2_iki_vurus", "CiftKutu2", "Kutu2", "KirilanKutu2"})
        EXPECT_TRUE(w.gone.count(n)) << n << " is still there";
    EXPECT_GT(w.ridden, 60) << "did not ride the lift";
    EXPECT_GE(w.bounces, 1) << "no trampoline bounce";
    EXPECT_GE(shotsFired, 3);
    EXPECT_EQ(w.fruitsLeft, 0) << "fruits left of " << fruitsAtStart << ": " << left;

    // The totals the log says were earned, against the save file as SQLite reads it.
    int ones = 0, tens = 0;
    for (const std::string& l : Log::lines()) {
        ones += l.find("Birlik Değdi") != std::string::npos;
        tens += l.find("Onluk Değdi") != std::string::npos;
    }
    EXPECT_GT(tens, 0);
    EXPECT_EQ(pz::test::readStoreFileInt(h.storePath(), std::string(keys::FruitToplam.name)), ones + 10 * tens);
    EXPECT_EQ(pz::test::readStoreFileInt(h.storePath(), std::string(keys::NinjakursunToplam.name)),
              Ninja1::Ninjakursun);
    EXPECT_EQ(Ninja1::Ninjakursun, bulletsBefore + 5 - shotsFired);
    EXPECT_EQ(pz::test::readStoreFileInt(h.storePath(), std::string(keys::AltinToplam.name)), NinjaTotals::altin);
    EXPECT_GT(NinjaTotals::altin, 0);
}

// Re-records the run above from the bot; look at build/screens before keeping the new file.
TEST(GeziPlay, DISABLED_RecordTheWholeRun) {
    test::HarnessOptions o;
    o.scene = "GEZI";
    test::Harness h(o);
    GeziFullBot bot;
    h.engine().addSystem(&bot);
    InputRecorder::start(kData + "gezi_full_run.txt");
    for (int i = 0; i < 60 * 400 && h.rt().scenes.activeName() == "GEZI"; ++i) h.frames(1);
    InputRecorder::stop();
    h.engine().removeSystem(&bot);
    EXPECT_EQ(h.rt().scenes.activeName(), "AnaMenu");
}

}  // namespace
}  // namespace herotest
