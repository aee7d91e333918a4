// The speaking mouth: which picture a figure shows at a voice time, and what closing gives back.
#include <gtest/gtest.h>

#include "engine/scene/node3d.h"
#include "engine/scene/sprite3d.h"
#include "game/audio/speaking_mouth.h"

namespace yt::game {
namespace {

class SpeakingMouthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mouth.register_sequence("closed.png", "half.png", "open.png");
    image = figure.add<Sprite3D>("SeatedVisual");
    image->texture = "closed.png";
    mouth.start(&figure, "line_1");
  }
  Node3D figure{"Figure"};
  Sprite3D* image = nullptr;
  SpeakingMouth mouth;
};

TEST_F(SpeakingMouthTest, SevenFramesASecondOfTheVoicesTime) {
  struct Case {
    double t;
    const char* shown;
  };
  // closed, half-open, open, half-open, closed ... one frame every 1/7 s.
  for (const Case& c : {Case{0.0, "closed.png"}, Case{0.10, "closed.png"}, Case{0.15, "half.png"},
                        Case{0.29, "open.png"}, Case{0.44, "half.png"}, Case{0.58, "closed.png"},
                        Case{0.72, "half.png"}, Case{1.0, "half.png"}}) {
    mouth.update(c.t, true);
    EXPECT_EQ(image->texture, c.shown) << "at " << c.t << " s";
  }
  EXPECT_EQ(image->meta("mouth_source_path").as_string(), "closed.png");
}

TEST_F(SpeakingMouthTest, StoppingTheVoiceGivesTheClosedMouthBack) {
  mouth.update(0.3, true);
  ASSERT_EQ(image->texture, "open.png");
  mouth.update(0.3, false);
  EXPECT_EQ(image->texture, "closed.png");
  EXPECT_FALSE(image->has_meta("mouth_source_path"));
  mouth.close();  // closing twice is harmless
  EXPECT_EQ(image->texture, "closed.png");
}

}  // namespace
}  // namespace yt::game
