// The footer's texts in the running game: the context line and the controls hint read over
// whatever lies behind them (the pale papers on the study table), and the idle footer does not
// flash up while a silent stage direction plays between two spoken lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/hud/widgets.h"
#include "game/touch/mobile_controls.h"
#include "tests/playthrough/step_run_fixture.h"

namespace yt::game {
namespace {

using FooterTexts = StepRunTest;

struct Rgb {
  int r, g, b;
};

Rgb at(const Pixels& px, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * px.width + x) * 4;
  return {px.rgba[i], px.rgba[i + 1], px.rgba[i + 2]};
}

Rgb eight_bit(const Color& c) {
  const auto v = [](float f) { return static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
  return {v(c.r), v(c.g), v(c.b)};
}

bool near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Relative luminance of an sRGB colour, as contrast ratios are reckoned.
double luminance(Rgb c) {
  const auto lin = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// How much of the ground right round a label's characters stands out from their ink by at
// least `needed`: the lowest share over its characters (24-pixel columns of its rectangle).
// Ink: the pixels that the label draws (they go when it is hidden) in its font colour; ground:
// the other pixels within two of ink, a shadow or a plate as much as what lies behind.
double worst_clear_share(verify::CheckRun& run, Label& label, double needed, std::string* where) {
  const Pixels shown = run.app().read_pixels();
  const float alpha = label.modulate.a;
  label.modulate.a = 0.0f;
  run.step();
  const Pixels bare = run.app().read_pixels();
  label.modulate.a = alpha;
  run.step();
  const Rgb ink_colour = eight_bit(label.get_theme_color("font_color"));
  const Rect2 r = label.global_rect();
  const int x0 = std::max(0, static_cast<int>(r.left())), y0 = std::max(0, static_cast<int>(r.top()));
  const int x1 = std::min(shown.width, static_cast<int>(r.right())), y1 = std::min(shown.height, static_cast<int>(r.bottom()));
  const auto is_ink = [&](int x, int y) {
    return x >= x0 && y >= y0 && x < x1 && y < y1 && !near(at(shown, x, y), at(bare, x, y), 2) &&
           near(at(shown, x, y), ink_colour, 6);
  };
  double worst = 2.0;
  for (int left = x0; left < x1; left += 24) {
    double ink = 0;
    int n_ink = 0;
    std::vector<double> ground;
    for (int y = y0; y < y1; ++y)
      for (int x = left; x < std::min(x1, left + 24); ++x) {
        if (is_ink(x, y)) {
          ink += luminance(at(shown, x, y)), ++n_ink;
          continue;
        }
        bool beside = false;
        for (int dy = -2; dy <= 2 && !beside; ++dy)
          for (int dx = -2; dx <= 2 && !beside; ++dx) beside = is_ink(x + dx, y + dy);
        if (beside) ground.push_back(luminance(at(shown, x, y)));
      }
    if (n_ink < 10 || ground.empty()) continue;
    ink /= n_ink;
    const auto clear = std::count_if(ground.begin(), ground.end(), [&](double g) { return ratio(ink, g) >= needed; });
    const double share = static_cast<double>(clear) / static_cast<double>(ground.size());
    if (share < worst) {
      worst = share;
      *where = "x " + std::to_string(left) + ".." + std::to_string(left + 24);
    }
  }
  return worst;
}

// In the study's first view the hint lies over the pale bill, the context line over the table:
// round each character nine tenths of what is right round it stand out from its ink at least
// 4.5:1 (the ratio ordinary text needs; the pixel font's strokes are thin), on every window.
TEST_P(FooterTexts, TheContextLineAndTheHintReadOverTheTableAndItsPapers) {
  ASSERT_TRUE(open_at("P01", GetParam()));
  GameController& game = run.game();
  const auto cup = run.pick_point("cup");
  ASSERT_TRUE(cup);
  run.click(*cup);  // a selection puts its name into the context line
  run.step(30);
  Hud& hud = game.hud();
  for (Label* label : {hud.footer_context, hud.controls_hint}) {
    ASSERT_TRUE(label->is_visible_in_tree()) << label->name();
    std::string where;
    const double share = worst_clear_share(run, *label, 4.5, &where);
    ASSERT_LE(share, 1.0) << label->name() << ": no ink found";
    EXPECT_GE(share, 0.9) << label->name() << " \"" << label->text() << "\": round its characters at " << where
                          << " only " << share * 100 << "% of the ground stands out 4.5:1 from the ink";
  }
}

// Frame by frame from a spoken line, through the stage directions after it (silent ones and
// thoughts, continued at once), to the next spoken line: the idle controls hint never reaches the window (no new pixels of its colour in
// the footer), and the big button keeps showing "继续" as it did (its text's pixels stay).
void expect_no_idle_flash(verify::CheckRun& run, const std::string& step, const std::string& after_line,
                          std::vector<std::string>* faults) {
  GameController& game = run.game();
  game._interact(game.story().current_step().target);
  const auto spoken_on_show = [&] {
    const int i = game.current_line_index();
    return game.dialogue_shown() && !game.is_busy() && !game.stage_line_pending() && i >= 0 &&
           i < static_cast<int>(game.current_lines().size()) && game.current_lines()[static_cast<size_t>(i)].speaker != "演出";
  };
  const bool reached = run.step_until(
      [&] {
        if (spoken_on_show() && game.current_lines()[static_cast<size_t>(game.current_line_index())].text == after_line)
          return true;
        if (game.dialogue_shown() && !game.is_busy()) game._next_line();
        return false;
      },
      6000);
  if (!reached) {
    faults->push_back(step + ": never reached \"" + after_line + "\"");
    return;
  }
  run.step(20);
  MobileControls* touch = game.touch_controls();
  Button* action = touch ? touch->action_button() : game.hud().continue_button;
  const Pixels before = run.app().read_pixels();
  const Rect2 button = action->global_rect();
  const Rgb button_ink = eight_bit(action->get_theme_color("font_color"));
  const Rgb hint_ink = eight_bit(game.hud().controls_hint->get_theme_color("font_color"));
  std::vector<std::pair<int, int>> text_pixels;
  for (int y = std::max(0, int(button.top())); y < std::min(before.height, int(button.bottom())); ++y)
    for (int x = std::max(0, int(button.left())); x < std::min(before.width, int(button.right())); ++x)
      if (near(at(before, x, y), button_ink, 6)) text_pixels.emplace_back(x, y);
  if (text_pixels.size() < 20) {
    faults->push_back(step + ": no \"继续\" on the big button at \"" + after_line + "\"");
    return;
  }
  const int footer_top = before.height - before.height / 4;
  const int start = game.current_line_index();
  game._next_line();
  for (int frame = 0; frame < 1200; ++frame) {
    run.step();
    if (spoken_on_show() && game.current_line_index() > start) return;
    // A stage direction told as a thought waits for the player like a spoken line.
    if (game.dialogue_shown() && !game.is_busy() && !game.stage_line_pending() && game.current_line_index() > start)
      game._next_line();
    const Pixels now = run.app().read_pixels();
    int hint = 0;
    for (int y = footer_top; y < now.height; ++y)
      for (int x = 0; x < now.width; ++x)
        hint += near(at(now, x, y), hint_ink, 2) && !near(at(before, x, y), hint_ink, 2);
    int kept = 0;
    for (auto [x, y] : text_pixels) kept += near(at(now, x, y), button_ink, 6);
    const std::string when = step + " frame " + std::to_string(frame) + " after \"" + after_line + "\"";
    if (hint >= 20) faults->push_back(when + ": " + std::to_string(hint) + " pixels of the idle hint");
    if (kept < static_cast<int>(text_pixels.size()) * 9 / 10)
      faults->push_back(when + ": the big button's \"继续\" keeps " + std::to_string(kept) + " of " +
                        std::to_string(text_pixels.size()) + " pixels");
    if (faults->size() > 6) return;
  }
  faults->push_back(step + ": the next spoken line never came");
}

TEST_P(FooterTexts, NoIdleFooterFlashesWhileASilentStageDirectionPlays) {
  std::vector<std::string> faults;
  // The deal (a shuffle look, then the draw behind a blink) and the tally in the practice.
  ASSERT_TRUE(open_at("P04", GetParam()));
  expect_no_idle_flash(run, "P04", "我来理一下牌。", &faults);
  ASSERT_TRUE(open_at("P05A", GetParam()));
  expect_no_idle_flash(run, "P05A", "记上。", &faults);
  std::string all;
  for (const std::string& f : faults) all += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << all;
}

INSTANTIATE_TEST_SUITE_P(Windows, FooterTexts,
                         ::testing::Values(glm::ivec2(1024, 680), glm::ivec2(1280, 800), glm::ivec2(1920, 1080)),
                         StepRunTest::window_name);

}  // namespace
}  // namespace yt::game
