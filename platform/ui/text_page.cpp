#include "platform/ui/text_page.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/ui/text_layout.h"

namespace pz {

void TextPage::load() {
    loaded_ = true;
    const std::vector<PageBlock>* p = pages ? pages->page(page) : nullptr;
    if (!p) {
        Log::write("TextPage " + entity().path() + ": no page \"" + page + "\"" +
                   (pages ? " in " + pages->path : std::string(" (no pages file)")));
        return;
    }
    blocks_ = *p;
}

const std::vector<PageBlock>& TextPage::blocks() {
    if (!loaded_) load();
    return blocks_;
}

void TextPage::fillSlots(const std::function<std::optional<std::vector<PageBlock>>(const std::string&)>& content) {
    if (!loaded_) load();
    // The page is built anew, each block moved once: a search and an insert per slot made a
    // page of 20,000 slots take 15 s.
    std::vector<PageBlock> out;
    out.reserve(blocks_.size());
    size_t leftOut = 0;
    for (PageBlock& b : blocks_) {
        if (b.kind != PageBlock::Slot) {
            out.push_back(std::move(b));
            continue;
        }
        // A slot past the cap is dropped (an empty one draws nothing), its content never made.
        std::optional<std::vector<PageBlock>> c;
        if (out.size() < kMaxPageBlocks) c = content(b.slot);
        if (c && out.size() + c->size() <= kMaxPageBlocks)
            out.insert(out.end(), std::make_move_iterator(c->begin()), std::make_move_iterator(c->end()));
        else if (c || out.size() >= kMaxPageBlocks)
            ++leftOut;
        else
            out.push_back(std::move(b));  // not this caller's: left for another
    }
    if (leftOut)
        Log::write("TextPage " + entity().path() + ": page \"" + page + "\": " + std::to_string(leftOut) +
                   " slots left out, past the " + std::to_string(kMaxPageBlocks) + " blocks a page holds");
    blocks_ = std::move(out);
    layoutWidth_ = -1;
}

void TextPage::fillSlot(const std::string& name, std::vector<PageBlock> content) {
    bool found = false;
    fillSlots([&](const std::string& slot) -> std::optional<std::vector<PageBlock>> {
        if (found || slot != name) return std::nullopt;
        found = true;
        return std::move(content);
    });
    if (!found) Log::write("TextPage " + entity().path() + ": no slot \"" + name + "\" on page \"" + page + "\"");
}

const TextPage::Layout& TextPage::layout(Renderer& r, float width, float scale) {
    if (!loaded_) load();
    int sizes = fontSize * 1000000 + headingSize * 1000 + arabicSize;
    if (width == layoutWidth_ && scale == layoutScale_ && language == layoutLanguage_ && sizes == layoutSizes_)
        return layout_;
    layoutWidth_ = width;
    layoutScale_ = scale;
    layoutLanguage_ = language;
    layoutSizes_ = sizes;
    layout_ = {};

    const float pad = padding * scale, inner = std::max(width - 2 * pad, 1.f);
    float y = pad;
    int step = 0;
    auto put = [&](const std::string& s, float x, float px, bool bold, bool rtl, Color c) {
        Vec2 size = r.measureText(s, px, bold, rtl);
        float h = r.lineHeight(px, bold, rtl);
        layout_.lines.push_back({s, x, y, size.x, h, px, bold, rtl, c, nullptr});
        return h;
    };
    // Wrapped lines of `text` from x, `w` wide; centred or right-aligned inside that width on
    // request.
    auto paragraph = [&](const std::string& text, float x, float w, float px, bool bold, bool rtl, Color c, int align) {
        // Arabic marks reach above and below the letters: its lines get more room.
        float lh = r.lineHeight(px, bold, rtl) * (rtl ? 1.15f : 1.f);
        auto measure = [&](std::string_view s) { return r.measureText(s, px, bold, rtl).x; };
        for (const std::string& line : ui::wrapLines(text, w, measure)) {
            float lw = measure(line);
            float lx = align == 1 ? x + (w - lw) / 2 : align == 2 ? x + w - lw : x;
            if (!line.empty()) put(line, lx, px, bold, rtl, c);
            y += lh;
        }
        return lh;
    };

    for (size_t i = 0; i < blocks_.size(); ++i) {
        const PageBlock& b = blocks_[i];
        const std::string& text = b.in(language);
        float body = fontSize * scale;
        switch (b.kind) {
        case PageBlock::Heading: {
            float px = headingSize * scale;
            if (i > 0) y += 0.7f * r.lineHeight(px, true);
            float lh = paragraph(text, pad, inner, px, true, false, headingColor, 0);
            y += 0.2f * lh;
            step = 0;
            break;
        }
        case PageBlock::Step: {
            std::string num = std::to_string(++step) + ".";
            float indent = r.measureText("00.", body, true).x + 0.4f * body;
            put(num, pad, body, true, false, accentColor);
            float lh = paragraph(text, pad + indent, inner - indent, body, false, false, color, 0);
            y += 0.3f * lh;
            break;
        }
        case PageBlock::Para:
        case PageBlock::Note: {
            float lh =
                paragraph(text, pad, inner, body, false, false, b.kind == PageBlock::Note ? accentColor : color, 0);
            y += 0.45f * lh;
            break;
        }
        case PageBlock::Arabic: {
            float lh = paragraph(text, pad, inner, arabicSize * scale, false, true, color, 2);
            y += 0.1f * lh;
            break;
        }
        case PageBlock::Picture: {
            float h = b.height * scale;
            float w = b.sprite && b.sprite->height > 0 ? h * b.sprite->width / b.sprite->height : h;
            if (w > inner) {
                h *= inner / w;
                w = inner;
            }
            y += 0.3f * body;
            layout_.lines.push_back({"", pad + (inner - w) / 2, y, w, h, 0, false, false, Color{}, b.sprite});
            y += h + 0.2f * body;
            if (!text.empty()) paragraph(text, pad, inner, body, false, false, accentColor, 1);
            y += 0.4f * body;
            break;
        }
        case PageBlock::Slot:
            break;  // not filled: nothing to show
        }
    }
    layout_.contentHeight = y + pad;
    return layout_;
}

float TextPage::maxScroll(Renderer& r, const Rect& rect, float scale) {
    if (scale <= 0) return 0;
    const Layout& l = layout(r, rect.w, scale);
    return std::max(0.f, (l.contentHeight - rect.h) / scale);
}

void TextPage::scrollBy(float dy, Renderer& r, const Rect& rect, float scale) {
    scroll = std::clamp(scroll + dy, 0.f, maxScroll(r, rect, scale));
}

std::vector<const TextPage::Line*> TextPage::visibleLines(Renderer& r, const Rect& rect, float scale) {
    std::vector<const Line*> out;
    const Layout& l = layout(r, rect.w, scale);
    float top = rect.y - std::round(std::clamp(scroll, 0.f, maxScroll(r, rect, scale)) * scale);
    const float slack = 0.5f;  // rounding of the window pixels
    for (const Line& line : l.lines) {
        float y = top + line.y;
        bool inside = line.sprite ? y + line.h > rect.y && y < rect.y + rect.h
                                  : y >= rect.y - slack && y + line.h <= rect.y + rect.h + slack;
        if (inside) out.push_back(&line);
    }
    return out;
}

void TextPage::draw(Renderer& r, const Rect& rect, float scale) {
    if (rect.w <= 0 || rect.h <= 0) return;
    scroll = std::clamp(scroll, 0.f, maxScroll(r, rect, scale));
    const Layout& l = layout(r, rect.w, scale);
    float top = rect.y - std::round(scroll * scale);
    r.setClip(&rect);
    for (const Line* shown : visibleLines(r, rect, scale)) {
        const Line& line = *shown;
        float y = top + line.y;
        Rect at{rect.x + line.x, y, line.w + 1, line.h};
        if (line.sprite) {
            r.drawImage(*line.sprite, at, Color{});
            continue;
        }
        TextStyle st;
        st.size = line.px;
        st.color = line.color;
        st.bold = line.bold;
        st.wrap = false;
        st.rtl = line.rtl;
        r.drawText(line.text, at, st);
    }
    r.setClip(nullptr);
    // A thin bar at the right edge shows that the page goes on and where the reader is.
    if (l.contentHeight > rect.h) {
        float w = std::max(4.f, 6 * scale), inset = 2 * scale;
        Rect track{rect.x + rect.w - w - inset, rect.y + inset, w, rect.h - 2 * inset};
        float thumbH = std::max(track.h * rect.h / l.contentHeight, 24 * scale);
        float maxS = maxScroll(r, rect, scale);
        float thumbY = track.y + (maxS > 0 ? (track.h - thumbH) * scroll / maxS : 0);
        r.fillRect(track, Color{color.r, color.g, color.b, 0.08f});
        r.fillRect({track.x, thumbY, w, thumbH}, Color{accentColor.r, accentColor.g, accentColor.b, 0.55f});
    }
}

}  // namespace pz
