#pragma once
// A file of long pages for UI panels (assets/text/*.json): each page is a list of blocks —
// headings, numbered steps, paragraphs, notes, Arabic lines, pictures — with every text in
// each of the file's languages. Loading checks all of it and names the file, page and block.
//
//   {"version": 1, "languages": ["tr", "en"],
//    "pages": {"Abdest": [{"kind": "heading", "tr": "…", "en": "…"},
//                         {"kind": "step", "tr": "…", "en": "…"},
//                         {"kind": "arabic", "ar": "…"},
//                         {"kind": "image", "sprite": "sprites/…png", "height": 220, "tr": …, "en":
//                         …},
//                         {"kind": "slot", "slot": "NAME"}]}}
//
// A "slot" is filled at run time by game code (TextPage::fillSlots) with blocks of its own.
// A page holds at most kMaxPageBlocks blocks, in the file and with its slots filled.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/assets.h"

namespace pz {

class Sprite;

/// Blocks a page may hold: the cost of its load and its layout grows with them.
constexpr size_t kMaxPageBlocks = 2000;

struct PageBlock {
    enum Kind { Heading, Step, Para, Note, Arabic, Picture, Slot };
    Kind kind = Para;
    /// Language code → text ("ar" for an Arabic line).
    std::map<std::string, std::string> text;
    const Sprite* sprite = nullptr;
    /// Picture height in reference pixels.
    float height = 0;
    std::string slot;

    /// The text in `lang`, else the first one there is.
    const std::string& in(const std::string& lang) const;
};

class TextPages : public Asset {
  public:
    std::vector<std::string> languages;
    std::map<std::string, std::vector<PageBlock>> pages;

    /// Null when there is no such page.
    const std::vector<PageBlock>* page(const std::string& id) const;

    /// Throws std::runtime_error naming the file, page, block and key.
    static std::unique_ptr<TextPages> load(const std::string& rel);
    static std::unique_ptr<TextPages> parse(const std::string& jsonText, const std::string& fileName);
    /// Makes Assets::get<TextPages> use load(). Idempotent.
    static void registerLoader();
};

}  // namespace pz
