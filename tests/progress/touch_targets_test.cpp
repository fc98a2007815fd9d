// A phone held sideways (844×390): every control a finger can reach on every shipped scene,
// and on each of its panels opened in turn, is at least 44×44 pixels, lies wholly on the
// screen and overlaps no other control it could be mistaken for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/scene_panels.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_system.h"
#include "tests/progress/shipped_scenes.h"
#include "tests/support/harness.h"

using namespace pz;
using namespace pz::test;
using namespace pz::panels;

namespace {

constexpr int kW = 844, kH = 390;
constexpr float kFinger = 44;

struct Control {
    Entity* entity;
    Rect rect;
};

// The controls a press can reach: those under `panel` (and the language switch) when one
// is open, else every control shown.
std::vector<Control> reachable(UISystem& ui, const Entity* panel) {
    std::vector<Control> out;
    for (const UISystem::Node& n : ui.layout()) {
        const Button* b = n.entity->getComponent<Button>();
        const InputField* f = n.entity->getComponent<InputField>();
        if (!(b && b->enabled()) && !(f && f->enabled())) continue;
        if (panel && !under(n.entity, *panel) && !switchesLanguage(*n.entity)) continue;
        out.push_back({n.entity, n.rect});
    }
    return out;
}

bool nested(const Entity* a, const Entity* b) { return under(a, *b) || under(b, *a); }

// What is wrong with the controls shown now, one line each.
std::vector<std::string> faults(UISystem& ui, const Entity* panel) {
    std::vector<std::string> out;
    std::vector<Control> cs = reachable(ui, panel);
    auto size = [](const Rect& r) { return std::to_string(int(r.w + 0.5f)) + "x" + std::to_string(int(r.h + 0.5f)); };
    for (size_t i = 0; i < cs.size(); ++i) {
        const Rect& r = cs[i].rect;
        const std::string path = cs[i].entity->path();
        if (r.w < kFinger - 0.5f || r.h < kFinger - 0.5f) out.push_back(path + " is " + size(r));
        if (r.x < -0.5f || r.y < -0.5f || r.x + r.w > kW + 0.5f || r.y + r.h > kH + 0.5f)
            out.push_back(path + " is cut off at " + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " +
                          size(r));
        for (size_t j = i + 1; j < cs.size(); ++j) {
            const Rect& q = cs[j].rect;
            if (nested(cs[i].entity, cs[j].entity)) continue;
            float ox = std::min(r.x + r.w, q.x + q.w) - std::max(r.x, q.x);
            float oy = std::min(r.y + r.h, q.y + q.h) - std::max(r.y, q.y);
            if (ox > 0.5f && oy > 0.5f) out.push_back(path + " overlaps " + cs[j].entity->path());
        }
    }
    return out;
}

// One case per scene, so a layout can be checked on its own (--gtest_filter=*/Market).
class TouchTargets : public ::testing::TestWithParam<std::string> {};

TEST_P(TouchTargets, EveryReachableControlIsAFingerWideOnScreenAndApartOnASidewaysPhone) {
    HarnessOptions o;
    o.width = kW;
    o.height = kH;
    Harness h(o);
    const std::string name = GetParam();
    h.loadScene(name);
    h.frames(2);
    for (const std::string& f : faults(h.rt().ui(), nullptr)) ADD_FAILURE() << f;
    std::vector<std::string> paths;
    for (Entity* p : panelsOf(h.engine())) paths.push_back(p->path());
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        h.loadScene(name);
        h.frames(1);
        Entity& panel = h.at(path);
        panel.setActive(true);
        h.seconds(1.5f);  // some panels slide in
        for (const std::string& f : faults(h.rt().ui(), &panel)) ADD_FAILURE() << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, TouchTargets, ::testing::ValuesIn(shippedScenes()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace

namespace {

// The start screen shows its way in only when the probe has answered: each outcome's buttons
// (set as the gate sets them) on a sideways phone.
TEST(TouchTargetsOfTheStartScreen, EitherOutcomeOfTheProbeShowsFingerSizedButtonsApart) {
    struct Outcome {
        const char* name;
        std::vector<std::string> shown;
    };
    for (const Outcome& o : {Outcome{"online", {"Canvas/PlayBtn", "Canvas/MarketBtn", "Canvas/LeaderboardBtn"}},
                             Outcome{"offline", {"Canvas/TryAgainBtn", "Canvas/ConnectionErrorText"}}}) {
        SCOPED_TRACE(o.name);
        HarnessOptions opt;
        opt.width = kW;
        opt.height = kH;
        Harness h(opt);
        h.loadScene("Giris");
        h.frames(1);
        h.engine().destroy(h.at("Gate"));  // no probe to change them under the check
        h.frames(1);
        for (const char* p : {"Canvas/LoadingText", "Canvas/PlayBtn", "Canvas/MarketBtn", "Canvas/LeaderboardBtn",
                              "Canvas/TryAgainBtn", "Canvas/ConnectionErrorText"})
            h.at(p).setActive(std::find(o.shown.begin(), o.shown.end(), p) != o.shown.end());
        h.frames(1);
        int buttons = 0;
        for (const Control& c : reachable(h.rt().ui(), nullptr))
            buttons += std::find(o.shown.begin(), o.shown.end(), c.entity->path()) != o.shown.end();
        EXPECT_EQ(buttons, o.name[1] == 'n' ? 3 : 1) << "the outcome's buttons are reachable";
        for (const std::string& f : faults(h.rt().ui(), nullptr)) ADD_FAILURE() << f;
    }
}

}  // namespace
