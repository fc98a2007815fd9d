// Trigger and collision begins/ends: order, both sides, ends caused by disabling and destroying.
#include "physics_fixture.h"

namespace pz::test {
namespace {

class Contacts : public PhysicsScene {};

TEST_F(Contacts, FallingBoxPassesTriggerThenLandsReportedOnBothSidesInOrder) {
    box("Ground", {0, 0}, {10, 1});
    box("Zone", {0, 3}, {4, 0.5f}, true);
    dynamicBox("Box", {0, 6});
    frames(150);

    EXPECT_EQ(of("Box"), Strings({"Box:triggerBegin:Zone", "Box:triggerEnd:Zone", "Box:collisionBegin:Ground"}));
    EXPECT_EQ(of("Zone"), Strings({"Zone:triggerBegin:Box", "Zone:triggerEnd:Box"}));
    EXPECT_EQ(of("Ground"), Strings({"Ground:collisionBegin:Box"}));
    // Normals point from the other collider into ours.
    auto* boxRec = engine.find("Box")->getComponent<ContactRecorder>();
    auto* groundRec = engine.find("Ground")->getComponent<ContactRecorder>();
    ASSERT_EQ(boxRec->normals.size(), 1u);
    EXPECT_NEAR(boxRec->normals[0].y, 1, 1e-5);
    EXPECT_NEAR(groundRec->normals[0].y, -1, 1e-5);
    // It rests on the ground's top (0.5) with its half height (0.5), within Box2D's skin.
    EXPECT_NEAR(engine.find("Box")->transform.position().y, 1.0f, 0.02f);
}

TEST_F(Contacts, ChildSensorReportsToItsEntityAndToTheBodysEntity) {
    box("Ground", {0, 0}, {10, 1});
    Entity& hero = dynamicBox("Hero", {0, 3});
    box("Feet", {0, -0.5f}, {0.5f, 0.2f}, true, &hero);
    frames(100);
    EXPECT_EQ(of("Feet"), Strings({"Feet:triggerBegin:Ground"}));
    EXPECT_EQ(of("Hero"), Strings({"Hero:triggerBegin:Ground", "Hero:collisionBegin:Ground"}));
    EXPECT_EQ(of("Ground"), Strings({"Ground:triggerBegin:Feet", "Ground:collisionBegin:Hero"}));
}

TEST_F(Contacts, DisablingAColliderEndsItsContactsEvenAtTimeScaleZero) {
    Entity& ground = box("Ground", {0, 0}, {10, 1});
    box("Zone", {0, 1}, {4, 2}, true);
    Entity& b = dynamicBox("Box", {0, 1.2f});
    frames(60);
    ASSERT_EQ(of("Box"), Strings({"Box:triggerBegin:Zone", "Box:collisionBegin:Ground"}));
    log.clear();

    Time::timeScale = 0;
    b.getComponent<BoxCollider2D>()->setEnabled(false);
    frames(1);  // no physics step runs: the ends come after the frame's calls
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(sorted(of("Box")), Strings({"Box:collisionEnd:Ground", "Box:triggerEnd:Zone"}));
    EXPECT_EQ(of("Zone"), Strings({"Zone:triggerEnd:Box"}));
    EXPECT_EQ(of("Ground"), Strings({"Ground:collisionEnd:Box"}));
    Time::timeScale = 1;

    // Enabled again: the contacts begin again.
    log.clear();
    b.getComponent<BoxCollider2D>()->setEnabled(true);
    frames(2);
    EXPECT_EQ(sorted(of("Box")), Strings({"Box:collisionBegin:Ground", "Box:triggerBegin:Zone"}));

    // A deactivated ground ends its contact, and the box falls.
    log.clear();
    ground.setActive(false);
    frames(50);
    // It falls out of the zone too.
    EXPECT_EQ(of("Box"), Strings({"Box:collisionEnd:Ground", "Box:triggerEnd:Zone"}));
    EXPECT_TRUE(of("Ground").empty());  // an inactive entity gets no calls
    EXPECT_LT(b.transform.position().y, 0);
}

TEST_F(Contacts, DestroyingAnEntityEndsItsPartnersContact) {
    Entity& ground = box("Ground", {0, 0}, {10, 1});
    Entity& b = dynamicBox("Box", {0, 1.1f});
    frames(30);
    log.clear();
    engine.destroy(ground);
    frames(1);
    EXPECT_EQ(log, Strings({"Box:collisionEnd:Ground"}));
    frames(30);
    EXPECT_LT(rb(b).velocity().y, -1);

    // And the other way round: the ground hears of a destroyed box.
    box("Floor", {0, -20}, {10, 1});
    frames(150);
    log.clear();
    engine.destroy(b);
    frames(1);
    EXPECT_EQ(log, Strings({"Floor:collisionEnd:Box"}));
}

TEST_F(Contacts, LayerMatrixStopsTwoLayersColliding) {
    Entity& ground = box("Ground", {0, 0}, {10, 1});
    ground.layer = 2;
    Entity& b = dynamicBox("Box", {0, 2});
    b.layer = 1;
    world.setLayerCollision(1, 2, false);
    EXPECT_FALSE(world.layersCollide(2, 1));
    frames(60);
    EXPECT_TRUE(log.empty());
    EXPECT_LT(b.transform.position().y, -2);

    // Turned back on, a second box on the same layer lands.
    world.setLayerCollision(2, 1, true);
    Entity& c = dynamicBox("Box2", {0, 2});
    c.layer = 1;
    frames(60);
    EXPECT_EQ(of("Box2"), Strings({"Box2:collisionBegin:Ground"}));
}

TEST(LayerCollisions, LoadsIgnorePairsByNameAndRejectsBadInputWholesale) {
    Engine engine;
    PhysicsWorld world(engine);
    Layers::setNames({"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "", "Player", "Enemy"});
    world.loadLayerCollisions(nlohmann::json::parse(R"({"ignore": [["Player", "Enemy"], ["Water", "Water"]]})"));
    EXPECT_FALSE(world.layersCollide(8, 9));
    EXPECT_FALSE(world.layersCollide(9, 8));
    EXPECT_FALSE(world.layersCollide(4, 4));
    EXPECT_TRUE(world.layersCollide(8, 8));

    for (const char* bad : {R"([1, 2])", R"({"ignore": [["Player"]]})", R"({"ignore": [["Player", "Ghost"]]})",
                            R"({"ignore": "Player"})", R"({"ignore": [["Player", 3]]})"}) {
        EXPECT_THROW(world.loadLayerCollisions(nlohmann::json::parse(bad)), std::runtime_error) << bad;
        EXPECT_FALSE(world.layersCollide(8, 9)) << "unchanged after " << bad;
    }
    try {
        world.loadLayerCollisions(nlohmann::json::parse(R"({"ignore": [["Player", "Ghost"]]})"));
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"Ghost\""), std::string::npos) << e.what();
    }
    world.loadLayerCollisions(nlohmann::json::object());
    EXPECT_TRUE(world.layersCollide(8, 9));
    Layers::setNames({"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"});
}

}  // namespace
}  // namespace pz::test
