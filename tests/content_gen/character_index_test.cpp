// The generated character index against the images it names: every figure must land whole in
// its quad, with its contact pixel and drawn controller on the painted body.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/content_gen/generated_files.h"

namespace yt::test {
namespace {

struct Entry {
  std::string label;
  nlohmann::json json;
};

std::vector<Entry> all_entries(const nlohmann::json& index) {
  std::vector<Entry> out;
  if (!index.is_object()) return out;
  const nlohmann::json present = index.value("present", nlohmann::json::object());
  const nlohmann::json memories = index.value("memories", nlohmann::json::object());
  const nlohmann::json actions = index.value("memory_actions", nlohmann::json::object());
  for (const auto& [speaker, poses] : present.items())
    for (const auto& [pose, entry] : poses.items()) out.push_back({"present/" + speaker + "/" + pose, entry});
  for (const auto& [scene, entries] : memories.items())
    for (size_t i = 0; i < entries.size(); ++i) out.push_back({"memories/" + scene + "/" + std::to_string(i), entries[i]});
  for (const auto& [action, entry] : actions.items()) out.push_back({"memory_actions/" + action, entry});
  return out;
}

class CharacterIndex : public ::testing::Test {
 protected:
  void SetUp() override { index = read_generated_json("data/character-index.json"); }
  nlohmann::json index;
};

TEST_F(CharacterIndex, EveryEntryShowsAWholeFigureInsideItsRegion) {
  const auto entries = all_entries(index);
  ASSERT_FALSE(entries.empty());
  for (const auto& [label, e] : entries) {
    SCOPED_TRACE(label);
    ASSERT_TRUE(e.contains("path") && e["path"].is_string());
    ASSERT_TRUE(e.contains("region") && e["region"].size() == 4);
    ASSERT_TRUE(e.contains("contact_pixel") && e["contact_pixel"].size() == 2);
    ASSERT_TRUE(e.contains("pixel_size") && e["pixel_size"].is_number());
    EXPECT_GT(e["pixel_size"].get<double>(), 0.0);
    const Image image = read_generated_image(e["path"]);
    ASSERT_FALSE(image.empty());
    const int rx = e["region"][0], ry = e["region"][1], rw = e["region"][2], rh = e["region"][3];
    EXPECT_GE(rx, 0);
    EXPECT_GE(ry, 0);
    EXPECT_GT(rw, 0);
    EXPECT_GT(rh, 0);
    EXPECT_LE(rx + rw, image.width);
    EXPECT_LE(ry + rh, image.height);
    // Nothing painted may fall outside the region: the quad would cut it off.
    int outside = 0, inside = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        if (!opaque(image, x, y)) continue;
        const bool in = x >= rx && x < rx + rw && y >= ry && y < ry + rh;
        (in ? inside : outside)++;
      }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(inside, 1000) << "the region shows almost nothing";
    // The contact pixel lies on or just beside the painted body (the seat or the floor line).
    const double cx = e["contact_pixel"][0], cy = e["contact_pixel"][1];
    EXPECT_GE(cx, rx);
    EXPECT_LE(cx, rx + rw);
    EXPECT_GE(cy, ry);
    EXPECT_LE(cy, ry + rh);
    if (e.value("has_drawn_controller", false)) {
      ASSERT_TRUE(e.contains("controller_pixel"));
      const int px = e["controller_pixel"][0], py = e["controller_pixel"][1];
      ASSERT_TRUE(px >= 0 && py >= 0 && px < image.width && py < image.height);
      EXPECT_TRUE(opaque(image, px, py)) << "controller pixel is not on the painted controller";
    }
  }
}

TEST_F(CharacterIndex, NamesEveryFigureTheWorldPlaces) {
  for (const char* speaker : {"韩暮", "郑绮"})
    for (const char* pose : {"front", "inward", "standing"})
      EXPECT_TRUE(index["present"][speaker].contains(pose)) << speaker << " " << pose;
  const std::map<std::string, std::set<std::string>> memories = {
      {"S01", {"苏晴", "韩屿", "郑绮", "韩暮"}}, {"S02", {"韩屿"}}, {"S03", {"韩屿"}},
      {"S04", {"韩暮", "韩屿", "苏晴", "郑绮"}}, {"S05", {"韩暮", "郑绮"}}, {"S06", {"苏晴"}}};
  for (const auto& [scene, speakers] : memories) {
    std::set<std::string> found;
    for (const auto& e : index["memories"][scene]) found.insert(e.value("id", ""));
    EXPECT_EQ(found, speakers) << scene;
  }
  EXPECT_EQ(index["memory_actions"]["borrow_cup"].value("path", ""), "assets/su_cup_hold_v1/closed.png");
}

TEST_F(CharacterIndex, HeldJokerFitsTheSeatedFigureItReplaces) {
  // The joker pose swaps only the image of 苏晴's cabin entry; the frame must stay valid.
  nlohmann::json su;
  for (const auto& e : index["memories"]["S01"])
    if (e.value("id", "") == "苏晴") su = e;
  ASSERT_TRUE(su.is_object());
  const Image seated = read_generated_image(su["path"]);
  const Image joker = read_generated_image("assets/su_card_hold_v1/su-qing-hold-joker/closed.png");
  ASSERT_EQ(joker.width, seated.width);
  ASSERT_EQ(joker.height, seated.height);
  const int rx = su["region"][0], ry = su["region"][1], rw = su["region"][2], rh = su["region"][3];
  for (int y = 0; y < joker.height; ++y)
    for (int x = 0; x < joker.width; ++x) {
      if (opaque(joker, x, y)) {
        ASSERT_TRUE(x >= rx && x < rx + rw && y >= ry && y < ry + rh) << x << "," << y;
      }
    }
}

TEST_F(CharacterIndex, StudyBuiltInImagesHoldTheirFixedFrames) {
  // The world falls back to these images with fixed regions when the index lacks a pose.
  struct BuiltIn {
    const char* path;
    int x, y, w, h;
  };
  const BuiltIn built_in[] = {{"assets/study_visual/characters/han_mu_front.png", 214, 112, 654, 1329},
                              {"assets/study_visual/characters/han_mu_toward_zheng_qi.png", 219, 119, 671, 1328},
                              {"assets/study_visual/characters/zheng_qi_front_candidate.png", 153, 98, 776, 1380},
                              {"assets/study_visual/characters/zheng_qi_toward_han_mu.png", 190, 99, 746, 1378}};
  for (const auto& b : built_in) {
    SCOPED_TRACE(b.path);
    const Image image = read_generated_image(b.path);
    ASSERT_GE(image.width, b.x + b.w);
    ASSERT_GE(image.height, b.y + b.h);
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        if (opaque(image, x, y)) {
          ASSERT_TRUE(x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) << x << "," << y;
        }
      }
  }
}

}  // namespace
}  // namespace yt::test

namespace yt::test {
namespace {

// The game-night floor fit maps fixed marks of this picture onto the rug and the camera plane;
// the painting has to put the body where the marks say.
TEST(FloorFigure, PaintedBodyMeetsTheFitMarks) {
  const Image image = read_generated_image("assets/characters/S04-floor-v3/han-mu-floor-shoes-v3.png");
  ASSERT_EQ(image.width, 1254);
  ASSERT_EQ(image.height, 1254);
  int top = -1;
  for (int y = 0; y < image.height && top < 0; ++y)
    for (int x = 0; x < image.width; ++x)
      if (opaque(image, x, y)) {
        top = y;
        break;
      }
  EXPECT_NEAR(top, 67, 6) << "hair top";
  auto near_body = [&](int mx, int my) {
    for (int dy = -12; dy <= 12; ++dy)
      for (int dx = -12; dx <= 12; ++dx) {
        const int x = mx + dx, y = my + dy;
        if (x >= 0 && y >= 0 && x < image.width && y < image.height && opaque(image, x, y)) return true;
      }
    return false;
  };
  EXPECT_TRUE(near_body(764, 930)) << "hip";
  EXPECT_TRUE(near_body(310, 1090)) << "left sole";
  EXPECT_TRUE(near_body(833, 1202)) << "right sole";
  EXPECT_TRUE(opaque(image, 720, 730)) << "controller";
  // Nothing outside the body box the fit uses for the whole-figure speech bounds.
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      if (!opaque(image, x, y)) continue;
      ASSERT_TRUE(x >= 158 && x < 158 + 1016 && y >= 66 && y < 66 + 1144) << x << "," << y;
    }
}

}  // namespace
}  // namespace yt::test
