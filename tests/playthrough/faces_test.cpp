// Friends speaking in the memories are seen: in the view each line opens with, the speaker's face
// lies inside the window and under none of the screen's controls (the title plate, "菜单",
// "返回" and the big action button), on a 3:2, a 16:10 and a 16:9 window. With FACES_SHOTS=
// <folder> the frames it looks at are written there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/scene/camera3d.h"
#include "engine/ui/button.h"
#include "game/hud/widgets.h"
#include "game/touch/mobile_controls.h"
#include "game/world/world.h"
#include "tests/playthrough/step_run_fixture.h"
#include "tests/support/harness.h"

namespace yt::game {
namespace {

using Faces = StepRunTest;

std::string actor_of(const std::string& speaker) { return speaker.substr(0, speaker.find("（")); }

// The window rectangle around the speaker's head area, from the figure's own head points;
// empty when the figure is not there or the head is behind the eye.
Rect2 face_rect(verify::CheckRun& run, const std::string& actor) {
  GameController& game = run.game();
  const std::vector<glm::vec3> head = game.world().speech_bounds(actor, false);
  if (head.empty()) return Rect2();
  const glm::mat4& eye = game.camera().global_transform();
  const glm::vec3 ahead = -glm::vec3(eye[2]), from = glm::vec3(eye[3]);
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const glm::vec3& p : head) {
    if (glm::dot(p - from, ahead) <= 0.0f) return Rect2();
    const glm::vec2 s = run.on_screen(p);
    lo = glm::min(lo, s), hi = glm::max(hi, s);
  }
  return Rect2(lo, hi - lo);
}

// Whether the game has turned the view from the memory's eye for this line.
bool staged_look(GameController& game) {
  const Node3D* eye = game.world().scene_eye;
  if (!eye) return false;
  const glm::vec3 seen = -glm::vec3(game.camera().global_transform()[2]), ahead = -glm::vec3(eye->global_transform()[2]);
  return glm::dot(glm::normalize(seen), glm::normalize(ahead)) < std::cos(glm::radians(0.5f));
}

std::vector<std::pair<std::string, Rect2>> shown_controls(GameController& game) {
  const Hud& hud = game.hud();
  MobileControls* touch = game.touch_controls();
  const std::pair<const char*, Control*> all[] = {
      {"the title plate", hud.title_plate},
      {"\"菜单\"", hud.menu_button},
      {"\"返回\"", touch ? touch->back_button() : hud.return_button},
      {"the action button", touch ? touch->action_button() : hud.continue_button},
      {"the response button", hud.response_button},
  };
  std::vector<std::pair<std::string, Rect2>> shown;
  for (const auto& [name, c] : all)
    if (c && c->is_visible_in_tree() && c->modulate.a > 0.01f) shown.emplace_back(name, c->global_rect());
  return shown;
}

// Plays the memory that the step's object opens (with `watch`, the watch memory entered from
// the practice memory's first line), measuring each spoken line of a friend once it is shown;
// adds what is wrong to `faults`. Returns the number of lines measured.
int walk_memory(verify::CheckRun& run, const std::string& step, glm::ivec2 window, std::vector<std::string>* faults,
                bool watch = false) {
  GameController& game = run.game();
  const char* shots = std::getenv("FACES_SHOTS");
  game._interact(game.story().current_step().target);
  bool entered = run.step_until([&] { return game.story().current_scene() != "S00" && game.dialogue_shown(); }, 900);
  if (entered && watch) {
    run.step_until([&] { return game.dialogue_shown() && !game.is_busy() && !game.stage_line_pending(); }, 3000);
    game._interact("watch");
    // Its first visit speaks a quote on closed eyes first.
    entered = run.step_until([&] { return game.story().current_scene() == "S03" && game.dialogue_shown(); }, 3000);
  }
  if (!entered) {
    faults->push_back(step + ": the memory did not open");
    return 0;
  }
  const std::string scene(game.story().current_scene());
  const std::string shot_name = watch ? step + "-watch" : step;
  const Rect2 screen(0, 0, static_cast<float>(window.x), static_cast<float>(window.y));
  int measured = 0, last = -1;
  for (int frame = 0; frame < 6000; ++frame) {
    const bool waiting = game.dialogue_shown() && !game.is_busy() && !game.stage_line_pending();
    if (!game.dialogue_shown() && game.current_lines().empty() && !game.is_busy()) break;
    if (game.story().current_scene() != scene) break;  // the watch memory ends back in the practice
    if (!waiting) {
      run.step();
      continue;
    }
    const int index = game.current_line_index();
    if (index != last) {
      last = index;
      run.step(2);  // the line's first placed frames
      const Line& line = game.current_lines()[static_cast<size_t>(index)];
      const std::string actor = actor_of(line.speaker);
      const bool friend_speaks = line.speaker != "演出" && line.speaker.find("心声") == std::string::npos &&
                                 line.speaker.find("画外") == std::string::npos && game.world().actors.count(actor);
      const Rect2 face = friend_speaks ? face_rect(run, actor) : Rect2();
      if (face.has_area()) {
        ++measured;
        const std::string where = step + " (" + scene + ") line " + std::to_string(index) + ", " + line.speaker + " \"" +
                                  line.text + "\": face " + verify::rect_str(face);
        // A staged look (at the cards being dealt, say) may turn the view away from the
        // speaker altogether; the view the memory opens with never may.
        const bool looked_away = !screen.intersects(face) && staged_look(game);
        if (!screen.encloses(face) && !looked_away) faults->push_back(where + " is cut by the window's edge");
        for (const auto& [name, rect] : shown_controls(game))
          if (rect.intersects(face)) faults->push_back(where + " is under " + name + " " + verify::rect_str(rect));
        if (shots) {
          std::filesystem::create_directories(shots);
          yt::test::save_png(run.app().read_pixels(), std::string(shots) + "/" + shot_name + "-" + std::to_string(window.x) +
                                                          "-" + std::to_string(index) + ".png");
        }
      }
    }
    game._next_line();
    run.step();
  }
  return measured;
}

TEST_P(Faces, ASpeakingFriendsFaceIsInTheWindowAndUnderNoControl) {
  const glm::ivec2 window = GetParam();
  std::vector<std::string> faults;
  int measured = 0;
  // Every memory: the cabin dinner, the card practice and the watch shop inside it, game night,
  // the packing flat, the hotel room.
  for (const char* step : {"P01", "P04", "P05A", "P05B", "P06", "P07", "P08"}) {
    ASSERT_TRUE(open_at(step, window));
    measured += walk_memory(run, step, window, &faults);
  }
  ASSERT_TRUE(open_at("P05A", window));
  measured += walk_memory(run, "P05A", window, &faults, true);
  EXPECT_GE(measured, 35) << "too few friends' lines were seen";
  std::string all;
  for (const std::string& f : faults) all += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << faults.size() << " faces hidden or cut on a " << window.x << "x" << window.y
                              << " window:" << all;
}

INSTANTIATE_TEST_SUITE_P(Windows, Faces,
                         ::testing::Values(glm::ivec2(1024, 680), glm::ivec2(1280, 800), glm::ivec2(1920, 1080)),
                         StepRunTest::window_name);

}  // namespace
}  // namespace yt::game
