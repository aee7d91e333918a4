/*
 * Runs the real game from a script: it opens a window, starts or resumes a game, feeds it SDL
 * events and gathers what was examined and what failed. open_window must come first, then
 * start_game, which builds the controller and the driver that settling and picking rely on. A
 * failed opening step records its reason and returns false, and result() later turns the gathered
 * reasons into the verdict. PlainRun wraps a run for checks that keep their own list of reasons.
 */
#include "game/verify/check_run.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/resources.h"
#include "engine/scene/camera3d.h"
#include "engine/ui/button.h"
#include "game/hud/widgets.h"
#include "game/story/checkpoint.h"
#include "game/story/story_state.h"
#include "game/world/world.h"

namespace yt::game::verify {

// Plays a separate StoryState from the beginning, completing each step in turn, until `step_id` is
// the current one. It needs no window or game, and an id that is never reached gives nullopt.
std::optional<nlohmann::ordered_json> checkpoint_at_step(const std::shared_ptr<const StoryData>& data,
                                                          const std::string& step_id, bool intros_seen) {
  StoryState story(data);
  // The guard ends the search after 64 rounds even if some step never moves the story on.
  for (int guard = 0; guard < 64 && !story.ended(); ++guard) {
    if (story.current_step_id() == step_id) return story.make_checkpoint();
    // Held by value, because the calls below change the story while the step's id and target are
    // still in use.
    const StepRecord step = story.current_step();
    if (step.is_memory()) {
      story.select_object(step.target);
      if (intros_seen) story.mark_memory_intro_seen(step.id);
      story.return_from_memory();
    } else {
      story.open_document(step.target);
      const Effect closed = story.close_document(step.target);
      // Closing the document may already have moved the story on; calling advance() as well would
      // skip a step.
      if (closed.kind == EffectKind::advance || closed.kind == EffectKind::ending) continue;
    }
    story.advance();
  }
  return std::nullopt;
}

bool CheckRun::open_window(const CheckContext& context, int width, int height) {
  context_ = context;
  AppOptions options = context.app;
  options.screenshot_path.clear();
  if (step_seconds > 0) options.fixed_dt = step_seconds;
  // The run's own step_seconds wins, then the context's fixed_dt, then 1/60, so the clock always
  // has a positive fixed step.
  if (options.fixed_dt <= 0) options.fixed_dt = 1.0 / 60.0;
  options.width = width;
  options.height = height;
  std::string error;
  app_ = App::open(options, &error);
  if (!app_) {
    fail("no window: " + error);
    return false;
  }
  const ResourceRoots& roots = context.roots ? *context.roots : ResourceRoots::standard();
  auto data = load_story_data(roots, &error);
  if (!data) {
    fail("the story data did not load: " + error);
    return false;
  }
  data_ = std::make_shared<const StoryData>(std::move(*data));
  std::filesystem::create_directories(context.user_data_dir);
  return true;
}

bool CheckRun::start_game(bool new_game) {
  // The driver refers to the game, so it goes first, and the old game is gone before a new one is
  // created on the same app.
  drive_.reset();
  game_.reset();
  // As the game's own run starts it: headless audio follows the fixed clock.
  GameOptions options;
  options.new_game = new_game;
  options.headless_audio = true;
  options.roots = context_.roots;
  std::string error;
  game_ = GameController::create(*app_, options, &error);
  if (!game_) {
    fail("the game did not start: " + error);
    return false;
  }
  drive_ = std::make_unique<GameDriver>(*app_, *game_);
  return true;
}

bool CheckRun::open_new(const CheckContext& context, int width, int height) {
  if (!open_window(context, width, height)) return false;
  // Has to happen before the game starts, so that no progress from an earlier run is found. A file
  // that does not exist is no error here.
  std::filesystem::remove(context.user_data_dir / std::string(kCheckpointFileName));
  return start_game(true);
}

bool CheckRun::open_at(const CheckContext& context, const std::string& step_id, bool intros_seen, int width,
                       int height) {
  if (!open_window(context, width, height)) return false;
  const auto record = checkpoint_at_step(data_, step_id, intros_seen);
  if (!record) {
    fail("no step " + step_id + " in the story");
    return false;
  }
  std::string error;
  // The step is reached through the checkpoint file and the pause menu, the same way a player
  // resumes, so the file must be written before the game starts.
  if (!write_file_atomic(context.user_data_dir / std::string(kCheckpointFileName), checkpoint_file_text(*record),
                         &error)) {
    fail("the checkpoint could not be written: " + error);
    return false;
  }
  return restart_and_resume();
}

bool CheckRun::restart_and_resume() {
  if (!start_game(false)) return false;
  step(2);
  if (!game_->is_paused() || game_->hud().resume_button->disabled) {
    fail("the game did not start in the pause menu with the checkpoint to resume");
    return false;
  }
  game_->hud().resume_button->activate();  // "继续上次进度"
  step(2);
  if (game_->is_paused()) {
    fail("\"继续上次进度\" did not close the menu");
    return false;
  }
  return settle();
}

bool CheckRun::settle(int max_frames) {
  const bool ok = drive_->settle(max_frames);
  // Only the driver's latest error is recorded here; result() adds the others.
  if (!ok) fail(drive_->errors().empty() ? "the game did not come to rest" : drive_->errors().back());
  return ok;
}

namespace {
SDL_Event key_event(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  e.key.keysym.sym = SDL_GetKeyFromScancode(code);
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}
}  // namespace

void CheckRun::key_down(SDL_Scancode code) { app_->push_event(key_event(code, true)); }
void CheckRun::key_up(SDL_Scancode code) { app_->push_event(key_event(code, false)); }
// Both events are pushed with no step between them. To hold a key over several frames, call
// key_down, step, then key_up.
void CheckRun::key(SDL_Scancode code) {
  key_down(code);
  key_up(code);
}

void CheckRun::mouse_button(glm::vec2 p, Uint8 button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  // The cast drops the fraction, so 100.9 becomes 100.
  e.button.x = static_cast<int>(p.x);
  e.button.y = static_cast<int>(p.y);
  e.button.windowID = SDL_GetWindowID(app_->window());
  app_->push_event(e);
}

void CheckRun::click(glm::vec2 p, Uint8 button) {
  mouse_button(p, button, true);
  mouse_button(p, button, false);
}

void CheckRun::mouse_motion(glm::vec2 p, glm::vec2 rel) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = static_cast<int>(p.x);
  e.motion.y = static_cast<int>(p.y);
  e.motion.xrel = static_cast<int>(rel.x);
  e.motion.yrel = static_cast<int>(rel.y);
  e.motion.windowID = SDL_GetWindowID(app_->window());
  app_->push_event(e);
}

glm::vec2 CheckRun::on_screen(glm::vec3 p) {
  Camera3D& camera = game_->camera();
  // The projection must use the game's view size, which can differ from the window's. With a 640 x
  // 360 view in a 1280 x 720 window, (160, 90) is a quarter of each side and becomes (320, 180).
  camera.viewport_size = glm::vec2(game_->view_size());
  return camera.unproject_position(p) / glm::vec2(game_->view_size()) *
         glm::vec2(static_cast<float>(app_->width()), static_cast<float>(app_->height()));
}

std::optional<glm::vec2> CheckRun::pick_point(const std::string& item_id) {
  const auto it = game_->world().props.find(item_id);
  if (it == game_->world().props.end() || !it->second) return std::nullopt;
  // A point behind the camera has no meaningful place on screen, so it is ruled out before
  // projecting.
  if (game_->camera().is_position_behind(it->second->global_position())) return std::nullopt;
  const glm::vec2 centre = on_screen(it->second->global_position());
  for (int radius = 0; radius <= 60; radius += 6)
    for (int dy = -radius; dy <= radius; dy += 6)
      for (int dx = -radius; dx <= radius; dx += 6) {
        // Keeps only the edge of the square, as its inside was tried at smaller radii: at radius
        // 12 the offset (6, 0) is skipped. The search thus widens from the centre in rings 6
        // pixels apart, up to 60.
        if (std::max(std::abs(dx), std::abs(dy)) != radius) continue;
        const glm::vec2 p = centre + glm::vec2(dx, dy);
        if (game_->_pick_object(p) == item_id) return p;
      }
  return std::nullopt;
}

std::optional<glm::vec2> CheckRun::empty_point() {
  const glm::vec2 size(static_cast<float>(app_->width()), static_cast<float>(app_->height()));
  for (glm::vec2 rel : {glm::vec2(0.5f, 0.2f), glm::vec2(0.3f, 0.25f), glm::vec2(0.7f, 0.25f), glm::vec2(0.5f, 0.3f),
                        glm::vec2(0.35f, 0.5f)}) {
    const glm::vec2 p = rel * size;
    const Rect2 eye = game_->hud().eye_view->global_rect();
    // The eye view tests points relative to its own corner, hence the subtraction. A spot counts
    // only if it lies inside that shape and picks no object.
    if (!game_->hud().eye_view->contains_world_point(p - eye.position, eye.size)) continue;
    if (game_->_pick_object(p).empty()) return p;
  }
  return std::nullopt;
}

void CheckRun::expect(bool ok, const std::string& examined, const std::string& reason) {
  if (ok)
    examined_.push_back(examined);
  else
    reasons_.push_back(reason);
}

CheckResult CheckRun::result() {
  if (drive_)
    for (const std::string& e : drive_->errors())
      if (std::find(reasons_.begin(), reasons_.end(), e) == reasons_.end()) reasons_.push_back(e);
  if (!reasons_.empty()) return CheckResult::fail(reasons_);
  return CheckResult::pass(examined_);
}

void CheckRun::shot(const std::string& name) {
  const char* dir = std::getenv("RELEASE_CHECK_SHOTS");
  // Without the environment variable this does nothing; with it, a screenshot that cannot be
  // written fails the check.
  if (!dir || !app_) return;
  std::string error;
  if (!app_->write_screenshot(std::string(dir) + "/" + name, &error)) reasons_.push_back(error);
}

std::string rect_str(const Rect2& r) {
  char buf[96];
  // Rounded to whole pixels, so two rectangles that differ by a fraction can print alike.
  std::snprintf(buf, sizeof buf, "(%.0f, %.0f, %.0f x %.0f)", r.position.x, r.position.y, r.size.x, r.size.y);
  return buf;
}

std::string point_str(glm::vec2 p) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", p.x, p.y);
  return buf;
}

bool PlainRun::open(const CheckContext& context, std::vector<std::string>* why, int width, int height,
                    double step_seconds) {
  // Must be set before opening, since open_window reads it to choose the clock's step.
  run.step_seconds = step_seconds;
  if (!run.open_new(context, width > 0 ? width : context.app.width, height > 0 ? height : context.app.height)) {
    const CheckResult r = run.result();
    why->insert(why->end(), r.reasons.begin(), r.reasons.end());
    return false;
  }
  // Points at the game `run` holds now; starting another game on `run` destroys this one and
  // leaves the pointer stale.
  game = &run.game();
  app = &run.app();
  return true;
}

}  // namespace yt::game::verify
