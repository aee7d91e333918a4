/*
 * Builds small scenes of bodies with collision shapes, casts a ray through them, and checks which
 * body is hit and at what distance, point and normal. The fixture supplies a root node and a
 * helper that hangs bodies under it; the tests attach shapes to those bodies and then call
 * cast_ray with the root, an origin, a direction and a length. The result tests false on a miss,
 * so it is asserted before its fields are read.
 */
#include <gtest/gtest.h>

#include "engine/scene/collision.h"

namespace {

using yt::CollisionShape3D;
using yt::StaticBody3D;

// gtest makes a new fixture object for each test, so the root starts empty and no body is left
// over from another test.
class RayCast : public testing::Test {
 protected:
  // The id becomes both the node name and the item_id metadata, so a test can recognise the hit
  // body by either.
  StaticBody3D* body(const std::string& id, glm::vec3 at) {
    auto* b = root.add<StaticBody3D>(id);
    b->set_meta("item_id", id);
    b->set_position(at);
    return b;
  }
  yt::Node3D root{"World"};
};

TEST_F(RayCast, NearestWinsWhateverTheOrder) {
  // The far body is added first, so returning the first hit found would fail here. The side box
  // spans x from 2.5 to 3.5 and stays off the ray although it is closer in depth.
  body("far", {0, 0, -6})->add<CollisionShape3D>()->set_box({1, 1, 1});
  body("near", {0, 0, -3})->add<CollisionShape3D>()->set_sphere(0.5f);
  body("side", {3, 0, -2})->add<CollisionShape3D>()->set_box({1, 1, 1});
  auto hit = yt::cast_ray(root, {0, 0, 0}, {0, 0, -1}, 12);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->meta("item_id").as_string(), "near");
  // The sphere's centre is 3 away and its radius 0.5, so the ray meets it at 3 - 0.5 = 2.5.
  EXPECT_NEAR(hit->distance, 2.5f, 1e-4f);
  EXPECT_NEAR(hit->position.z, -2.5f, 1e-4f);
  EXPECT_NEAR(hit->normal.z, 1.0f, 1e-4f);
}

TEST_F(RayCast, LengthLimitAndMiss) {
  body("box", {0, 0, -10})->add<CollisionShape3D>()->set_box({1, 1, 1});
  // The unit box at z = -10 has its front face at -9.5: a length of 9.4 stops short and 9.6
  // reaches it.
  EXPECT_FALSE(yt::cast_ray(root, {0, 0, 0}, {0, 0, -1}, 9.4f));
  EXPECT_TRUE(yt::cast_ray(root, {0, 0, 0}, {0, 0, -1}, 9.6f));
  EXPECT_FALSE(yt::cast_ray(root, {0, 0, 0}, {0, 0, 1}, 100));     // pointing away
  EXPECT_FALSE(yt::cast_ray(root, {0, 0.6f, 0}, {0, 0, -1}, 100));  // passing above
  EXPECT_FALSE(yt::cast_ray(root, {0, 0, 0}, {0, 0, 0}, 100));      // no direction
  // The direction need not be a unit vector: the length is in world units.
  EXPECT_FALSE(yt::cast_ray(root, {0, 0, 0}, {0, 0, -5}, 9.4f));
}

TEST_F(RayCast, ShapesFollowTheirTransformAndScale) {
  auto* b = body("turned", {2, 1, -4});
  // A turn about Y leaves the slab's top level, so the ray from above still meets a flat face.
  b->set_rotation_degrees({0, 45, 0});
  auto* s = b->add<CollisionShape3D>();
  s->set_box({2, 0.2f, 2});
  s->set_position({0, 0.5f, 0});
  b->set_scale({1, 2, 1});  // the slab's top is at y = 1 + 2 * (0.5 + 0.1) = 2.2
  auto hit = yt::cast_ray(root, {2, 10, -4}, {0, -1, 0}, 20);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->position.y, 2.2f, 1e-4f);
  EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
  // From y = 10 down to 2.2 is 7.8.
  EXPECT_NEAR(hit->distance, 7.8f, 1e-4f);
}

TEST_F(RayCast, CylinderSideAndCap) {
  auto* b = body("cup", {0, 0, -3});
  b->add<CollisionShape3D>()->set_cylinder(0.1f, 0.3f);
  // Height 0.3 is centred on the body, so the side spans y from -0.15 to 0.15 and a ray at 0.1
  // meets it at 3 - 0.1 = 2.9.
  auto side = yt::cast_ray(root, {0, 0.1f, 0}, {0, 0, -1}, 12);
  ASSERT_TRUE(side);
  EXPECT_NEAR(side->distance, 2.9f, 1e-4f);
  EXPECT_NEAR(side->normal.z, 1.0f, 1e-4f);
  auto cap = yt::cast_ray(root, {0.05f, 2, -3}, {0, -1, 0}, 12);
  ASSERT_TRUE(cap);
  EXPECT_NEAR(cap->position.y, 0.15f, 1e-4f);
  EXPECT_NEAR(cap->normal.y, 1.0f, 1e-4f);
  EXPECT_FALSE(yt::cast_ray(root, {0.2f, 2, -3}, {0, -1, 0}, 12));  // outside the radius
}

TEST_F(RayCast, DisabledShapesAndShapesWithoutBodiesAreIgnored) {
  auto* s = body("off", {0, 0, -2})->add<CollisionShape3D>();
  s->set_box({1, 1, 1});
  s->disabled = true;
  // This box surrounds the ray's origin, so if it counted it would be hit at distance 0, ahead of
  // the body behind.
  root.add<CollisionShape3D>()->set_box({5, 5, 5});  // no body: not a collider
  body("behind", {0, 0, -5})->add<CollisionShape3D>()->set_box({1, 1, 1});
  auto hit = yt::cast_ray(root, {0, 0, 0}, {0, 0, -1}, 12);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->name(), "behind");
}

TEST_F(RayCast, StartingInsideHitsAtTheOrigin) {
  body("room", {0, 0, 0})->add<CollisionShape3D>()->set_box({4, 4, 4});
  auto hit = yt::cast_ray(root, {0, 0, 0}, {1, 0, 0}, 12);
  ASSERT_TRUE(hit);
  // The wall ahead is 2 away; a start inside the box reports 0, not the distance to the way out.
  EXPECT_FLOAT_EQ(hit->distance, 0.0f);
}

}  // namespace
