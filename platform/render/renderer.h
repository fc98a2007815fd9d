#pragma once
// The renderer: owns the window (or, headless, an offscreen software surface of the chosen
// size), draws the world through the main camera, then the screen layers (UI), and paces
// frames by the clock to the display's rate. A frame where nothing moved or changed is not
// drawn again, so an idle menu costs little; headless runs draw only when a picture is asked
// for (screenshot, tests). The window is shown once its first frame is drawn.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/render/camera_math.h"
#include "platform/render/draw_list.h"
#include "platform/render/frame_stats.h"
#include "platform/render/text_style.h"

namespace pz {

class Sprite;

struct RendererOptions {
    bool headless = true;
    int width = 1280, height = 720;
    std::string title = "Pilot Zarvok";
    /// Windowed: ask for a present that waits for the display. Frames are paced by the clock
    /// all the same unless presents are seen to wait.
    bool vsync = true;
    /// Windowed: frames a second to pace to; 0 is the display's refresh rate (60 when unknown).
    double frameRate = 0;
    /// Windowed: draw with SDL's software renderer onto the window surface (no GL at all).
    /// The game's frames cost 2–3 ms that way, and it spares the ~100 ms and ~95 MB a GL
    /// driver costs at start where the GL is itself a software rasteriser (Xvfb, llvmpipe).
    /// Off: the GPU renderer with vsync (the setting "renderer": "accelerated").
    bool software = true;
    /// Windowed: choose by the driver instead: the GPU renderer where a hardware GL driver
    /// exists, software where there is none or it is a software one (llvmpipe). The choice is
    /// logged. Without the setting "renderer" the game asks for this.
    bool chooseByDriver = false;
};

class Renderer : public System {
  public:
    /// Throws std::runtime_error when the window cannot be opened (suggesting --headless) or
    /// a font is missing (naming the file).
    explicit Renderer(const RendererOptions& o = {});
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    static Renderer* current();

    bool headless() const;
    /// Drawing surface size in pixels (the window's, when windowed).
    int width() const;
    int height() const;
    /// An offscreen surface takes a new size, as a window does when it is resized or leaves
    /// full screen (the caches start again); a window's size is the window's own.
    void resizeOffscreen(int w, int h);
    /// The view of the main camera now (position, letterboxed viewport).
    CameraView view() const;

    void draw() override;
    void endFrame() override;
    void endDisplayFrame() override;

    /// Draw every frame even headless or unchanged (benchmarks).
    void setDrawEveryFrame(bool on);
    /// Draws the next frame even if nothing changed.
    void requestRedraw();
    /// Draws the current state now (windowed: and shows it).
    void renderNow();
    /// Draws the current state and writes it as a PNG; throws std::runtime_error naming the file.
    /// Follows App's requests on the window: fullscreen, and the screen saver held off while
    /// the game asks never to sleep. endFrame calls it; windowless renderers have none.
    void applyAppRequests();
    /// What the window is now, as the video system reports it.
    bool windowFullscreen() const;
    static bool screenSaverEnabled();
    void screenshot(const std::string& path);
    /// 0xAARRGGBB at (x, y) of the last drawn frame (headless).
    uint32_t pixel(int x, int y) const;
    long framesDrawn() const;
    /// The period frames are paced to (seconds).
    double framePeriod() const;
    /// Per-scene frame times; the runtime names the scenes.
    FrameStats& frameStats();

    void addLayer(DrawLayer* l);
    void removeLayer(DrawLayer* l);

    // ---- drawing (during a frame's drawing) ----
    /// A sprite at its pivot, world units; negative scale mirrors.
    void drawSprite(const Sprite& s, Vec2 worldPos, float rotationDeg, Vec2 scale, Color tint, bool flipX = false,
                    bool flipY = false);
    /// Whether drawSprite of the sprite there, unturned, would cover the whole view.
    bool spriteCoversView(const Sprite& s, Vec2 worldPos, Vec2 scale, bool flipX = false, bool flipY = false) const;
    void fillWorldRect(Vec2 center, Vec2 size, Color c);
    /// Window pixels.
    void fillRect(const Rect& r, Color c);
    /// A sprite stretched into r; sliced keeps its border (scaled by borderScale) unstretched.
    void drawImage(const Sprite& s, const Rect& r, Color tint, bool sliced = false, float borderScale = 1);
    void drawText(std::string_view text, const Rect& r, const TextStyle& st);
    /// One line's size in pixels (rtl: Arabic, shaped).
    Vec2 measureText(std::string_view text, float px, bool bold = false, bool rtl = false);
    /// The font's line height in pixels.
    float lineHeight(float px, bool bold = false, bool rtl = false);
    /// Limits drawing to r (window pixels) until called with null.
    void setClip(const Rect* r);

    /// Text textures rendered so far (cache misses) and held now.
    size_t textRenders() const;
    size_t textCacheSize() const;
    /// Bytes of text textures held, and the bound they are kept under between frames.
    size_t textCacheBytes() const;
    static size_t textCacheBound();
    /// Bytes of scaled sprite copies and tiles held, and their bound (window areas: it follows
    /// the window's size).
    size_t spriteCopyBytes() const;
    size_t spriteCopyBound() const;
    /// Sprites whose decoded pixels the renderer holds for making copies.
    size_t spriteSourcesHeld() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace pz
