// The seeded random-input soak: the real game on the fixed clock, fed a seeded stream of what
// a restless player does (mouse moves, clicks, right and left drags, Space, Enter, Esc, the
// arrows, Tab, F11, touches, window resizes). Spans of that alternate with spans in which the
// player plays on with the keyboard (the next line, the prop the step needs, the answer, out
// of a memory), so that the run goes through the story's scenes instead of idling in the first
// one; at the end the player starts a new game. Clicks, taps and key presses of "离开游戏" and
// "新游戏" are left out (counted), so that the run measures the game rather than start-ups. After every
// frame the story state must hold its invariants and the checkpoint on disk must restore into
// a fresh story state; resident memory must level off.
//
// SOAK_SEED (default 1) and SOAK_GAME_MINUTES (default 3) choose the run; `make soak` runs
// five seeds of 30 minutes under the sanitizers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/app.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/controller/game_controller.h"
#include "game/story/checkpoint.h"
#include "game/story/story_state.h"
#include "game/documents/document_reader.h"
#include "game/documents/phone_evidence.h"
#include "game/hud/hud.h"
#include "game/world/world.h"
#include "tests/support/gl_census.h"
#include "tests/support/harness.h"
#include "tests/support/process_memory.h"

namespace yt::game {
namespace {

namespace fs = std::filesystem;

constexpr double kFrameSeconds = 1.0 / 20.0;

long env_number(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

// Least-squares slope of (minute, MB) samples, in MB per 10 minutes.
double slope_per_ten_minutes(const std::vector<std::pair<double, double>>& samples) {
  if (samples.size() < 2) return 0;
  double mx = 0, my = 0;
  for (const auto& [x, y] : samples) mx += x, my += y;
  mx /= static_cast<double>(samples.size());
  my /= static_cast<double>(samples.size());
  double sxy = 0, sxx = 0;
  for (const auto& [x, y] : samples) sxy += (x - mx) * (y - my), sxx += (x - mx) * (x - mx);
  return sxx > 0 ? 10.0 * sxy / sxx : 0;
}

// What the story state must hold after any frame; empty when it does.
std::string story_invariant_fault(const StoryState& story) {
  const auto& steps = story.data().steps;
  const size_t at = story.step_index();
  if (at >= steps.size()) return "step index " + std::to_string(at) + " of " + std::to_string(steps.size());
  for (const auto& id : story.evidence()) {
    const size_t i = story.data().index_of(id);
    if (i >= steps.size()) return "evidence for an unknown step " + id;
    if (i > at) return "evidence for " + id + ", a step ahead of " + steps[at].id;
  }
  const auto& stack = story.memory_stack();
  if (stack.size() > 2) return "a memory stack " + std::to_string(stack.size()) + " deep";
  if (!stack.empty() && stack[0] != steps[at].scene)
    return "in memory " + stack[0] + " while the step " + steps[at].id + " is of " + steps[at].scene;
  if (stack.size() == 2 && (stack[0] != "S02" || stack[1] != kWatchScene))
    return "memory " + stack[1] + " inside " + stack[0];
  return {};
}

// The player who plays on: reads the game's state as a player reads the screen and presses
// the key that moves the story on (as the keyboard-only playthrough does).
class PlayingOn {
 public:
  void act(GameController& game, test::Harness& h) {
    if (game.opening_running() || game.memory_entry_running() || game.is_busy() || game.stage_line_pending() ||
        game.black_ending_locked() || game.final_sentence_playing())
      return;
    if (game.is_paused()) return h.press(SDL_SCANCODE_ESCAPE);
    StoryState& story = game.story();
    if (game.dialogue_shown()) return h.press(SDL_SCANCODE_SPACE);
    if (story.ended()) return;
    const std::string target = story.current_step().target;
    const bool phone_record = target == "chat" || target == "call";
    if (game.hud().response_button->visible()) return h.press(SDL_SCANCODE_RETURN);
    if (game.document_shown()) {
      if (!phone_record || game.active_document_id() == target) return h.press(SDL_SCANCODE_ESCAPE);
      // On the phone: on to the record's card or tab, then press it.
      return h.press(on_record_control(game, target) ? SDL_SCANCODE_RETURN : SDL_SCANCODE_TAB);
    }
    if (story.current_scene() != "S00" && (story.response_ready() || !in_view(game, target)))
      return h.press(SDL_SCANCODE_ESCAPE);
    if (game.pending_selection() == (phone_record ? "phone" : target)) {
      tabs_ = 0;
      return h.press(SDL_SCANCODE_SPACE);
    }
    if (tabs_++ < 12) return h.press(SDL_SCANCODE_TAB);
    // Not among the props in view: turn a little and look again.
    static constexpr SDL_Scancode kTurns[] = {SDL_SCANCODE_LEFT,  SDL_SCANCODE_RIGHT, SDL_SCANCODE_RIGHT,
                                              SDL_SCANCODE_LEFT, SDL_SCANCODE_DOWN,  SDL_SCANCODE_UP};
    const SDL_Scancode key = kTurns[turn_++ % std::size(kTurns)];
    h.key_down(key);
    h.run_frames(15);
    h.key_up(key);
    tabs_ = 0;
  }

 private:
  // The focus is on the phone's home card or tab of this record.
  static bool on_record_control(GameController& game, const std::string& record) {
    const std::string tab = record == "chat" ? "聊天截图" : "通话原截图";
    for (Control* c : game.focus_targets()) {
      auto* b = dynamic_cast<Button*>(c);
      if (!b || !b->has_focus()) continue;
      if (b->text() == tab || b->name() == "Tab_" + record) return true;
      for (const auto& [id, card] : game.document_reader()->phone()->home_cards())
        if (card == b) return id == record;
    }
    return false;
  }
  static bool in_view(GameController& game, const std::string& id) {
    for (const PropInView& p : game.props_in_view())
      if (p.id == id) return true;
    return false;
  }
  int tabs_ = 0;
  size_t turn_ = 0;
};

// The menu buttons that end the game or start it over: a soak that pressed them would mostly
// measure start-ups.
// Whether `test` holds for one of them (shown, in the pause menu).
bool restart_button(GameController& game, const std::function<bool(Button&)>& test) {
  if (!game.is_paused()) return false;
  bool hit = false;
  game.hud().root->visit([&](Node& n) {
    auto* b = dynamic_cast<Button*>(&n);
    if (b && b->is_visible_in_tree() && (b == game.hud().exit_button || b->name() == "NewGame") && test(*b))
      hit = true;
  });
  return hit;
}
bool on_a_restart_button(GameController& game, glm::ivec2 p) {
  const glm::vec2 at(static_cast<float>(p.x), static_cast<float>(p.y));
  return restart_button(game, [&](Button& b) { return b.global_rect().has_point(at); });
}
bool restart_button_focused(GameController& game) {
  return restart_button(game, [](Button& b) { return b.has_focus(); });
}

class Soak : public ::testing::Test {
 protected:
  void SetUp() override {
    data_home_ = fs::temp_directory_path() / ("yetan-soak-" + std::to_string(::getpid()));
    fs::remove_all(data_home_);
    fs::create_directories(data_home_);
    ::setenv("XDG_DATA_HOME", data_home_.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (data_home_ / "config").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(data_home_); }
  fs::path data_home_;
};

TEST_F(Soak, RandomPlayKeepsTheStoryWholeAndMemoryLevel) {
  const unsigned seed = static_cast<unsigned>(env_number("SOAK_SEED", 1));
  const long minutes = env_number("SOAK_GAME_MINUTES", 3);
  const long frames = static_cast<long>(static_cast<double>(minutes) * 60.0 / kFrameSeconds);
  std::mt19937 rng(seed);
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

  constexpr glm::ivec2 kHome{1024, 680};
  constexpr glm::ivec2 kSizes[] = {kHome, {1280, 800}, {800, 500}, {1100, 700}, {1920, 1080}};
  test::Harness h(kHome.x, kHome.y, kFrameSeconds);
  ASSERT_TRUE(h.ok());
  GameOptions options;
  options.headless_audio = true;
  std::string error;
  auto game = GameController::create(h.app(), options, &error);
  ASSERT_TRUE(game) << error;
  auto wire = [&] {
    h.update = [&](double dt) { game->update(dt); };
    h.draw = [&] { game->draw(); };
    h.on_event = [&](const SDL_Event& e) { game->handle_sdl_event(e); };
  };
  wire();

  glm::ivec2 size = kHome;
  const fs::path checkpoint = data_home_ / "yetan" / std::string(kCheckpointFileName);
  fs::file_time_type checkpoint_time{};
  int restarts = 0, new_games = 0, checkpoints_probed = 0, furthest_step = 0, scene_changes = 0, left_out = 0;
  std::string scene(game->story().current_scene());
  PlayingOn playing_on;
  bool restless = true;
  long span_end = 0;
  std::vector<std::pair<double, double>> memory;  // (game minute, resident MB) after minute 5
  const auto wall_start = std::chrono::steady_clock::now();

  for (long frame = 0; frame < frames; ++frame) {
    // Spans of 10 to 40 seconds, restless or playing on.
    if (frame >= span_end) {
      restless = chance(0.4);
      span_end = frame + static_cast<long>(pick(10, 40) / kFrameSeconds);
    }
    // One frame of a restless player: usually nothing, often a move, sometimes more.
    // Points are drawn one statement at a time: the order of a call's arguments is the
    // compiler's, and a seed must replay the same run under g++ and clang.
    auto point = [&] {
      const int px = pick(0, size.x - 1);
      return glm::ivec2(px, pick(0, size.y - 1));
    };
    auto drag = [&](std::uint8_t button) {
      const glm::ivec2 a = point(), b = point();
      h.drag(a.x, a.y, b.x, b.y, button, pick(2, 8));
    };
    if (chance(restless ? 0.3 : 0.05)) {
      const glm::ivec2 p = point();
      h.mouse_move(p.x, p.y);
    }
    if (!restless) {
      if (frame % 3 == 0) playing_on.act(*game, h);
    } else {
      if (chance(0.04)) {
        const glm::ivec2 p = point();
        if (on_a_restart_button(*game, p)) ++left_out;
        else h.click(p.x, p.y);
      }
      if (chance(0.01)) drag(SDL_BUTTON_RIGHT);
      if (chance(0.005)) drag(SDL_BUTTON_LEFT);
      if (chance(0.05)) {
        // Weighted as a player presses them: mostly on through the lines, Esc now and then
        // (the pause menu, whose buttons the clicks then find).
        static constexpr SDL_Scancode kKeys[] = {
            SDL_SCANCODE_SPACE, SDL_SCANCODE_SPACE, SDL_SCANCODE_SPACE, SDL_SCANCODE_RETURN, SDL_SCANCODE_RETURN,
            SDL_SCANCODE_LEFT,  SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP,    SDL_SCANCODE_DOWN,   SDL_SCANCODE_ESCAPE,
            SDL_SCANCODE_TAB,   SDL_SCANCODE_F11};
        const SDL_Scancode key = kKeys[pick(0, static_cast<int>(std::size(kKeys)) - 1)];
        if (key == SDL_SCANCODE_LEFT || key == SDL_SCANCODE_RIGHT || key == SDL_SCANCODE_UP ||
            key == SDL_SCANCODE_DOWN) {
          h.key_down(key);  // held for a moment, as a player turns with the arrows
          h.run_frames(pick(1, 6));
          h.key_up(key);
        } else if ((key == SDL_SCANCODE_SPACE || key == SDL_SCANCODE_RETURN) && restart_button_focused(*game)) {
          ++left_out;  // the keys reached one of the two buttons
        } else {
          h.press(key);
        }
      }
      if (chance(0.01)) {
        const glm::ivec2 down = point();
        glm::ivec2 up = down;
        const bool moves = chance(0.5);
        if (moves) up = point();
        if (on_a_restart_button(*game, down) || on_a_restart_button(*game, up)) {
          ++left_out;
        } else {
          h.touch_down(0, static_cast<float>(down.x), static_cast<float>(down.y));
          if (moves) h.touch_move(0, static_cast<float>(up.x), static_cast<float>(up.y));
          h.run_frames(1);
          h.touch_up(0, static_cast<float>(up.x), static_cast<float>(up.y));
        }
      }
      if (chance(0.0015)) {
        size = kSizes[pick(0, static_cast<int>(std::size(kSizes)) - 1)];
        h.app().set_size(size.x, size.y);
      }
    }
    // After the thank-you card the player starts a new game from the menu.
    if (game->hud().ending_label->text() == "感谢游玩" && chance(0.01)) {
      game->_new_game();
      ++new_games;
    }

    if (!h.run_frames(1) || game->wants_quit() || game->wants_restart()) {
      // The game's own loop starts it again after "新游戏" or when the window closed.
      if (!game->wants_restart()) ++restarts;
      game.reset();
      h.app().resume();
      game = GameController::create(h.app(), options, &error);
      ASSERT_TRUE(game) << error;
      wire();
    }

    StoryState& story = game->story();
    const std::string fault = story_invariant_fault(story);
    ASSERT_TRUE(fault.empty()) << "seed " << seed << ", frame " << frame << ": " << fault;
    furthest_step = std::max(furthest_step, static_cast<int>(story.step_index()));
    if (story.current_scene() != scene) {
      scene = std::string(story.current_scene());
      ++scene_changes;
    }

    std::error_code ec;
    const auto written = fs::last_write_time(checkpoint, ec);
    if (!ec && written != checkpoint_time) {
      checkpoint_time = written;
      ++checkpoints_probed;
      ASSERT_TRUE(probe_checkpoint_file(checkpoint, story.shared_data()))
          << "seed " << seed << ", frame " << frame << ": the checkpoint on disk does not restore";
    }

    // Every half minute the resident memory, read at the window's first size (the size of the
    // window's own buffers is not what this watches).
    if ((frame + 1) % static_cast<long>(30.0 / kFrameSeconds) == 0) {
      if (size != kHome) h.app().set_size(kHome.x, kHome.y);
      h.run_frames(2);
      const double minute = static_cast<double>(frame + 1) * kFrameSeconds / 60.0;
      const double mb = test::resident_mb();
      if (minute > 5.0) memory.emplace_back(minute, mb);
      std::printf("soak seed %u: minute %.1f, %s, step %d, resident %.0f MB, heap in use %.0f MB; GL: %s\n", seed,
                  minute, scene.c_str(), static_cast<int>(story.step_index()), mb, test::heap_in_use_mb(),
                  test::take_gl_census().text().c_str());
      std::fflush(stdout);
      if (size != kHome) h.app().set_size(size.x, size.y);
    }
  }

  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
  const double slope = slope_per_ten_minutes(memory);
  std::printf("soak seed %u: %ld game minutes in %.0f s; furthest step %d, %d scene changes, %d new games, "
              "%d other restarts, %d clicks, taps and presses of the quit and new-game buttons left out, "
              "%d checkpoints restored; resident %.0f MB, slope after minute 5: %s\n",
              seed, minutes, wall, furthest_step, scene_changes, new_games, restarts, left_out, checkpoints_probed,
              test::resident_mb(),
              memory.size() >= 2 ? (std::to_string(slope) + " MB per 10 min").c_str() : "n/a (run under 6 minutes)");
  EXPECT_EQ(restarts, 0) << "the game quit by itself";
  if (minutes >= 10) {
    EXPECT_LT(slope, 1.0) << "resident memory keeps growing";
  }
}

}  // namespace
}  // namespace yt::game
