#pragma once
// The character catalogue: entries bought with the stored "Coin" and then selected; the
// selected id ("PlayerID") is the character the play scene spawns.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/scene/loader.h"
#include "platform/scene/registry.h"
#include "platform/ui/text.h"

class ShopDetailPage : public pz::Component {
  public:
    std::string playerDataDetail;
    int id = 0;
    /// The price in gold.
    int price = 0;
    /// 1 when the store holds `playerDataDetail` as bought, else 0.
    int isBought = 0;

    void onFrame() override;
    void SetPurchase(int value);

    static void describe(pz::Describe<ShopDetailPage>& d) {
        d.field("playerDataDetail", &ShopDetailPage::playerDataDetail)
            .field("id", &ShopDetailPage::id)
            .field("price", &ShopDetailPage::price)
            .field("isBought", &ShopDetailPage::isBought)
            .op("SetPurchase", &ShopDetailPage::SetPurchase);
    }
};

class ButtonPurchase : public pz::Component {
  public:
    /// The notice a refused purchase shows for 1.5 s, and its text (what the coins lack).
    pz::EntityRef bakiyeYok;
    pz::Ref<pz::Text> bakiyeYokMetni;

    void ButtonPurchaseManager();
    void Duzelt();
    static void describe(pz::Describe<ButtonPurchase>& d) {
        d.field("bakiyeYok", &ButtonPurchase::bakiyeYok)
            .field("bakiyeYokMetni", &ButtonPurchase::bakiyeYokMetni)
            .op("ButtonPurchaseManager", &ButtonPurchase::ButtonPurchaseManager)
            .op("Duzelt", &ButtonPurchase::Duzelt);
    }

  private:
    void eksikGoster(int jeton);
};

class ButtonSelect : public pz::Component {
  public:
    void BtnPlayerSelector();
    void BtnDefaultPlayerSelector();
    static void describe(pz::Describe<ButtonSelect>& d) {
        d.op("BtnPlayerSelector", &ButtonSelect::BtnPlayerSelector)
            .op("BtnDefaultPlayerSelector", &ButtonSelect::BtnDefaultPlayerSelector);
    }
};

class ButtonController : public pz::Component {
  public:
    pz::Ref<pz::Text> txtButton;

    void onFrame() override;
    void BtnController();

    static void describe(pz::Describe<ButtonController>& d) {
        d.field("txtButton", &ButtonController::txtButton).op("BtnController", &ButtonController::BtnController);
    }
};

/// Erases the whole store, but only once the player confirms on `onayPanel`.
class ButtonReset : public pz::Component {
  public:
    pz::EntityRef onayPanel;

    /// Opens the confirmation (erases at once when the scene gives none).
    void BtnReset();
    /// The confirmation's yes: erase every key.
    void BtnResetOnay();
    void BtnResetVazgec();

    static void describe(pz::Describe<ButtonReset>& d) {
        d.field("onayPanel", &ButtonReset::onayPanel)
            .op("BtnReset", &ButtonReset::BtnReset)
            .op("BtnResetOnay", &ButtonReset::BtnResetOnay)
            .op("BtnResetVazgec", &ButtonReset::BtnResetVazgec);
    }
};

class TextManager : public pz::Component {
  public:
    std::vector<pz::Ref<pz::Text>> texts;
    std::string select = "Select";
    std::string selected = "Selected";
    int id = 0;

    void onStart() override;
    void TextSelector();

    static void describe(pz::Describe<TextManager>& d) {
        d.field("texts", &TextManager::texts)
            .field("select", &TextManager::select)
            .field("selected", &TextManager::selected)
            .field("id", &TextManager::id)
            .op("TextSelector", &TextManager::TextSelector);
    }
};

class PlayerCreator : public pz::Component {
  public:
    std::vector<pz::TemplateRef> playerTemplates;
    int id = 0;

    void onStart() override;

    static void describe(pz::Describe<PlayerCreator>& d) {
        d.field("playerTemplates", &PlayerCreator::playerTemplates).field("id", &PlayerCreator::id);
    }
};

/// The stored "PlayerID" when it names one of `count` characters; else 0, logged (an older or
/// edited save).
int secilenKarakter(int count, const char* who);
