#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/platform/render/render_fixture.h"

namespace pz::test {
namespace {

// Pixels differing from the background in a window rectangle.
int inked(Renderer& r, int x0, int y0, int x1, int y1, uint32_t bg) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += r.pixel(x, y) != bg;
    return n;
}

TEST_F(RenderWorld, AnUnchangedLabelIsRenderedOnce) {
    camera();
    Entity& e = make("Sign");
    auto& t = e.addComponent<WorldText>();
    t.text = "Merhaba";
    engine->awaken(e);
    size_t before = renderer->textRenders();
    renderer->renderNow();
    renderer->renderNow();
    EXPECT_EQ(renderer->textRenders(), before + 1);
    t.color = {1, 0, 0, 1};  // the colour is baked in: once more for the new one, then cached
    renderer->renderNow();
    renderer->renderNow();
    EXPECT_EQ(renderer->textRenders(), before + 2);
    t.text = "Merhaba!";
    renderer->renderNow();
    EXPECT_EQ(renderer->textRenders(), before + 3);
}

TEST_F(RenderWorld, TurkishLettersDrawWithoutMissingGlyphs) {
    camera();
    Entity& e = make("Sign");
    auto& t = e.addComponent<WorldText>();
    t.text = "İşçi ığdır şöğüç ĞÜŞÖÇ";
    t.fontSize = 60;
    engine->awaken(e);
    renderer->renderNow();
    EXPECT_FALSE(Log::contains("no glyph")) << (Log::lines().empty() ? "" : Log::lines().back());
    EXPECT_GT(inked(*renderer, 0, 70, 320, 110, 0xFF000000), 50);
    Vec2 dotted = renderer->measureText("İ", 40), dotless = renderer->measureText("ı", 40);
    EXPECT_GT(dotted.x, 0);
    EXPECT_GT(dotless.x, 0);
}

TEST_F(RenderWorld, ControlCharactersAreDrawnAsReplacementMarks) {
    const Vec2 marked = renderer->measureText("ab\uFFFDcd", 40);
    for (std::string text : {std::string("ab\x1b"
                                         "cd"),
                             std::string("ab\0cd", 5), std::string("ab\tcd"),
                             std::string("ab\u202E"
                                         "cd"),
                             std::string("ab\u2028"
                                         "cd"),
                             std::string("ab\x7f"
                                         "cd")}) {
        const Vec2 got = renderer->measureText(text, 40);
        EXPECT_EQ(got.x, marked.x) << text.size();
        EXPECT_EQ(got.y, marked.y) << text.size();
    }
}

TEST_F(RenderWorld, ALetterTheFontLacksIsLoggedOnceAndTheRestDraws) {
    camera();
    Entity& e = make("Sign");
    auto& t = e.addComponent<WorldText>();
    t.text = "ok \U0001F47E ok";
    t.fontSize = 60;
    engine->awaken(e);
    renderer->renderNow();
    t.text = "again \U0001F47E";
    renderer->renderNow();
    int n = 0;
    for (auto& l : Log::lines()) n += l.find("no glyph for U+1F47E") != std::string::npos;
    EXPECT_EQ(n, 1);
    EXPECT_GT(inked(*renderer, 0, 70, 320, 110, 0xFF000000), 20);
}

// A font setting that names no font is said once, naming the setting and the settings file it
// came from, and the shipped font draws the text.
TEST(TextFont, ABadFontSettingFallsBackToTheShippedFontNamingTheSettingAndItsFile) {
    resetPlatformState();
    char tmpl[] = "/tmp/pz_font_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl, defaults = dir + "/defaults.json", user = dir + "/user.json";
    std::ofstream(defaults) << R"({"version": 1})";
    std::ofstream(user) << R"({"fontPath": "/nonexistent/fonts/Nope.ttf"})";
    ASSERT_TRUE(Settings::load(defaults, user));
    {
        Renderer r(RendererOptions{true, 320, 180});
        EXPECT_GT(r.measureText("Merhaba", 40).x, 0);
        EXPECT_GT(r.measureText("Merhaba", 40, true).x, 0);  // bold, from the same setting
    }
    int lines = 0;
    for (auto& l : Log::lines()) {
        if (l.find("/nonexistent/fonts/Nope.ttf") == std::string::npos) continue;
        ++lines;
        EXPECT_NE(l.find("\"fontPath\" in " + user), std::string::npos) << l;
        EXPECT_NE(l.find("using the shipped font"), std::string::npos) << l;
    }
    EXPECT_EQ(lines, 1);
    std::filesystem::remove_all(dir);
    Settings::clear();
}

// The dummy video driver gives a real window and renderer with no display.
TEST(WindowedRenderer, AnIdleSceneIsNotDrawnAgain) {
    Log::setQuiet(true);
    registerRenderTypes();
    Engine engine;
    RendererOptions o;
    o.headless = false;
    o.width = 320;
    o.height = 180;
    o.vsync = false;
    std::unique_ptr<Renderer> r;
    try {
        r = std::make_unique<Renderer>(o);
    } catch (const std::runtime_error& e) {
        GTEST_SKIP() << e.what();
    }
    engine.addSystem(r.get());
    auto sprite = Sprite::solid(10, 10, {1, 1, 1, 1});
    Entity& e = engine.createEntity("Box");
    e.addComponent<SpriteRenderer>().sprite = sprite.get();
    engine.awaken(e);
    auto step = [&](int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.f / 60.f);
    };
    step(1);
    long first = r->framesDrawn();
    EXPECT_EQ(first, 1);
    step(4);
    EXPECT_EQ(r->framesDrawn(), first) << "an unchanged frame was drawn";
    e.transform.localPosition = {1, 0};
    step(1);
    EXPECT_EQ(r->framesDrawn(), first + 1);
    step(2);
    EXPECT_EQ(r->framesDrawn(), first + 1);
    engine.removeSystem(r.get());
}

}  // namespace
}  // namespace pz::test

namespace pz::test {
namespace {

// Draws one white text on black over the whole screen.
struct OneText : DrawLayer {
    std::string text;
    TextStyle style;
    void drawLayer(Renderer& r) override {
        r.fillRect({0, 0, float(r.width()), float(r.height())}, {0, 0, 0, 1});
        r.drawText(text, {10, 10, float(r.width() - 20), float(r.height() - 20)}, style);
    }
    void hashLayer(StateHash&) override {}
};

TEST_F(RenderWorld, ArabicIsJoinedAndRunsRightToLeft) {
    const std::string word = "اسم";  // alef, then seen and meem, which join
    const std::vector<std::string> letters = {"ا", "س", "م"};
    float joined = renderer->measureText(word, 60, false, true).x, apart = 0;
    for (const std::string& l : letters) apart += renderer->measureText(l, 60, false, true).x;
    EXPECT_LT(joined, apart * 0.9f) << "the letters take their joined forms";

    OneText layer;
    layer.text = word;
    layer.style.size = 60;
    layer.style.color = {1, 1, 1, 1};
    layer.style.wrap = false;
    layer.style.rtl = true;
    renderer->addLayer(&layer);
    renderer->renderNow();
    renderer->removeLayer(&layer);
    EXPECT_FALSE(Log::contains("no glyph"));
    // The ink's box, then where the tall alef stands: its columns reach far above the others.
    int x0 = 1 << 30, x1 = -1, y0 = 1 << 30, y1 = -1;
    auto ink = [&](int x, int y) { return (renderer->pixel(x, y) & 0xFF) > 128; };
    for (int y = 0; y < renderer->height(); ++y)
        for (int x = 0; x < renderer->width(); ++x)
            if (ink(x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    ASSERT_GT(x1, x0) << "nothing drawn";
    int band = y0 + (y1 - y0) / 4;
    double sum = 0;
    int n = 0;
    for (int y = y0; y <= band; ++y)
        for (int x = x0; x <= x1; ++x)
            if (ink(x, y)) sum += x, ++n;
    ASSERT_GT(n, 0);
    EXPECT_GT(sum / n, x0 + 0.7 * (x1 - x0)) << "the first letter is drawn at the right";
}

// The outline and the colour are baked into one texture, drawn as one plain blend: it must
// look as the letters over eight offset copies in the outline's colour did.
TEST_F(RenderWorld, AnOutlinedLabelIsOneCopyThatLooksAsEightOffsetCopiesUnderTheLetters) {
    camera();
    renderer->renderNow();
    const Rect at{10, 20, 300, 120}, all{0, 0, 320, 180};
    const Color bg{0.30f, 0.55f, 0.75f, 1}, outline{0.05f, 0.07f, 0.12f, 0.85f};
    TextStyle st;
    st.size = 56;
    st.color = {1, 0.84f, 0.3f, 1};
    st.align = TextAnchor::MiddleCenter;
    st.bold = true;
    st.wrap = false;
    auto shot = [&](auto draw) {
        renderer->fillRect(all, bg);
        draw();
        std::vector<uint32_t> px;
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 320; ++x) px.push_back(renderer->pixel(x, y));
        return px;
    };
    const int w = 3;
    auto copies = shot([&] {
        TextStyle under = st;
        under.color = outline;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (dx || dy) renderer->drawText("Başla!", Rect{at.x + dx * w, at.y + dy * w, at.w, at.h}, under);
        renderer->drawText("Başla!", at, st);
    });
    auto plain = shot([&] { renderer->drawText("Başla!", at, st); });
    st.outline = outline;
    st.outlineWidth = w;
    auto baked = shot([&] { renderer->drawText("Başla!", at, st); });
    int off = 0, outlined = 0, worst = 0;
    for (size_t i = 0; i < baked.size(); ++i) {
        int d = 0;
        for (int sh = 0; sh < 24; sh += 8)
            d = std::max(d, std::abs(int((baked[i] >> sh) & 0xFF) - int((copies[i] >> sh) & 0xFF)));
        worst = std::max(worst, d);
        off += d > 5;  // eight blends in 8 bits round apart by a few steps
        outlined += baked[i] != plain[i];
    }
    EXPECT_EQ(off, 0) << "pixels unlike the eight-copy outline (worst by " << worst << ")";
    // Inside the letters the colour is the text's own, exactly: the bake is checked apart from
    // the drawing it is compared with above.
    const uint32_t own = argb(st.color);
    EXPECT_GT(std::count(plain.begin(), plain.end(), own), 200);
    EXPECT_GT(std::count(baked.begin(), baked.end(), own), 200);
    EXPECT_GT(outlined, 500) << "no outline drawn";
}

}  // namespace
}  // namespace pz::test
