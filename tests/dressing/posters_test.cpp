/*
 * Checks that the study's room shell carries exactly one poster set, after a build, a repeated
 * apply and a rebuild, and that an unreadable poster folder adds nothing.
 */
#include <gtest/gtest.h>

#include "engine/scene/visual_instance.h"
#include "game/world/dress_fittings_posters.h"
#include "game/world/study_visual.h"
#include "tests/world/world_fixture.h"

namespace yt::test {
namespace {

namespace SP = game::StudyPosters;

// Counts direct children by name, because a lookup would find one set and miss a second.
int poster_sets(const Node& shell) {
  int n = 0;
  for (auto& c : shell.children()) n += c->name() == SP::NODE;
  return n;
}

class StudyPostersTest : public WorldTest {};

TEST_F(StudyPostersTest, TheStudyHangsItsPostersOnceOnTheWalls) {
  world->build("S00", {});
  Node3D& shell = *world->study_visual->room_shell;
  ASSERT_EQ(poster_sets(shell), 1);
  Node3D* posters = shell.get_node_as<Node3D>(SP::NODE);
  EXPECT_GE(posters->child_count(), 2u);
  // Every poster hangs inside the room, in front of the wall it is on.
  for (auto& child : posters->children()) {
    // The cast is unchecked, so each child of the set has to be a Node3D.
    const glm::vec3 p = static_cast<Node3D*>(child.get())->global_position();
    EXPECT_GT(p.z, -2.56f) << child->name();
    EXPECT_LT(p.x, 3.74f) << child->name();
  }
  // A repeat returns the set already hanging, not null and not a new one.
  EXPECT_EQ(SP::apply(shell, world->roots()), posters);
  EXPECT_EQ(poster_sets(shell), 1);
  world->build("S00", {});
  EXPECT_EQ(poster_sets(*world->study_visual->room_shell), 1);
}

TEST_F(StudyPostersTest, AnUnreadablePosterSceneHangsNothing) {
  Node3D shell("Shell");
  EXPECT_EQ(SP::apply(shell, world->roots(), "assets/no_such_posters"), nullptr);
  EXPECT_EQ(shell.child_count(), 0u);
}

}  // namespace
}  // namespace yt::test
