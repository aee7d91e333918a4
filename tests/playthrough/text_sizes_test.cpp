// The text sizes in the running game: at 标准, 大 and 特大, on a small laptop window, a common
// one and a full-HD one, every line of a memory, of a paper and of the phone's chat is laid out
// with the bubble, the inner caption, the footer, the guidance, a click hint, the reader and the
// touch buttons each whole inside the window and none over another, no bubble over a face, the
// texts at their size and whole inside their boxes; and the menu stays inside the window with
// every entry reachable.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/camera3d.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "game/audio/dialogue_voice.h"
#include "game/controller/game_controller.h"
#include "game/documents/document_reader.h"
#include "game/guidance/player_guidance.h"
#include "game/hud/click_feedback.h"
#include "game/hud/comic_bubble.h"
#include "game/hud/history_panel.h"
#include "game/hud/inner_monologue.h"
#include "game/hud/widgets.h"
#include "game/touch/mobile_controls.h"
#include "game/world/world.h"
#include "tests/playthrough/game_fixture.h"
#include "tests/support/harness.h"

namespace yt::game {
namespace {

using verify::GameDriver;

struct SizeCase {
  TextSize size;
  glm::ivec2 window;
};

std::string case_name(const ::testing::TestParamInfo<SizeCase>& info) {
  const char* names[] = {"standard", "large", "largest"};
  return std::string(names[static_cast<int>(info.param.size)]) + "_" + std::to_string(info.param.window.x) + "x" +
         std::to_string(info.param.window.y);
}

class TextSizes : public GameFixture, public ::testing::WithParamInterface<SizeCase> {
 protected:
  void SetUp() override {
    window_ = GetParam().window;
    store_.settings().text_size = GetParam().size;
    settings_ = &store_;
    GameFixture::SetUp();
  }
  int px(int base) const { return base + 12 * static_cast<int>(GetParam().size); }

  // A face of a figure in view, in window pixels.
  std::optional<Rect2> face_of(const std::string& actor) {
    Camera3D& camera = game_->camera();
    camera.viewport_size = glm::vec2(game_->view_size());
    const Rect2 display = game_->hud().world_display->global_rect();
    glm::vec2 low(1e9f), high(-1e9f);
    bool any = false;
    for (const glm::vec3& p : game_->world().speech_bounds(actor)) {
      if (camera.is_position_behind(p)) return std::nullopt;
      const glm::vec2 at = display.position + camera.unproject_position(p) / camera.viewport_size * display.size;
      low = glm::min(low, at);
      high = glm::max(high, at);
      any = true;
    }
    return any ? std::optional<Rect2>(Rect2(low, high - low)) : std::nullopt;
  }

  // What is laid out now, checked: inside the window, apart from each other, at its size.
  void check_screen(const std::string& where) {
    SCOPED_TRACE(where);
    const Hud& hud = game_->hud();
    const Rect2 window(-0.5f, -0.5f, static_cast<float>(window_.x) + 1.0f, static_cast<float>(window_.y) + 1.0f);
    std::vector<std::pair<std::string, Rect2>> shown;
    const auto add = [&](const char* name, const Control* c) {
      if (c && c->is_visible_in_tree() && c->modulate.a > 0.5f && c->global_rect().has_area())
        shown.emplace_back(name, c->global_rect());
    };
    const bool bubble = game_->dialogue_shown() && hud.dialogue_panel->modulate.a > 0.5f;
    if (bubble) {
      add("bubble", hud.dialogue_panel);
      EXPECT_EQ(hud.speech_label->get_theme_font_size("font_size"), px(24));
      // The whole text inside the bubble, at its wrapped height.
      const Rect2 text = hud.speech_label->global_rect();
      EXPECT_TRUE(hud.dialogue_panel->global_rect().encloses(text)) << "the speech runs out of its bubble";
      EXPECT_GE(text.size.y + 0.5f, hud.speech_label->get_combined_minimum_size().y) << "the speech is cut off";
      // The free place was found for the bubble as drawn: its text did not have to stretch it
      // past the size the placement gave it (and so over what that place kept clear of).
      const ComicBubble& b = *hud.dialogue_panel;
      const glm::vec2 placed(b.offset(side_right) - b.offset(side_left), b.offset(side_bottom) - b.offset(side_top));
      EXPECT_LE(b.size().x, placed.x + 1.0f) << "the bubble grew past its place";
      EXPECT_LE(b.size().y, placed.y + 1.0f) << "the bubble grew past its place";
      for (const auto& [actor, node] : game_->world().actors) {
        const auto face = face_of(actor);
        if (face && Rect2(0, 0, window_.x, window_.y).has_point(face->center())) {
          // The eyes and mouth: the middle half of the head's box (its hair may be touched).
          const Rect2 core(face->position + face->size * 0.25f, face->size * 0.5f);
          EXPECT_FALSE(core.intersects(hud.dialogue_panel->global_rect())) << "the bubble covers " << actor << "'s face";
        }
      }
    }
    if (hud.inner_caption->showing()) {
      add("inner caption", hud.inner_caption);
      EXPECT_EQ(hud.inner_caption->label()->get_theme_font_size("font_size"), px(24));
      EXPECT_GE(hud.inner_caption->label()->size().y + 0.5f, hud.inner_caption->label()->get_combined_minimum_size().y);
      // Its place was worked out for its text at this size: the text did not stretch it.
      const InnerMonologue& strip = *hud.inner_caption;
      EXPECT_LE(strip.size().y, strip.offset(side_bottom) - strip.offset(side_top) + 1.0f) << "the caption grew past its place";
    }
    if (hud.footer_context->is_visible_in_tree() && !hud.footer_context->text().empty()) {
      add("footer", hud.footer_context);
      EXPECT_EQ(hud.footer_context->get_theme_font_size("font_size"), px(24));
    }
    add("hint line", hud.controls_hint);
    if (game_->document_shown()) add("reader", game_->document_reader());
    if (PlayerGuidance* g = game_->guidance()) {
      add("guidance tip", g->tip());
      add("guidance remark", g->remark_bubble());
    }
    if (hud.click_feedback->tip_life() > 0.0) add("click hint", hud.click_feedback->tip());
    if (MobileControls* touch = game_->touch_controls()) {
      add("back button", touch->back_button());
      add("action button", touch->action_button());
    }
    for (size_t i = 0; i < shown.size(); ++i) {
      EXPECT_TRUE(window.encloses(shown[i].second)) << shown[i].first << " outside the window at "
                                                    << shown[i].second.left() << "," << shown[i].second.top() << " "
                                                    << shown[i].second.size.x << "x" << shown[i].second.size.y;
      for (size_t j = i + 1; j < shown.size(); ++j)
        EXPECT_FALSE(shown[i].second.grow(-1.0f).intersects(shown[j].second))
            << shown[i].first << " over " << shown[j].first;
    }
  }

  // Plays the lines that run now to their end, checking every one once it has settled.
  void play_lines_checked(GameDriver& drive, const std::string& where, int* lines_seen) {
    for (int frame = 0; frame < 4000; ++frame) {
      if (game_->is_busy() || game_->memory_entry_running() || game_->stage_line_pending()) {
        drive.step(1);
        continue;
      }
      if (!game_->dialogue_shown() && !game_->hud().inner_caption->showing()) break;
      drive.step(4);  // the bubble settles in its place
      ++*lines_seen;
      check_screen(where + " line " + std::to_string(*lines_seen));
      shot(drive, where + "-" + std::to_string(*lines_seen));
      game_->confirm();
      drive.step(2);
    }
  }
  // With TEXT_SIZE_SHOTS=<folder>, the window once the line's voice has ended (its text whole).
  void shot(GameDriver& drive, const std::string& name) {
    const char* folder = std::getenv("TEXT_SIZE_SHOTS");
    if (!folder) return;
    drive.step_until([&] { return !game_->voice().is_playing(); }, 400);
    drive.step(2);
    std::filesystem::create_directories(folder);
    yt::test::save_png(app_->read_pixels(), std::string(folder) + "/" + case_name({GetParam(), 0}) + "-" + name + ".png");
  }

  SettingsStore store_;
};

TEST_P(TextSizes, AMemorysLinesAndTheMenuLayOutWholeAndApart) {
  ASSERT_TRUE(start_at("P01"));
  GameDriver drive(*app_, *game_);
  game_->_interact("cup");
  ASSERT_TRUE(drive.step_until([&] { return game_->dialogue_shown() && !game_->is_busy(); }, 3000));
  int lines = 0;
  play_lines_checked(drive, "memory", &lines);
  EXPECT_GT(lines, 5);
  // A friend's remark of the guidance and an operation tip, at the text size, clear of all.
  PlayerGuidance& guidance = *game_->guidance();
  EXPECT_EQ(guidance.tip()->get_theme_font_size("font_size"), px(24));
  const bool remark = guidance.show_panel("这杯你还留着？那年冬天买的。", "苏晴");
  ASSERT_TRUE(guidance.show_operation(guidance.operation("return")));
  drive.step(2);
  if (remark) {
    EXPECT_EQ(guidance.remark_label()->get_theme_font_size("font_size"), px(24));
    EXPECT_GE(guidance.remark_label()->size().y + 0.5f, guidance.remark_label()->get_combined_minimum_size().y);
  }
  check_screen("memory with the guidance");
  shot(drive, "guidance");
  guidance.dismiss();
  // The history lists the lines at the text size, inside the window, none cut off.
  game_->open_history();
  drive.step(3);
  ASSERT_TRUE(game_->history_open());
  const Rect2 whole(0, 0, static_cast<float>(window_.x), static_cast<float>(window_.y));
  HistoryPanel& history = *game_->hud().history;
  EXPECT_TRUE(whole.encloses(history.panel()->global_rect()));
  ASSERT_GT(history.row_count(), 0u);
  const size_t last = history.row_count() - 1;
  EXPECT_EQ(history.row_text(last)->get_theme_font_size("font_size"), px(24));
  EXPECT_GE(history.row_text(last)->size().y + 0.5f, history.row_text(last)->get_combined_minimum_size().y);
  EXPECT_TRUE(history.scroll()->global_rect().grow(1.0f).encloses(history.row_text(last)->global_rect()))
      << "the newest line is in view";
  shot(drive, "history");
  game_->close_history();
  drive.step(2);
  // A click hint while the game is busy elsewhere: a click on the world in the menu.
  game_->_toggle_menu();
  drive.step(3);
  const Hud& hud = game_->hud();
  const Rect2 window(0, 0, static_cast<float>(window_.x), static_cast<float>(window_.y));
  EXPECT_TRUE(window.encloses(hud.menu->global_rect()));
  // Every entry can be brought into view inside the menu.
  auto* scroll = dynamic_cast<ScrollContainer*>(hud.menu->find_child("MenuScroll"));
  ASSERT_NE(scroll, nullptr);
  for (Control* entry : game_->focus_targets()) {
    scroll->ensure_control_visible(*entry);
    drive.step(1);
    EXPECT_TRUE(scroll->global_rect().grow(1.0f).encloses(entry->global_rect())) << "a menu entry stays out of reach";
  }
  shot(drive, "menu");
  game_->select_at(window.center());  // "先关闭菜单继续。"
  drive.step(2);
  EXPECT_EQ(hud.click_feedback->tip()->get_theme_font_size("font_size"), px(24));
  EXPECT_TRUE(window.encloses(hud.click_feedback->tip()->global_rect()));
}

TEST_P(TextSizes, TheLinesReadOverThePaperAndThePhoneKeepClearOfTheReader) {
  struct Reading {
    const char* step;
    const char* document;
  };
  for (const Reading& r : {Reading{"P10", "case"}, Reading{"P09", "chat"}}) {
    SCOPED_TRACE(r.document);
    game_.reset();
    ASSERT_TRUE(start_at(r.step));
    GameDriver drive(*app_, *game_);
    if (std::string(r.document) == "chat") {
      game_->_interact("phone");
      drive.step(2);
      game_->_switch_document("chat");
    } else {
      game_->_interact(r.document);
    }
    ASSERT_TRUE(drive.step_until([&] { return game_->document_shown() && game_->dialogue_shown(); }, 600));
    int lines = 0;
    play_lines_checked(drive, r.document, &lines);
    EXPECT_GT(lines, 1);
    // The page's text at its size; a click on the backdrop hints where it fits.
    ASSERT_TRUE(game_->document_shown());
    DocumentReaderUI* reader = game_->document_reader();
    int page_labels = 0;
    reader->visit([&](Node& n) {
      auto* l = dynamic_cast<Label*>(&n);
      if (!l || !l->is_visible_in_tree() || !l->has_meta("base_font_size")) return;
      ++page_labels;
      EXPECT_EQ(l->get_theme_font_size("font_size"), l->meta("base_font_size").as_int() + 12 * static_cast<int>(GetParam().size));
    });
    EXPECT_GT(page_labels, 0);
    drive.step(3);
    check_screen(std::string(r.document) + " after its lines");
    shot(drive, std::string(r.document) + "-read");
  }
}

INSTANTIATE_TEST_SUITE_P(
    SizesAndWindows, TextSizes,
    ::testing::Values(SizeCase{TextSize::standard, {1024, 680}}, SizeCase{TextSize::large, {1024, 680}},
                      SizeCase{TextSize::largest, {1024, 680}}, SizeCase{TextSize::standard, {1280, 800}},
                      SizeCase{TextSize::large, {1280, 800}}, SizeCase{TextSize::largest, {1280, 800}},
                      SizeCase{TextSize::standard, {1920, 1080}}, SizeCase{TextSize::large, {1920, 1080}},
                      SizeCase{TextSize::largest, {1920, 1080}}),
    case_name);

}  // namespace
}  // namespace yt::game
