// Ray casts, line casts and overlap tests with layer masks.
#include <cmath>

#include "physics_fixture.h"
#include "platform/physics/physics2d.h"

namespace pz::test {
namespace {

class Queries : public PhysicsScene {
  protected:
    void SetUp() override {
        // Along +x: A (layer 1) at 2, B (layer 2) at 4, C (layer 3, a trigger) at 6.
        box("A", {2, 0}).layer = 1;
        box("B", {4, 0}).layer = 2;
        box("C", {6, 0}, {1, 1}, true).layer = 3;
        frames(1);
    }
};

TEST_F(Queries, RaycastHitsTheFirstColliderOnTheMaskedLayers) {
    struct Case {
        uint32_t mask;
        const char* hit;  // nullptr: nothing
        float distance;
    } cases[] = {
        {Physics2D::kAllLayers, "A", 1.5f},
        {1u << 1, "A", 1.5f},
        {(1u << 2) | (1u << 3), "B", 3.5f},
        {1u << 3, "C", 5.5f},  // triggers count
        {1u << 4, nullptr, 0},
        {0, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit2D hit = Physics2D::raycast({0, 0}, {1, 0}, 100, c.mask);
        if (!c.hit) {
            EXPECT_FALSE(hit) << "mask " << c.mask;
            continue;
        }
        ASSERT_TRUE(hit) << "mask " << c.mask;
        EXPECT_EQ(hit.entity()->name, c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4);
        EXPECT_NEAR(hit.point.x, c.distance, 1e-4);
        EXPECT_NEAR(hit.normal.x, -1, 1e-5);
        EXPECT_NEAR(hit.fraction, c.distance / 100, 1e-6);
    }
}

TEST_F(Queries, DistanceLinecastsAndStartsInside) {
    EXPECT_FALSE(Physics2D::raycast({0, 0}, {1, 0}, 1.4f));
    EXPECT_TRUE(Physics2D::raycast({0, 0}, {1, 0}, 1.6f));
    EXPECT_FALSE(Physics2D::raycast({0, 0}, {-1, 0}));
    EXPECT_FALSE(Physics2D::raycast({0, 0}, {0, 0}));

    RaycastHit2D line = Physics2D::linecast({10, 0}, {0, 0}, 1u << 2);
    ASSERT_TRUE(line);
    EXPECT_EQ(line.entity()->name, "B");
    EXPECT_NEAR(line.point.x, 4.5f, 1e-4);
    EXPECT_FALSE(Physics2D::linecast({0, 0}, {1, 0}));

    RaycastHit2D inside = Physics2D::raycast({2, 0}, {1, 0}, 10, 1u << 1);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside.entity()->name, "A");
    EXPECT_EQ(inside.distance, 0);
}

TEST_F(Queries, OverlapsFindCollidersOnTheMask) {
    Collider2D* c = Physics2D::overlapCircle({2, 0.9f}, 0.5f);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->entity().name, "A");
    EXPECT_FALSE(Physics2D::overlapCircle({2, 1.2f}, 0.5f));
    EXPECT_FALSE(Physics2D::overlapCircle({2, 0.9f}, 0.5f, 1u << 2));
    ASSERT_TRUE(Physics2D::overlapBox({5, 0}, {3, 0.2f}, 0, 1u << 3));
    EXPECT_EQ(Physics2D::overlapBox({5, 0}, {3, 0.2f}, 0, 1u << 3)->entity().name, "C");
    ASSERT_TRUE(Physics2D::overlapPoint({4.2f, 0.3f}));
    EXPECT_EQ(Physics2D::overlapPoint({4.2f, 0.3f})->entity().name, "B");
    EXPECT_TRUE(engine.find("B")->getComponent<BoxCollider2D>()->overlapPoint({4.2f, 0.3f}));
}

TEST_F(Queries, MovedStaticColliderIsFoundAtItsNewPlace) {
    Entity& a = *engine.find("A");
    a.transform.localPosition = {2, 10};
    // Queries see the world as the last step left it (no sync of every collider per query);
    // the next step moves the body.
    RaycastHit2D before = Physics2D::raycast({2, 0}, {0, 1}, 20, 1u << 1);
    EXPECT_FALSE(before && std::fabs(before.point.y - 9.5f) < 1e-3f) << "synced by a query";
    frames(1);
    RaycastHit2D hit = Physics2D::raycast({2, 0}, {0, 1}, 20, 1u << 1);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.y, 9.5f, 1e-4);
    Bounds2D b = a.getComponent<BoxCollider2D>()->bounds();
    EXPECT_NEAR(b.min.y, 9.5f, 1e-4);
    EXPECT_NEAR(b.max.x, 2.5f, 1e-4);

    // Scale and offset shape the box; a flip of the scale does not move a centred one.
    a.transform.localScale = {-2, 1};
    a.getComponent<BoxCollider2D>()->offset = {0.5f, 0};
    frames(1);
    b = a.getComponent<BoxCollider2D>()->bounds();
    EXPECT_NEAR(b.min.x, 0, 1e-4);  // centre at 2 - 1, half width 1
    EXPECT_NEAR(b.max.x, 2, 1e-4);
}

}  // namespace
}  // namespace pz::test
