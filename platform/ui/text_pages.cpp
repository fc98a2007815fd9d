#include "platform/ui/text_pages.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/render/sprite.h"
#include "platform/scene/asset_path.h"
#include "platform/scene/loader.h"

namespace pz {
namespace {

using json = nlohmann::json;

const std::map<std::string, PageBlock::Kind>& kinds() {
    static const std::map<std::string, PageBlock::Kind> k = {
        {"heading", PageBlock::Heading}, {"step", PageBlock::Step},     {"para", PageBlock::Para},
        {"note", PageBlock::Note},       {"arabic", PageBlock::Arabic}, {"image", PageBlock::Picture},
        {"slot", PageBlock::Slot}};
    return k;
}

struct Where {
    const std::string& file;
    std::string page;
    size_t block = 0;
    [[noreturn]] void fail(const std::string& what) const {
        std::string at = file;
        if (!page.empty()) at += ", page \"" + page + "\", block " + std::to_string(block + 1);
        throw std::runtime_error(at + ": " + what);
    }
};

std::string str(const json& b, const char* key, const Where& w) {
    auto it = b.find(key);
    if (it == b.end()) w.fail(std::string("no \"") + key + "\"");
    if (!it->is_string() || it->get<std::string>().empty())
        w.fail(std::string("\"") + key + "\" must be a non-empty string");
    return it->get<std::string>();
}

PageBlock block(const json& b, const std::vector<std::string>& langs, const Where& w) {
    if (!b.is_object()) w.fail("a block must be an object");
    PageBlock out;
    std::string kind = str(b, "kind", w);
    auto k = kinds().find(kind);
    if (k == kinds().end()) w.fail("unknown kind \"" + kind + "\"");
    out.kind = k->second;
    static const std::map<std::string, int> known = {{"kind", 0}, {"ar", 0}, {"sprite", 0}, {"height", 0}, {"slot", 0}};
    for (auto& [key, v] : b.items())
        if (!known.count(key) && std::find(langs.begin(), langs.end(), key) == langs.end())
            w.fail("unknown key \"" + key + "\"");
    switch (out.kind) {
    case PageBlock::Arabic:
        out.text["ar"] = str(b, "ar", w);
        break;
    case PageBlock::Slot:
        out.slot = str(b, "slot", w);
        break;
    case PageBlock::Picture: {
        std::string sprite = str(b, "sprite", w);
        try {
            Sprite::registerLoader();
            out.sprite = Assets::get<Sprite>(sprite);
        } catch (const std::exception& e) {
            w.fail(e.what());
        }
        auto h = b.find("height");
        // Up to a few screens tall: a larger height is a typing error, and no float holds 1e308.
        if (h == b.end() || !h->is_number() || !(h->get<double>() > 0 && h->get<double>() <= 10000))
            w.fail("\"height\" must be a number above 0 and at most 10000");
        out.height = h->get<float>();
        for (const std::string& l : langs)  // the caption is optional, but then in every language
            if (b.contains(l)) out.text[l] = str(b, l.c_str(), w);
        if (!out.text.empty() && out.text.size() != langs.size()) w.fail("a caption needs every language");
        break;
    }
    default:
        for (const std::string& l : langs) out.text[l] = str(b, l.c_str(), w);
    }
    return out;
}

}  // namespace

const std::string& PageBlock::in(const std::string& lang) const {
    static const std::string none;
    auto it = text.find(lang);
    if (it != text.end()) return it->second;
    return text.empty() ? none : text.begin()->second;
}

const std::vector<PageBlock>* TextPages::page(const std::string& id) const {
    auto it = pages.find(id);
    return it == pages.end() ? nullptr : &it->second;
}

std::unique_ptr<TextPages> TextPages::parse(const std::string& jsonText, const std::string& fileName) {
    Where top{fileName, {}, 0};
    json j;
    try {
        j = json::parse(jsonText);
    } catch (const json::exception& e) {
        top.fail(std::string("not JSON: ") + e.what());
    }
    if (int depth = nestingDepth(j); depth > kMaxJsonDepth)
        top.fail("nested " + std::to_string(depth) + " levels deep, more than " + std::to_string(kMaxJsonDepth));
    if (!j.is_object()) top.fail("expected an object");
    if (auto v = j.find("version"); v == j.end() || !v->is_number_integer() || *v != 1)
        top.fail("\"version\" must be 1");
    auto out = std::make_unique<TextPages>();
    if (!j.contains("languages") || !j["languages"].is_array() || j["languages"].empty())
        top.fail("\"languages\" must list the language codes");
    for (const json& l : j["languages"]) {
        if (!l.is_string()) top.fail("\"languages\" must be strings");
        out->languages.push_back(l.get<std::string>());
    }
    if (!j.contains("pages") || !j["pages"].is_object()) top.fail("\"pages\" must be an object");
    for (auto& [id, blocks] : j["pages"].items()) {
        Where w{fileName, id, 0};
        if (!blocks.is_array()) w.fail("a page must be a list of blocks");
        if (blocks.size() > kMaxPageBlocks)
            top.fail("page \"" + id + "\" has " + std::to_string(blocks.size()) + " blocks, more than the " +
                     std::to_string(kMaxPageBlocks) + " a page may hold");
        auto& page = out->pages[id];
        for (size_t i = 0; i < blocks.size(); ++i) {
            w.block = i;
            page.push_back(block(blocks[i], out->languages, w));
        }
    }
    return out;
}

std::unique_ptr<TextPages> TextPages::load(const std::string& rel) {
    std::ifstream f(assetPath(rel), std::ios::binary);
    if (!f) throw std::runtime_error(rel + ": cannot read the file");
    f.seekg(0, std::ios::end);
    if (f.tellg() > std::streamoff(16) << 20) throw std::runtime_error(rel + ": larger than 16 MiB");
    f.seekg(0);
    std::stringstream ss;
    ss << f.rdbuf();
    auto p = parse(ss.str(), rel);
    p->path = rel;
    return p;
}

void TextPages::registerLoader() {
    static std::once_flag once;
    std::call_once(once,
                   [] { Assets::setLoader<TextPages>([](const std::string& rel) { return TextPages::load(rel); }); });
}

}  // namespace pz
