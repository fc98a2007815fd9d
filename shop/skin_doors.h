#pragma once
// The skin doors of the market: trigger zones that open a panel while the hero stands in
// them. The panels' buttons buy a skin with the stored gold and fruit, or choose an owned one.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/scene/registry.h"
#include "platform/ui/text.h"

/// Four skins with prices in gold and fruit.
class ChangeDoorSkins : public pz::Component {
  public:
    pz::Ref<pz::Text> toplamAltin;
    pz::Ref<pz::Text> toplamFruit;
    pz::EntityRef PlayerSecPanel;
    pz::EntityRef BakiyeYokYazi;
    /// The notice's text: says what a refused purchase lacks.
    pz::Ref<pz::Text> BakiyeYokMetni;
    bool inDoor = false;
    pz::EntityRef player;
    pz::Ref<pz::Text> SecildiText;
    pz::Ref<pz::Text> SecildiTextBlue;
    /// The owned flags, 1 when bought, else 0 (kept in the store).
    int Alindi = 0, AlindiKarakter = 0, AlindiBlue = 0, AlindiKarakterBlue = 0, AlindiCan = 0, AlindiKarakterCan = 0;
    /// What a bought skin's label reads.
    std::string alindiYazi = "BUYED";

    void onStart() override;
    void onFrame() override;
    void onTriggerBegin(pz::Collider2D& other) override;
    void onTriggerEnd(pz::Collider2D& other) override;

    void SetPlayerNinja();
    void SetPlayerAli();
    void SetPlayerMaskMan();
    void SetPlayerCan();
    void ResetPlayerSkin();
    void Duzelt();
    /// The panel's close button (and Esc): hidden until the hero walks into the door again.
    void PaneliKapat();

    static void describe(pz::Describe<ChangeDoorSkins>& d);

  private:
    struct Skin;
    void buyOrChoose(const Skin& s);
    void eksikGoster(int altin, int meyve);
};

/// The three-skin door: gold buys "Ali", and nothing else is sold here.
class ChangeDoorSkins2 : public pz::Component {
  public:
    pz::EntityRef PlayerSecPanel;
    bool inDoor = false;
    pz::EntityRef player;
    pz::Ref<pz::Text> SecildiText;
    /// The owned flags, 1 when bought, else 0 (kept in the store).
    int Alindi = 0, AlindiKarakter = 0;
    std::string alindiYazi = "ALINDI";

    void onStart() override;
    void onFrame() override;
    void onTriggerBegin(pz::Collider2D& other) override;
    void onTriggerEnd(pz::Collider2D& other) override;

    void SetPlayerNinja();
    void SetPlayerAli();
    void SetPlayerMaskMan();
    void ResetPlayerSkin();

    static void describe(pz::Describe<ChangeDoorSkins2>& d);
};

/// The side door that opens a market panel.
class MarketSolKapi : public pz::Component {
  public:
    pz::EntityRef MarketSecPanel;
    bool maarket = false;

    void onTriggerBegin(pz::Collider2D& other) override;
    void onTriggerEnd(pz::Collider2D& other) override;
    /// The panel's close button (and Esc): hidden until the hero walks into the door again.
    void PaneliKapat();

    static void describe(pz::Describe<MarketSolKapi>& d) {
        d.field("MarketSecPanel", &MarketSolKapi::MarketSecPanel)
            .field("maarket", &MarketSolKapi::maarket)
            .op("PaneliKapat", &MarketSolKapi::PaneliKapat);
    }
};
