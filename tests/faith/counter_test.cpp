// The dhikr counter as shipped (assets/scenes/Zikirmatik.json): two counters whose totals
// outlive the scene, the app and a killed process, and whose visit counts start at 0.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <csignal>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "faith/zikirmatik.h"
#include "platform/engine/time.h"
#include "platform/store/prefs.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "tests/faith/faith_fixture.h"

extern char** environ;

namespace pz::test {
namespace {

constexpr const char* kEsKey = "ESToplam_KayitDosyasi";
constexpr const char* kLaKey = "LAToplam_KayitDosyasi";

struct Counter : FaithScene {
    void SetUp() override { enter(); }
    void enter() {
        h.loadScene("Zikirmatik");
        h.frames(2);  // the labels show the values from the first physics step on
    }
    std::string label(const std::string& path) { return h.get<Text>("Canvas/" + path).text; }
    // Total and visit count as shown.
    std::pair<std::string, std::string> es() { return {label("ES/Toplam"), label("ES/Ziyaret")}; }
    std::pair<std::string, std::string> la() { return {label("LA/Toplam"), label("LA/Ziyaret")}; }
    using Pair = std::pair<std::string, std::string>;
};

TEST_F(Counter, AFreshInstallShowsZeroEverywhere) {
    EXPECT_EQ(es(), Pair("0", "0"));
    EXPECT_EQ(la(), Pair("0", "0"));
    EXPECT_FALSE(shown("Canvas/ES/GeriAl"));
    EXPECT_FALSE(shown("Canvas/LA/GeriAl"));
}

TEST_F(Counter, ThreeCountsStayInTheTotalWhenTheVisitEnds) {
    for (int i = 0; i < 3; ++i) press("Canvas/LA/Say");
    EXPECT_EQ(la(), Pair("3", "3")) << "shown at once";
    EXPECT_EQ(Prefs::getInt(kLaKey), 3) << "stored at once";
    EXPECT_EQ(es(), Pair("0", "0"));
    h.loadScene("AnaMenu");
    h.frames(2);
    enter();
    EXPECT_EQ(la(), Pair("3", "0"));
    press("Canvas/LA/Say");
    EXPECT_EQ(la(), Pair("4", "1"));
}

TEST_F(Counter, ClearingOneCounterStoresZeroAtOnceAndLeavesTheOther) {
    for (int i = 0; i < 2; ++i) press("Canvas/ES/Say");
    for (int i = 0; i < 5; ++i) press("Canvas/LA/Say");
    h.seconds(0.5f);
    press("Canvas/ES/Sil");
    EXPECT_EQ(clicksPlaying(), 1) << "a clear clicks too";
    EXPECT_EQ(es(), Pair("0", "0"));
    EXPECT_TRUE(h.store().hasKey(kEsKey));
    EXPECT_EQ(Prefs::getInt(kEsKey), 0);
    EXPECT_EQ(la(), Pair("5", "5"));
    EXPECT_EQ(Prefs::getInt(kLaKey), 5);
    press("Canvas/ES/Say");
    EXPECT_EQ(es(), Pair("1", "1")) << "counting after a clear starts from 1";
}

TEST_F(Counter, UndoBringsBackWhatAClearTookForFiveSeconds) {
    for (int i = 0; i < 4; ++i) press("Canvas/ES/Say");
    press("Canvas/ES/Sil");
    EXPECT_EQ(Prefs::getInt(kEsKey), 0) << "the clear is stored without waiting for the undo";
    EXPECT_TRUE(shown("Canvas/ES/GeriAl"));
    EXPECT_FALSE(shown("Canvas/LA/GeriAl"));
    press("Canvas/ES/Say");  // a count during the offer is kept
    h.seconds(4.5f);
    press("Canvas/ES/GeriAl");
    EXPECT_EQ(es(), Pair("5", "5"));
    EXPECT_EQ(Prefs::getInt(kEsKey), 5);
    EXPECT_FALSE(shown("Canvas/ES/GeriAl")) << "one undo per clear";
    h.get<Zikirmatik>("Sayac").ESGeriAl();
    EXPECT_EQ(es(), Pair("5", "5"));
}

TEST_F(Counter, AfterFiveSecondsTheClearStays) {
    for (int i = 0; i < 3; ++i) press("Canvas/LA/Say");
    press("Canvas/LA/Sil");
    h.seconds(5.1f);
    EXPECT_FALSE(shown("Canvas/LA/GeriAl"));
    h.get<Zikirmatik>("Sayac").LAGeriAl();
    h.frames(2);
    EXPECT_EQ(la(), Pair("0", "0"));
    EXPECT_EQ(Prefs::getInt(kLaKey), 0);
}

TEST_F(Counter, CountButtonsAreLargeAndShowTheirKeys) {
    for (const char* c : {"ES", "LA"}) {
        SCOPED_TRACE(c);
        std::string b = std::string("Canvas/") + c + "/Say";
        Rect r = h.rt().ui().rectOf(h.at(b));
        float scale = Renderer::current()->height() / 720.f;
        EXPECT_GE(r.w / scale, 200);
        EXPECT_GE(r.h / scale, 200);
        std::string key = std::string(c) == "ES" ? "F" : "J";
        EXPECT_NE(h.get<Text>(b + "/Tus").text.find(key), std::string::npos);
    }
    screenshot("Zikirmatik");
}

TEST(CounterKeys, TheShownKeysCount) {
    TempDir tmp;
    std::string script = tmp.path + "/keys.txt";
    std::ofstream(script) << "0.20 key f\n0.30 key j\n0.40 key j\n";
    HarnessOptions o;
    o.scene = "Zikirmatik";
    o.inputScript = script;
    Harness h(o);
    h.seconds(0.6f);
    EXPECT_EQ(h.get<Text>("Canvas/ES/Toplam").text, "1");
    EXPECT_EQ(h.get<Text>("Canvas/LA/Toplam").text, "2");
    EXPECT_EQ(Prefs::getInt(kLaKey), 2);
}

TEST(CounterTaps, ATapAnywhereOnAColumnCountsItWhileItsButtonsKeepTheirOwnWork) {
    // Window points on the columns away from their count buttons: left of ES's, right of LA's.
    std::string onEs, onLa, onEsSil, onLang, onTitle;
    {
        HarnessOptions po;
        po.scene = "Zikirmatik";
        Harness probe(po);
        probe.frames(2);
        auto rectOf = [&](const char* path) { return probe.rt().ui().rectOf(probe.at(path)); };
        auto point = [](float x, float y) { return std::to_string(x) + " " + std::to_string(y); };
        auto centre = [&](const char* path) {
            Rect r = rectOf(path);
            return point(r.x + r.w / 2, r.y + r.h / 2);
        };
        Rect es = rectOf("Canvas/ES"), la = rectOf("Canvas/LA"), say = rectOf("Canvas/ES/Say");
        onEs = point(es.x + 40, say.y + say.h / 2);
        onLa = point(la.x + la.w - 40, say.y + say.h / 2);
        onEsSil = centre("Canvas/ES/Sil");
        onLang = centre("Canvas/DilSecimi/EN");
        onTitle = centre("Canvas/Title");
    }
    TempDir tmp;
    std::string script = tmp.path + "/taps.txt";
    std::ofstream f(script);
    float t = 0.2f;
    auto tap = [&](const std::string& at) {
        f << t << " pointer down " << at << "\n" << t + 0.05f << " pointer up " << at << "\n";
        t += 0.2f;
    };
    for (int i = 0; i < 3; ++i) tap(onEs);
    tap(onLa);
    tap(onTitle);
    tap(onLang);
    float beforeReset = t;
    tap(onEsSil);
    f.close();
    HarnessOptions o;
    o.scene = "Zikirmatik";
    o.inputScript = script;
    Harness h(o);
    h.seconds(beforeReset);
    auto shown = [&](const char* p) { return h.get<Text>(p).text; };
    EXPECT_EQ(shown("Canvas/ES/Toplam"), "3");
    EXPECT_EQ(shown("Canvas/ES/Ziyaret"), "3");
    EXPECT_EQ(shown("Canvas/LA/Toplam"), "1") << "the title and the language buttons count nothing";
    EXPECT_EQ(Prefs::getInt(kEsKey), 3);
    EXPECT_EQ(shown("Canvas/ES/Say/Text"), "Count") << "EN switched the language";
    h.seconds(0.3f);
    EXPECT_EQ(shown("Canvas/ES/Toplam"), "0") << "the reset on the column clears rather than counts";
    EXPECT_EQ(shown("Canvas/LA/Toplam"), "1");
}

// A tap near the top buttons is never taken for a count.
TEST(CounterLayout, TheColumnsStayClearOfTheTopButtonsAtBothWindowShapes) {
    auto overlap = [](const Rect& a, const Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    for (auto [w, hgt] : {std::pair{1280, 720}, std::pair{800, 600}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
        HarnessOptions o;
        o.scene = "Zikirmatik";
        o.width = w;
        o.height = hgt;
        Harness h(o);
        h.frames(2);
        auto rectOf = [&](const char* p) { return h.rt().ui().rectOf(h.at(p)); };
        for (const char* column : {"Canvas/ES", "Canvas/LA"}) {
            Rect c = rectOf(column);
            EXPECT_GE(c.x, 0);
            EXPECT_LE(c.x + c.w, float(w));
            for (const char* top :
                 {"Canvas/DilSecimi/TR", "Canvas/DilSecimi/EN", "Canvas/AnaMenuBtn", "Canvas/NamazHocasiBtn"})
                EXPECT_FALSE(overlap(c, rectOf(top))) << column << " and " << top;
        }
        FaithScene::screenshot("Zikirmatik_" + std::to_string(w) + "x" + std::to_string(hgt));
    }
}

TEST_F(Counter, TotalsSurviveARestartOfTheApp) {
    press("Canvas/ES/Say");
    for (int i = 0; i < 2; ++i) press("Canvas/LA/Say");
    h.restartApp("Zikirmatik");
    h.frames(2);
    EXPECT_EQ(es(), Pair("1", "0"));
    EXPECT_EQ(la(), Pair("2", "0"));
}

int storedInt(const std::string& db, const char* key) {
    sqlite3* d = nullptr;
    int v = -1;
    if (sqlite3_open_v2(db.c_str(), &d, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(d, "SELECT value FROM kv WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_int(st, 0);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(d);
    return v;
}

TEST(CounterProcess, ACountSurvivesTheProcessBeingKilledRightAfterIt) {
    TempDir tmp;
    std::string db = tmp.path + "/save.db", script = tmp.path + "/count.txt";
    std::ofstream(script) << "0.20 click Canvas/LA/Say\n0.30 click Canvas/LA/Say\n0.40 click Canvas/ES/Say\n";
    std::string bin = std::string(PZ_BINARY_DIR) + "/bin/pilot-zarvok";
    // Headless frames run flat out; this many last long enough to be killed mid-run.
    std::vector<std::string> args = {bin, "--headless", "--scene", "Zikirmatik", "--store",
                                     db,  "--input",    script,    "--frames",   "100000000"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, bin.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    bool counted = false;
    for (int i = 0; i < 400 && !counted; ++i) {  // up to 20 s
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        counted = storedInt(db, kEsKey) == 1;
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(counted) << "the scripted counts never reached the save file";
    EXPECT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";
    EXPECT_EQ(storedInt(db, kLaKey), 2);
    EXPECT_EQ(storedInt(db, kEsKey), 1);

    // The game started again on the same save shows them.
    std::string dump = tmp.path + "/dump.json";
    std::string cmd = "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " + bin + " --headless --scene Zikirmatik --store " +
                      db + " --frames 5 --dump-scene " + dump + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    auto j = nlohmann::json::parse(std::ifstream(dump));
    std::map<std::string, std::string> shownText;
    for (const auto& e : j["entities"])
        for (const auto& c : e["components"])
            if (c["type"] == "Text") shownText[e["path"].get<std::string>()] = c["fields"]["text"].get<std::string>();
    EXPECT_EQ(shownText["Canvas/LA/Toplam"], "2");
    EXPECT_EQ(shownText["Canvas/ES/Toplam"], "1");
    EXPECT_EQ(shownText["Canvas/LA/Ziyaret"], "0");
}

}  // namespace
}  // namespace pz::test

namespace pz::test {
namespace {

// Totals stored at either end of int: a count stops at 2^31-1, and an undo adds back without
// wrapping.
TEST_F(Counter, TotalsAtTheEndsOfIntNeverWrap) {
    const int top = std::numeric_limits<int>::max(), bottom = std::numeric_limits<int>::min();
    for (const int start : {top - 1, bottom}) {
        SCOPED_TRACE(start);
        Prefs::setInt(kEsKey, start);
        Prefs::setInt(kLaKey, start);
        h.loadScene("AnaMenu");
        h.frames(2);
        enter();
        press("Canvas/ES/Say");
        press("Canvas/ES/Say");
        press("Canvas/LA/Say");
        press("Canvas/LA/Say");
        const int expected = start == top - 1 ? top : start + 2;
        EXPECT_EQ(Prefs::getInt(kEsKey), expected);
        EXPECT_EQ(es().first, std::to_string(expected));
        EXPECT_EQ(Prefs::getInt(kLaKey), expected);
        EXPECT_EQ(la().first, std::to_string(expected));
    }
}

// Copies of the target's clip playing now, at full volume.
int targetSignals(Harness& h) {
    const AudioClip* clip = h.get<Zikirmatik>("Sayac").hedefSesi;
    int n = 0;
    for (AudioSource* s : h.engine().findAll<AudioSource>())
        n += clip && s->clip == clip && s->isPlaying() && s->effectiveVolume() > 0.99f;
    return n;
}

TEST_F(Counter, ThirtyThreeTapsGiveTheTargetSignalOnceAndStoreTheTotalAsBefore) {
    ASSERT_NE(h.get<Zikirmatik>("Sayac").hedefSesi, nullptr);
    EXPECT_EQ(label("HedefBtn/Text"), "Hedef: 33");
    int signals = 0;
    for (int i = 1; i <= 33; ++i) {
        press("Canvas/ES/Say");
        signals += targetSignals(h);
        if (i < 33) {
            EXPECT_FALSE(shown("Canvas/ES/Parlama")) << i;
        }
        h.seconds(0.5f);  // each signal's clip is over before the next tap
    }
    EXPECT_EQ(signals, 1);
    EXPECT_EQ(Prefs::getInt(kEsKey), 33) << "stored under its key as before";
    EXPECT_EQ(es(), Pair("33", "33"));
    EXPECT_FALSE(shown("Canvas/LA/Parlama")) << "only the column that reached it flashes";
}

TEST_F(Counter, TheFlashLightsAtTheTargetAndGoesOut) {
    for (int i = 0; i < 32; ++i) press("Canvas/LA/Say");
    EXPECT_FALSE(shown("Canvas/LA/Parlama"));
    h.seconds(0.5f);  // the clicks so far are over
    press("Canvas/LA/Say");
    EXPECT_TRUE(shown("Canvas/LA/Parlama"));
    EXPECT_EQ(clicksPlaying(), 0) << "the target's sound in place of the click";
    h.seconds(1.f);
    EXPECT_FALSE(shown("Canvas/LA/Parlama"));
}

TEST_F(Counter, TheTargetCyclesThrough99AndNone) {
    press("Canvas/HedefBtn");
    EXPECT_EQ(label("HedefBtn/Text"), "Hedef: 99");
    EXPECT_EQ(clicksPlaying(), 1) << "the target button clicks as every button does";
    int signals = 0;
    for (int i = 1; i <= 99; ++i) {
        press("Canvas/LA/Say");
        signals += targetSignals(h);
        h.frames(30);
    }
    EXPECT_EQ(signals, 1) << "33 and 66 pass without a signal";
    press("Canvas/HedefBtn");
    EXPECT_EQ(label("HedefBtn/Text"), "Hedef: yok");
    for (int i = 0; i < 99; ++i) press("Canvas/ES/Say");
    EXPECT_EQ(targetSignals(h), 0);
    EXPECT_FALSE(shown("Canvas/ES/Parlama"));
    press("Canvas/HedefBtn");
    EXPECT_EQ(label("HedefBtn/Text"), "Hedef: 33");
}

TEST_F(Counter, MinusOneTakesBackATapAndNeverGoesBelowZero) {
    Prefs::setInt(kLaKey, 5);
    enter();
    press("Canvas/LA/Eksilt");
    EXPECT_EQ(la(), Pair("5", "0")) << "nothing counted on this visit: nothing to take back";
    EXPECT_EQ(Prefs::getInt(kLaKey), 5);
    press("Canvas/LA/Say");
    press("Canvas/LA/Say");
    press("Canvas/LA/Eksilt");
    EXPECT_EQ(la(), Pair("6", "1"));
    EXPECT_EQ(Prefs::getInt(kLaKey), 6);
    press("Canvas/LA/Eksilt");
    press("Canvas/LA/Eksilt");
    EXPECT_EQ(la(), Pair("5", "0"));
    EXPECT_EQ(Prefs::getInt(kLaKey), 5);
    // After a clear both are 0, and -1 leaves them there.
    press("Canvas/ES/Say");
    press("Canvas/ES/Sil");
    press("Canvas/ES/Eksilt");
    EXPECT_EQ(es(), Pair("0", "0"));
    EXPECT_EQ(Prefs::getInt(kEsKey), 0);
    // -1 back to 32 and up to 33 again signals again: the target is the count, not the taps.
    for (int i = 0; i < 33; ++i) press("Canvas/ES/Say");
    h.seconds(1.f);
    press("Canvas/ES/Eksilt");
    press("Canvas/ES/Say");
    EXPECT_EQ(targetSignals(h), 1);
}

}  // namespace
}  // namespace pz::test
