#include "tests/fuzz/mutator.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace pz::fuzz {
namespace {

using json = nlohmann::json;

// Numbers and words crafted files use against a loader.
const char* const kNastyNumbers[] = {
    "1e39", "-1e39", "1e400", "-1e400", "2147483648", "-2147483649", "1e308", "4294967296", "1e-45", "-0", "0", "-1",
    "1e7", "3.4e38", "1e-320", "99999999999999999999",
    // In range, yet extreme for what the game does with them.
    "1e6", "-1e6", "999999", "-1000", "1e-30", "0.0001", "2147483647", "-2147483648", "1000", "0.5"};
const char* const kNastyTexts[] = {
    "", "\xC3", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x1B[2J", "\xE2\x80\xAE", "../../x", "/etc/passwd", "Canvas/../..",
    "AnaMenu", "FlyingEngel_19", ".",
    // Paths out of the assets folder, at a device, or cut short by a NUL (escaped: raw JSON).
    "../../../../../../etc/passwd", "/dev/zero", "sprites/a\\u0000b.png", "gezi.tsj\\u0000"};

// Every value in the tree, by pointer, walked without recursion.
std::vector<json*> allValues(json& root) {
    std::vector<json*> out, todo{&root};
    while (!todo.empty()) {
        json* j = todo.back();
        todo.pop_back();
        out.push_back(j);
        if (j->is_structured())
            for (auto& c : *j) todo.push_back(&c);
    }
    return out;
}

}  // namespace

std::string Mutator::mutate(const std::string& text, bool isJson) {
    // Mostly one value changed (the file still parses, so the loader's checks are reached),
    // sometimes raw damage.
    uint64_t pick = below(10);
    if (isJson && pick < 7) return jsonValue(text);
    if (!isJson && pick < 6) return lines(text);
    return bytes(text);
}

std::string Mutator::bytes(std::string s) {
    int n = 1 + int(below(4));
    for (int i = 0; i < n && !s.empty(); ++i) {
        size_t at = below(s.size());
        switch (below(5)) {
        case 0:
            s[at] = char(below(256));
            last_ = "byte";
            break;
        case 1:
            s.erase(at, 1 + below(8));
            last_ = "erase";
            break;
        case 2:
            s.insert(at, std::string(1 + below(3), char(below(256))));
            last_ = "insert";
            break;
        case 3:
            s.resize(at);
            last_ = "truncate";
            break;
        default:
            s.insert(at, s.substr(below(s.size()), below(64)));
            last_ = "copy";
            break;
        }
    }
    return s;
}

std::string Mutator::lines(std::string s) {
    std::vector<std::string> ls;
    for (size_t start = 0; start <= s.size();) {
        size_t nl = s.find('\n', start);
        if (nl == std::string::npos) nl = s.size();
        ls.push_back(s.substr(start, nl - start));
        start = nl + 1;
    }
    size_t at = below(ls.size());
    std::string& l = ls[at];
    switch (below(6)) {
    case 0:
        ls.erase(ls.begin() + long(at));
        last_ = "drop line";
        break;
    case 1:
        ls.insert(ls.begin() + long(at), l);
        last_ = "repeat line";
        break;
    case 2: {  // a number in the line becomes a nasty one
        size_t d = l.find_first_of("0123456789");
        if (d != std::string::npos) {
            size_t e = l.find_first_not_of("0123456789.", d);
            l.replace(d, (e == std::string::npos ? l.size() : e) - d, kNastyNumbers[below(std::size(kNastyNumbers))]);
        }
        last_ = "number in line";
        break;
    }
    case 3:
        l += std::string(" ") + kNastyTexts[below(std::size(kNastyTexts))];
        last_ = "text in line";
        break;
    case 4: {  // two words swap
        size_t sp = l.find(' ');
        if (sp != std::string::npos) l = l.substr(sp + 1) + " " + l.substr(0, sp);
        last_ = "swap words";
        break;
    }
    default:
        l = std::string(below(3) ? "1e9 " : "nan ") + l;
        last_ = "time";
        break;
    }
    std::string out;
    for (size_t i = 0; i < ls.size(); ++i) out += ls[i] + (i + 1 < ls.size() ? "\n" : "");
    return out;
}

std::string Mutator::jsonValue(const std::string& s) {
    json root;
    try {
        root = json::parse(s);
    } catch (...) {
        return bytes(s);
    }
    std::vector<json*> vals = allValues(root), numbers;
    for (json* j : vals)
        if (j->is_number()) numbers.push_back(j);
    // Numbers half the time: they are what reaches physics and the pools.
    json& v = !numbers.empty() && below(2) ? *numbers[below(numbers.size())] : *vals[below(vals.size())];
    std::string nasty = "\"@@NASTY@@\"";  // a placeholder for raw text JSON cannot hold
    bool raw = false;
    std::string rawText;
    switch (v.is_number() && below(2) ? 0 : below(10)) {
    case 0:
    case 1:
        raw = true;
        rawText = kNastyNumbers[below(std::size(kNastyNumbers))];
        last_ = "number " + rawText;
        break;
    case 2:
        raw = true;
        rawText = std::string("\"") + kNastyTexts[below(std::size(kNastyTexts))] + "\"";
        last_ = "text";
        break;
    case 3:
        v = json::array({v});
        last_ = "wrap in array";
        break;
    case 4:
        v = json::object({{"x", v}});
        last_ = "wrap in object";
        break;
    case 5:
        if (v.is_object() && !v.empty())
            v.erase(v.begin().key());
        else
            v = nullptr;
        last_ = "drop key";
        break;
    case 6:
        if (v.is_object())
            v["zz" + std::to_string(below(100))] = 1;
        else
            v = true;
        last_ = "add key";
        break;
    case 7:
        if (v.is_array() && !v.empty()) {
            // Copies of an element, a few or many (up to what a designer's slip could make).
            size_t n = below(4) ? 1 + below(4) : 20 + below(20);
            json e = v[below(v.size())];
            for (size_t i = 0; i < n; ++i) v.push_back(e);
        } else {
            v = json::array();
        }
        last_ = "copy element";
        break;
    case 8: {  // nesting: deep, or past the loader's limit
        size_t depth = below(3) ? 10 + below(300) : 5000 + below(20000);
        raw = true;
        rawText = std::string(depth, '[') + v.dump() + std::string(depth, ']');
        last_ = "nest " + std::to_string(depth);
        break;
    }
    default:
        v = v.is_number() ? json(std::to_string(v.get<double>())) : json(int(below(2000)) - 1000);
        last_ = "retype";
        break;
    }
    if (!raw) return root.dump(1);
    v = nasty.substr(1, nasty.size() - 2);
    std::string out = root.dump(1);
    size_t at = out.find(nasty);
    return at == std::string::npos ? out : out.replace(at, nasty.size(), rawText);
}

}  // namespace pz::fuzz
