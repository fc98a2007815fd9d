#pragma once
// A component that writes every hook it receives into a shared list, to assert call order.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/scene/registry.h"

namespace pz::test {

struct Recorder : Component {
    std::vector<std::string>* out = nullptr;
    std::string label = "R";
    int value = 0;
    EntityRef partner;

    void note(const std::string& what) {
        if (out) out->push_back(label + ":" + what);
    }
    void onCreate() override { note("create"); }
    void onStart() override { note("start"); }
    void onFrame() override { note("frame"); }
    void onLateFrame() override { note("late"); }
    void onPhysicsStep() override { note("physics"); }
    void onDestroy() override { note("destroy"); }

    static void describe(Describe<Recorder>& d) {
        d.field("label", &Recorder::label).field("value", &Recorder::value).field("partner", &Recorder::partner);
    }
};

}  // namespace pz::test
