// The item ids that the story names against the props the world really builds: every memory
// step's target can be picked in the study at that step, the watch in the practice memory,
// and every pickable prop of every scene carries an id of the shared table.
#include <gtest/gtest.h>

#include <set>

#include "game/world/world.h"
#include "tests/content/content_files.h"

namespace yt::content {
namespace {

struct Tables {
  Json story, item_ids;
  std::set<std::string> known_ids;
  std::map<std::string, std::set<std::string>> scenes_of;  // item id -> scenes it appears in
};

const Tables& tables() {
  static const Tables t = [] {
    Tables out;
    Problems p;
    out.story = load_content(kStoryPath, &p);
    out.item_ids = load_content(kItemIdsPath, &p);
    EXPECT_TRUE(p.empty()) << listing(p);
    if (out.item_ids.is_object())
      for (const auto& item : out.item_ids.value("item_ids", Json::array())) {
        const std::string id = item.value("id", "");
        out.known_ids.insert(id);
        for (const auto& s : item.value("scenes", Json::array()))
          if (s.is_string()) out.scenes_of[id].insert(s.get<std::string>());
      }
    return out;
  }();
  return t;
}

std::set<std::string> props_of(game::Room& room, const std::string& scene, const std::string& step) {
  room.build(scene, {}, step);
  std::set<std::string> ids;
  for (const auto& [id, node] : room.props)
    if (node) ids.insert(id);
  return ids;
}

TEST(WorldItems, EveryTargetCanBePickedWhereItsStepNeedsIt) {
  const Tables& t = tables();
  game::Room room;
  for (const auto& s : t.story["steps"]) {
    const std::string id = s.value("id", ""), target = s.value("target", "");
    if (s.value("mode", "") != "memory") continue;
    EXPECT_TRUE(props_of(room, "S00", id).count(target))
        << id << ": the study has no pickable \"" << target << "\" to open the memory";
  }
  for (const char* step : {"P05A", "P05B"})
    EXPECT_TRUE(props_of(room, "S02", step).count("watch")) << step << ": the watch on the wrist leads into S03";
}

TEST(WorldItems, EveryPickablePropCarriesAnIdOfTheSharedTable) {
  const Tables& t = tables();
  game::Room room;
  std::vector<std::string> steps;
  for (const auto& s : t.story["steps"]) steps.push_back(s.value("id", ""));
  for (const char* scene : {"S00", "S01", "S02", "S03", "S04", "S05", "S06"})
    for (const auto& step : steps)
      for (const auto& id : props_of(room, scene, step)) {
        EXPECT_TRUE(t.known_ids.count(id)) << scene << " at " << step << ": prop \"" << id << "\" is not in data/item-ids.json";
        if (t.scenes_of.count(id)) {
          EXPECT_TRUE(t.scenes_of.at(id).count(scene))
              << scene << " at " << step << ": \"" << id << "\" is not listed for this scene in data/item-ids.json";
        }
      }
}

}  // namespace
}  // namespace yt::content
