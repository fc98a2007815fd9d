#pragma once
// The skin selector on a hero entity: dresses it from the stored "PlayerSelected" (or from a
// fixed skin set in the scene) by swapping its sprite and animation controller.
#include <string_view>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/registry.h"

/// Four skins: "Ninja", "MaskMan", "Ali", "Can" in slots 0–3.
class PlayerSelect : public pz::Component {
  public:
    enum class Player { Ninja = 0, Ali = 1, MaskMan = 2, Can = 3 };

    bool enableSelectCharecter = false;
    Player playerSelected = Player::Ninja;
    pz::Ref<pz::Animator> anim;
    pz::Ref<pz::SpriteRenderer> spriteRenderer;
    std::vector<const pz::AnimatorController*> playersController;
    std::vector<const pz::Sprite*> playersRenderer;

    void onStart() override;
    /// Wears the stored choice; an unknown name leaves the entity as it is.
    void ChangePlayerInMenu();

    static void describe(pz::Describe<PlayerSelect>& d) { describeSelector(d); }

  protected:
    /// The skin slot of a stored name, or -1.
    virtual int slotOf(std::string_view name) const;
    /// The slot of the fixed skin, or -1.
    virtual int slotOf(Player p) const;
    void wear(int slot);

    template <class T>
    static void describeSelector(pz::Describe<T>& d) {
        d.field("enableSelectCharecter", &T::enableSelectCharecter)
            .enumField(
                "playerSelected", &T::playerSelected,
                {{"Ninja", Player::Ninja}, {"Ali", Player::Ali}, {"MaskMan", Player::MaskMan}, {"Can", Player::Can}})
            .field("anim", &T::anim)
            .field("spriteRenderer", &T::spriteRenderer)
            .field("playersController", &T::playersController)
            .field("playersRenderer", &T::playersRenderer)
            .op("ChangePlayerInMenu", &T::ChangePlayerInMenu);
    }
};

/// Three skins: no "Can". A doors' ResetPlayerSkin finds it as a PlayerSelect.
class PlayerSelect2 : public PlayerSelect {
  public:
    static void describe(pz::Describe<PlayerSelect2>& d) { describeSelector(d); }

  protected:
    int slotOf(std::string_view name) const override;
    int slotOf(Player p) const override;
};
