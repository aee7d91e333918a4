/*
 * Runs the game in a window, feeds it synthetic mouse, key, touch and app events, and compares
 * what the guidance and the touch overlay show with what is expected. GameRun supplies the events
 * and the waits; the two checks each open their own run with a different time step. Within a check
 * the phases share one game and build on each other: a selection made by a tap is still needed
 * when the action button is pressed later. Findings go into two lists, reasons for what failed and
 * examined for what held, and a single reason fails the check.
 */
#include "game/verify/guidance_checks.h"

#include "game/verify/check_run.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/platform/app.h"
#include "engine/render/image.h"
#include "engine/scene/camera3d.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/audio/dialogue_voice.h"
#include "game/controller/game_controller.h"
#include "game/guidance/guidance_layout.h"
#include "game/guidance/player_guidance.h"
#include "game/hud/widgets.h"
#include "game/touch/mobile_controls.h"
#include "game/world/world.h"

namespace yt::game::verify {
namespace {

// The real game in an open window (a CheckRun), with the guidance checks' own waits.
struct GameRun : PlainRun {
  // Borrowed from the check that owns the list, which has to outlive the run. settle() and shot()
  // write through it, so open() must come first.
  std::vector<std::string>* reasons = nullptr;

  bool open(const CheckContext& context, double dt, int width, int height, std::vector<std::string>* why) {
    reasons = why;
    return PlainRun::open(context, why, width, height, dt);
  }
  // Loaded lines count as well as a shown dialogue, so a sequence whose box is not up yet still
  // keeps the game from being idle.
  bool idle() const {
    return !game->is_busy() && !game->dialogue_shown() && game->current_lines().empty() && !game->opening_running() &&
           !game->final_sentence_playing();
  }
  // Continues every line as soon as the game takes it, until it waits for the player.
  bool settle(int max_frames = 6000) {
    for (int i = 0; i < max_frames; ++i) {
      if (idle()) {
        // A follow-up line can start on the next frame, so idleness has to survive two more frames
        // before it is believed.
        step(2);
        if (idle()) return true;
      }
      if ((game->dialogue_shown() || !game->current_lines().empty()) && !game->is_busy()) game->_next_line();
      step();
    }
    reasons->push_back("the game did not come to rest");
    return false;
  }
  // Game time without drawing (nothing waits for a drawn frame while the player idles), then
  // one drawn frame.
  template <class Done>
  bool wait_until(Done done, double seconds) {
    // At a step of 1/20 s, a wait of 50 seconds is about 1000 updates and one drawn frame.
    const double dt = app->options().fixed_dt;
    for (double t = 0; t < seconds; t += dt) {
      if (done()) break;
      game->update(dt);
    }
    // Runs also when the condition was met early, so the result is judged after a full frame. A
    // condition that is never true turns the call into a plain wait for the whole time.
    step();
    return done();
  }
  template <class Done>
  bool step_until(Done done, int max_frames) {
    for (int i = 0; i < max_frames; ++i) {
      if (done()) return true;
      step();
    }
    return done();
  }
  glm::vec2 on_screen(glm::vec3 p) { return run.on_screen(p); }
  // Only queues the event; it reaches the game when a later step() runs a frame.
  void push_mouse(Uint32 type, glm::vec2 p) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<int>(p.x);
    e.button.y = static_cast<int>(p.y);
    e.button.windowID = SDL_GetWindowID(app->window());
    app->push_event(e);
  }
  void click(glm::vec2 p) {
    push_mouse(SDL_MOUSEBUTTONDOWN, p);
    push_mouse(SDL_MOUSEBUTTONUP, p);
  }
  // Just the scancode is filled in and the key symbol stays zero, so this reaches handlers that go
  // by scancode. Press and release are queued together.
  void key(SDL_Scancode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.state = SDL_PRESSED;
    app->push_event(e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    app->push_event(e);
  }
  // SDL gives finger positions and movements as fractions of the window, so pixels are divided by
  // its size: x = 640 in a window 1280 wide becomes 0.5. The index tells fingers of the one touch
  // device apart.
  void finger(Uint32 type, int index, glm::vec2 p, glm::vec2 d = {}) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = index;
    e.tfinger.x = p.x / static_cast<float>(app->width());
    e.tfinger.y = p.y / static_cast<float>(app->height());
    e.tfinger.dx = d.x / static_cast<float>(app->width());
    e.tfinger.dy = d.y / static_cast<float>(app->height());
    e.tfinger.pressure = 1.0f;
    app->push_event(e);
  }
  void shot(const char* name) {
    // Without this variable no picture is written. With it, a picture that cannot be written
    // counts as a reason and fails the check.
    const char* dir = std::getenv("GUIDANCE_CHECK_SHOTS");
    if (!dir) return;
    std::string error;
    if (!app->write_screenshot(std::string(dir) + "/" + name, &error)) reasons->push_back(error);
  }
};

// The first of the rectangles that `r` overlaps, if any.
std::optional<Rect2> first_overlap(const Rect2& r, const std::vector<Rect2>& others) {
  for (const Rect2& o : others)
    if (r.intersects(o)) return o;
  return std::nullopt;
}

}  // namespace

CheckResult check_guidance(const CheckContext& context) {
  std::vector<std::string> reasons, examined;
  GameRun run;
  if (!run.open(context, 1.0 / 20.0, 1280, 800, &reasons)) return CheckResult::fail(reasons);
  // settle() has already recorded why it failed, and nothing below makes sense in a game that is
  // still playing lines.
  if (!run.settle()) return CheckResult::fail(reasons);
  PlayerGuidance* guidance = run.game->guidance();
  if (!guidance) return CheckResult::fail({"the game has no guidance"});
  const std::string step(run.game->story().current_step_id());
  const auto targeted = guidance->lines().step_thoughts.find(step);
  if (targeted == guidance->lines().step_thoughts.end())
    return CheckResult::fail({"the guidance lines have no targeted thought for " + step});

  // Three clicks on the bare wall above the friends select nothing: useless clicks.
  const glm::vec2 wall(200.0f, 130.0f);
  // Three frames pass after each click, so the next one arrives as a click of its own.
  for (int i = 0; i < 3; ++i) {
    run.click(wall);
    run.step(3);
  }
  // Makes sure of the premise: had the point hit a prop, the clicks would not have been useless
  // ones.
  if (!run.game->pending_selection().empty())
    reasons.push_back("a click on the wall selected " + run.game->pending_selection());
  run.step_until([&] { return guidance->presenting(); }, 10);
  InnerMonologue* caption = run.game->hud().inner_caption;
  // The empty test stands before back(), which must not be called on an empty log. The failure
  // text carries the mistake count, which tells clicks that were not counted from a hint that did
  // not come.
  if (guidance->hint_kind() != "thought" || guidance->hint_log().empty() || !guidance->hint_log().back().targeted) {
    reasons.push_back("three useless clicks brought no targeted thought (mistakes " +
                      std::to_string(guidance->mistakes()) + ", hint \"" + guidance->hint_kind() + "\")");
  } else if (guidance->hint_log().back().text != targeted->second || !caption->showing()) {
    reasons.push_back("the targeted thought is not the step's own in the inner caption: " +
                      guidance->hint_log().back().text);
  } else {
    // Twenty frames are one second at this run's step of 1/20 s, time for the text to type before
    // the picture is taken.
    run.step(20);
    run.shot("guidance-thought.png");
    examined.push_back("three useless clicks in the study at " + step + " type the step's thought \"" +
                       targeted->second + "\" into the inner caption");
  }

  // Any key takes the hint away at once.
  run.key(SDL_SCANCODE_A);
  // A single frame is the whole allowance, which is what "at once" means here.
  run.step(1);
  if (guidance->presenting() || caption->showing())
    reasons.push_back("a key press left the thought on the screen");
  else
    examined.push_back("a key press dismisses the thought at once");

  // Without input for 45 seconds a friend speaks a remark beside their figure.
  const int before = static_cast<int>(guidance->hint_log().size());
  // Fifty seconds leave five to spare over the 45 the remark needs.
  run.wait_until([&] { return guidance->hint_kind() == "npc"; }, 50.0);
  if (guidance->hint_kind() != "npc") {
    reasons.push_back("45 seconds without input brought no remark (input wait " +
                      std::to_string(guidance->input_wait()) + " s)");
  } else {
    const GuidanceHint& hint = guidance->hint_log().back();
    if (static_cast<int>(guidance->hint_log().size()) != before + 1)
      reasons.push_back("more than the remark was shown during the wait");
    // Read before further frames run, so the reported wait is the one at which the remark came.
    const double waited = guidance->input_wait();
    run.step(4);
    ComicBubble* bubble = guidance->remark_bubble();
    const Rect2 rect = bubble->global_rect();
    // Fetched after the same frames as the bubble's rectangle, so both describe one layout.
    const std::vector<Rect2> blockers = guidance->blockers();
    if (!bubble->is_visible_in_tree() || !rect.has_area()) {
      reasons.push_back("the remark's bubble is not on the screen");
    } else if (auto hit = first_overlap(rect, blockers)) {
      reasons.push_back("the remark's bubble " + rect_str(rect) + " covers " + rect_str(*hit));
    } else if (!bubble->pointer_visible) {
      reasons.push_back("the remark's bubble has no tail towards " + hint.actor);
    } else if (guidance->remark_label()->text() != hint.text) {
      reasons.push_back("the bubble reads \"" + guidance->remark_label()->text() + "\", not the remark");
    } else {
      run.shot("guidance-remark.png");
      examined.push_back(hint.actor + " says \"" + hint.text + "\" after " + std::to_string(static_cast<int>(waited)) +
                         " s without input, in a bubble " + rect_str(rect) + " clear of " +
                         std::to_string(blockers.size()) + " figures and controls, its tail towards the figure");
    }
    // The remark goes by itself after its life.
    run.wait_until([] { return false; }, 7.0);
    // The wait above cannot end early, so the full 7 seconds have passed, one more than the
    // remark's 6. The bubble is looked at separately, because it could stay up after the guidance
    // has stopped presenting.
    if (guidance->presenting() || bubble->visible())
      reasons.push_back("the remark was still shown 7 seconds later");
    else
      examined.push_back("the remark leaves after its 6 seconds");
  }

  // Opening the group photo shows the reading tip once, beside the paper, for 6 seconds.
  run.game->_interact("photo");
  run.step_until([&] { return guidance->hint_kind() == "reading"; }, 40);
  Label* tip = guidance->tip();
  // The expected wording comes from the guidance's own texts, so rewording the tip does not break
  // the check.
  const std::string photo_tip = guidance->operation("read_photo");
  // The paper is tested first, so a photo that stayed shut is not reported as a missing tip.
  if (!run.game->document_shown()) {
    reasons.push_back("the photo did not open");
  } else if (guidance->hint_kind() != "reading" || !tip->is_visible_in_tree() || tip->text() != photo_tip) {
    reasons.push_back("opening the photo showed no reading tip (\"" + tip->text() + "\")");
  } else {
    run.step(2);
    const Rect2 tip_rect = tip->global_rect();
    // With nothing in the slot this is an empty rectangle, which avoids asking for a child that is
    // not there.
    const Rect2 reader = run.game->hud().document_slot->child_count() > 0
                             ? static_cast<Control*>(run.game->hud().document_slot->child(0))->global_rect()
                             : Rect2();
    // A tip can be visible in the tree and still be faded out, hence the look at its alpha. The
    // touch buttons are compared only if the game has an overlay.
    if (tip->modulate.a < 0.99f)
      reasons.push_back("the reading tip is not drawn while the footer is put away");
    else if (tip_rect.intersects(reader))
      reasons.push_back("the reading tip " + rect_str(tip_rect) + " covers the paper " + rect_str(reader));
    else if (MobileControls* touch = run.game->touch_controls();
             touch && (tip_rect.intersects(touch->back_button()->global_rect()) ||
                       tip_rect.intersects(touch->action_button()->global_rect())))
      reasons.push_back("the reading tip " + rect_str(tip_rect) + " lies under a touch button");
    else {
      run.shot("guidance-reading.png");
      examined.push_back("the photo shows the tip \"" + photo_tip + "\" at " + rect_str(tip_rect) +
                         ", clear of the paper " + rect_str(reader));
    }
    run.key(SDL_SCANCODE_A);
    run.step(1);
    // Ten seconds is longer than the tip's own 6, with the paper open throughout, so a tip that
    // restarts has time to appear.
    run.wait_until([] { return false; }, 10.0);
    if (guidance->presenting())
      reasons.push_back("a reading tip dismissed by a key came back while the paper was still open");
    run.game->_close_document();
    // Closing may set off a transition or lines; the photo is picked again only once the game is
    // at rest.
    run.settle();
    run.game->_interact("photo");
    run.step_until([&] { return guidance->hint_kind() == "reading"; }, 40);
    if (guidance->hint_kind() != "reading")
      reasons.push_back("the reading tip did not show again when the photo was opened again");
    else
      examined.push_back("a dismissed reading tip stays away until the paper is opened again");
  }
  return reasons.empty() ? CheckResult::pass(examined) : CheckResult::fail(reasons);
}

CheckResult check_mobile(const CheckContext& context) {
  std::vector<std::string> reasons, examined;
  GameRun run;
  if (!run.open(context, 1.0 / 10.0, 1280, 800, &reasons)) return CheckResult::fail(reasons);
  // A phone of 480 dots per inch whose notch takes 40 pixels on the left.
  DisplayMetrics phone;
  // The numbers agree with each other: Android counts 160 dots per inch as density 1, so 480 gives
  // 3, and 40 pixels of notch plus 1240 of safe width make the window's 1280.
  phone.android = true;
  phone.dpi = 480.0f;
  phone.density = 3.0f;
  phone.safe_position = {40.0f, 0.0f};
  phone.safe_size = {1240.0f, 800.0f};
  // Set before settling, so the overlay is measured below with the phone's metrics in force.
  run.game->set_display_override(phone);
  if (!run.settle()) return CheckResult::fail(reasons);
  MobileControls* touch = run.game->touch_controls();
  if (!touch) return CheckResult::fail({"the game has no touch overlay"});
  run.step(2);
  Button* action = touch->action_button();
  Button* back = touch->back_button();
  const Rect2 action_rect = action->global_rect();
  // The right edge of 1264 is the safe area's 1280 less a margin of 16. Half a pixel is allowed
  // for rounding.
  if (std::fabs(action_rect.size.y - 96.0f) > 0.5f || std::fabs(action_rect.right() - 1264.0f) > 0.5f)
    reasons.push_back("the action button is not 96 high at the safe area's right: " + rect_str(action_rect));
  else if (touch->safe_rect() != Rect2(40, 0, 1240, 800))
    reasons.push_back("the safe rectangle is " + rect_str(touch->safe_rect()));
  else
    examined.push_back("at 480 dpi the action button is 96 high at " + rect_str(action_rect) +
                       " inside the safe area " + rect_str(touch->safe_rect()));
  if (back->visible()) reasons.push_back("the back button shows in the study with nothing open");
  if (run.game->hud().controls_hint->text() != MobileControls::kFooterHint)
    reasons.push_back("the footer hint reads " + run.game->hud().controls_hint->text());

  // A tap on the step's object selects it; the action button then reads "确认".
  const std::string target = run.game->story().current_step().target;
  auto prop = run.game->world().props.find(target);
  if (prop == run.game->world().props.end()) return CheckResult::fail({"the study has no " + target});
  // The point is projected with the camera as it stands now, so the tap has to come before the
  // drag that turns the view.
  const glm::vec2 at = run.on_screen(prop->second->global_position() + glm::vec3(0, 0.1f, 0));
  // Has to be asked before the tap, which is what enables the button.
  if (!action->disabled) reasons.push_back("the action button is enabled with nothing selected");
  run.finger(SDL_FINGERDOWN, 0, at);
  run.finger(SDL_FINGERUP, 0, at);
  run.step(2);
  if (run.game->pending_selection() != target) {
    reasons.push_back("a tap on the " + target + " at (" + std::to_string(int(at.x)) + ", " + std::to_string(int(at.y)) +
                      ") selected \"" + run.game->pending_selection() + "\"");
  } else if (action->disabled || action->text() != "确认") {
    reasons.push_back("after the tap the action button reads \"" + action->text() + "\"" +
                      (action->disabled ? " and is disabled" : ""));
  } else {
    run.shot("mobile-selected.png");
    examined.push_back("a tap on the " + target + " selects it and enables \"确认\"");
  }

  // A drag of more than 12 pixels turns the view and selects nothing; a second finger is ignored.
  const float yaw_before = run.game->camera().rotation_degrees().y;
  const glm::vec2 from(640.0f, 300.0f);
  run.finger(SDL_FINGERDOWN, 0, from);
  run.finger(SDL_FINGERDOWN, 1, from + glm::vec2(0, 100));
  // Six moves of 20 pixels add up to 120, well past the 12 that separate a drag from a tap. The
  // second finger is down during all of them and lifts first, so its release falls inside the
  // drag.
  for (int i = 1; i <= 6; ++i) run.finger(SDL_FINGERMOTION, 0, from + glm::vec2(20.0f * i, 0), {20.0f, 0});
  run.finger(SDL_FINGERUP, 1, from + glm::vec2(0, 100));
  run.finger(SDL_FINGERUP, 0, from + glm::vec2(120, 0));
  // Thirty frames are three seconds at this run's step of 1/10 s, which lets the turn play out
  // before it is measured.
  run.step(30);
  const float turned = run.game->camera().rotation_degrees().y - yaw_before;
  // Either direction counts, and 5 degrees is just a floor that tells a real turn from none. The
  // selection must still be the tapped object, since the action button opens it next.
  if (std::fabs(turned) < 5.0f)
    reasons.push_back("a 120-pixel drag turned the view by " + std::to_string(turned) + " degrees");
  else if (run.game->pending_selection() != target)
    reasons.push_back("the drag or the second finger changed the selection to \"" + run.game->pending_selection() + "\"");
  else
    examined.push_back("a 120-pixel drag turns the view by " + std::to_string(static_cast<int>(std::lround(turned))) +
                       " degrees; the second finger and the drag select nothing");

  // Pressing the action button opens the selected object: the memory.
  const glm::vec2 press = action->global_rect().center();
  run.finger(SDL_FINGERDOWN, 0, press);
  run.finger(SDL_FINGERUP, 0, press);
  // S00 is the study, so any other scene means the press worked. Sixty frames give it six seconds.
  run.step_until([&] { return run.game->story().current_scene() != "S00"; }, 60);
  if (run.game->story().current_scene() == "S00") {
    reasons.push_back("pressing the action button did not open the " + target);
  } else {
    // Stops at the first line that can be continued, not just at rest, so the back button is
    // looked at while the memory is still playing.
    run.step_until([&] { return run.idle() || (run.game->dialogue_shown() && !run.game->is_busy()); }, 1200);
    run.step(4);
    if (!back->visible())
      reasons.push_back("the back button is hidden in the memory " + std::string(run.game->story().current_scene()));
    else {
      run.shot("mobile-memory.png");
      examined.push_back("the action button opens the " + target + "; the memory shows the back button at " +
                         rect_str(back->global_rect()));
    }
    // Back in the study through the system's back request once the memory's lines are done.
    run.settle();
    SDL_Event back_key{};
    back_key.type = SDL_KEYDOWN;
    // SDL reports Android's back button as this scancode.
    back_key.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    run.app->push_event(back_key);
    // Waits for rest as well as for the scene, since the study can be current while the return is
    // still playing.
    run.step_until([&] { return run.game->story().current_scene() == "S00" && run.idle(); }, 900);
    if (run.game->story().current_scene() != "S00")
      reasons.push_back("the system's back request did not leave the memory");
    else
      examined.push_back("the system's back request leaves the memory");
  }
  // A failure needs no test here, because settle() adds its own reason to the list.
  run.settle();

  // Sent to the background: the game saves and comes back in the pause menu.
  std::filesystem::remove(context.user_data_dir / "checkpoint.json");
  SDL_Event away{};
  // SDL sends this event when a mobile system is about to put the app in the background.
  away.type = SDL_APP_WILLENTERBACKGROUND;
  run.app->push_event(away);
  run.step(2);
  if (!run.game->is_paused()) {
    reasons.push_back("sending the app to the background did not open the pause menu");
  } else {
    // The menu has to start at 128 or lower, the button's height of 96 plus 32, and end by 1264,
    // which is 16 short of the right edge. Both limits allow half a pixel.
    const Rect2 menu = run.game->hud().menu->global_rect();
    if (!std::filesystem::exists(context.user_data_dir / "checkpoint.json"))
      reasons.push_back("sending the app to the background in the study did not save the checkpoint");
    else if (!back->visible() || menu.top() < 96.0f + 32.0f - 0.5f || menu.right() > 1280.0f - 16.0f + 0.5f)
      reasons.push_back("the menu " + rect_str(menu) + " is not laid out below the back button");
    else {
      run.shot("mobile-menu.png");
      examined.push_back("sending the app away saves the checkpoint and opens the menu at " + rect_str(menu));
    }
  }
  // What held is reported only when nothing failed; otherwise the reasons alone are returned.
  return reasons.empty() ? CheckResult::pass(examined) : CheckResult::fail(reasons);
}

}  // namespace yt::game::verify
