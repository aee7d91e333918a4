/*
 * Checks the conversions between Euler angles, matrices and bounding boxes, then the global
 * transforms of a small node tree. Angles are in degrees, a basis column is the image of an axis,
 * and forward is -Z. The node tests change a parent or a child and read the result back through
 * the global getters, so they also cover the refresh of cached transforms.
 */
#include <gtest/gtest.h>

#include "engine/math/transform.h"
#include "engine/scene/node3d.h"

namespace {

using glm::vec3;

// The tolerance is absolute and applies to each component. Callers widen it where errors add up,
// for example to 1e-3 for angles recovered from a matrix.
void expect_near(vec3 a, vec3 b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Hand-computed columns (images of the X, Y and Z axes) for rotations in the order
// yaw (Y), then pitch (X), then roll (Z): R = Ry * Rx * Rz.
struct EulerCase {
  // Pitch, yaw and roll in x, y and z, which is not the order they are applied in.
  vec3 degrees;
  vec3 x, y, z;
};

class EulerTable : public testing::TestWithParam<EulerCase> {};

TEST_P(EulerTable, BasisColumnsMatchHandComputedAxes) {
  const EulerCase& c = GetParam();
  const glm::mat3 b = yt::basis_from_euler_degrees(c.degrees);
  expect_near(b[0], c.x);
  expect_near(b[1], c.y);
  expect_near(b[2], c.z);
}

// In the {90, 90, 0} row pitch leaves X alone and yaw then turns it to -Z, while Y goes to Z by
// pitch and on to X by yaw. The last row's numbers are the cosine and sine of 12 degrees.
INSTANTIATE_TEST_SUITE_P(
    Yxz, EulerTable,
    testing::Values(EulerCase{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                    // Yaw 90: looking (-Z) turns to -X.
                    EulerCase{{0, 90, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
                    // Pitch 90: -Z turns up.
                    EulerCase{{90, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
                    EulerCase{{0, 0, 90}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
                    // Pitch applied before yaw (XYZ order would give x -> (0, 1, 0) here).
                    EulerCase{{90, 90, 0}, {0, 0, -1}, {1, 0, 0}, {0, -1, 0}},
                    EulerCase{{0, 90, 90}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
                    EulerCase{{90, 0, 90}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}},
                    // Turned round and looking 12 degrees down.
                    EulerCase{{-12, 180, 0},
                              {-1, 0, 0},
                              {0, 0.9781476f, 0.2079117f},
                              {0, 0.2079117f, -0.9781476f}}));

TEST(Euler, DecomposeRoundTripsAnglesAndScale) {
  // Every pitch stays inside -90 to 90, where the angles are unique. A pitch of 100 is the same
  // rotation as {80, 180, 180}, so it could not be expected back unchanged.
  const vec3 angles[] = {{10, 20, 30}, {-45, 170, -5}, {-14.5f, 0, 0}, {89, -60, 12}, {-38, -34, 0}};
  for (vec3 a : angles) {
    const glm::mat4 m = yt::compose_transform({1, 2, 3}, a, {2, 0.5f, 3});
    const yt::DecomposedTransform d = yt::decompose_transform(m);
    expect_near(d.position, {1, 2, 3});
    expect_near(d.scale, {2, 0.5f, 3});
    expect_near(d.rotation_degrees, a, 1e-3f);
  }
}

// At pitch 90 yaw and roll turn about the same line, so the angles are no longer unique. The
// rebuilt bases are compared instead.
TEST(Euler, StraightUpKeepsTheFacingInYaw) {
  const glm::mat3 b = yt::basis_from_euler_degrees({90, 30, 0});
  const vec3 back = yt::euler_degrees_from_basis(b);
  expect_near(yt::basis_from_euler_degrees(back)[0], b[0], 1e-4f);
  expect_near(yt::basis_from_euler_degrees(back)[2], b[2], 1e-4f);
}

TEST(Aabb, TransformedBoxHoldsEveryCorner) {
  const yt::Aabb box{{-1, -2, -3}, {2, 4, 6}};
  const glm::mat4 m = yt::compose_transform({5, 0, 0}, {0, 45, 30}, {1, 2, 1});
  const yt::Aabb t = box.transformed(m);
  // A turned box needs a new extent on each axis, so all eight corners are moved one by one and
  // must lie inside the result.
  for (int i = 0; i < 8; ++i) {
    const vec3 p = yt::transform_point(m, box.corner(i));
    for (int a = 0; a < 3; ++a) {
      EXPECT_GE(p[a], t.position[a] - 1e-4f);
      EXPECT_LE(p[a], t.end()[a] + 1e-4f);
    }
  }
}

// Each member's initialiser uses the one before it, so the declaration order matters. The plain
// node has no transform of its own, and the child must still follow the 3D ancestors above it.
class NodeTransform : public testing::Test {
 protected:
  yt::Node3D root{"Root"};
  yt::Node3D* parent = root.add<yt::Node3D>("Parent");
  yt::Node* plain = parent->add<yt::Node>("Plain");  // a non-3D node in between
  yt::Node3D* child = plain->add<yt::Node3D>("Child");
};

TEST_F(NodeTransform, MovingAnAncestorMovesTheCachedChild) {
  child->set_position({0, 0, -1});
  expect_near(child->global_position(), {0, 0, -1});  // cached now
  parent->set_position({1, 0, 0});
  expect_near(child->global_position(), {1, 0, -1});
  // The yaw turns the child's offset (0, 0, -1) into (-1, 0, 0), which cancels the parent's (1, 0,
  // 0). Every read fills the cache again, so each later setter has to invalidate it anew.
  parent->set_rotation_degrees({0, 90, 0});
  expect_near(child->global_position(), {0, 0, 0});
  root.set_scale({2, 2, 2});
  expect_near(child->global_position(), {0, 0, 0});
  root.set_position({0, 5, 0});
  expect_near(child->global_position(), {0, 5, 0});
}

TEST_F(NodeTransform, GlobalSettersUndoTheParentTransform) {
  parent->set_position({1, 2, 3});
  parent->set_rotation_degrees({0, 90, 0});
  parent->set_scale({2, 2, 2});
  // The offset from the parent is (3, 3, 3); undoing the yaw gives (-3, 3, 3) and undoing the
  // scale a local position of (-1.5, 1.5, 1.5).
  child->set_global_position({4, 5, 6});
  expect_near(child->global_position(), {4, 5, 6}, 1e-4f);
  child->set_global_rotation_degrees({-10, 30, 0});
  expect_near(child->global_rotation_degrees(), {-10, 30, 0}, 1e-3f);
  expect_near(child->global_position(), {4, 5, 6}, 1e-4f);
}

TEST_F(NodeTransform, LookAtPointsMinusZAtTheTarget) {
  // With the parent turned, a world rotation stored as a local one would be 40 degrees off.
  parent->set_rotation_degrees({0, 40, 0});
  child->set_global_position({1, 1, 1});
  child->look_at({1, 1, -5});
  expect_near(child->global_forward(), {0, 0, -1});
  child->look_at({4, 5, 1});
  expect_near(child->global_forward(), glm::normalize(vec3(3, 4, 0)), 1e-5f);
  child->look_at({1, 9, 1});  // straight up: still a valid basis
  expect_near(child->global_forward(), {0, 1, 0}, 1e-5f);
  child->look_at(child->global_position());  // no direction: unchanged
  expect_near(child->global_forward(), {0, 1, 0}, 1e-5f);
}

TEST_F(NodeTransform, ReparentingRefreshesTheGlobalTransform) {
  parent->set_position({3, 0, 0});
  child->set_position({0, 1, 0});
  expect_near(child->global_position(), {3, 1, 0});
  // Removal hands over ownership, and the same node is then attached to the root, so the child
  // pointer stays usable. Its local position is kept, and the global one loses the old parent's x
  // = 3.
  auto owned = plain->remove_child(child);
  root.add_child(std::move(owned));
  expect_near(child->global_position(), {0, 1, 0});
}

TEST_F(NodeTransform, VisibilityFollowsAncestors) {
  EXPECT_TRUE(child->is_visible_in_tree());
  parent->hide();
  EXPECT_FALSE(child->is_visible_in_tree());
  // Hiding an ancestor leaves the child's own flag alone.
  EXPECT_TRUE(child->visible());
}

}  // namespace
