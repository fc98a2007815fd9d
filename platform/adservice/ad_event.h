#pragma once
// Events of the advertising service's objects, shaped like a mobile ad SDK's: handlers are
// subscribed and unsubscribed by identity (their owner and which handler), and every event
// arrives on the main loop, never from inside the call that caused it.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/handle.h"

namespace pz {

/// Where a banner sits on the screen.
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

/// The positions by the names scene files give them.
inline std::vector<std::pair<std::string, AdPosition>> adPositionNames() {
    return {{"Top", AdPosition::Top},
            {"Bottom", AdPosition::Bottom},
            {"TopLeft", AdPosition::TopLeft},
            {"TopRight", AdPosition::TopRight},
            {"BottomLeft", AdPosition::BottomLeft},
            {"BottomRight", AdPosition::BottomRight},
            {"Center", AdPosition::Center}};
}

/// The standard banner (320×50 at the phone's scale) or a smart banner (the full width).
enum class AdSize { Banner, SmartBanner };

/// A default ad request: no targeting, no extras.
struct AdRequest {
    static AdRequest build() { return {}; }
};

/// What a rewarded ad pays: a type text and an amount.
struct AdReward {
    std::string type;
    double amount = 0;
};

struct AdError {
    std::string message;
};

/// A handler's identity: the object that subscribed it and which of its handlers it is.
struct HandlerKey {
    const void* owner = nullptr;
    int id = 0;
    bool operator==(const HandlerKey&) const = default;
};

template <class... A>
class AdEvent {
  public:
    /// Subscribes `fn` under `key`; a key already subscribed stays subscribed once. When
    /// `guard` is set, the handler is skipped once that entity is gone.
    void add(HandlerKey key, std::function<void(A...)> fn, EntityRef guard = {}) {
        if (has(key)) return;
        handlers_.push_back({key, std::move(fn), guard, guard.index != 0});
    }
    void remove(HandlerKey key) {
        handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [&](const H& h) { return h.key == key; }),
                        handlers_.end());
    }
    /// Drops every handler of this owner.
    void removeOwner(const void* owner) {
        handlers_.erase(
            std::remove_if(handlers_.begin(), handlers_.end(), [&](const H& h) { return h.key.owner == owner; }),
            handlers_.end());
    }
    bool has(HandlerKey key) const {
        return std::any_of(handlers_.begin(), handlers_.end(), [&](const H& h) { return h.key == key; });
    }
    size_t count() const { return handlers_.size(); }
    void clear() { handlers_.clear(); }

    /// Calls every handler subscribed now; handlers may (un)subscribe while it runs.
    void fire(A... a) const {
        std::vector<H> now = handlers_;
        for (auto& h : now) {
            if (!has(h.key)) continue;  // removed by an earlier handler of this event
            if (h.guarded && !h.guard.alive()) continue;
            h.fn(a...);
        }
    }

  private:
    struct H {
        HandlerKey key;
        std::function<void(A...)> fn;
        EntityRef guard;
        bool guarded;
    };
    std::vector<H> handlers_;
};

}  // namespace pz
