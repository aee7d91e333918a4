// A frame presented must not leave the driver's work piling up behind it: the pause menu over
// the study, with the screen filter on as a player starts it, drawn frame after frame, keeps
// its resident memory level. Off-screen windows swap at once, and a software rasteriser that is never waited for
// keeps the binned work of every queued pass (hundreds of megabytes within a minute).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/app.h"
#include "game/controller/game_controller.h"
#include "game/hud/hud.h"
#include "game/verify/game_driver.h"
#include "tests/support/harness.h"
#include "tests/support/process_memory.h"

namespace yt::game {
namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

TEST(FramesInFlight, ThePauseMenuDrawnFrameAfterFrameKeepsMemoryLevel) {
  if (kAddressSanitizer) GTEST_SKIP() << "resident memory also holds the address sanitizer's quarantine of freed blocks";
  const fs::path home = fs::temp_directory_path() / ("yetan-frames-" + std::to_string(::getpid()));
  fs::create_directories(home);
  ::setenv("XDG_DATA_HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  {
    test::Harness h(1280, 800, 1.0 / 30.0);
    ASSERT_TRUE(h.ok());
    GameOptions options;
    options.headless_audio = true;
    std::string error;
    auto game = GameController::create(h.app(), options, &error);
    ASSERT_TRUE(game) << error;
    verify::GameDriver drive(h.app(), *game);
    ASSERT_TRUE(drive.settle()) << "the opening did not end";
    ASSERT_TRUE(game->hud().filter_toggle->is_pressed()) << "the screen filter is on when a game starts";
    ASSERT_FALSE(game->is_paused());
    // The pause menu over the filtered study: little for the loop to do, a whole window of
    // filter blocks and menu text for the rasteriser each frame.
    h.press(SDL_SCANCODE_ESCAPE);
    drive.step(60);  // everything the menu needs is made and kept
    ASSERT_TRUE(game->is_paused()) << "Esc opens the pause menu";
    const double before = test::resident_mb();
    const std::uint64_t presented = h.app().presented_count();
    drive.step(300);
    const double grown = test::resident_mb() - before;
    std::printf("300 frames of the pause menu: %d presented, resident memory %+.1f MB\n",
                static_cast<int>(h.app().presented_count() - presented), grown);
    ASSERT_GE(h.app().presented_count() - presented, 250u) << "the frames were not drawn";
    EXPECT_LT(grown, 20.0) << "resident memory grows frame after frame";
  }
  fs::remove_all(home);
}

}  // namespace
}  // namespace yt::game
