#pragma once
// The real game in a small fixed-step window, with a data folder of its own for the checkpoint,
// for the tests that play it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>

#include <fstream>
#include <functional>
#include <optional>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/resources.h"
#include "engine/platform/app.h"
#include "engine/scene/camera3d.h"
#include "engine/ui/button.h"
#include "game/controller/game_controller.h"
#include "game/documents/document_reader.h"
#include "game/hud/widgets.h"
#include "game/story/checkpoint.h"
#include "game/story/story_data.h"
#include "game/verify/check_run.h"
#include "game/verify/game_driver.h"
#include "game/world/world.h"

namespace yt::game {

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    data_home_ = std::filesystem::temp_directory_path() / ("yetan-game-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data_home_);
    std::filesystem::create_directories(data_home_);
    setenv("XDG_DATA_HOME", data_home_.c_str(), 1);
    AppOptions options;
    options.width = window_.x;
    options.height = window_.y;
    options.fixed_dt = fixed_dt_;
    options.keep_pictures = keep_pictures_;
    std::string error;
    app_ = App::open(options, &error);
    ASSERT_TRUE(app_) << error;
  }
  void TearDown() override {
    game_.reset();
    app_.reset();
    std::filesystem::remove_all(data_home_);
  }

  // A game as the player starts it (a checkpoint on disk is offered, not resumed).
  std::unique_ptr<GameController> start() {
    GameOptions options;
    options.headless_audio = true;
    options.roots = roots_;
    options.settings = settings_;
    std::string error;
    auto game = GameController::create(*app_, options, &error);
    EXPECT_TRUE(game) << error;
    return game;
  }

  // The game started over the checkpoint a player has at the start of `step_id` (every
  // earlier step played) and resumed, standing in the study with nothing playing.
  ::testing::AssertionResult start_at(const std::string& step_id) {
    std::string error;
    auto data = load_story_data(ResourceRoots::standard(), &error);
    if (!data) return ::testing::AssertionFailure() << error;
    const auto record = verify::checkpoint_at_step(std::make_shared<const StoryData>(std::move(*data)), step_id);
    if (!record) return ::testing::AssertionFailure() << "no step " << step_id;
    if (!write_file_atomic(checkpoint_path(), checkpoint_file_text(*record), &error))
      return ::testing::AssertionFailure() << error;
    game_ = start();
    if (!game_) return ::testing::AssertionFailure() << "the game did not start";
    verify::GameDriver drive(*app_, *game_);
    drive.step(2);
    game_->_resume_checkpoint();
    if (!drive.settle() || game_->story().current_step_id() != step_id)
      return ::testing::AssertionFailure() << "the game did not come to rest at " << step_id;
    return ::testing::AssertionSuccess();
  }

  // --- the player's devices: SDL events delivered at the next frame ----------------------------
  void key(SDL_Scancode code, bool down) {
    SDL_Event e;
    SDL_zero(e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(app_->window());
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    app_->push_event(e);
  }
  void press(SDL_Scancode code) {
    key(code, true);
    key(code, false);
  }
  void click(glm::vec2 at) {
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(app_->window());
    e.motion.x = x;
    e.motion.y = y;
    app_->push_event(e);
    for (bool down : {true, false}) {
      SDL_zero(e);
      e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.windowID = SDL_GetWindowID(app_->window());
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = x;
      e.button.y = y;
      app_->push_event(e);
    }
  }
  void click(const Control& control) { click(control.global_rect().center()); }

  // A window point where a click picks the prop (through the same pick a click goes through),
  // the one nearest the middle of where it can be picked: on its very edge, the view's
  // slightest motion would pick what lies beside it.
  std::optional<glm::vec2> point_on(const std::string& item) const {
    const glm::vec2 size(static_cast<float>(app_->width()), static_cast<float>(app_->height()));
    std::vector<glm::vec2> hits;
    for (float y = 0.05f; y < 0.96f; y += 0.025f)
      for (float x = 0.03f; x < 0.97f; x += 0.02f)
        if (game_->_pick_object(size * glm::vec2(x, y)) == item) hits.push_back(size * glm::vec2(x, y));
    if (hits.empty()) return std::nullopt;
    glm::vec2 middle(0.0f);
    for (const glm::vec2& h : hits) middle += h / static_cast<float>(hits.size());
    return *std::min_element(hits.begin(), hits.end(), [&](glm::vec2 a, glm::vec2 b) {
      return glm::dot(a - middle, a - middle) < glm::dot(b - middle, b - middle);
    });
  }
  // Turns the view with the arrow keys towards the prop, as a player who knows where it lies
  // would, until a click can pick it; `frames` runs the game on.
  std::optional<glm::vec2> look_for(const std::string& item, const std::function<void(int)>& frames) {
    for (int turn = 0; turn < 40; ++turn) {
      if (auto at = point_on(item)) return at;
      auto prop = game_->world().props.find(item);
      if (prop == game_->world().props.end() || !prop->second) return std::nullopt;
      Camera3D& camera = game_->camera();
      camera.viewport_size = glm::vec2(game_->view_size());
      const glm::vec3 where = prop->second->global_position();
      glm::vec2 lean(-1.0f, 0.0f);  // behind: turn left
      if (!camera.is_position_behind(where)) lean = camera.unproject_position(where) / camera.viewport_size - 0.5f;
      std::vector<SDL_Scancode> held;
      if (lean.x < -0.3f) held.push_back(SDL_SCANCODE_LEFT);
      if (lean.x > 0.3f) held.push_back(SDL_SCANCODE_RIGHT);
      if (lean.y < -0.3f) held.push_back(SDL_SCANCODE_UP);
      if (lean.y > 0.3f || held.empty()) held.push_back(SDL_SCANCODE_DOWN);
      for (SDL_Scancode k : held) key(k, true);
      frames(4);
      for (SDL_Scancode k : held) key(k, false);
      frames(6);  // the view settles
    }
    return point_on(item);
  }

  // The window's pixels of the next frame, drawn as the game draws it.
  Pixels next_frame_pixels() {
    Pixels px;
    app_->step([&](double dt) { game_->update(dt); }, [&] {
      game_->draw();
      px = app_->read_pixels();
    }, [&](const SDL_Event& e) { game_->handle_sdl_event(e); });
    return px;
  }
  // The share of a window rectangle (a speech bubble's) drawn in the balloon's paper colour,
  // its outline's margins left out: 0 where no balloon is drawn.
  static double paper_share(const Pixels& px, const Rect2& rect) {
    int paper = 0, all = 0;
    for (int y = static_cast<int>(rect.top()) + 6; y < static_cast<int>(rect.bottom()) - 6; y += 2)
      for (int x = static_cast<int>(rect.left()) + 12; x < static_cast<int>(rect.right()) - 12; x += 2) {
        if (x < 0 || y < 0 || x >= px.width || y >= px.height) continue;
        const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(px.width) + static_cast<size_t>(x)) * 4;
        ++all;
        paper += std::abs(px.rgba[at] - 0xa9) < 8 && std::abs(px.rgba[at + 1] - 0xb0) < 8 &&
                 std::abs(px.rgba[at + 2] - 0x9d) < 8;
      }
    return all ? static_cast<double>(paper) / all : 0.0;
  }

  // The document reader the game shows its papers and the phone in.
  DocumentReaderUI* reader() const {
    for (const auto& c : game_->hud().document_slot->children())
      if (auto* r = dynamic_cast<DocumentReaderUI*>(c.get())) return r;
    return nullptr;
  }

  // A visible button with this text under `root`, or null.
  static Button* button_with_text(Control& root, const std::string& text) {
    Button* found = nullptr;
    root.visit([&](Node& n) {
      if (auto* b = dynamic_cast<Button*>(&n); b && !found && b->text() == text && b->is_visible_in_tree()) found = b;
    });
    return found;
  }

  // A checkpoint as the game writes it, at a step with these memories' quotes already heard.
  static nlohmann::json checkpoint_record(int step_index, const std::vector<std::string>& intros_seen = {}) {
    nlohmann::json intros = nlohmann::json::object();
    for (const std::string& key : intros_seen) intros[key] = true;
    return {{"version", 1},
            {"step_index", step_index},
            {"evidence", nlohmann::json::object()},
            {"documents_seen", nlohmann::json::object()},
            {"response_ready", false},
            {"flags", {{"papers_spread", false}, {"mu_beside", false}, {"zheng_arrived", false}, {"meal_finished", false}}},
            {"case_read_early", false},
            {"memory_intros_seen", intros}};
  }
  void store_checkpoint(const nlohmann::json& record) {
    std::filesystem::create_directories(checkpoint_path().parent_path());
    std::ofstream(checkpoint_path(), std::ios::binary) << record.dump();
  }

  glm::ivec2 window_{640, 400};  // a test may ask for another size before SetUp
  double fixed_dt_ = 1.0 / 30.0;  // likewise, the clock's step
  const ResourceRoots* roots_ = nullptr;  // the game's data folders (the standard ones when null)
  AppOptions::KeepPictures keep_pictures_ = AppOptions::KeepPictures::automatic;  // likewise
  SettingsStore* settings_ = nullptr;  // the player's settings a game starts with; null: the defaults
  std::filesystem::path data_home_;
  std::unique_ptr<App> app_;
  std::unique_ptr<GameController> game_;
};

}  // namespace yt::game
