#include "shop/skin_select.h"

#include "core/save_keys.h"

void PlayerSelect::onStart() {
    if (!enableSelectCharecter)
        ChangePlayerInMenu();
    else
        wear(slotOf(playerSelected));
}

void PlayerSelect::ChangePlayerInMenu() { wear(slotOf(keys::PlayerSelected.get())); }

void PlayerSelect::wear(int slot) {
    if (slot < 0) return;
    if (pz::SpriteRenderer* r = spriteRenderer.get(); r && slot < static_cast<int>(playersRenderer.size()))
        r->sprite = playersRenderer[slot];
    if (pz::Animator* a = anim.get(); a && slot < static_cast<int>(playersController.size()))
        a->setController(playersController[slot]);
}

// Slot order: Ninja, MaskMan, Ali, Can (not the enumeration's order).
namespace {
int dortluSlot(std::string_view n) {
    if (n == "Ninja") return 0;
    if (n == "MaskMan") return 1;
    if (n == "Ali") return 2;
    if (n == "Can") return 3;
    return -1;
}
int dortluSlot(PlayerSelect::Player p) {
    using P = PlayerSelect::Player;
    switch (p) {
    case P::Ninja:
        return 0;
    case P::MaskMan:
        return 1;
    case P::Ali:
        return 2;
    case P::Can:
        return 3;
    }
    return -1;
}
}  // namespace

int PlayerSelect::slotOf(std::string_view n) const { return dortluSlot(n); }
int PlayerSelect::slotOf(Player p) const { return dortluSlot(p); }
int PlayerSelect2::slotOf(std::string_view n) const { return n == "Can" ? -1 : dortluSlot(n); }
int PlayerSelect2::slotOf(Player p) const { return p == Player::Can ? -1 : dortluSlot(p); }
