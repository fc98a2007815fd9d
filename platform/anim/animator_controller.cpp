#include "platform/anim/animator_controller.h"

#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/scene/asset_path.h"

namespace pz {
namespace {

using json = nlohmann::json;

struct Reader {
    std::string file;
    [[noreturn]] void fail(const std::string& field, const std::string& what) const {
        throw std::runtime_error(file + ": " + field + ": " + what);
    }
};

}  // namespace

int AnimatorController::stateIndex(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

int AnimatorController::paramIndex(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return int(i);
    return -1;
}

std::unique_ptr<AnimatorController> AnimatorController::parse(const std::string& text, const std::string& file) {
    Reader rd{file};
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        throw std::runtime_error(file + ": not valid JSON: " + e.what());
    }
    if (!doc.is_object()) rd.fail("(top)", "expected an object");
    if (!doc.contains("version") || !doc["version"].is_number_integer() || doc["version"].get<int>() != 1)
        rd.fail("version", "expected 1");
    auto c = std::make_unique<AnimatorController>();

    if (doc.contains("parameters")) {
        const json& ps = doc["parameters"];
        if (!ps.is_object()) rd.fail("parameters", "expected {\"name\": \"bool\" | \"trigger\" | \"float\" | \"int\"}");
        for (auto& [name, type] : ps.items()) {
            Param p{name};
            std::string t = type.is_string() ? type.get<std::string>() : "";
            if (t == "bool")
                p.type = ParamType::Bool;
            else if (t == "trigger")
                p.type = ParamType::Trigger;
            else if (t == "float")
                p.type = ParamType::Float;
            else if (t == "int")
                p.type = ParamType::Int;
            else
                rd.fail("parameters." + name,
                        "expected \"bool\", \"trigger\", \"float\" or \"int\", got " + type.dump());
            c->parameters.push_back(p);
        }
    }

    if (!doc.contains("states") || !doc["states"].is_object() || doc["states"].empty())
        rd.fail("states", "expected an object of named states");
    for (auto& [name, st] : doc["states"].items()) {
        std::string where = "states." + name;
        if (!st.is_object()) rd.fail(where, "expected an object");
        State s;
        s.name = name;
        if (st.contains("fps")) {
            if (!st["fps"].is_number() || st["fps"].get<float>() <= 0)
                rd.fail(where + ".fps", "expected a positive number");
            s.fps = st["fps"].get<float>();
        }
        if (st.contains("loop")) {
            if (!st["loop"].is_boolean()) rd.fail(where + ".loop", "expected true or false");
            s.loop = st["loop"].get<bool>();
        }
        if (st.contains("frames")) {
            const json& fr = st["frames"];
            if (!fr.is_array()) rd.fail(where + ".frames", "expected an array of sprite files");
            for (size_t i = 0; i < fr.size(); ++i) {
                std::string f = where + ".frames[" + std::to_string(i) + "]";
                if (!fr[i].is_string()) rd.fail(f, "expected a sprite file, got " + fr[i].dump());
                try {
                    s.frames.push_back(Assets::get<Sprite>(fr[i].get<std::string>()));
                } catch (const std::exception& e) {
                    rd.fail(f, e.what());
                }
            }
        }
        for (auto& [k, v] : st.items())
            if (k != "fps" && k != "loop" && k != "frames" && k != "comment")
                rd.fail(where + "." + k, "unknown property");
        c->states.push_back(std::move(s));
    }

    if (!doc.contains("default") || !doc["default"].is_string()) rd.fail("default", "expected the name of a state");
    c->defaultState = c->stateIndex(doc["default"].get<std::string>());
    if (c->defaultState < 0) rd.fail("default", "no state \"" + doc["default"].get<std::string>() + "\"");

    if (doc.contains("transitions")) {
        const json& ts = doc["transitions"];
        if (!ts.is_array()) rd.fail("transitions", "expected an array");
        for (size_t i = 0; i < ts.size(); ++i) {
            std::string where = "transitions[" + std::to_string(i) + "]";
            const json& t = ts[i];
            if (!t.is_object()) rd.fail(where, "expected an object");
            Transition tr;
            auto stateOf = [&](const char* key, bool anyOk) {
                if (!t.contains(key) || !t[key].is_string()) rd.fail(where + "." + key, "expected a state name");
                std::string n = t[key].get<std::string>();
                if (anyOk && n == "Any") return -1;
                int s = c->stateIndex(n);
                if (s < 0) rd.fail(where + "." + key, "no state \"" + n + "\"");
                return s;
            };
            tr.from = stateOf("from", true);
            tr.to = stateOf("to", false);
            if (t.contains("exitTime")) {
                if (!t["exitTime"].is_boolean()) rd.fail(where + ".exitTime", "expected true or false");
                tr.exitTime = t["exitTime"].get<bool>();
            }
            const json when = t.value("when", json::array());
            if (!when.is_array()) rd.fail(where + ".when", "expected an array of conditions");
            for (size_t k = 0; k < when.size(); ++k) {
                std::string cw = where + ".when[" + std::to_string(k) + "]";
                const json& w = when[k];
                Condition cond;
                auto param = [&](const char* key, std::initializer_list<ParamType> ok) {
                    if (!w[key].is_string()) rd.fail(cw + "." + key, "expected a parameter name");
                    std::string n = w[key].get<std::string>();
                    int p = c->paramIndex(n);
                    if (p < 0) rd.fail(cw + "." + key, "no parameter \"" + n + "\"");
                    bool typeOk = false;
                    for (ParamType pt : ok) typeOk = typeOk || c->parameters[p].type == pt;
                    if (!typeOk) rd.fail(cw, "parameter \"" + n + "\" is of another type");
                    return p;
                };
                if (!w.is_object()) rd.fail(cw, "expected a condition object");
                if (w.contains("trigger")) {
                    cond.op = Condition::Trigger;
                    cond.param = param("trigger", {ParamType::Trigger});
                } else if (w.contains("param") && w.contains("is")) {
                    if (!w["is"].is_boolean()) rd.fail(cw + ".is", "expected true or false");
                    cond.param = param("param", {ParamType::Bool});
                    cond.op = w["is"].get<bool>() ? Condition::IsTrue : Condition::IsFalse;
                } else if (w.contains("param")) {
                    const std::pair<const char*, Condition::Op> ops[] = {{"greater", Condition::Greater},
                                                                         {"less", Condition::Less},
                                                                         {"equals", Condition::Equals},
                                                                         {"notEquals", Condition::NotEquals}};
                    bool found = false;
                    for (auto& [key, op] : ops)
                        if (w.contains(key)) {
                            if (!w[key].is_number()) rd.fail(cw + "." + key, "expected a number");
                            cond.op = op;
                            cond.value = w[key].get<float>();
                            found = true;
                        }
                    if (!found) rd.fail(cw, "expected \"is\", \"greater\", \"less\", \"equals\" or \"notEquals\"");
                    cond.param = param("param", {ParamType::Float, ParamType::Int});
                } else {
                    rd.fail(cw, "expected {\"param\": name, \"is\": true} or {\"trigger\": name}");
                }
                tr.when.push_back(cond);
            }
            c->transitions.push_back(std::move(tr));
        }
    }
    return c;
}

std::unique_ptr<AnimatorController> AnimatorController::load(const std::string& rel) {
    std::string full = assetPath(rel);
    std::ifstream in(full, std::ios::binary);
    if (!in) throw std::runtime_error(rel + ": cannot open the animation file " + full);
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), rel);
}

void AnimatorController::registerLoader() {
    static std::once_flag once;
    std::call_once(once, [] {
        Sprite::registerLoader();
        Assets::setLoader<AnimatorController>([](const std::string& rel) { return AnimatorController::load(rel); });
    });
}

}  // namespace pz
