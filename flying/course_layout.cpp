#include "flying/course_layout.h"

#include <fstream>
#include <string>

#include "platform/engine/log.h"
#include "platform/scene/assets.h"
#include "platform/scene/registry.h"

namespace {
const char* kDosya = "flying/course.json";

bool sayi(const pz::json& doc, const char* alan, float& out) {
    auto it = doc.find(alan);
    if (it == doc.end() || !it->is_number()) {
        pz::log(std::string("course: ") + kDosya + " has no number \"" + alan + "\"; keeping " + std::to_string(out));
        return false;
    }
    out = it->get<float>();
    return true;
}
}  // namespace

const ParkurYerleri& parkurYerleri() {
    static std::string okunanKlasor;
    static ParkurYerleri p;
    if (okunanKlasor == pz::Assets::root()) return p;
    okunanKlasor = pz::Assets::root();
    p = ParkurYerleri{};
    std::ifstream in(pz::Assets::fullPath(kDosya));
    pz::json doc = in ? pz::json::parse(in, nullptr, false) : pz::json();
    if (!doc.is_object()) {
        pz::log(std::string("course: cannot read ") + kDosya + "; using the built-in placements");
        return p;
    }
    sayi(doc, "engelX", p.engelX);
    sayi(doc, "elmasX", p.elmasX);
    sayi(doc, "kapiX", p.kapiX);
    sayi(doc, "elmasAlt", p.elmasAlt);
    sayi(doc, "elmasUst", p.elmasUst);
    auto b = doc.find("bekleme");
    if (b != doc.end() && b->is_array() && b->size() == 2 && (*b)[0].is_number() && (*b)[1].is_number())
        p.bekleme = {(*b)[0].get<float>(), (*b)[1].get<float>()};
    else
        pz::log(std::string("course: ") + kDosya + " has no point \"bekleme\" [x, y]");
    return p;
}
