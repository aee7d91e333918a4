// Silhouette bands and speaking-mouth frames against the generated figure images.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/content_gen/generated_files.h"

namespace yt::test {
namespace {

const char* const kSilhouetteFiles[] = {"data/actor-silhouettes.json", "assets/su_cup_hold_v1/silhouette.json",
                                        "assets/su_card_hold_v1/silhouette.json"};

TEST(Silhouettes, BandsLieInsideTheirImagesAndCoverEveryPaintedPixel) {
  for (const char* file : kSilhouetteFiles) {
    SCOPED_TRACE(file);
    const auto json = read_generated_json(file);
    // A file that could not be read comes back as null, for which contains is false, so the test
    // stops here.
    ASSERT_TRUE(json.contains("sources") && json["sources"].is_object());
    ASSERT_FALSE(json["sources"].empty());
    for (const auto& [path, entry] : json["sources"].items()) {
      SCOPED_TRACE(path);
      const Image image = read_generated_image(path);
      ASSERT_FALSE(image.empty());
      const auto& bands = entry["bands"];
      ASSERT_TRUE(bands.is_array());
      ASSERT_FALSE(bands.empty());
      // One byte per pixel, row after row. Marking pixels lets bands of different widths be
      // checked together against the painting.
      std::vector<unsigned char> covered(static_cast<size_t>(image.width) * image.height, 0);
      int previous_bottom = 0;
      for (const auto& b : bands) {
        ASSERT_EQ(b.size(), 4u);
        // Bottom and right are exclusive: after a band with rows 10 to 40, the next may start at
        // 40 but not at 39.
        const int top = b[0], bottom = b[1], left = b[2], right = b[3];
        EXPECT_LT(top, bottom);
        EXPECT_LT(left, right);
        EXPECT_GE(top, previous_bottom) << "bands run from top to bottom without overlap";
        previous_bottom = bottom;
        // This must be an ASSERT before the fill below, since a band outside the image would write
        // past the end of covered.
        ASSERT_TRUE(top >= 0 && left >= 0 && bottom <= image.height && right <= image.width);
        for (int y = top; y < bottom; ++y)
          for (int x = left; x < right; ++x) covered[static_cast<size_t>(y) * image.width + x] = 1;
      }
      // Only the painted side is checked: bands may cover transparent pixels, and pixels below the
      // cut-out may lie outside them.
      int uncovered = 0;
      for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
          if (opaque(image, x, y) && !covered[static_cast<size_t>(y) * image.width + x]) ++uncovered;
      EXPECT_EQ(uncovered, 0);
    }
  }
}

TEST(Silhouettes, EveryIndexedFigureHasBands) {
  const auto index = read_generated_json("data/character-index.json");
  nlohmann::json sources = nlohmann::json::object();
  // The sources of all files are merged into one object; a path found twice keeps the later entry,
  // which is harmless here as only the keys are used.
  for (const char* file : kSilhouetteFiles) sources.update(read_generated_json(file)["sources"]);
  std::vector<std::string> paths;
  for (const auto& [speaker, poses] : index["present"].items())
    for (const auto& [pose, e] : poses.items()) paths.push_back(e["path"]);
  for (const auto& [scene, entries] : index["memories"].items())
    for (const auto& e : entries) paths.push_back(e["path"]);
  // The loops above walk present and memories only, so the two held-prop portraits are added by
  // hand.
  paths.push_back("assets/su_cup_hold_v1/closed.png");
  paths.push_back("assets/su_card_hold_v1/su-qing-hold-joker/closed.png");
  for (const auto& p : paths) EXPECT_TRUE(sources.contains(p)) << p;
}

// The frames of one figure differ only around the mouth: same size, same body, a small change.
void expect_mouth_frames(const std::string& closed_path, const std::string& half, const std::string& open) {
  // A failed ASSERT in this helper returns from the helper alone, so the caller still goes on to
  // its next figure.
  SCOPED_TRACE(closed_path);
  const Image closed = read_generated_image(closed_path);
  for (const auto& frame_path : {half, open}) {
    const Image frame = read_generated_image(frame_path);
    ASSERT_EQ(frame.width, closed.width) << frame_path;
    ASSERT_EQ(frame.height, closed.height) << frame_path;
    // The box starts inside out. If no pixel changes, its spans stay negative and pass both size
    // limits, so the check on changed is the one that catches identical frames.
    int changed = 0, min_x = frame.width, max_x = -1, min_y = frame.height, max_y = -1;
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x) {
        const size_t i = (static_cast<size_t>(y) * frame.width + x) * 4;
        int d = 0;
        // The differences of all four channels are added up. A shift of 5 in each gives 20 and is
        // ignored as noise; 6 in each gives 24 and counts.
        for (int c = 0; c < 4; ++c) d += std::abs(int(frame.rgba[i + c]) - int(closed.rgba[i + c]));
        if (d < 24) continue;
        ++changed;
        min_x = std::min(min_x, x), max_x = std::max(max_x, x), min_y = std::min(min_y, y), max_y = std::max(max_y, y);
      }
    EXPECT_GT(changed, 0) << frame_path << " shows the same mouth as the closed frame";
    // The limit is on the box around all changes, so a single changed pixel far from the mouth
    // fails it. For an image 1200 wide, the span must stay below 200.
    EXPECT_LT(max_x - min_x, closed.width / 6) << frame_path << " changes more than the mouth";
    EXPECT_LT(max_y - min_y, closed.height / 12) << frame_path << " changes more than the mouth";
  }
}

TEST(SpeakingMouth, EveryIndexedSequenceHasMatchingFrames) {
  const auto index = read_generated_json("assets/speaking_mouth_v1/index.json");
  ASSERT_TRUE(index.is_object());
  ASSERT_FALSE(index.empty());
  for (const auto& [closed, frames] : index.items()) {
    // Each key is the closed image's path, and its value holds the half-open and open frames in
    // that order.
    ASSERT_EQ(frames.size(), 2u) << closed;
    expect_mouth_frames(closed, frames[0], frames[1]);
  }
  // The two held-prop portraits keep their frames side by side.
  for (const std::string folder : {"assets/su_cup_hold_v1/", "assets/su_card_hold_v1/su-qing-hold-joker/"})
    expect_mouth_frames(folder + "closed.png", folder + "half.png", folder + "open.png");
}

TEST(SpeakingMouth, EveryFigureThatSpeaksCanMoveItsMouth) {
  const auto index = read_generated_json("data/character-index.json");
  const auto mouths = read_generated_json("assets/speaking_mouth_v1/index.json");
  for (const auto& [speaker, poses] : index["present"].items())
    for (const auto& [pose, e] : poses.items()) EXPECT_TRUE(mouths.contains(e["path"])) << e["path"];
  for (const auto& [scene, entries] : index["memories"].items())
    for (const auto& e : entries) {
      // 韩暮's floor figure in the game-night memory is drawn as a mesh, not a figure quad.
      if (e.value("pose", "") == "floor_seated_controller") continue;
      EXPECT_TRUE(mouths.contains(e["path"])) << e["path"];
    }
}

TEST(GroupPhoto, BothCopiesHoldTheFiveFaces) {
  const Image reader = read_generated_image("assets/documents/five-friends.png");
  const Image frame = read_generated_image("assets/study_visual/documents/five-friends.png");
  ASSERT_FALSE(reader.empty());
  // The pixels must be identical, so the faces need checking in one copy only.
  EXPECT_EQ(reader.rgba, frame.rgba);
  // The head boxes the photo identity panel frames, left to right.
  const int heads[5][4] = {{228, 92, 195, 250}, {512, 180, 157, 230}, {772, 190, 166, 235},
                           {1056, 174, 156, 231}, {1308, 155, 211, 247}};
  // Each box is x, y, width, height.
  for (const auto& h : heads) {
    EXPECT_LE(h[0] + h[2], reader.width);
    EXPECT_LE(h[1] + h[3], reader.height);
    // Cheeks and mouth are mostly skin tones (warm: red well above blue) below the eyes, in the
    // lower middle of the box; hair, eyes and the background are not.
    int skin = 0, total = 0;
    // For the first box the sample is rows 217 to 291 and columns 286 to 363: 75 * 78 = 5850
    // pixels, of which more than 2925 must look like skin.
    for (int y = h[1] + h[3] / 2; y < h[1] + h[3] * 4 / 5; ++y)
      for (int x = h[0] + h[2] * 3 / 10; x < h[0] + h[2] * 7 / 10; ++x) {
        const size_t i = (static_cast<size_t>(y) * reader.width + x) * 4;
        const int r = reader.rgba[i], b = reader.rgba[i + 2];
        ++total;
        // Red 200 with blue 150 counts; red 110 with blue 60 is warm enough but too dark.
        if (r > b + 30 && r > 120) ++skin;
      }
    EXPECT_GT(skin, total / 2) << "no face in the head box at " << h[0] << "," << h[1];
  }
}

}  // namespace
}  // namespace yt::test
