// Fruit, the level's fruit counter, collected animations and coins.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "core/running_totals.h"
#include "core/save_keys.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/text.h"
#include "tests/world/world_fixture.h"
#include "world/collectibles.h"

using namespace worldtest;

namespace {

class CollectTest : public WorldTest {
  protected:
    pz::Text& label(const char* name) { return entity(name).addComponent<pz::Text>(); }

    Fruit2& fruit(Vec2 at, Fruit2::Amount type, pz::Text* text = nullptr, pz::Entity* parent = nullptr) {
        pz::Entity& e = entity("Fruit", at, parent);
        e.tag = "Fruit";
        box(e, {0.4f, 0.4f}, true);
        auto& f = e.addComponent<Fruit2>();
        f.type = type;
        f.coinText = text;
        if (!parent) engine().awaken(e);
        return f;
    }
    /// A hero resting (no gravity) where it stands.
    pz::Entity& heroAt(Vec2 at) { return hero(at, 0); }
};

TEST_F(CollectTest, FruitAddsItsWorthToTheStoredTotalAndVanishesHalfASecondLater) {
    struct Case {
        Fruit2::Amount type;
        int stored;
        const char* shown;
        const char* logLine;
    } cases[] = {
        {Fruit2::Amount::one, 8, "8", "Birlik Değdi"},
        {Fruit2::Amount::ten, 17, "17", "Onluk Değdi"},
        {Fruit2::Amount::thirty, 7, "7", nullptr},
        {Fruit2::Amount::fifty, 7, "7", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        pz::Log::clear();
        keys::FruitToplam.set(7);
        pz::Text& shown = label("FruitText");
        Fruit2& f = fruit({0, 0}, c.type, &shown);
        pz::EntityRef fe = f.entityRef();
        h.frames(1);
        shown.text.clear();
        pz::Entity& hr = heroAt({0, 0});
        for (int i = 0; i < 3 && keys::FruitToplam.get() == 7; ++i) h.frames(1);
        EXPECT_EQ(keys::FruitToplam.get(), c.stored);
        EXPECT_EQ(shown.text, c.shown);
        if (c.logLine) {
            EXPECT_TRUE(h.logged(c.logLine));
        }
        h.seconds(0.4f);
        EXPECT_TRUE(fe.alive());
        h.seconds(0.15f);
        EXPECT_FALSE(fe.alive());
        engine().destroyImmediate(hr);
        engine().destroyImmediate(shown.entity());
    }
}

TEST_F(CollectTest, TwoFruitsTouchedInOneStepBothCount) {
    keys::FruitToplam.set(7);
    pz::Text& a = label("A");
    fruit({0, 0}, Fruit2::Amount::one, &a);
    fruit({0.1f, 0}, Fruit2::Amount::one);
    h.frames(1);
    heroAt({0, 0});
    h.frames(3);
    EXPECT_EQ(keys::FruitToplam.get(), 9);
    h.frames(3);
    EXPECT_EQ(a.text, "9") << "every fruit's label follows the stored total";
}

TEST_F(CollectTest, FruitCountsOnceEvenWhenTouchedAgainWhileVanishing) {
    keys::FruitToplam.set(0);
    fruit({0, 0}, Fruit2::Amount::ten);
    h.frames(1);
    pz::Entity& hr = heroAt({0, 0});
    box(hr, {0.3f, 0.3f}).offset = {0, -0.3f};  // a second collider on the hero
    h.frames(3);
    rb(hr).moveTo({3, 0});
    h.frames(3);
    rb(hr).moveTo({0, 0});
    h.frames(3);
    EXPECT_EQ(keys::FruitToplam.get(), 10);
}

TEST_F(CollectTest, OnlyTheHeroPicksFruitButAnythingPicksACoin) {
    keys::FruitToplam.set(7);
    GameControlTotals::moneyAmount = 4;
    Fruit2& f = fruit({0, 0}, Fruit2::Amount::one);
    pz::EntityRef fe = f.entityRef();
    pz::Entity& c = entity("Coin", {3, 0});
    box(c, {0.4f, 0.4f}, true);
    c.addComponent<CoinScript>();
    pz::EntityRef coin = c.ref();
    engine().awaken(c);
    h.frames(1);
    for (Vec2 at : {Vec2{0, 0}, Vec2{3, 0}}) {
        pz::Entity& crate = entity("Crate", at);
        body(crate, pz::BodyType::Dynamic, 0);
        box(crate, {0.5f, 0.5f});
        box(crate, {0.2f, 0.2f}).offset = {0.1f, 0};  // two colliders touching at once
        engine().awaken(crate);
    }
    h.seconds(1);
    EXPECT_TRUE(fe.alive());
    EXPECT_EQ(keys::FruitToplam.get(), 7);
    EXPECT_FALSE(coin.alive());
    EXPECT_EQ(GameControlTotals::moneyAmount, 5);
}

TEST_F(CollectTest, ManagerCountsItsFruitsAndShowsTheMessageWhenNoneAreLeft) {
    pz::Entity& m = entity("Fruits");
    auto& fm = m.addComponent<FruitManager>();
    pz::Text& total = label("Total");
    pz::Text& left = label("Left");
    pz::Text& done = label("Done");
    done.entity().setActive(false);
    fm.totalFruits = &total;
    fm.fruitCollected = &left;
    fm.levelTamamlamaMesaj = &done;
    std::vector<pz::EntityRef> fruits;
    for (int i = 0; i < 5; ++i) fruits.push_back(fruit({i * 2.f, 0}, Fruit2::Amount::one, nullptr, &m).entityRef());
    engine().awaken(m);
    h.frames(2);
    EXPECT_EQ(total.text, "5");
    EXPECT_EQ(left.text, "5");
    EXPECT_FALSE(done.entity().activeSelf());

    pz::Entity& hr = heroAt({0, 0});
    h.frames(2);
    rb(hr).moveTo({2, 0});
    h.seconds(0.7f);
    EXPECT_EQ(total.text, "5");
    EXPECT_EQ(left.text, "3");
    EXPECT_FALSE(done.entity().activeSelf());

    for (float x : {4.f, 6.f, 8.f}) {
        rb(hr).moveTo({x, 0});
        h.frames(3);
    }
    h.seconds(0.6f);
    EXPECT_EQ(left.text, "0");
    EXPECT_TRUE(done.entity().activeSelf());
    h.seconds(1);
    EXPECT_TRUE(done.entity().activeSelf());
}

TEST_F(CollectTest, ManagerWithoutFruitsShowsItsMessageFromTheFirstFrame) {
    pz::Entity& m = entity("Fruits");
    auto& fm = m.addComponent<FruitManager>();
    pz::Text& done = label("Done");
    done.entity().setActive(false);
    fm.levelTamamlamaMesaj = &done;
    engine().awaken(m);
    h.frames(1);
    EXPECT_TRUE(done.entity().activeSelf());
}

TEST_F(CollectTest, VanishingFruitHidesShowsItsChildAndPlaysItsSound) {
    AudioManager& am = audio();
    pz::Entity& e = entity("Fruit");
    e.addComponent<pz::SpriteRenderer>();
    box(e, {0.4f, 0.4f}, true);
    pz::Entity& sparkle = entity("Sparkle", {}, &e);
    sparkle.setActive(false);
    e.addComponent<FruitCollected>();
    pz::EntityRef fe = e.ref();
    engine().awaken(e);
    h.frames(1);
    heroAt({0, 0});
    h.frames(3);
    EXPECT_FALSE(e.getComponent<pz::SpriteRenderer>()->enabled());
    EXPECT_TRUE(sparkle.activeSelf());
    EXPECT_EQ(sounds(am.RekatAlma), 1);
    h.seconds(0.5f);
    EXPECT_FALSE(fe.alive());
}

TEST_F(CollectTest, CollectedAnimationsPlayOnTheHerosTouch) {
    pz::Entity& a = entity("Apple", {0, 0});
    box(a, {0.4f, 0.4f}, true);
    auto& fa = a.addComponent<FruitAnim>();
    fa.animator = &animator(a, "anim/fruit_apple.json");
    pz::Entity& b = entity("Back", {0, 0});
    box(b, {0.4f, 0.4f}, true);
    auto& ba = b.addComponent<AltinBoxArkaAnim>();
    ba.animator = &animator(b, "anim/fruit_apple.json");
    engine().awaken(a);
    engine().awaken(b);
    h.frames(1);
    heroAt({0, 0});
    h.frames(3);
    EXPECT_EQ(fa.animator->currentState(), "CollectedAnim");
    EXPECT_EQ(ba.animator->currentState(), "CollectedAnim");
}

TEST_F(CollectTest, CoinLabelShowsTheStoredCoinsAndGiveCoinSetsAThousand) {
    pz::Entity& e = entity("CoinLabel");
    e.addComponent<pz::Text>();
    auto& cm = e.addComponent<CoinManager>();
    engine().awaken(e);
    h.frames(1);
    EXPECT_EQ(cm.txtCoin->text, "Coin : 0");
    cm.GiveCoin();
    h.frames(1);
    EXPECT_EQ(cm.txtCoin->text, "Coin : 1000");
    EXPECT_EQ(keys::Coin.get(), 1000);
}

}  // namespace

namespace {

// Totals at either end of int: a fruit (one or ten) and a coin stop at 2^31-1, and from a
// stored -2^31 they rise without tripping an overflow.
TEST_F(CollectTest, PickupsAtTheEndsOfIntNeverWrap) {
    const int top = std::numeric_limits<int>::max(), bottom = std::numeric_limits<int>::min();
    for (const int start : {top - 1, bottom}) {
        for (Fruit2::Amount type : {Fruit2::Amount::one, Fruit2::Amount::ten}) {
            SCOPED_TRACE(std::to_string(start) + (type == Fruit2::Amount::one ? " one" : " ten"));
            keys::FruitToplam.set(start);
            fruit({0, 0}, type).AddCoin();
            const int step = type == Fruit2::Amount::one ? 1 : 10;
            if (type == Fruit2::Amount::ten) fruit({0, 0}, type).Add10Coins();
            const long long want = static_cast<long long>(start) + (type == Fruit2::Amount::one ? 1 : 1 + step);
            EXPECT_EQ(keys::FruitToplam.get(), int(std::min<long long>(want, top)));
        }
        GameControlTotals::moneyAmount = start;
        for (int i = 0; i < 2; ++i) {
            pz::Entity& c = entity("Coin", {0, 0});
            auto& touched = box(c, {0.4f, 0.4f}, true);
            engine().awaken(c);
            c.addComponent<CoinScript>().onTriggerBegin(touched);
        }
        EXPECT_EQ(GameControlTotals::moneyAmount, start == top - 1 ? top : start + 2);
    }
}

}  // namespace
