#pragma once
// The runtime every component lives in: the entity store, the frame loop, scheduled calls,
// routines, and the services (systems) that platform/ plugs in: physics, input, drawing,
// audio, web, scene loading. One Engine is live at a time (Engine::get()).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/entity.h"

namespace pz {

/// A platform service driven by the loop. Hooks run in the frame order of component.h.
class System {
  public:
    virtual ~System() = default;
    virtual void beginFrame() {}           // input poll, web pump
    virtual void physicsStep(float dt) {}  // after every onPhysicsStep of this step
    virtual void afterFrameCalls() {}      // after onLateFrame
    /// Around the draw: `alpha` is where the drawn moment falls between the last two physics
    /// states (0 the older, 1 the newer). What is placed for the draw is put back after it.
    virtual void beforeDraw(float alpha) {}
    virtual void draw() {}
    virtual void afterDraw() {}
    virtual void endFrame() {}  // after destroys: scene loads
    /// After a frame that was shown (drawn or not): frame pacing.
    virtual void endDisplayFrame() {}
    virtual void entityDestroyed(Entity&) {}
};

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The live engine.
    static Engine& get();
    static Engine* current();

    // ---- entities ----
    /// A new entity (active, not yet created: its components get onCreate at awaken() or at the
    /// start of the next frame, whichever comes first).
    Entity& createEntity(std::string name, Entity* parent = nullptr);
    /// Calls onCreate on the tree's components (active ones) now.
    void awaken(Entity& root);
    /// Marks the entity (and its children) for destruction at the end of this frame.
    void destroy(Entity& e);
    /// Destroys after `secs` of scaled time.
    void destroy(Entity& e, float secs);
    /// Frees a tree now (loads and tests only; never during a frame's component calls).
    void destroyImmediate(Entity& e);
    /// The same for several trees together, in one pass over the engine's lists (a scene's
    /// roots: freeing N entities costs O(N), not O(N²)).
    void destroyImmediate(const std::vector<Entity*>& tops);

    Entity* resolve(uint32_t index, uint32_t gen) const;
    /// First active entity with this name.
    Entity* find(std::string_view name) const;
    /// "Canvas/Panel/Button" from a root, inactive entities included.
    Entity* findPath(std::string_view path) const;
    Entity* findWithTag(std::string_view tag) const;
    std::vector<Entity*> findAllWithTag(std::string_view tag) const;
    std::vector<Entity*> roots() const;
    /// Every live entity, parents before children, in creation order of the roots.
    void forEachEntity(const std::function<void(Entity&)>& fn) const;
    size_t entityCount() const;
    /// Every live component of type T (inactive entities included).
    template <class T>
    std::vector<T*> findAll() const {
        std::vector<T*> out;
        forEachEntity([&](Entity& e) {
            for (T* t : e.getComponents<T>()) out.push_back(t);
        });
        return out;
    }

    // ---- loop ----
    /// One frame of `dt` real seconds (capped at 0.1): one tick of the frame logic, drawn.
    /// `draw` false runs the tick without drawing (a window catching up on its fixed tick).
    void frame(float dt, bool draw = true);
    /// Draws the world as it stands without running a tick: `ahead` real seconds past the last
    /// tick, so moving bodies are placed that much further between their physics states.
    void drawOnly(float ahead);
    /// Runs fixed physics steps only (tests).
    void physicsSteps(int n);
    void addSystem(System* s);
    void removeSystem(System* s);
    long frameIndex() const { return frameIndex_; }
    /// Windowed runs: realtimeSinceStartup follows the wall clock from now on. Off (headless),
    /// it is the sum of the capped frame times, so a run replays exactly.
    void useWallClock(bool on);
    /// The scaled time gathered toward the next physics step, as a share of the step (0..1).
    float interpolationAlpha() const;
    /// Destroys every root not kept across loads (scene unload), now.
    void clearScene();

    // Engine-internal, used by Component.
    void schedule(Component* c, std::function<void()> fn, double due, float rate);
    void cancelScheduled(Component* c);
    bool hasScheduled(const Component* c) const;
    void componentAttached(Component& c);
    void queueStart(Component& c);
    void addRoutineHolder(Component* c);
    bool inEndOfFramePhase() const { return endPhase_; }

  private:
    friend class Entity;
    struct Slot {
        std::unique_ptr<Entity> e;
        uint32_t gen = 1;
    };
    struct Scheduled {
        Component* comp;
        EntityRef owner;
        std::function<void()> fn;
        double due;
        float rate;
        uint64_t order;
    };
    struct DelayedDestroy {
        EntityRef e;
        double due;
    };

    void startPending();
    void drawAt(float alpha);
    void runScheduled();
    void runRoutines(bool endOfFrame);
    void flushDestroys();
    void freeTrees(const std::vector<Entity*>& tree, const std::unordered_set<Entity*>& entities);
    void markTree(Entity& e);
    template <class F>
    void forStarted(F&& f);

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<EntityRef> roots_;
    std::vector<Component*> live_;     // started components, in start order
    std::vector<Component*> pending_;  // created, waiting for onStart
    std::vector<EntityRef> toDestroy_;
    std::vector<DelayedDestroy> delayedDestroy_;
    std::vector<Scheduled> scheduled_;
    std::vector<System*> systems_;
    std::vector<Entity*> unawake_;
    std::vector<Component*> routineHolders_;
    bool endPhase_ = false;
    uint64_t scheduleOrder_ = 0;
    long frameIndex_ = 0;
    double physicsAccumulator_ = 0;
    bool inFrame_ = false;
    bool wallClock_ = false;
    double wallClockBase_ = 0;  // realtimeSinceStartup when the wall clock took over, minus its reading then
};

}  // namespace pz
