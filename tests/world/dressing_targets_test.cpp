// Every dressing pass finds what it dresses in the real rooms: a room whose authored scene lacks
// a node that a pass needs shows up here by the pass's audit key and the missing path, instead of
// as a quietly undressed surface or a lighting upgrade that rolls back on every build.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "game/world/study_visual.h"
#include "game/world/world.h"

namespace yt::test {
namespace {

// The audit keys a build stores on the scene root and whose "missing" lists name absent targets.
const char* const kAuditKeys[] = {"surface_texture_audit", "lighting_upgrade_audit", "electric_props_a_audit",
                                  "electric_props_b_audit", "surface_detail_audit",  "room_patterns_audit",
                                  "room_richness_audit",    "room_decor_audit",      "thin_card_audit",
                                  "front_seat_audit",       "paper_print_audit",     "document_clarity_audit"};

Variant audit_of(const game::Room& world, const std::string& key) {
  if (world.scene_id != "S00") return world.memory_scene ? world.memory_scene->meta(key) : Variant();
  if (!world.study_visual) return {};
  Variant on_shell = world.study_visual->room_shell ? world.study_visual->room_shell->meta(key) : Variant();
  return on_shell.is_null() ? world.study_visual->meta(key) : on_shell;
}

// "key: path" for every target a pass reported missing, and "key: not ok" for a failed pass.
std::vector<std::string> misses(const game::Room& world) {
  std::vector<std::string> out;
  for (const char* key : kAuditKeys) {
    const Variant audit = audit_of(world, key);
    if (audit.type() != Variant::Type::dict) continue;
    for (const Variant& path : audit["missing"].as_array()) out.push_back(std::string(key) + ": " + path.as_string());
    if (audit["ok"].type() == Variant::Type::boolean && !audit["ok"].as_bool())
      out.push_back(std::string(key) + ": not ok " + audit["reason"].as_string());
  }
  return out;
}

struct RoomStep {
  const char* room;
  const char* step;  // the story step the room is built for; staging may hide or move targets
};

class DressingTargets : public ::testing::TestWithParam<RoomStep> {};

TEST_P(DressingTargets, EveryPassFindsItsTargets) {
  game::Room world(ResourceRoots::standard());
  world.build(GetParam().room, {}, GetParam().step);
  ASSERT_TRUE(GetParam().room == std::string("S00") || world.memory_scene) << "no authored scene";
  EXPECT_THAT(misses(world), ::testing::IsEmpty());
  EXPECT_FALSE(audit_of(world, "lighting_upgrade_audit").is_null());
  EXPECT_FALSE(audit_of(world, "surface_texture_audit").is_null());
}

INSTANTIATE_TEST_SUITE_P(Rooms, DressingTargets,
                         ::testing::Values(RoomStep{"S00", ""}, RoomStep{"S01", "P01"}, RoomStep{"S01", "P04"},
                                           RoomStep{"S02", "P05A"}, RoomStep{"S02", "P05B"}, RoomStep{"S03", ""},
                                           RoomStep{"S04", "P06"}, RoomStep{"S05", "P08"}, RoomStep{"S06", "P07"}),
                         [](const ::testing::TestParamInfo<RoomStep>& info) {
                           return std::string(info.param.room) + (*info.param.step ? "_" : "") + info.param.step;
                         });

}  // namespace
}  // namespace yt::test
