// The settings file: what a damaged file gives, where it is kept, and what lasts a restart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/settings/player_settings.h"

namespace yt::game {
namespace {

namespace fs = std::filesystem;

// Keeps the settings file in a directory named after the process. The tests of one process share
// that name, so SetUp() empties it before each one.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("yetan-settings-test-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = dir_ / "settings.json";
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Binary mode keeps the bytes exactly as given, and the temporary stream is closed before a
  // store opens the file.
  void write(const std::string& text) const { std::ofstream(path_, std::ios::binary) << text; }
  // A file that cannot be opened reads as an empty string.
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  fs::path dir_, path_;
};

struct DamagedCase {
  const char* name;
  // A std::string because the binary case starts with a zero byte: its length of 4 is passed
  // explicitly, where a C string would end at once.
  std::string text;
  const char* named_in_line;  // what the stderr line must name beside the file
};

// The cases run from text that does not parse, through JSON of the wrong top-level type, to a
// single field with a bad type or value. One bad field is enough to treat the whole file as
// damaged.
TEST_F(SettingsFileTest, DamagedFilesGiveTheDefaultsOneLineAndAreKeptAside) {
  const DamagedCase cases[] = {
      {"empty", "", "not valid JSON"},
      {"truncated", R"({"volumes": {"Music": 0.5)", "not valid JSON"},
      {"binary", std::string("\x00\xff\xfe{", 4), "not valid JSON"},
      {"array", R"([1, 2])", "expected a JSON object"},
      {"string", R"("settings")", "expected a JSON object"},
      {"volumes not an object", R"({"volumes": 0.5})", "\"volumes\""},
      {"volume above one", R"({"volumes": {"Music": 1.5}})", "Music"},
      {"volume negative", R"({"volumes": {"Dialogue": -0.1}})", "Dialogue"},
      {"volume as text", R"({"volumes": {"SFX": "loud"}})", "SFX"},
      {"filter as number", R"({"screen_filter": 1})", "screen_filter"},
      {"fullscreen as text", R"({"fullscreen": "yes"})", "fullscreen"},
      {"auto-advance null", R"({"auto_advance": null})", "auto_advance"},
      {"unknown text size", R"({"text_size": "huge"})", "text_size"},
      {"text size as number", R"({"text_size": 2})", "text_size"},
      {"window without height", R"({"window": {"width": 1280}})", "\"window\""},
      {"window too small", R"({"window": {"width": 10, "height": 800}})", "width"},
      {"window fractional", R"({"window": {"width": 1280, "height": 800.5}})", "height"},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy left by the previous case would occupy the ".damaged" name and push this one to
    // ".damaged.1".
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    write(c.text);
    ::testing::internal::CaptureStderr();
    // The constructor loads the file, prints the complaint and moves the file aside, so the
    // capture has to surround it.
    SettingsStore store(path_);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.settings(), PlayerSettings{});
    // One line, naming the file and what is wrong.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(path_.string()), std::string::npos) << err;
    EXPECT_NE(err.find(c.named_in_line), std::string::npos) << err;
    // The damaged bytes are kept, under another name; the settings name is free again.
    EXPECT_EQ(store.damaged_copy(), fs::path(path_.string() + ".damaged"));
    EXPECT_EQ(read(store.damaged_copy()), c.text);
    EXPECT_FALSE(fs::exists(path_));
    // Saving writes a sound file and leaves the damaged copy alone.
    store.settings().auto_advance = true;
    EXPECT_TRUE(store.save());
    EXPECT_EQ(read(store.damaged_copy()), c.text);
    // A second store on the same path stands for a restart.
    SettingsStore again(path_);
    EXPECT_TRUE(again.settings().auto_advance);
  }
}

// With ".damaged" taken, the next copy must go to ".damaged.1" and leave the first one's bytes
// alone.
TEST_F(SettingsFileTest, AnEarlierDamagedCopyIsNeverReplaced) {
  std::ofstream(path_.string() + ".damaged") << "first";
  write("second{");
  ::testing::internal::CaptureStderr();
  SettingsStore store(path_);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(read(path_.string() + ".damaged"), "first");
  EXPECT_EQ(store.damaged_copy(), fs::path(path_.string() + ".damaged.1"));
  EXPECT_EQ(read(store.damaged_copy()), "second{");
}

TEST_F(SettingsFileTest, AFileThatCannotBeMovedAsideIsNeverWrittenOver) {
  // Every name a damaged copy could take is taken by an earlier one.
  std::ofstream(path_.string() + ".damaged") << "old";
  // Together with the plain ".damaged" this occupies 100 names, up to ".damaged.99".
  for (int n = 1; n < 100; ++n) std::ofstream(path_.string() + ".damaged." + std::to_string(n)) << "old";
  write("{broken");
  ::testing::internal::CaptureStderr();
  SettingsStore store(path_);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(path_.string()), std::string::npos);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  // The broken file still holds the settings name, so the store refuses to save. Settings can
  // still be changed in memory, but save() returns false and the bytes on disk stay as they were.
  EXPECT_FALSE(store.writable());
  EXPECT_EQ(store.settings(), PlayerSettings{});
  store.settings().fullscreen = true;
  EXPECT_FALSE(store.save());
  EXPECT_EQ(read(path_), "{broken");
  EXPECT_EQ(read(path_.string() + ".damaged.99"), "old");
}

TEST_F(SettingsFileTest, WhatIsSavedComesBackAndAFirstStartSaysNothing) {
  ::testing::internal::CaptureStderr();
  SettingsStore first(path_);
  // A missing file is a normal first start, not damage, so nothing is printed.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(first.settings(), PlayerSettings{});
  EXPECT_FALSE(fs::exists(path_)) << "nothing is written before the player changes something";
  PlayerSettings& s = first.settings();
  // A volume of 0.0 is a valid boundary value and must survive, unlike the negative one among the
  // damaged cases.
  s.volumes = {{"Music", 0.35}, {"Dialogue", 0.0}};
  s.screen_filter = false;
  s.fullscreen = true;
  s.window_width = 1024;
  s.window_height = 680;
  s.text_size = TextSize::largest;
  s.auto_advance = true;
  ASSERT_TRUE(first.save());
  // A finished save must leave no temporary file behind.
  EXPECT_FALSE(fs::exists(path_.string() + ".tmp"));
  SettingsStore second(path_);
  // s refers to the first store's settings, so this compares what was set in memory with what was
  // read from disk.
  EXPECT_EQ(second.settings(), s);
  // Keys of a later version are ignored, missing ones take their defaults.
  write(R"({"text_size": "large", "colour_blind_mode": true})");
  SettingsStore third(path_);
  PlayerSettings expected;
  expected.text_size = TextSize::large;
  EXPECT_EQ(third.settings(), expected);
  // An unknown key does not count as damage, so the file is not moved aside.
  EXPECT_TRUE(third.damaged_copy().empty());
}

TEST(TextSizes, EveryStepIsTwelvePixelsAndStaysOnTheFontsGrid) {
  struct Row {
    int base;
    TextSize size;
    int pixels;
  };
  for (const Row& r : {Row{24, TextSize::standard, 24}, Row{24, TextSize::large, 36}, Row{24, TextSize::largest, 48},
                       Row{36, TextSize::standard, 36}, Row{36, TextSize::large, 48}, Row{36, TextSize::largest, 60}}) {
    // Each step adds 12 to the base instead of multiplying it: 36 becomes 48 and then 60.
    // Multiples of 12 therefore stay multiples of 12.
    EXPECT_EQ(scaled_text_size(r.base, r.size), r.pixels);
    EXPECT_EQ(scaled_text_size(r.base, r.size) % 12, 0);
  }
  // Stepping past the largest size wraps round to the standard one.
  EXPECT_EQ(next_text_size(TextSize::largest), TextSize::standard);
  // This name differs from the word stored in the settings file, which is "large".
  EXPECT_EQ(text_size_name(TextSize::large), "大");
}

}  // namespace
}  // namespace yt::game
