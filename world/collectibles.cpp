#include "world/collectibles.h"

#include <cstdio>
#include <string>

#include "core/audio_manager.h"
#include "core/running_totals.h"
#include "core/save_keys.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/physics/collider2d.h"
#include "platform/render/sprite_renderer.h"
#include "world/level_props.h"

namespace {

bool isHero(const pz::Collider2D& c) { return c.entity().compareTag("Player"); }

void show(const pz::Ref<pz::Text>& t, const std::string& s) {
    if (t) t->text = s;
}

}  // namespace

// ---- Fruit2 ----

void Fruit2::describe(pz::Describe<Fruit2>& d) {
    d.enumField("type", &Fruit2::type,
                {{"one", Amount::one}, {"ten", Amount::ten}, {"thirty", Amount::thirty}, {"fifty", Amount::fifty}})
        .field("coinCount", &Fruit2::coinCount)
        .field("coinText", &Fruit2::coinText)
        .op("AddCoin", &Fruit2::AddCoin)
        .op("Add10Coins", &Fruit2::Add10Coins);
}

void Fruit2::onStart() { coinCount = keys::FruitToplam.get(); }

void Fruit2::onPhysicsStep() {
    // Shows the total, then follows the store: every fruit catches up one step later.
    show(coinText, std::to_string(coinCount));
    coinCount = keys::FruitToplam.get();
}

void Fruit2::onTriggerBegin(pz::Collider2D& other) {
    // A fruit counts once: a second collider of the hero, or the hero stepping out and back in
    // during the vanishing half second, would otherwise pay it again.
    if (collected_ || !isHero(other)) return;
    collected_ = true;
    switch (type) {
    case Amount::ten:
        Add10Coins();
        pz::log("Onluk Değdi");
        break;
    case Amount::one:
        AddCoin();
        pz::log("Birlik Değdi");
        break;
    default:
        break;
    }
    pz::Engine::get().destroy(entity(), 0.5f);
}

void Fruit2::AddCoin() {
    coinCount = saturatingAdd(keys::FruitToplam.get(), 1);
    show(coinText, std::to_string(coinCount));
    keys::FruitToplam.set(coinCount);
}

void Fruit2::Add10Coins() {
    coinCount = saturatingAdd(keys::FruitToplam.get(), 10);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", coinCount);
    show(coinText, buf);
    keys::FruitToplam.set(coinCount);
}

// ---- FruitCollected, FruitAnim, AltinBoxArkaAnim ----

void FruitCollected::onTriggerBegin(pz::Collider2D& other) {
    if (!isHero(other) || entity().destroyed()) return;
    if (auto* sr = getComponent<pz::SpriteRenderer>()) sr->setEnabled(false);
    if (!entity().children().empty())
        if (pz::Entity* c = entity().children().front().get()) c->setActive(true);
    AudioManager::PlaySound(AudioManager::main ? AudioManager::main->RekatAlma : nullptr, 1);
    pz::Engine::get().destroy(entity(), 0.5f);
}

void FruitAnim::describe(pz::Describe<FruitAnim>& d) {
    d.field("animator", &FruitAnim::animator, pz::animatorWith({"CollectedAnim"}));
}

void FruitAnim::onTriggerBegin(pz::Collider2D& other) {
    if (isHero(other) && animator) animator->Play("CollectedAnim");
}

void AltinBoxArkaAnim::describe(pz::Describe<AltinBoxArkaAnim>& d) {
    d.field("animator", &AltinBoxArkaAnim::animator, pz::animatorWith({"CollectedAnim"}));
}

void AltinBoxArkaAnim::onTriggerBegin(pz::Collider2D& other) {
    if (isHero(other) && animator) animator->Play("CollectedAnim");
}

// ---- FruitManager ----

void FruitManager::describe(pz::Describe<FruitManager>& d) {
    d.field("fruitParent", &FruitManager::fruitParent)
        .field("levelTamamlamaMesaj", &FruitManager::levelTamamlamaMesaj)
        .field("totalFruits", &FruitManager::totalFruits)
        .field("fruitCollected", &FruitManager::fruitCollected)
        .field("totalFruitsInLevel", &FruitManager::totalFruitsInLevel)
        .op("AllFruitCollected", &FruitManager::AllFruitCollected)
        .op("ChangeScene", &FruitManager::ChangeScene);
}

int FruitManager::fruitsLeft() const {
    const pz::Entity& parent = fruitParent ? *fruitParent : entity();
    int n = 0;
    for (auto& c : parent.children())
        if (c.alive() && !c->destroyed()) ++n;
    return n;
}

void FruitManager::onStart() { totalFruitsInLevel = fruitsLeft(); }

void FruitManager::onFrame() {
    AllFruitCollected();
    show(totalFruits, std::to_string(totalFruitsInLevel));
    show(fruitCollected, std::to_string(fruitsLeft()));
}

void FruitManager::AllFruitCollected() {
    if (fruitsLeft() == 0 && levelTamamlamaMesaj) levelTamamlamaMesaj->entity().setActive(true);
}

void FruitManager::ChangeScene() { loadNextBuildScene(); }

// ---- coins ----

void CoinScript::onTriggerBegin(pz::Collider2D& other) {
    // Already taken this frame (by another collider touching it in the same step).
    if (entity().destroyed()) return;
    addTo(GameControlTotals::moneyAmount, 1);
    pz::Engine::get().destroy(entity());
}

void CoinManager::describe(pz::Describe<CoinManager>& d) {
    d.field("txtCoin", &CoinManager::txtCoin).op("GiveCoin", &CoinManager::GiveCoin);
}

void CoinManager::onStart() { txtCoin = getComponent<pz::Text>(); }

void CoinManager::onFrame() { show(txtCoin, "Coin : " + std::to_string(keys::Coin.get())); }

void CoinManager::GiveCoin() { keys::Coin.set(1000); }
