#pragma once
// The scenes' panels, as the layout checks (native and in the page) find them: what a scene
// builds with the panel picture, takes presses and hides at load (a card inside a panel is part
// of it); and what stays in reach over an open panel.
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace pz::panels {

// A panel that lets presses through (a sign shown while the hero stands at it) is no dialog.
inline bool isPanel(const Entity& e) {
    const Image* img = e.getComponent<Image>();
    if (!img || !img->sprite || e.activeSelf() || !img->raycastTarget) return false;
    const std::string& s = img->sprite->path;
    return s.size() >= 9 && s.compare(s.size() - 9, 9, "panel.png") == 0;
}

inline bool under(const Entity* e, const Entity& root) {
    for (; e; e = e->parent())
        if (e == &root) return true;
    return false;
}

// The TR / EN switch stays in reach over a panel on purpose: the open panel can be read in
// the other language.
inline bool switchesLanguage(const Entity& e) {
    const Button* b = e.getComponent<Button>();
    if (!b || b->onClick.empty()) return false;
    for (const OpCall& c : b->onClick)
        if (c.op != "DilDegistir") return false;
    return true;
}

inline std::vector<Entity*> panelsOf(Engine& engine) {
    std::vector<Entity*> out;
    engine.forEachEntity([&](Entity& e) {
        if (!isPanel(e)) return;
        for (Entity* p : out)
            if (under(&e, *p)) return;
        out.push_back(&e);
    });
    return out;
}

}  // namespace pz::panels
