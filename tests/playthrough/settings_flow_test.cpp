// The player's settings in the running game: what the menu sets is there again after a
// restart, and a damaged settings file still lets the game start at its defaults.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/audio/soundscape.h"
#include "game/controller/game_controller.h"
#include "game/hud/widgets.h"
#include "game/verify/game_driver.h"
#include "tests/playthrough/game_fixture.h"

namespace yt::game {
namespace {

class SettingsFlow : public GameFixture {
 protected:
  std::unique_ptr<GameController> start_with(SettingsStore& store) {
    GameOptions options;
    options.headless_audio = true;
    options.settings = &store;
    std::string error;
    auto game = GameController::create(*app_, options, &error);
    EXPECT_TRUE(game) << error;
    return game;
  }
  std::filesystem::path file() const { return data_home_ / "config" / "settings.json"; }
  void TearDown() override {
    game_.reset();  // the game writes its last change on its way out: the store outlives it
    GameFixture::TearDown();
  }
  std::optional<SettingsStore> store_;
};

TEST_F(SettingsFlow, WhatTheMenuSetsIsThereAfterARestart) {
  {
    SettingsStore store(file());
    game_ = start_with(store);
    ASSERT_TRUE(game_);
    verify::GameDriver drive(*app_, *game_);
    drive.step(2);
    game_->hud().volume_sliders.at("Music")->set_value(0.25);
    game_->hud().volume_sliders.at("Dialogue")->set_value(0.6);
    game_->hud().filter_toggle->set_pressed(false);
    game_->hud().auto_advance_toggle->set_pressed(true);
    game_->hud().text_size_button->activate();  // 标准 → 大
    game_->hud().text_size_button->activate();  // → 特大
    drive.step(30);  // the write follows the last change by a moment
    ASSERT_TRUE(std::filesystem::exists(file()));
    game_.reset();
  }
  store_.emplace(file());  // a new start reads the file again
  game_ = start_with(*store_);
  ASSERT_TRUE(game_);
  verify::GameDriver drive(*app_, *game_);
  drive.step(2);
  EXPECT_NEAR(game_->soundscape().bus_volume("Music"), 0.25, 1e-3);
  EXPECT_NEAR(game_->soundscape().bus_volume("Dialogue"), 0.6, 1e-3);
  EXPECT_NEAR(game_->hud().volume_sliders.at("Music")->value(), 0.25, 1e-3);
  EXPECT_FALSE(game_->hud().filter_toggle->is_pressed());
  EXPECT_EQ(game_->hud().world_display->material, nullptr) << "the filter is off on the display too";
  EXPECT_TRUE(game_->auto_advance_on());
  EXPECT_TRUE(game_->hud().auto_advance_toggle->is_pressed());
  EXPECT_EQ(game_->settings().text_size, TextSize::largest);
  EXPECT_EQ(game_->hud().text_size_button->text(), "文字大小：特大");
  EXPECT_EQ(game_->hud().footer_context->get_theme_font_size("font_size"), 48);
}

TEST_F(SettingsFlow, ADamagedFileStartsTheGameAtItsDefaults) {
  std::filesystem::create_directories(file().parent_path());
  std::ofstream(file()) << R"({"volumes": {"Music": "loud"}, "screen_filter": false})";
  ::testing::internal::CaptureStderr();
  store_.emplace(file());
  game_ = start_with(*store_);
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(game_);
  EXPECT_NE(err.find("Settings file " + file().string()), std::string::npos) << err;
  EXPECT_TRUE(game_->hud().filter_toggle->is_pressed());
  EXPECT_NE(game_->hud().world_display->material, nullptr);
  EXPECT_FALSE(game_->auto_advance_on());
  EXPECT_TRUE(std::filesystem::exists(file().string() + ".damaged"));
}

}  // namespace
}  // namespace yt::game
