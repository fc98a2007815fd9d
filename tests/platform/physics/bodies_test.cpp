// Rigid bodies: forces and mass, time scale, transforms moving bodies, the one-way platform,
// and the fields scenes set.
#include "physics_fixture.h"
#include "platform/physics/platform_effector2d.h"
#include "platform/scene/registry.h"

namespace pz::test {
namespace {

class Bodies : public PhysicsScene {};

TEST_F(Bodies, ForceActsForOneStepAndImpulseAtOnceWithTheBodysOwnMass) {
    struct Case {
        ForceMode mode;
        float mass;
        Vec2 size;
        float dv;
    } cases[] = {
        {ForceMode::Force, 1, {1, 1}, 2},  // 100 × 0.02 / 1
        {ForceMode::Force, 1, {3, 3}, 2},  // the collider's size does not change the mass
        {ForceMode::Force, 2, {1, 1}, 1}, {ForceMode::Impulse, 1, {1, 1}, 100}, {ForceMode::Impulse, 4, {0.5f, 2}, 25},
    };
    for (const Case& c : cases) {
        Entity& e = dynamicBox("B", {0, 0}, c.size);
        Rigidbody2D& body = rb(e);
        body.gravityScale = 0;
        body.mass = c.mass;
        frames(1);
        body.setVelocity({0, 0});
        body.addForce({0, 100}, c.mode);
        frames(1);
        EXPECT_FLOAT_EQ(body.velocity().y, c.dv) << "mass " << c.mass << " size " << c.size.x;
        EXPECT_FLOAT_EQ(body.velocity().x, 0);
        engine.destroyImmediate(e);
    }
}

TEST_F(Bodies, GravityScaleAndWorldGravity) {
    Entity& a = dynamicBox("A", {0, 0});
    Entity& b = dynamicBox("B", {5, 0});
    rb(b).gravityScale = 0.5f;
    frames(10);  // 0.2 s
    EXPECT_NEAR(rb(a).velocity().y, -9.81f * 0.2f, 1e-4);
    EXPECT_NEAR(rb(b).velocity().y, -9.81f * 0.1f, 1e-4);
    world.setGravity({0, 0});
    Vec2 v = rb(a).velocity();
    frames(5);
    EXPECT_EQ(rb(a).velocity(), v);
    EXPECT_LT(a.transform.position().y, 0);  // the body moved its entity
}

TEST_F(Bodies, TimeScaleZeroRunsNoSteps) {
    Entity& a = dynamicBox("A", {0, 3});
    frames(1);
    Vec2 p = a.transform.position();
    Time::timeScale = 0;
    frames(20);
    EXPECT_EQ(a.transform.position(), p);
    Time::timeScale = 1;
    frames(1);
    EXPECT_LT(a.transform.position().y, p.y);
}

TEST_F(Bodies, TransformMovesBodiesAndStaticColliders) {
    Entity& ground = box("Ground", {0, 0}, {4, 1});
    Entity& b = dynamicBox("Box", {0, 1.1f});
    frames(50);  // resting, asleep soon
    // Teleporting the body's entity moves the body.
    b.transform.localPosition = {20, 5};
    frames(1);
    EXPECT_NEAR(rb(b).position().x, 20, 1e-5);
    EXPECT_LT(b.transform.position().y, 5);
    // Moving the static ground under it catches it again.
    ground.transform.localPosition = {20, 0};
    frames(100);
    EXPECT_NEAR(b.transform.position().y, 1.0f, 0.02f);
    EXPECT_NEAR(b.transform.position().x, 20, 1e-3);
    // A body on a moved static column wakes up and falls.
    ground.transform.localPosition = {40, 0};
    frames(30);
    EXPECT_LT(b.transform.position().y, 0);
}

TEST_F(Bodies, AColliderFollowsTheBodyItBelongsToAsBodiesComeAndParentsChange) {
    // A collider keeps its body between syncs; a body made later or a new parent is seen.
    Entity& crate = box("Crate", {0, 5});
    frames(1);
    Collider2D* c = crate.getComponent<BoxCollider2D>();
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    Entity& cart = dynamicBox("Cart", {3, 5});
    crate.setParent(&cart, true);
    EXPECT_EQ(c->attachedRigidbody(), &rb(cart)) << "a new parent";
    Rigidbody2D& own = crate.addComponent<Rigidbody2D>();
    engine.awaken(crate);
    EXPECT_EQ(c->attachedRigidbody(), &own) << "a body added to the entity itself";
    // Unparented and the cart gone: the crate falls on its own body.
    crate.setParent(nullptr, true);
    engine.destroyImmediate(cart);
    EXPECT_EQ(c->attachedRigidbody(), &own);
    float y = crate.transform.position().y;
    frames(10);
    EXPECT_LT(crate.transform.position().y, y);
}

TEST_F(Bodies, RotationSetByTheGameSurvivesStepsOfAFrozenBody) {
    box("Ground", {0, 0}, {10, 1});
    Entity& hero = dynamicBox("Hero", {0, 1.1f});
    rb(hero).freezeRotation = true;
    frames(5);
    for (float deg : {10.f, -10.f, 10.f}) {
        hero.transform.localRotation = deg;
        frames(3);
        EXPECT_EQ(hero.transform.rotation(), deg);
        EXPECT_NEAR(rb(hero).rotation(), deg, 1e-4);
    }
}

TEST_F(Bodies, KinematicBodyMovesByVelocityAndIgnoresGravityAndForces) {
    Entity& k = dynamicBox("K", {0, 0});
    rb(k).bodyType = BodyType::Kinematic;
    rb(k).setVelocity({1, 0});
    rb(k).addForce({0, 1000}, ForceMode::Impulse);
    frames(50);
    EXPECT_NEAR(k.transform.position().x, 1, 1e-4);
    EXPECT_NEAR(k.transform.position().y, 0, 1e-6);
}

class OneWay : public PhysicsScene {
  protected:
    Entity* platform = nullptr;
    PlatformEffector2D* effector = nullptr;
    void SetUp() override {
        platform = &box("Platform", {0, 0}, {6, 0.2f});
        effector = &platform->addComponent<PlatformEffector2D>();
    }
};

TEST_F(OneWay, JumpThroughFromBelowStandOnFromAboveFallThroughWhenTurned) {
    Entity& hero = dynamicBox("Hero", {0, -1.5f});
    rb(hero).freezeRotation = true;
    rb(hero).setVelocity({0, 8});  // apex about 3.3 above the start
    float highest = -10;
    for (int i = 0; i < 200; ++i) {
        frames(1);
        highest = std::max(highest, hero.transform.position().y);
    }
    EXPECT_GT(highest, 1.0f);
    EXPECT_NEAR(hero.transform.position().y, 0.6f, 0.02f);  // on top: 0.1 + 0.5
    // Passing up through reported nothing; landing reported one begin.
    EXPECT_EQ(of("Hero"), Strings({"Hero:collisionBegin:Platform"}));

    effector->rotationalOffset = 180;
    frames(60);
    EXPECT_LT(hero.transform.position().y, -1);
    EXPECT_EQ(of("Hero"), Strings({"Hero:collisionBegin:Platform", "Hero:collisionEnd:Platform"}));
}

TEST_F(OneWay, TurnedPlatformHoldsABodyFromBelowAndAPlainOneFromBothSides) {
    effector->rotationalOffset = 180;
    Entity& above = dynamicBox("Above", {0, 2});
    frames(100);
    EXPECT_LT(above.transform.position().y, -1);  // fell through

    effector->useOneWay = false;
    Entity& again = dynamicBox("Again", {0, 2});
    frames(100);
    EXPECT_NEAR(again.transform.position().y, 0.6f, 0.02f);
}

TEST(OneWayRule, AcceptsNormalsWithinTheArcAndNotRisingBodies) {
    Engine engine;
    Entity& e = engine.createEntity("P");
    auto& eff = e.addComponent<PlatformEffector2D>();
    EXPECT_TRUE(eff.accepts({0, 1}, {0, -3}));
    EXPECT_FALSE(eff.accepts({0, -1}, {0, 3}));
    EXPECT_FALSE(eff.accepts({1, 0}, {0, 2}));  // the edge, on the way up
    EXPECT_TRUE(eff.accepts({1, 0}, {-1, 0}));  // the edge of a 180° arc, walking in
    eff.surfaceArc = 90;
    EXPECT_FALSE(eff.accepts(Vec2{1, 0.5f}.normalized(), {0, -1}));
    EXPECT_TRUE(eff.accepts(Vec2{0.5f, 1}.normalized(), {0, -1}));
    e.transform.localRotation = 90;  // solid side now faces -x
    EXPECT_TRUE(eff.accepts({-1, 0}, {1, 0}));
    EXPECT_FALSE(eff.accepts({0, 1}, {0, -1}));
}

TEST(PhysicsFields, ScenesSetBodyColliderAndEffectorFields) {
    auto& reg = Registry::get();
    reg.add<Rigidbody2D>("Rigidbody2D");
    reg.add<BoxCollider2D>("BoxCollider2D");
    reg.add<PlatformEffector2D>("PlatformEffector2D");
    Engine engine;
    Entity& e = engine.createEntity("E");
    auto& body = e.addComponent<Rigidbody2D>();
    auto& col = e.addComponent<BoxCollider2D>();
    auto& eff = e.addComponent<PlatformEffector2D>();
    ReadContext ctx;
    auto set = [&](Component& c, const char* field, nlohmann::json v) {
        const ComponentType* t = reg.find(c);
        ASSERT_TRUE(t);
        const FieldInfo* f = t->field(field);
        ASSERT_TRUE(f) << field;
        f->read(c, v, ctx);
    };
    set(body, "bodyType", "Kinematic");
    set(body, "mass", 3);
    set(body, "gravityScale", 0.5);
    set(body, "freezeRotation", true);
    set(body, "velocity", {1, 2});
    set(col, "size", {2, 0.5});
    set(col, "isTrigger", true);
    set(eff, "rotationalOffset", 180);
    EXPECT_EQ(body.bodyType, BodyType::Kinematic);
    EXPECT_EQ(body.mass, 3);
    EXPECT_EQ(body.gravityScale, 0.5f);
    EXPECT_TRUE(body.freezeRotation);
    EXPECT_EQ(body.startVelocity, Vec2(1, 2));
    EXPECT_EQ(col.size, Vec2(2, 0.5f));
    EXPECT_TRUE(col.isTrigger);
    EXPECT_EQ(eff.rotationalOffset, 180);
    EXPECT_THROW(set(body, "bodyType", "Floating"), LoadError);
}

TEST(PhysicsLifetime, WorldGoingFirstLeavesComponentsHarmless) {
    Engine engine;
    {
        PhysicsWorld world(engine);
        Entity& e = engine.createEntity("E");
        e.addComponent<Rigidbody2D>();
        e.addComponent<BoxCollider2D>();
        engine.frame(0.02f);
    }
    engine.frame(0.02f);  // no world: nothing steps, nothing crashes
    engine.clearScene();
}

TEST_F(Bodies, TheDumpWritesTheVelocityABodyHasNowAndACopyTheOneItStartedWith) {
    Registry::get().add<Rigidbody2D>("Rigidbody2D");
    Entity& e = dynamicBox("Falling", {0, 5});
    Rigidbody2D& body = rb(e);
    body.startVelocity = {0.5f, 0};
    frames(30);
    ASSERT_LT(body.velocity().y, -1.0f);
    const FieldInfo* f = Registry::get().find(body)->field("velocity");
    ASSERT_TRUE(f);
    WriteContext dump;
    dump.live = true;
    const nlohmann::json live = f->write(body, dump);
    EXPECT_LT(live[1].get<float>(), -1.0f) << live;
    EXPECT_FLOAT_EQ(live[1].get<float>(), body.velocity().y);
    // A copy (a template, a clone) starts as the original was built.
    EXPECT_EQ(f->write(body, WriteContext{}), nlohmann::json::array({0.5, 0.0}));
}

}  // namespace
}  // namespace pz::test
