#include "game/verify/bubble_checks.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>

#include "engine/platform/app.h"
#include "engine/scene/camera3d.h"
#include "engine/ui/label.h"
#include "game/audio/dialogue_voice.h"
#include "game/controller/game_controller.h"
#include "game/hud/widgets.h"
#include "game/verify/check_run.h"
#include "game/world/world.h"

namespace yt::game::verify {
namespace {

// A set of window pixels (the read-back frame's grid).
struct PixelMask {
  int width = 0, height = 0, count = 0;
  std::vector<std::uint8_t> on;
  bool at(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && on[static_cast<size_t>(y) * width + x]; }
};

// Pixels that differ clearly between two frames, inside `area` (the whole frame when empty).
PixelMask changed(const Pixels& a, const Pixels& b, Rect2 area = {}) {
  PixelMask m;
  m.width = a.width;
  m.height = a.height;
  m.on.assign(static_cast<size_t>(a.width) * a.height, 0);
  if (!area.has_area()) area = Rect2(0, 0, static_cast<float>(a.width), static_cast<float>(a.height));
  for (int y = std::max(0, int(area.top())); y < std::min(a.height, int(area.bottom())); ++y)
    for (int x = std::max(0, int(area.left())); x < std::min(a.width, int(area.right())); ++x) {
      const size_t i = (static_cast<size_t>(y) * a.width + x) * 4;
      const int d = std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
                    std::abs(a.rgba[i + 2] - b.rgba[i + 2]);
      if (d > 48) {
        m.on[static_cast<size_t>(y) * a.width + x] = 1;
        ++m.count;
      }
    }
  return m;
}

int overlap(const PixelMask& a, const PixelMask& b) {
  int n = 0;
  for (size_t i = 0; i < a.on.size() && i < b.on.size(); ++i) n += a.on[i] && b.on[i];
  return n;
}

// The distance from a point to the nearest pixel of a mask (searched within 40 pixels).
float distance_to(const PixelMask& m, glm::vec2 p) {
  float best = 1e9f;
  for (int dy = -40; dy <= 40; ++dy)
    for (int dx = -40; dx <= 40; ++dx)
      if (m.at(int(p.x) + dx, int(p.y) + dy)) best = std::min(best, std::sqrt(float(dx * dx + dy * dy)));
  return best;
}

// The real game in an open window (a CheckRun), played on until a friend speaks.
struct BubbleRun : PlainRun {
  ComicBubble& bubble() { return *game->hud().dialogue_panel; }
  // The figure's name of the line on show.
  std::string speaker() const {
    const int index = game->current_line_index();
    const auto& lines = game->current_lines();
    const std::string who = index >= 0 && index < static_cast<int>(lines.size()) ? lines[index].speaker : "";
    return who.substr(0, who.find("（"));
  }
  bool friend_speaks_beside() {
    ComicBubble& b = bubble();
    return game->dialogue_shown() && b.modulate.a > 0.9f && b.meta("anchor_policy").as_string() == "actor-nearby";
  }
  // Plays on (every finished line continued) until a friend's line shows beside the friend,
  // a friend other than those in `not_by` when given.
  bool until_friend_speaks(int max_frames, const std::set<std::string>& not_by = {}) {
    for (int i = 0; i < max_frames; ++i) {
      if (friend_speaks_beside() && !not_by.count(speaker())) return true;
      // At rest in the study after the opening: the cup opens the first memory and its friends.
      if (i % 30 == 0 && !game->dialogue_shown() && !game->is_busy() && !game->opening_running() &&
          game->story().current_scene() == kStudyScene && game->story().current_step_id() == "P01")
        game->_interact("cup");
      if (game->dialogue_shown() && !game->voice().is_playing() && !game->is_busy() && i % 10 == 0) game->confirm();
      step();
    }
    return false;
  }
};

}  // namespace

namespace {

// The bubble of the line on show against every figure as the window shows them: the bubble's
// pixels are the frame against the same frame without the interface, a figure's footprint the
// world without the interface against the same world without that figure. The bubble covers
// no figure, and its tail ends on the speaker's footprint.
// With `at_edge` the bubble sits at the window's edge (its speaker out of view, or no room beside
// the speaker) and its tail points out of the window instead of ending on the speaker.
void judge_bubble(BubbleRun& run, const std::string& moment, std::vector<std::string>& reasons,
                  std::vector<std::string>& examined, bool at_edge = false) {
  Hud& hud = run.game->hud();
  ComicBubble& bubble = run.bubble();
  const Pixels shown = run.app->read_pixels();
  const float scale = static_cast<float>(shown.width) / static_cast<float>(run.app->width());
  const Rect2 rect = bubble.global_rect();
  const Rect2 drawn(rect.position * scale, rect.size * scale);
  const glm::vec2 tip = (rect.position + bubble.pointer) * scale;
  const std::string speaker = run.speaker();
  hud.ui_layer->visible = false;
  run.step(1);
  const Pixels world = run.app->read_pixels();
  const PixelMask balloon = changed(shown, world, drawn);
  // A node's footprint: the world against the same world without it. How many pixels of it the
  // bubble covers, null when it is not in view (fewer than `least` pixels).
  const auto covered_of = [&](Node3D& node, int least, const std::string& what, PixelMask* footprint) -> bool {
    node.hide();
    run.step(1);
    *footprint = changed(world, run.app->read_pixels());
    node.show();
    if (footprint->count < least) return false;  // not in view
    const int covered = overlap(balloon, *footprint);
    if (covered > 8)
      reasons.push_back(moment + ": the bubble " + rect_str(rect) + " covers " + std::to_string(covered) +
                        " pixels of " + what);
    return true;
  };
  int figures = 0;
  float tip_distance = 1e9f;
  for (const auto& [name, actor] : run.game->world().actors) {
    PixelMask figure;
    if (!actor || !actor->is_visible_in_tree() || !covered_of(*actor, 50, name + "'s figure", &figure)) continue;
    ++figures;
    if (name == speaker) tip_distance = distance_to(figure, tip);
  }
  // The props a click picks, each by its footprint likewise.
  int props = 0;
  for (const auto& [id, prop] : run.game->world().props) {
    PixelMask footprint;
    props += prop && prop->is_visible_in_tree() && covered_of(*prop, 20, "the " + id, &footprint);
  }
  hud.ui_layer->visible = true;
  run.step(1);
  const glm::vec2 window(static_cast<float>(shown.width), static_cast<float>(shown.height));
  const float edge_distance = std::min({tip.x, window.x - tip.x, tip.y, window.y - tip.y});
  if (balloon.count < rect.size.x * rect.size.y * scale * scale * 0.3f)
    reasons.push_back(moment + ": the bubble " + rect_str(rect) + " is not drawn (" + std::to_string(balloon.count) + " pixels)");
  else if (figures == 0 && !at_edge)
    reasons.push_back(moment + ": no figure is in view");
  else if (at_edge && (!bubble.pointer_visible || drawn.has_point(tip) || edge_distance > 8.0f * scale))
    reasons.push_back(moment + ": the edge bubble's tail does not point out of the window");
  else if (at_edge)
    examined.push_back(moment + ": the edge bubble " + rect_str(rect) + " covers none of the " + std::to_string(figures) +
                       " figures and " + std::to_string(props) + " props in view, its tail points out of the window");
  else if (!bubble.pointer_visible || tip_distance > 20.0f)
    reasons.push_back(moment + ": the tail does not end on " + speaker + "'s figure (" +
                      (bubble.pointer_visible ? std::to_string(int(tip_distance)) + " pixels off" : "no tail") + ")");
  else
    examined.push_back(moment + ": the bubble " + rect_str(rect) + " covers none of the " + std::to_string(figures) +
                       " figures and " + std::to_string(props) + " props in view, its tail ends on " + speaker);
}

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
  judge_bubble(run, "\"" + line + "\" by " + run.speaker(), reasons, examined);
  // The same line with the view turned a little: the bubble follows the speaker.
  run.game->_turn_camera({-8.0f, 0.0f});
  run.step(45);
  judge_bubble(run, "the same line, the view turned 8 degrees", reasons, examined);
  run.game->_turn_camera({8.0f, 0.0f});
  run.step(45);
  // Looking down at the table, its props come up round the friend's head: the bubble keeps off
  // them too.
  run.game->_turn_camera({0.0f, 14.0f});
  run.step(45);
  judge_bubble(run, "the same line, the view lowered 14 degrees", reasons, examined);
  run.game->_turn_camera({0.0f, -14.0f});
  run.step(45);
  // Turned away from the friend, the line stays on screen: a bubble at the window's edge
  // with the friend's name, its tail pointing out of the window, clear of every body, object
  // and control; turning back puts it beside the friend again.
  const std::string actor = run.speaker();
  Camera3D& camera = run.game->camera();
  const glm::vec3 facing = camera.rotation_degrees();
  camera.set_rotation_degrees(facing + glm::vec3(0, 180, 0));
  run.step(2);
  const Rect2 edge = bubble.global_rect();
  const std::string edge_side = bubble.meta("edge_side").as_string();
  const glm::vec2 edge_tip = edge.position + bubble.pointer;
  const Label& name = *run.game->hud().speaker_label;
  const float nearest_edge = std::min({edge_tip.x, window.x - edge_tip.x, edge_tip.y, window.y - edge_tip.y});
  std::vector<std::string> edge_faults;
  if (bubble.modulate.a < 0.99f) edge_faults.push_back("with the view turned away the line is not shown");
  if (!Rect2({0, 0}, window).encloses(edge)) edge_faults.push_back("the edge bubble " + rect_str(edge) + " leaves the window");
  if (!name.is_visible_in_tree() || name.text() != actor)
    edge_faults.push_back("the edge bubble does not name " + actor + " (it shows \"" + name.text() + "\")");
  if (!bubble.pointer_visible || edge.has_point(edge_tip) || nearest_edge > 8.0f)
    edge_faults.push_back("the edge bubble's tail does not point out of the window (tip at " + std::to_string(edge_tip.x) +
                          ", " + std::to_string(edge_tip.y) + ")");
  // What it covers, measured in the window as everywhere else.
  judge_bubble(run, "turned away from " + actor, edge_faults, examined, true);
  camera.set_rotation_degrees(facing);
  run.step(2);
  const bool back = bubble.modulate.a > 0.9f && bubble.meta("anchor_policy").as_string() == "actor-nearby";
  if (!edge_faults.empty()) reasons.insert(reasons.end(), edge_faults.begin(), edge_faults.end());
  else examined.push_back("turned away, " + actor + "'s line sits at the " + edge_side + " edge " + rect_str(edge) + " with the name and a tail out of the window");
  if (!back) reasons.push_back("turning back to the friend did not put the bubble beside the friend again");
  else if (bubble.global_rect() != rect) reasons.push_back("turning back put the bubble elsewhere: " + rect_str(bubble.global_rect()));
  else examined.push_back("turned back it returns to " + rect_str(rect));

  // The next lines of the other friends, each judged where it shows; for the first of them
  // the view is also turned until the speaker is out of it while others stay in view.
  std::set<std::string> speakers{run.speaker()};
  while (speakers.size() < 3 && run.until_friend_speaks(60 * 60, speakers)) {
    run.step(2);
    speakers.insert(run.speaker());
    const std::string moment = "\"" + run.game->hud().speech_label->text() + "\" by " + run.speaker();
    judge_bubble(run, moment, reasons, examined);
    if (speakers.size() != 2) continue;
    // Turned away from the speaker step by step as far as the view turns: the line shows at
    // every step, beside the speaker and then at the window's edge, and is never hidden.
    const float side = run.bubble().global_rect().center().x < window.x * 0.5f ? 1.0f : -1.0f;
    bool edge_seen = false;
    for (float turn = 10.0f; turn <= 70.0f; turn += 10.0f) {
      run.game->_turn_camera({side * 10.0f, 0.0f});
      run.step(45);
      // (between two sentences of the voice the bubble fades out and back)
      for (int fade = 0; fade < 60 && run.bubble().modulate.a < 0.99f; ++fade) run.step(1);
      const std::string turned = moment + ", the view turned " + std::to_string(int(turn)) + " degrees off " + run.speaker();
      if (run.bubble().modulate.a < 0.99f) {
        reasons.push_back(turned + ": the line is not shown (" + run.bubble().meta("anchor_policy").as_string() + ")");
        continue;
      }
      if (edge_seen || run.bubble().meta("edge_side").as_string().empty()) continue;
      edge_seen = true;
      judge_bubble(run, turned, reasons, examined, true);
    }
    if (!edge_seen) reasons.push_back(moment + ": turning away from " + run.speaker() + " never showed the line at the edge");
    run.game->_reset_view();
    run.step(45);
  }
  if (speakers.size() < 3) reasons.push_back("only " + std::to_string(speakers.size()) + " friends' bubbles were seen");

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
