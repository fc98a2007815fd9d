#pragma once
// The UI's service: lays out every canvas, hit-tests the pointers against what is shown
// (top-most first), turns a press and release of one pointer on the same button into a click
// dispatched after the game's frame calls (several fingers may hold or tap buttons at once),
// feeds typed text to the focused input field, and draws the canvases over the world. It also
// answers input scripts' "click PATH" and "type PATH TEXT".
//
// Add it after the InputSystem (it reads the pointer the input system has just polled) and
// after the Renderer (it draws as one of the renderer's layers).
#include <vector>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/render/camera_math.h"
#include "platform/render/draw_list.h"

namespace pz {

class Button;
class Canvas;
class InputField;
class Renderer;

class UISystem : public System, public DrawLayer {
  public:
    /// Draws through `renderer` (default: the current one; none: no drawing, layout at 1280×720).
    explicit UISystem(Renderer* renderer = nullptr);
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    void beginFrame() override;
    void afterFrameCalls() override;
    void drawLayer(Renderer& r) override;
    void hashLayer(StateHash& h) override;

    /// One laid-out element: its window rectangle and its canvas scale.
    struct Node {
        Entity* entity;
        Rect rect;
        float scale;
    };
    /// Everything shown, in drawing order (last is on top).
    std::vector<Node> layout();
    /// Window rectangle of an entity under a canvas (empty when not shown).
    Rect rectOf(const Entity& e);

    /// Script and test entry points: press-and-release a button as a finger would (false when
    /// there is no Button at the path); focus a field and type into it.
    bool clickPath(const std::string& path);
    bool typePath(const std::string& path, const std::string& text);
    InputField* focusedField() const;
    /// The button or field a press at `p` would go to (null: none, or a blocker took it).
    Entity* controlAt(Vec2 p);

  private:
    struct Hit {
        Entity* entity = nullptr;  // top-most element under the point
        Button* button = nullptr;
        InputField* field = nullptr;
    };
    /// A pointer that went down on a button, until it lets go.
    struct Hold {
        bool finger = false;
        std::int64_t id = 0;
        EntityRef button;
    };
    Hit hitTest(Vec2 p);
    void scrollPages(Vec2 p);
    void focus(InputField* f);
    Rect viewport() const;
    void pointerPressed(const Input::Pointer& p);
    void pointerReleased(const Input::Pointer& p);
    void endHold(size_t index, bool click);
    bool held(const Button& b) const;
    const Input::Pointer* pointerOf(const Hold& h) const;
    void updateLooks();
    /// On-screen joysticks: a pointer that went down on one drags it until it lets go.
    bool grabStick(const Input::Pointer& p, Entity* hit);
    void followSticks();

    Renderer* renderer_;
    EntityRef focused_;
    std::vector<Hold> holds_;
    std::vector<Hold> sticks_;       // `button` is the joystick's entity
    std::vector<EntityRef> lit_;     // buttons whose looks were set last frame
    std::vector<EntityRef> clicks_;  // to dispatch after the frame calls
    EntityRef dragging_;             // the TextPage a finger is dragging
    float dragY_ = 0;
};

}  // namespace pz
