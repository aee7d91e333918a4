/*
 * Runs three scripted checks of the interface in the real game: the skin, filter and pause menu,
 * the speech bubbles, and the mouse. Each opens its own UiRun, brings the game to a known state,
 * injects clicks, keys or direct calls, steps so that they take effect, and compares widget state
 * and window pixels with what is expected. An action or a visibility change shows only after a
 * step, so the order of act, step and read matters throughout. A wrong detail is added to the
 * reasons and the check goes on; a state that later parts depend on returns at once.
 */
#include "game/verify/ui_checks.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/platform/app.h"
#include "engine/scene/camera3d.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/audio/soundscape.h"
#include "game/controller/game_controller.h"
#include "game/documents/document_reader.h"
#include "game/hud/ui_skin.h"
#include "game/hud/widgets.h"
#include "game/verify/check_run.h"
#include "game/world/world.h"

namespace yt::game::verify {
namespace {

// The real game in an open window (a CheckRun), with the ui checks' own way of letting the
// opening come to rest and of reading pixels.
struct UiRun : PlainRun {
  // All four conditions are needed: the opening may still be running while no line is on show, and
  // a line may be present while the game is busy.
  bool idle() const {
    return !game->is_busy() && !game->dialogue_shown() && game->current_lines().empty() && !game->opening_running();
  }
  // Continues every line as soon as the game takes it, until it waits for the player.
  bool settle(int max_frames = 6000) {
    // The frame limit turns a game that hangs into a failed check instead of an endless run.
    for (int i = 0; i < max_frames; ++i) {
      if (idle()) return true;
      // A line is continued only while the game is not busy; otherwise the loop just steps and
      // tries again.
      if ((game->dialogue_shown() || !game->current_lines().empty()) && !game->is_busy()) game->_next_line();
      step();
    }
    return false;
  }
  // Reads the whole window for one pixel. Where many pixels of one frame are compared, take
  // read_pixels once and use at.
  std::array<int, 3> pixel(int x, int y) const { return at(app->read_pixels(), x, y); }
  glm::vec2 on_screen(glm::vec3 p) { return run.on_screen(p); }
  // A left click as the mouse sends it, delivered at the next step.
  void click(glm::vec2 p) { run.click(p); }
  // Outside the frame each channel is -1, a value no real pixel has, so callers need no bounds
  // check of their own.
  static std::array<int, 3> at(const Pixels& px, int x, int y) {
    if (x < 0 || y < 0 || x >= px.width || y >= px.height) return {-1, -1, -1};
    const size_t i = (static_cast<size_t>(y) * px.width + x) * 4;
    return {px.rgba[i], px.rgba[i + 1], px.rgba[i + 2]};
  }
};

// The middle of the window in blocks of 3 pixels on the window's grid, as the retro filter
// draws the world: how many blocks hold more than one colour, and how many hold a channel off
// the filter's 12 levels (k / 11).
struct BlockLook {
  int blocks = 0;
  // Blocks in which some pixel differs from the top left one.
  int uneven = 0;
  // Blocks whose top left pixel has a channel off the levels; a block may count here and as
  // uneven.
  int off_level = 0;
};
// Looks at 40 by 24 blocks, 960 in all, around the middle of the frame. It only counts; check_ui
// decides what the counts mean with the filter on and off.
BlockLook block_look(const Pixels& px) {
  BlockLook look;
  // Dividing by 3 before multiplying by 3 keeps the start on the block grid: a frame 1280 wide
  // gives (213 - 20) * 3 = 579. Off the grid, each sample would straddle two blocks and look
  // uneven.
  const int x0 = (px.width / 2 / 3 - 20) * 3, y0 = (px.height / 2 / 3 - 12) * 3;
  for (int by = 0; by < 24; ++by)
    for (int bx = 0; bx < 40; ++bx) {
      const int x = x0 + bx * 3, y = y0 + by * 3;
      const auto first = UiRun::at(px, x, y);
      bool even = true;
      for (int dy = 0; dy < 3; ++dy)
        for (int dx = 0; dx < 3; ++dx) even = even && UiRun::at(px, x + dx, y + dy) == first;
      bool on_levels = true;
      for (int c = 0; c < 3; ++c) {
        // A channel of 70 gives 3.02, within 0.05 of level 3; 80 gives 3.45 and is off. The
        // tolerance covers the rounding of a level to 8 bits, at most about 0.02.
        const double level = first[static_cast<size_t>(c)] / 255.0 * 11.0;
        on_levels = on_levels && std::fabs(level - std::round(level)) < 0.05;
      }
      ++look.blocks;
      look.uneven += even ? 0 : 1;
      look.off_level += on_levels ? 0 : 1;
    }
  return look;
}

// A node that is neither button nor label is named after its first child, so a menu row made of a
// caption and its control reads "row:" and the caption. A node with no text and no children gives
// an empty string.
std::string text_of(const Node& n) {
  if (auto* b = dynamic_cast<const Button*>(&n)) return b->text();
  if (auto* l = dynamic_cast<const Label*>(&n)) return l->text();
  if (n.child_count() > 0) return "row:" + text_of(*n.child(0));
  return {};
}

// Every label and button the player can see is drawn at a whole multiple of the font's
// 12-pixel strike, 24 at least.
void check_text_sizes(const Node& node, std::vector<std::string>* reasons, int* seen) {
  // This node and everything below it is left out of the size rule.
  if (std::strcmp(node.type_name(), "PhoneEvidence") == 0) return;
  if (auto* c = dynamic_cast<const Control*>(&node)) {
    // Returning here skips the whole subtree, so nothing below a hidden control is counted.
    if (!c->is_visible_in_tree()) return;
    if (dynamic_cast<const Label*>(c) || dynamic_cast<const Button*>(c)) {
      const int size = c->get_theme_font_size("font_size");
      ++*seen;
      // 24 and 36 pass; 12 is too small and 30 is not a multiple.
      if (size < 24 || size % 12 != 0) {
        // Appended piece by piece: g++ 12 at -O3 warns falsely on a chain of + here.
        std::string reason = "\"";
        reason += text_of(node);
        reason += "\" (";
        reason += c->name();
        reason += ") is drawn at size ";
        reason += std::to_string(size);
        reasons->push_back(std::move(reason));
      }
    }
  }
  // Descends through nodes that are not controls as well, so labels below them are still found.
  for (const auto& child : node.children()) check_text_sizes(*child, reasons, seen);
}

// Compares channel by channel, limits included: with a wanted value of 100 and a tolerance of 6,
// 94 to 106 match. The colour's parts from 0 to 1 are rounded to 8 bits first.
bool near(const std::array<int, 3>& px, Color c, int tolerance) {
  const int want[3] = {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
                       static_cast<int>(std::lround(c.b * 255))};
  for (int i = 0; i < 3; ++i)
    if (std::abs(px[static_cast<size_t>(i)] - want[i]) > tolerance) return false;
  return true;
}

// Empty when no line is on show, which the callers use as the sign that there is nothing to
// continue.
std::string speaker_of(const GameController& game) {
  const auto& lines = game.current_lines();
  const int i = game.current_line_index();
  return i >= 0 && i < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(i)].speaker : std::string();
}

}  // namespace

// Examines the study at rest first and then the pause menu, and restores each switch it flips,
// because the later parts judge the same running game.
CheckResult check_ui(const CheckContext& context) {
  std::vector<std::string> reasons, examined;
  UiRun run;
  if (!run.open(context, &reasons)) return CheckResult::fail(reasons);
  run.step(2);
  if (!run.settle()) return CheckResult::fail({"the opening did not come to rest in the study"});
  run.step(3);
  Hud& hud = run.game->hud();

  // The first test is needed because a missing theme on both sides would compare equal.
  if (!hud.skin_theme || hud.root->theme != hud.skin_theme) reasons.push_back("the interface does not wear the skin theme");
  else examined.push_back("the interface root wears the skin theme " + std::string(kSkinThemePath));
  // One counter runs through both walks, in the study and with the menu open; the difference tells
  // them apart later.
  int sized = 0;
  check_text_sizes(*hud.root, &reasons, &sized);

  // The eye aperture: the corners of the drawn frame are masked, the middle is not.
  const auto corner = run.pixel(1, 1);
  const auto centre = run.pixel(run.app->width() / 2, run.app->height() / 2);
  if (corner[0] > 12 || corner[1] > 12 || corner[2] > 12) reasons.push_back("the window's corner is not masked by the eye view");
  if (centre[0] + centre[1] + centre[2] < 30) reasons.push_back("the middle of the view is dark");
  // Judges the aperture's hit test apart from the pixels above, since the mask could be drawn
  // correctly and still take clicks in the corner.
  if (!hud.eye_view->contains_world_point({2, 2}, hud.eye_view->size()) &&
      hud.eye_view->contains_world_point(hud.eye_view->size() * 0.5f, hud.eye_view->size()))
    examined.push_back("the eye aperture masks the corners and takes clicks in the middle");
  else
    reasons.push_back("the eye aperture's hit test is wrong");

  // The retro filter, seen without the interface over it: whole blocks of reduced colour, and
  // the world's own detail once it is switched off.
  hud.ui_layer->visible = false;
  // Draws one frame without the interface, whose own pixels would otherwise count as uneven
  // blocks.
  run.step(1);
  const BlockLook filtered = block_look(run.app->read_pixels());
  hud.filter_toggle->activate();
  run.step(1);
  const BlockLook plain = block_look(run.app->read_pixels());
  // Toggled a second time, so the filter is on again for the menu part.
  hud.filter_toggle->activate();
  hud.ui_layer->visible = true;
  run.step(1);
  // A single bad block among the 960 is enough to fail with the filter on.
  if (filtered.uneven > 0 || filtered.off_level > 0)
    reasons.push_back("the filtered world is not drawn in whole blocks of 12 levels: " +
                      std::to_string(filtered.uneven) + " of " + std::to_string(filtered.blocks) +
                      " blocks uneven, " + std::to_string(filtered.off_level) + " off the levels");
  else if (plain.uneven + plain.off_level == 0)
    reasons.push_back("switched off, the filter still draws the world in blocks of 12 levels");
  else
    examined.push_back("the filter draws the middle of the world in " + std::to_string(filtered.blocks) +
                       " whole 3-pixel blocks of 12 levels, and the world's own detail when off");

  // The pause menu: its entries in order, the resume state, the volumes, the filter toggle.
  run.game->_toggle_menu();
  run.step(2);
  if (!hud.menu->is_visible_in_tree()) return CheckResult::fail({"the menu did not open"});
  // Taken before the second walk, so sized - in_study is what was visible with the menu open.
  const int in_study = sized;
  check_text_sizes(*hud.root, &reasons, &sized);
  // Guards the size check against passing on an almost empty screen: the study must give at least
  // one text and the open menu at least ten.
  if (in_study == 0 || sized - in_study < 10)
    reasons.push_back("the text sizes were judged on " + std::to_string(in_study) + " labels in the study and " +
                      std::to_string(sized - in_study) + " with the menu open: too few to be the screen");
  else
    examined.push_back(std::to_string(sized) + " visible labels and buttons, in the study and in the menu, at whole "
                       "pixel-font sizes of 24 or more");
  std::vector<std::string> entries;
  for (const auto& child : hud.menu_box->children()) entries.push_back(text_of(*child));
  const std::vector<std::string> expected = {"暂歇片刻", "继续", "继续上次进度", "还没有可恢复的自动存档", "视线回正",
                                             "新游戏（清除当前进度）", "row:自动播放", "row:配乐",
                                             "row:环境", "row:音效", "row:配音", "复古粗像素滤镜", "离开游戏"};
  // Compares the whole list, so a missing, extra, renamed or moved entry fails alike. Adding a
  // menu entry means adding it to the expected list and to the count in the message.
  if (entries != expected) reasons.push_back("the menu's entries are not the game's, in order");
  else examined.push_back("the menu lists its thirteen entries in order, the filter toggle above \"离开游戏\"");
  const bool saved = std::filesystem::exists(context.user_data_dir / "checkpoint.json");
  // Both the button's disabled state and its reason must be the opposite of saved: with a
  // checkpoint the entry is enabled and the reason hidden, without one it is the other way round.
  if (hud.resume_button->disabled == saved || hud.resume_reason->visible() == saved)
    reasons.push_back(std::string("with") + (saved ? "" : "out") + " a checkpoint the resume entry reads wrong");
  else
    examined.push_back(std::string("\"继续上次进度\" ") + (saved ? "enabled after the opening's save" : "disabled with its reason"));
  int rows = 0;
  for (const char* bus : {"Music", "Ambience", "SFX", "Dialogue"}) {
    const auto slider = hud.volume_sliders.find(bus);
    const auto value = hud.volume_values.find(bus);
    // Tests both lookups before using either iterator, and skips the rest of the row when one is
    // missing.
    if (slider == hud.volume_sliders.end() || value == hud.volume_values.end() || !slider->second->is_visible_in_tree()) {
      reasons.push_back(std::string("the menu shows no volume row for ") + bus);
      continue;
    }
    const double level = run.game->soundscape().bus_volume(bus);
    const std::string percent = volume_percent_text(slider->second->value());
    // The slider may differ from the bus by up to 0.026, but the percentage must be exactly the
    // text for the slider's own value.
    if (std::abs(slider->second->value() - level) > 0.026 || value->second->text() != percent)
      reasons.push_back(std::string("the ") + bus + " row does not show the bus level");
    else
      ++rows;
  }
  if (rows == 4) examined.push_back("four volume rows at their bus levels");
  // One pixel four below the panel's top edge against one near the window's left edge at half
  // height: equal colours mean that the panel does not stand out.
  const auto menu_pixel = run.pixel(static_cast<int>(hud.menu->global_rect().center().x),
                                    static_cast<int>(hud.menu->global_rect().top() + 4));
  const auto backdrop_pixel = run.pixel(8, run.app->height() / 2);
  if (menu_pixel == backdrop_pixel) reasons.push_back("the menu panel is not drawn over its backdrop");
  else examined.push_back("the menu panel drawn over its opaque backdrop");

  // Kept to compare afterwards: switching back on must restore this very material, not just some
  // material.
  const auto filter = hud.world_display->material;
  hud.filter_toggle->activate();
  const bool off = hud.world_display->material == nullptr;
  hud.filter_toggle->activate();
  // The test of filter comes first because with no material at the start the last comparison would
  // prove nothing.
  if (!filter || !off || hud.world_display->material != filter)
    reasons.push_back("the screen filter toggle does not take the filter off and put the same one back");
  else
    examined.push_back("the screen filter toggles off and back on with the same material");
  run.game->_toggle_menu();
  run.step(2);
  if (hud.menu->is_visible_in_tree()) reasons.push_back("the menu did not close");

  if (!reasons.empty()) return CheckResult::fail(reasons);
  return CheckResult::pass(examined);
}


namespace verify_comic {

// Steps until the line on show is spoken by `speaker` and the screen has settled on it,
// continuing the lines of other speakers when `skip_others` is set.
bool reach_line(UiRun& run, const std::string& speaker, bool skip_others = false, int max_frames = 6000) {
  // Looks for the wanted speaker before it continues anything, so a line of that speaker is not
  // skipped once the game has settled on it.
  for (int i = 0; i < max_frames; ++i) {
    const bool settled = !run.game->is_busy() && !run.game->opening_running();
    if (speaker_of(*run.game) == speaker && settled) {
      run.step(30);  // the bubble finds its place and fades in
      return true;
    }
    // Continues at most once in 20 frames, which leaves each new line time to show before the next
    // call. Without skip_others the loop only waits.
    if (skip_others && settled && !speaker_of(*run.game).empty() && i % 20 == 0) run.game->_next_line();
    run.step();
  }
  return false;
}

}  // namespace verify_comic

// Follows the opening through a friend's line, the player's own line and the player's thought, in
// that order. Each part continues from where the one before stopped, so they cannot be reordered
// freely.
CheckResult check_comic(const CheckContext& context) {
  std::vector<std::string> reasons, examined;
  UiRun run;
  if (!run.open(context, &reasons)) return CheckResult::fail(reasons);
  Hud& hud = run.game->hud();
  ComicBubble* bubble = hud.dialogue_panel;

  // A friend speaks: a scalloped paper balloon with an outline and a tail towards him.
  if (!verify_comic::reach_line(run, "韩暮")) return CheckResult::fail({"韩暮's first line never showed"});
  const Rect2 r = bubble->global_rect();
  // Returns at once unless the bubble is visible, practically opaque and has an area; the pixel
  // tests below would otherwise measure whatever lies behind it.
  if (!bubble->is_visible_in_tree() || bubble->modulate.a < 0.99f || !r.has_area())
    return CheckResult::fail({"韩暮's line is not shown in the bubble"});
  // One frame serves all the pixel tests on this balloon, so they describe the same moment.
  const Pixels px = run.app->read_pixels();
  const int cy = static_cast<int>(r.center().y);
  // Ten pixels in from the left edge at half height, past the strip searched for the outline.
  const auto inside = UiRun::at(px, static_cast<int>(r.left()) + 10, cy);
  if (!near(inside, ComicBubble::PAPER, 6)) reasons.push_back("the balloon is not filled with its paper colour");
  bool edge = false;
  // Searches the ten leftmost pixels at half height and stops at the first in the outline's
  // colour, since its exact column is not fixed.
  for (int x = static_cast<int>(r.left()); x < static_cast<int>(r.left()) + 10 && !edge; ++x)
    edge = near(UiRun::at(px, x, cy), ComicBubble::EDGE, 10);
  if (!edge) reasons.push_back("the balloon has no outline at its left edge");
  // Paper colour one pixel inside the top left corner would mean a plain rectangle.
  if (near(UiRun::at(px, static_cast<int>(r.left()) + 1, static_cast<int>(r.top()) + 1), ComicBubble::PAPER, 6))
    reasons.push_back("the balloon fills its rectangle's corner: it is not rounded");
  // Counts the pixels within 8 of the text colour over the whole rectangle; at least 40 are
  // needed, so a few stray pixels do not pass for a line of text.
  int ink = 0;
  for (int y = static_cast<int>(r.top()); y < static_cast<int>(r.bottom()); ++y)
    for (int x = static_cast<int>(r.left()); x < static_cast<int>(r.right()); ++x)
      ink += near(UiRun::at(px, x, y), Color::hex("263a35"), 8) ? 1 : 0;
  if (ink < 40) reasons.push_back("the speech text is not drawn in its ink inside the balloon");
  // The pointer is relative to the bubble, so the bubble's position is added before it is tested
  // against the rectangle. A tip inside the rectangle would be no tail to see.
  const glm::vec2 tip = bubble->pointer + r.position;
  if (!bubble->pointer_visible || r.has_point(tip)) reasons.push_back("the bubble has no tail leaving it");
  // Correct only because no earlier part has added a reason; the later parts report with their own
  // else branches.
  if (reasons.empty())
    examined.push_back("韩暮's line in a rounded paper balloon " + std::to_string(static_cast<int>(r.size.x)) + " by " +
                       std::to_string(static_cast<int>(r.size.y)) + " with its outline, its ink (" +
                       std::to_string(ink) + " pixels) and a tail out to his figure");

  // The player's own line: the upper band, about the middle (the placement keeps it clear of
  // the header's buttons), without a tail.
  run.game->_next_line();
  // Lines of other speakers may come first, so they are continued on the way.
  if (!verify_comic::reach_line(run, "唐若衡", true)) return CheckResult::fail({"the player's first line never showed"});
  const Rect2 own = bubble->global_rect();
  const float window_centre = static_cast<float>(run.app->width()) * 0.5f;
  // The centre may be up to 64 pixels off the window's middle, and the top edge must lie in the
  // upper half.
  if (bubble->pointer_visible || std::fabs(own.center().x - window_centre) > 64.0f ||
      own.top() > static_cast<float>(run.app->height()) * 0.5f)
    reasons.push_back("the player's own line is not centred in the upper band without a tail: tail " + std::to_string(bubble->pointer_visible) + " at (" + std::to_string(own.left()) + ", " + std::to_string(own.top()) + ") " + std::to_string(own.size.x) + " wide, alpha " + std::to_string(bubble->modulate.a));
  else
    examined.push_back("the player's own line in the upper band about the middle, no tail");

  // The player's thought goes to the inner strip, never into the bubble.
  if (!verify_comic::reach_line(run, "唐若衡（心声）", true)) return CheckResult::fail({"the first thought never showed"});
  // Gives a bubble left from the line before time to fade out before it is judged.
  run.step(60);
  // A bubble still in the tree but at an alpha of 0.01 or less counts as not drawn.
  const bool bubble_drawn = bubble->is_visible_in_tree() && bubble->modulate.a > 0.01f;
  if (!hud.inner_caption->is_visible_in_tree() || bubble_drawn)
    reasons.push_back("the player's thought is not shown in the inner strip alone");
  else
    examined.push_back("the player's thought in the inner strip, no balloon");

  if (!reasons.empty()) return CheckResult::fail(reasons);
  return CheckResult::pass(examined);
}

// Works through a tap, a click outside the aperture, a press that wanders, a drag, a click that
// opens a paper, and clicks during a scene change. The last part starts the memory and so leaves
// the study, which is why it has to come at the end.
CheckResult check_clicks(const CheckContext& context) {
  std::vector<std::string> reasons, examined;
  UiRun run;
  if (!run.open(context, &reasons)) return CheckResult::fail(reasons);
  run.step(2);
  if (!run.settle()) return CheckResult::fail({"the opening did not come to rest in the study"});
  run.step(3);
  ClickFeedback& feedback = *run.game->hud().click_feedback;

  // A click on the step's object selects it and marks the click.
  const std::string target = run.game->story().current_step().target;
  auto prop = run.game->world().props.find(target);
  if (prop == run.game->world().props.end()) return CheckResult::fail({"the study has no " + target});
  // Aims slightly above the prop's origin. The same point serves most of the later parts, which
  // relies on the view being where it was.
  const glm::vec2 at = run.on_screen(prop->second->global_position() + glm::vec3(0, 0.1f, 0));
  // Taken before the click, so the test can ask for exactly one new mark.
  const int pulses = feedback.pulse_count();
  run.click(at);
  run.step(1);
  // The selection is judged first, then the mark, which must lie within one pixel of the click.
  if (run.game->pending_selection() != target)
    reasons.push_back("a click on the " + target + " selected \"" + run.game->pending_selection() + "\"");
  else if (feedback.pulse_count() != pulses + 1 || glm::length(feedback.pulse_point() - at) > 1.0f)
    reasons.push_back("the click on the " + target + " left no mark where it was");
  else
    examined.push_back("a click on the " + target + " selects it and marks the click there");
  run.step(15);  // 0.25 s
  if (feedback.pulse_life() > 0.0) reasons.push_back("the click mark outlives its 0.2 s");

  // A click in the window's corner, outside the eye's aperture, selects nothing.
  run.click({3, 3});
  run.step(1);
  // The target was selected just before, so an empty selection also shows that the corner click
  // clears it.
  if (!run.game->pending_selection().empty()) reasons.push_back("a click outside the aperture selected something");
  else examined.push_back("a click in the corner, outside the aperture, selects nothing");

  // The left button selects on its release; a press that wanders 12 pixels is still a tap.
  run.run.mouse_button(at, SDL_BUTTON_LEFT, true);
  run.step(2);
  // Read while the button is still down, to tell selecting on release from selecting on press.
  const std::string while_held = run.game->pending_selection();
  // Moves out 12 pixels and back, so the release falls on the starting point and the only thing
  // tested is the distance wandered.
  run.run.mouse_motion(at + glm::vec2(12, 0), {12, 0});
  run.run.mouse_motion(at, {-12, 0});
  run.run.mouse_button(at, SDL_BUTTON_LEFT, false);
  run.step(1);
  if (!while_held.empty()) reasons.push_back("a held left press selected \"" + while_held + "\" before its release");
  else if (run.game->pending_selection() != target)
    reasons.push_back("a press on the " + target + " that moved 12 pixels selected \"" +
                      run.game->pending_selection() + "\" on release");
  else
    examined.push_back("a left press on the " + target + " selects it on release, after wandering 12 pixels");

  // A left drag past 12 pixels turns the view as a finger does, 0.12 degrees a pixel, and
  // selects nothing, even when it starts on a prop; dragged back, the view comes back.
  run.click({3, 3});
  // Clears the selection left by the tap, so whatever is selected after the drag must come from
  // the drag.
  run.step(1);
  const float yaw_before = run.game->camera().rotation_degrees().y;
  // Sends the drag as four equal moves, 25 pixels each for a drag of 100, and steps after the
  // release until the view has come to rest.
  const auto left_drag = [&](glm::vec2 from, float dx) {
    run.run.mouse_button(from, SDL_BUTTON_LEFT, true);
    for (int i = 1; i <= 4; ++i) run.run.mouse_motion(from + glm::vec2(dx * i / 4.0f, 0), {dx / 4.0f, 0});
    run.run.mouse_button(from + glm::vec2(dx, 0), SDL_BUTTON_LEFT, false);
    run.step(60);
  };
  left_drag(at, -100.0f);
  const float yaw_dragged = run.game->camera().rotation_degrees().y;
  const std::string after_drag = run.game->pending_selection();
  // Starts where the first drag ended and returns to its starting point, which should undo the
  // turn.
  left_drag(at - glm::vec2(100, 0), 100.0f);
  const float yaw_back = run.game->camera().rotation_degrees().y;
  char turned[160];
  std::snprintf(turned, sizeof turned, "yaw %.3f, after a left drag of 100 pixels %.3f, dragged back %.3f", yaw_before,
                yaw_dragged, yaw_back);
  // Dragging 100 pixels left should raise the yaw by 100 * 0.12 = 12 degrees, with 70 as the upper
  // limit: from 65 the expected value is 70, not 77.
  if (std::abs(yaw_dragged - std::min(yaw_before + 12.0f, 70.0f)) > 0.01f || std::abs(yaw_back - yaw_before) > 0.01f)
    reasons.push_back(std::string("a left drag did not turn the view by 12 degrees: ") + turned);
  else if (!after_drag.empty())
    reasons.push_back("a left drag from the " + target + " selected \"" + after_drag + "\"");
  else
    examined.push_back(std::string("a left drag turns the view and selects nothing (") + turned + ")");

  // A paper opened at once after the click that picked it is not marked by that click: the
  // window around the click stays as it is a third of a second later.
  if (const auto photo_at = run.run.pick_point("photo")) {
    run.click(*photo_at);
    run.step(1);
    // Pressed one step after the click, while the click's mark would still be alive; a later press
    // would miss the case tested here.
    run.run.key(SDL_SCANCODE_SPACE);
    run.step(1);
    const Pixels opened = run.app->read_pixels();
    run.step(20);
    const Pixels later = run.app->read_pixels();
    // Compares 33 by 33 pixels, 1089 in all, exactly. Points outside the window are equal in both
    // frames and add nothing.
    int changed = 0;
    for (int dy = -16; dy <= 16; ++dy)
      for (int dx = -16; dx <= 16; ++dx) {
        const int x = static_cast<int>(photo_at->x) + dx, y = static_cast<int>(photo_at->y) + dy;
        changed += UiRun::at(opened, x, y) != UiRun::at(later, x, y);
      }
    const Rect2 reader = run.game->document_reader()->global_rect();
    // The reader must cover the clicked point, otherwise unchanged pixels there would say nothing
    // about a mark over the reader.
    if (!run.game->document_shown() || !reader.has_point(*photo_at))
      reasons.push_back("the photo picked at " + point_str(*photo_at) + " did not open over that point");
    else if (changed > 0)
      reasons.push_back("the click that picked the photo shows over the open reader (" + std::to_string(changed) +
                        " pixels around it change as its mark fades)");
    else
      examined.push_back("the click that picked the photo leaves no mark over the reader it opened");
    // Closes the paper and lets the game come to rest, because the next part clicks in the study
    // again.
    run.run.key(SDL_SCANCODE_ESCAPE);
    run.step(3);
    run.settle();
  } else {
    reasons.push_back("the photo could not be picked in the study");
  }

  // While the memory opens, clicks get one hint; the same hint is not restarted at once.
  run.click(at);
  run.step(1);
  run.game->confirm();
  run.step(1);
  // Returns at once, since the hints below are expected only while the game is busy.
  if (!run.game->is_busy()) return CheckResult::fail({"confirming the " + target + " did not start its memory"});
  // Taken before the clicks, so hints given earlier in the run do not count.
  const int tips = feedback.tip_count();
  run.click({640, 300});
  // Six steps, a tenth of a second at the rate used above, put the second click well inside the
  // 0.55 s.
  run.step(6);
  run.click({650, 310});
  run.step(2);
  const Rect2 window(0, 0, static_cast<float>(run.app->width()), static_cast<float>(run.app->height()));
  const Rect2 tip = feedback.tip()->global_rect();
  // Tested first, because a lock at this point would give a more precise reason than a wrong
  // number of hints.
  if (feedback.locked()) {
    reasons.push_back("the click feedback was locked before the memory's quote");
  } else if (feedback.tip_count() != tips + 1 || !feedback.tip_showing() || feedback.tip()->text() != "请稍等，正在过场。") {
    reasons.push_back("two clicks during the change gave " + std::to_string(feedback.tip_count() - tips) +
                      " hints, showing \"" + feedback.tip()->text() + "\"");
  } else if (!window.encloses(tip)) {
    reasons.push_back("the hint lies outside the window");
  } else {
    examined.push_back("two clicks within 0.55 s while the memory opens give one hint \"请稍等，正在过场。\" inside the window");
  }

  if (!reasons.empty()) return CheckResult::fail(reasons);
  return CheckResult::pass(examined);
}

}  // namespace yt::game::verify
