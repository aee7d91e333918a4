#include "game/verify/bubble_checks.h"

#include <SDL.h>

#include <filesystem>
#include <memory>

#include "engine/platform/app.h"
#include "engine/scene/camera3d.h"
#include "engine/ui/label.h"
#include "game/audio/dialogue_voice.h"
#include "game/controller/game_controller.h"
#include "game/hud/placement/layout_rects.h"
#include "game/hud/widgets.h"
#include "game/verify/check_run.h"

namespace yt::game::verify {
namespace {

Rect2 rect_from(const Variant& v) {
  const VariantArray& a = v.as_array();
  if (a.size() != 4) return {};
  return Rect2(static_cast<float>(a[0].as_double()), static_cast<float>(a[1].as_double()),
               static_cast<float>(a[2].as_double()), static_cast<float>(a[3].as_double()));
}

// The real game in an open window (a CheckRun), played on until a friend speaks.
struct BubbleRun : PlainRun {
  ComicBubble& bubble() { return *game->hud().dialogue_panel; }
  bool friend_speaks_beside() {
    ComicBubble& b = bubble();
    return game->dialogue_shown() && b.modulate.a > 0.9f && b.meta("anchor_policy").as_string() == "actor-nearby";
  }
  // Plays on (every finished line continued) until a friend's line shows beside the friend.
  bool until_friend_speaks(int max_frames) {
    for (int i = 0; i < max_frames; ++i) {
      if (friend_speaks_beside()) return true;
      if (game->dialogue_shown() && !game->voice().is_playing() && !game->is_busy() && i % 10 == 0) game->confirm();
      step();
    }
    return false;
  }
};

}  // namespace

CheckResult check_bubble_anchor(const CheckContext& context) {
  std::vector<std::string> reasons, examined;
  BubbleRun run;
  if (!run.open(context, &reasons)) return CheckResult::fail(reasons);
  if (!run.until_friend_speaks(60 * 180)) return CheckResult::fail({"no friend's line was shown beside the friend"});
  run.step(2);
  ComicBubble& bubble = run.bubble();
  const Rect2 rect = bubble.global_rect();
  const std::string line = run.game->hud().speech_label->text();
  const glm::vec2 window(static_cast<float>(run.app->width()), static_cast<float>(run.app->height()));

  if (!Rect2({0, 0}, window).encloses(rect)) reasons.push_back("the bubble " + rect_str(rect) + " leaves the window");
  if (!bubble.meta("layout_fit").as_bool()) reasons.push_back("the shown bubble reports no fit");

  int bands = 0, objects = 0;
  const VariantDict& actors = bubble.meta("actor_protection").as_dict();
  for (const auto& [actor, list] : actors) {
    for (const Variant& v : list.as_array()) {
      const Rect2 band = rect_from(v);
      ++bands;
      if (band.intersects(rect)) reasons.push_back("the bubble " + rect_str(rect) + " covers a band of " + actor + " " + rect_str(band));
    }
  }
  for (const auto& [id, v] : bubble.meta("interactive_protection").as_dict()) {
    const Rect2 r = rect_from(v);
    ++objects;
    if (r.intersects(rect)) reasons.push_back("the bubble " + rect_str(rect) + " covers " + id + " " + rect_str(r));
  }
  if (bands == 0) reasons.push_back("the placement protected no figure's body");
  else examined.push_back("\"" + line + "\": the bubble " + rect_str(rect) + " covers none of " + std::to_string(bands) +
                          " figure bands and " + std::to_string(objects) + " objects and controls");

  // The tail reaches the speaker's body from outside the bubble.
  const glm::vec2 tip = rect.position + bubble.pointer;
  const int index = run.game->current_line_index();
  const auto& lines = run.game->current_lines();
  const std::string speaker = index >= 0 && index < static_cast<int>(lines.size()) ? lines[index].speaker : "";
  const std::string actor = speaker.substr(0, speaker.find("（"));
  bool on_body = false;
  if (actors.count(actor))
    for (const Variant& v : actors.at(actor).as_array()) on_body = on_body || distance_to_rect(rect_from(v), tip) <= 13.0f;
  if (!bubble.pointer_visible) reasons.push_back("the friend's bubble has no tail");
  else if (rect.has_point(tip)) reasons.push_back("the tail's tip lies inside the bubble");
  else if (!on_body) reasons.push_back("the tail's tip does not reach " + actor + "'s body");
  else examined.push_back("the tail leaves the bubble and reaches " + actor + "'s body");

  // Turning away hides the bubble; turning back shows it in its place again.
  Camera3D& camera = run.game->camera();
  const glm::vec3 facing = camera.rotation_degrees();
  camera.set_rotation_degrees(facing + glm::vec3(0, 180, 0));
  run.step(2);
  const bool hidden = bubble.modulate.a == 0.0f && bubble.meta("anchor_policy").as_string() == "actor-hidden-offscreen";
  camera.set_rotation_degrees(facing);
  run.step(2);
  const bool back = bubble.modulate.a > 0.9f && bubble.meta("anchor_policy").as_string() == "actor-nearby";
  if (!hidden) reasons.push_back("with the view turned away the bubble still shows");
  else if (!back) reasons.push_back("turning back to the friend did not show the bubble again");
  else if (bubble.global_rect() != rect) reasons.push_back("turning back put the bubble elsewhere: " + rect_str(bubble.global_rect()));
  else examined.push_back("turned away the bubble hides; turned back it returns to " + rect_str(rect));

  // With the menu open a click's hint finds its own free place, off the menu.
  run.game->_toggle_menu();
  run.step(2);
  run.game->select_at(window * 0.5f);
  run.step(2);
  ClickFeedback& feedback = *run.game->hud().click_feedback;
  const Rect2 menu = run.game->hud().menu->global_rect();
  if (!feedback.tip_showing()) {
    reasons.push_back("a click with the menu open showed no hint");
  } else {
    const Rect2 tip = feedback.tip()->global_rect();
    if (tip.intersects(menu)) reasons.push_back("the hint " + rect_str(tip) + " covers the menu " + rect_str(menu));
    else examined.push_back("\"" + feedback.tip()->text() + "\" sits at " + rect_str(tip) + ", clear of the menu");
  }
  run.game->_toggle_menu();
  run.step(2);

  if (!reasons.empty()) return CheckResult::fail(reasons);
  return CheckResult::pass(examined);
}

}  // namespace yt::game::verify
