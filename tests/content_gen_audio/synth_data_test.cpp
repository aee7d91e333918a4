// The synthesiser's data folder with the game's voice variants beside the installed ones.
#include "tools/voices/synth_data.h"

#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

#include "engine/core/resources.h"
#include "tools/voices/speaker_voices.h"
#include "tools/voices/voice_variants.h"

namespace yt::voices {
namespace {

namespace fs = std::filesystem;

class SynthData : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("yetan-synth-data-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    // A small stand-in for the installed data: a dictionary, a language, a voice and a variant.
    installed_ = root_ / "installed" / "espeak-ng-data";
    fs::create_directories(installed_ / "voices" / "!v");
    fs::create_directories(installed_ / "voices" / "mb");
    fs::create_directories(installed_ / "lang" / "sit");
    std::ofstream(installed_ / "cmn_dict") << "dictionary";
    std::ofstream(installed_ / "lang" / "sit" / "cmn") << "name Chinese";
    std::ofstream(installed_ / "voices" / "!v" / "m1") << "language variant\nname male1\n";
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_, installed_;
};

TEST_F(SynthData, LinksTheInstalledDataAndAddsTheGamesVariants) {
  const fs::path out = root_ / "prepared";
  std::string error;
  ASSERT_TRUE(prepare_synth_data(out, installed_, &error)) << error;
  const fs::path data = out / "espeak-ng-data";
  EXPECT_TRUE(fs::is_symlink(data / "cmn_dict"));
  EXPECT_TRUE(fs::exists(data / "lang" / "sit" / "cmn"));
  EXPECT_TRUE(fs::is_symlink(data / "voices" / "mb"));
  EXPECT_TRUE(fs::is_symlink(data / "voices" / "!v" / "m1"));  // the installed variants stay usable
  for (const auto& variant : game_voice_variants()) {
    std::string text;
    ASSERT_TRUE(read_file(data / "voices" / "!v" / std::string(variant.name), &text)) << variant.name;
    EXPECT_EQ(text, variant.definition);
  }

  // Run again over a variant someone edited by hand: it is mended, the rest left as it is.
  const fs::path edited = data / "voices" / "!v" / std::string(game_voice_variants().front().name);
  std::ofstream(edited) << "broken";
  ASSERT_TRUE(prepare_synth_data(out, installed_, &error)) << error;
  std::string text;
  ASSERT_TRUE(read_file(edited, &text));
  EXPECT_EQ(text, game_voice_variants().front().definition);
}

TEST_F(SynthData, MissingInstalledDataIsAnErrorThatNamesIt) {
  std::string error;
  EXPECT_FALSE(prepare_synth_data(root_ / "prepared", root_ / "nowhere", &error));
  EXPECT_NE(error.find("nowhere"), std::string::npos) << error;
}

// Every cast voice that names one of the game's variants finds its definition, and a changed
// definition changes the setting's key, so that its recordings are made again.
TEST(GameVoiceVariants, EveryCastVoiceHasItsVariantAndItsTextIsPartOfTheKey) {
  for (const char* speaker : {"唐若衡", "唐若衡（心声）", "韩暮", "韩屿", "苏晴", "郑绮", "店主（画外）", "路人", "广播（画外）"}) {
    const auto setting = voice_for_speaker(speaker);
    EXPECT_FALSE(game_variant_definition(setting.voice).empty()) << speaker << ": " << setting.voice;
  }
  EXPECT_TRUE(game_variant_definition("cmn+m1").empty());
  EXPECT_TRUE(game_variant_definition("cmn").empty());
  VoiceSetting ours = voice_for_speaker("韩暮"), installed = ours;
  installed.voice = "cmn+m3";
  EXPECT_NE(ours.describe(), installed.describe());
}

}  // namespace
}  // namespace yt::voices
