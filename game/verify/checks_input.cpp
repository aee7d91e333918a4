/*
 * Drives the view and the dialogue with key and mouse events and measures how the game answers.
 * One check goes through Esc, the arrows, Space and Enter in the study, behind the menu and in a
 * memory; the other compares the glide of the view, frame by frame, with the formula of a damped
 * spring. Events take effect when the run steps, so every measurement follows a number of steps
 * chosen to catch the view in motion or at rest. Later measurements start from the view that
 * earlier ones left, so the order of the blocks matters.
 */
#include "game/verify/checks_input.h"

#include <cmath>

#include "engine/scene/camera3d.h"
#include "engine/ui/label.h"
#include "game/hud/widgets.h"
#include "game/verify/check_run.h"

namespace yt::game::verify {
namespace {

// Pitch in x and yaw in y, in degrees; roll is dropped. Turning right lowers the yaw and looking
// up raises the pitch, which decides the signs in the comparisons below.
glm::vec2 angles(GameController& game) {
  const glm::vec3 r = game.camera().rotation_degrees();
  return {r.x, r.y};
}

std::string angles_str(glm::vec2 a) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "pitch %.3f, yaw %.3f", a.x, a.y);
  return buf;
}

// The stage speaker must match exactly, while the inner voice is recognised anywhere in the name,
// so a name with something before or after it counts too.
bool is_inner_or_stage(const Line& line) {
  return line.speaker == "演出" || line.speaker.find("心声") != std::string::npos;
}

// Moves the memory's lines on until a spoken line waits for the player.
bool wait_for_spoken_line(CheckRun& run) {
  GameController& game = run.game();
  return run.step_until(
      [&] {
        if (!game.dialogue_shown() || game.is_busy() || game.stage_line_pending()) return false;
        const Lines& lines = game.current_lines();
        const int i = game.current_line_index();
        if (i < 0 || i >= static_cast<int>(lines.size())) return false;
        // Moving past the last line would end the dialogue and leave nothing for the key under
        // test, so the last line is accepted even when it is an inner or stage one.
        if (i + 1 >= static_cast<int>(lines.size())) return true;  // the last line: take it as it is
        if (!is_inner_or_stage(lines[i])) return true;
        // The condition itself moves the dialogue, one line per call, and returns false so that a
        // frame passes before the next look. With a stage line, an inner line and then a spoken
        // one, it calls this twice and stops at index 2.
        game._next_line();
        return false;
      },
      1800);
}

}  // namespace

CheckResult check_keys(const CheckContext& context) {
  CheckRun run;
  // At 30 steps a second, the first 15 steps with an arrow held are half a second and the 45 steps
  // after a release are one and a half.
  run.step_seconds = 1.0 / 30.0;  // the arrows hold for seconds: coarser steps, same glide
  if (!run.open_at(context, "P01")) return run.result();
  GameController& game = run.game();

  // Esc in the study opens the menu, Esc again closes it.
  run.key(SDL_SCANCODE_ESCAPE);
  run.step(2);
  const bool opened = game.is_paused() && game.hud().menu->is_visible_in_tree();
  run.key(SDL_SCANCODE_ESCAPE);
  run.step(2);
  run.expect(opened && !game.is_paused() && !game.hud().menu->is_visible_in_tree(),
             "Esc in the study opens the pause menu, Esc again closes it",
             std::string("Esc did not ") + (opened ? "close" : "open") + " the pause menu");

  // The arrows turn the view while held, and stop at the limits.
  const glm::vec2 start = angles(game);
  run.key_down(SDL_SCANCODE_RIGHT);
  run.step(15);
  // Read while the key is still down: it shows that the view is already turning, which the resting
  // place at the limit alone would not.
  const glm::vec2 half = angles(game);
  run.step(60);
  run.key_up(SDL_SCANCODE_RIGHT);
  // The view goes on gliding after the key is released, so it gets time to rest before it is held
  // to within 0.01 degrees of the limit.
  run.step(45);
  const glm::vec2 right = angles(game);
  run.expect(half.y < start.y - 5.0f && std::abs(right.y + 70.0f) < 0.01f,
             "holding → turns the view right and stops at yaw -70 (" + angles_str(right) + ")",
             "holding → moved the view from " + angles_str(start) + " to " + angles_str(half) + " and then " +
                 angles_str(right) + " instead of stopping at yaw -70");
  run.key_down(SDL_SCANCODE_UP);
  run.step(90);
  run.key_up(SDL_SCANCODE_UP);
  run.step(45);
  const glm::vec2 up = angles(game);
  run.expect(std::abs(up.x - 24.0f) < 0.01f, "holding ↑ raises the view to pitch 24 and no further",
             "holding ↑ left the view at " + angles_str(up) + " instead of pitch 24");
  run.key_down(SDL_SCANCODE_LEFT);
  run.key_down(SDL_SCANCODE_DOWN);
  run.step(30);
  run.key_up(SDL_SCANCODE_LEFT);
  run.key_up(SDL_SCANCODE_DOWN);
  run.step(45);
  const glm::vec2 back = angles(game);
  // Both keys were held together, so both angles must have left their limits by more than 20
  // degrees: from yaw -70 and pitch 24 that means above -50 and below 4.
  run.expect(back.y > right.y + 20.0f && back.x < up.x - 20.0f, "← and ↓ turn it back (" + angles_str(back) + ")",
             "← and ↓ did not turn the view back: " + angles_str(back));
  // Held while paused, the arrows do nothing.
  run.key(SDL_SCANCODE_ESCAPE);
  run.step(2);
  run.key_down(SDL_SCANCODE_RIGHT);
  run.step(15);
  run.key_up(SDL_SCANCODE_RIGHT);
  // Measured behind the menu and again after it closes. The second reading catches a turn that was
  // stored while paused and carried out on resuming.
  const glm::vec2 paused = angles(game);
  run.key(SDL_SCANCODE_ESCAPE);
  run.step(15);
  run.expect(glm::length(paused - back) < 0.001f && glm::length(angles(game) - back) < 0.001f,
             "the arrows do not turn the view behind the pause menu",
             "the arrows turned the view behind the pause menu: " + angles_str(paused));

  // Esc puts a paper down without opening the menu.
  game._interact("photo");
  run.step(3);
  const bool reading = game.document_shown();
  // While a line runs, Esc can move the line on instead of closing the paper, so the lines have to
  // end first.
  run.settle();
  run.key(SDL_SCANCODE_ESCAPE);
  run.step(3);
  run.expect(reading && !game.document_shown() && !game.is_paused(), "Esc puts the photo down, the menu stays shut",
             reading ? "Esc did not put the photo down (or opened the menu)" : "the photo did not open at P01");
  run.settle();

  // In the memory: Space and Enter each continue a spoken line; Esc leaves the memory.
  const glm::vec2 study_view = angles(game);
  game._interact("cup");
  if (!run.step_until([&] { return game.story().current_scene() == "S01" && !game.is_busy(); }, 2400)) {
    run.fail("the cup did not open its memory");
    return run.result();
  }
  for (SDL_Scancode code : {SDL_SCANCODE_SPACE, SDL_SCANCODE_RETURN}) {
    const char* name = code == SDL_SCANCODE_SPACE ? "Space" : "Enter";
    if (!wait_for_spoken_line(run)) {
      run.fail(std::string("no spoken line waited for ") + name);
      continue;
    }
    const int before = game.current_line_index();
    // After the last line there is no index to go up to, so for that line the key has worked when
    // the dialogue is gone.
    const bool last = before + 1 >= static_cast<int>(game.current_lines().size());
    run.key(code);
    run.step(2);
    const bool moved = last ? !game.dialogue_shown() : game.current_line_index() == before + 1;
    run.expect(moved, std::string(name) + " continues the line " + std::to_string(before),
               std::string(name) + " did not continue the line " + std::to_string(before) + " (now " +
                   std::to_string(game.current_line_index()) + ")");
  }
  // A press while the game is busy is ignored.
  run.key(SDL_SCANCODE_ESCAPE);
  // A single frame, so that the way back is still under way: the game has to be busy when Space
  // arrives, or the test of an ignored press would show nothing.
  run.step(1);
  const bool leaving = game.is_busy();
  const int index_leaving = game.current_line_index();
  run.key(SDL_SCANCODE_SPACE);
  run.step(1);
  run.expect(leaving && game.current_line_index() == index_leaving, "Esc leaves the memory; Space meanwhile is ignored",
             "Esc did not start the way back, or Space moved a line during it");
  run.step_until([&] { return game.story().current_scene() == kStudyScene && !game.is_busy(); }, 2400);
  run.step(3);
  run.expect(game.story().current_scene() == kStudyScene && glm::length(angles(game) - study_view) < 0.05f,
             "back in the study with the view that was left (" + angles_str(angles(game)) + ")",
             "after Esc the scene is " + std::string(game.story().current_scene()) + " with " +
                 angles_str(angles(game)) + " instead of " + angles_str(study_view));
  return run.result();
}

CheckResult check_look_inertia(const CheckContext& context) {
  CheckRun run;
  if (!run.open_at(context, "P01")) return run.result();
  GameController& game = run.game();
  const double dt = run.app().options().fixed_dt;
  const glm::vec2 centre(static_cast<float>(run.app().width()) * 0.5f, static_cast<float>(run.app().height()) * 0.5f);

  // A right-button drag of 100 pixels to the left: the target moves 12 degrees of yaw.
  const glm::vec2 start = angles(game);
  run.mouse_button(centre, SDL_BUTTON_RIGHT, true);
  run.mouse_motion(centre - glm::vec2(100, 0), {-100, 0});
  run.mouse_button(centre - glm::vec2(100, 0), SDL_BUTTON_RIGHT, false);
  // Clamped as the view is: from a yaw of 65 only 5 of the 12 degrees would be left, and the
  // expected curve has to end at 70.
  const float target = std::clamp(start.y + 12.0f, -70.0f, 70.0f);
  const float delta = target - start.y;
  // The exact answer of a critically damped spring from rest towards a step: the view eases.
  std::vector<float> yaws;
  for (int i = 0; i < 90; ++i) {
    run.step();
    yaws.push_back(angles(game).y);
  }
  float worst = 0.0f;
  bool monotonic = true;
  for (std::size_t i = 0; i < yaws.size(); ++i) {
    // The drag is handled before the first frame's update: the spring has moved i + 1 steps.
    const double t = static_cast<double>(i + 1) * dt;
    // The share of the way still to go is (1 + kt)e^(-kt), with k = kLookResponse. At kt = 1 that
    // is about 0.736, so a turn of 12 degrees has covered about 3.2.
    const double expected = target - delta * (1.0 + kLookResponse * t) * std::exp(-kLookResponse * t);
    worst = std::max(worst, static_cast<float>(std::abs(yaws[i] - expected)));
    // Multiplying by delta makes one test serve both directions: a negative product is a step
    // backwards, and in the next line a positive one is a yaw beyond the target.
    if (i > 0 && (yaws[i] - yaws[i - 1]) * delta < -1e-4f) monotonic = false;
    if ((yaws[i] - target) * delta > 1e-4f) monotonic = false;
  }
  // A delta of one degree or less would prove nothing about a jump, so it fails too. For the full
  // 12 degrees the first frame may cover less than 2.4.
  run.expect(std::abs(delta) > 1.0f && yaws.front() - start.y < 0.2f * delta,
             "the view does not jump to a dragged target: after one frame it moved " +
                 std::to_string(yaws.front() - start.y) + " of " + std::to_string(delta) + " degrees",
             "the view jumped to the drag: " + std::to_string(yaws.front() - start.y) + " of " + std::to_string(delta) +
                 " degrees in one frame");
  run.expect(worst < 0.05f, "the glide follows the spring of stiffness 18 within " + std::to_string(worst) + " degrees",
             "the glide is off the spring of stiffness 18 by " + std::to_string(worst) + " degrees");
  run.expect(monotonic && std::abs(yaws.back() - target) < 1e-4f,
             "it eases without overshoot and settles exactly on the target",
             "the glide overshot or did not settle (last yaw " + std::to_string(yaws.back()) + ", target " +
                 std::to_string(target) + ")");

  // A drag far past the limit stops at yaw 70 and pitch -48 without passing them.
  run.mouse_button(centre, SDL_BUTTON_RIGHT, true);
  run.mouse_motion(centre - glm::vec2(400, -300), {-3000, 3000});
  run.mouse_button(centre, SDL_BUTTON_RIGHT, false);
  float max_yaw = -1e9f, min_pitch = 1e9f;
  for (int i = 0; i < 120; ++i) {
    run.step();
    // The extremes are taken on every frame, because an overshoot that swings back would not show
    // in the final angles.
    max_yaw = std::max(max_yaw, angles(game).y);
    min_pitch = std::min(min_pitch, angles(game).x);
  }
  run.expect(max_yaw <= 70.0f + 1e-4f && min_pitch >= -48.0f - 1e-4f && std::abs(angles(game).y - 70.0f) < 1e-3f &&
                 std::abs(angles(game).x + 48.0f) < 1e-3f,
             "a drag past the limits stops at yaw 70 and pitch -48 without passing them",
             "a drag past the limits reached yaw " + std::to_string(max_yaw) + ", pitch " + std::to_string(min_pitch) +
                 " and rested at " + angles_str(angles(game)));

  // While reading and behind the menu, drags and arrows leave the view still.
  const glm::vec2 rest = angles(game);
  for (int blocked = 0; blocked < 2; ++blocked) {
    if (blocked == 0) game._interact("photo");
    else run.key(SDL_SCANCODE_ESCAPE);
    run.step(3);
    // Confirms that the paper or the menu is really up; a view that stays still without it would
    // not count as a pass.
    const bool state = blocked == 0 ? game.document_shown() : game.is_paused();
    run.mouse_button(centre, SDL_BUTTON_RIGHT, true);
    // The view rests at yaw 70, and a drag to the right lowers the yaw, so there is room to move:
    // at 12 degrees per 100 pixels, 200 pixels would take it to 46 if the input got through.
    run.mouse_motion(centre + glm::vec2(200, 100), {200, 100});
    run.mouse_button(centre, SDL_BUTTON_RIGHT, false);
    game._turn_camera({20.0f, 10.0f});
    run.key_down(SDL_SCANCODE_LEFT);
    run.step(40);
    run.key_up(SDL_SCANCODE_LEFT);
    run.step(2);
    const char* what = blocked == 0 ? "while reading" : "behind the pause menu";
    run.expect(state && glm::length(angles(game) - rest) < 1e-4f, std::string("the view stays still ") + what,
               std::string("the view moved ") + what + ": " + angles_str(angles(game)));
    if (blocked == 0) {
      run.settle();
      game._close_document();
      run.settle();
    } else {
      run.key(SDL_SCANCODE_ESCAPE);
      run.step(2);
    }
  }
  // Closed again, the view answers at once from where it is, not from an old target.
  game._turn_camera({10.0f, 0.0f});
  run.step(60);
  // A turn of 10 to the right lowers the yaw by 10, from 70 to 60. A target left over from the
  // blocked drags would end somewhere else.
  run.expect(std::abs(angles(game).y - (rest.y - 10.0f)) < 0.05f, "after reading the next turn starts from the view",
             "after reading a turn of 10 degrees went to " + angles_str(angles(game)));
  return run.result();
}

}  // namespace yt::game::verify
