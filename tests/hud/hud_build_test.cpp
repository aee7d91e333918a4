// The built interface: menu contents and their first state, volumes, the footer stack, the
// sizes the skin pass must not decide, stacking, and the screen filter toggle.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/canvas.h"
#include "engine/ui/painter.h"
#include "engine/ui/style_box.h"
#include "engine/ui/ui_tree.h"
#include "game/hud/hud.h"
#include "game/hud/widgets.h"

namespace yt::game {
namespace {

// Builds the whole interface into a bare parent node, lays it out at 1280 by 800 and reads the
// result back through the pointers in Hud. The actions are counters and a list of changes, so a
// test can tell which callback ran. Tests that change visibility or minimum sizes must call
// layout() again before reading geometry. Much of what is checked depends on the order of
// building: sizes and backgrounds set after the skin, child order in the menu and footer, and
// z-index with child order as the tie-break.
class BuiltHud : public ::testing::Test {
 protected:
  void build(std::function<double(const std::string&)> volume) {
    // The callbacks are filled in before build_hud() receives them, so that the widgets can be
    // connected while they are built.
    actions.toggle_menu = [this] { ++menu_toggles; };
    actions.volume_changed = [this](double v, const std::string& bus) { changes.emplace_back(bus, v); };
    build_hud(parent, hud, actions, std::move(volume));
    tree = std::make_unique<UiTree>(&parent);
    tree->set_size({1280, 800});
    tree->layout();
  }
  void SetUp() override {
    // Zero stands for a muted bus, and 0.43 lies between two slider steps on purpose. Every other
    // bus starts at full level.
    build([](const std::string& bus) { return bus == "SFX" ? 0.0 : bus == "Music" ? 0.43 : 1.0; });
  }
  // Gives the menu's entries in child order. A row is named by its first child with \"row:\" in
  // front, and children of other kinds are left out, so a new kind of entry would not show up in
  // the comparison.
  std::vector<std::string> menu_texts() const {
    std::vector<std::string> out;
    for (const auto& child : hud.menu_box->children()) {
      if (auto* b = dynamic_cast<Button*>(child.get())) out.push_back(b->text());
      else if (auto* l = dynamic_cast<Label*>(child.get())) out.push_back(l->text());
      else if (auto* row = dynamic_cast<Container*>(child.get())) {
        // The first child of a row has to be a button or a label; for anything else the second
        // cast would give null and be dereferenced.
        auto* first = dynamic_cast<Button*>(row->child(0));
        out.push_back("row:" + (first ? first->text() : dynamic_cast<Label*>(row->child(0))->text()));
      }
    }
    return out;
  }

  Node parent{"Screen"};
  Hud hud;
  HudActions actions;
  int menu_toggles = 0;
  std::vector<std::pair<std::string, double>> changes;
  // Declared last so that it is destroyed first, while the parent node it points to still exists.
  std::unique_ptr<UiTree> tree;
};

TEST_F(BuiltHud, TheMenuListsItsEntriesWithTheFilterAboveLeaving) {
  const std::vector<std::string> expected = {"暂歇片刻", "继续", "继续上次进度", "还没有可恢复的自动存档", "视线回正",
                                             "新游戏（清除当前进度）", "row:自动播放", "row:配乐",
                                             "row:环境", "row:音效", "row:配音", "复古粗像素滤镜", "离开游戏"};
  EXPECT_EQ(menu_texts(), expected);
  EXPECT_EQ(hud.filter_toggle->name(), "PixelSuspenseToggle");
  EXPECT_EQ(hud.exit_button->theme_type_variation, "ExitButton");
  EXPECT_EQ(hud.menu->theme_type_variation, "MenuPanel");
  // The panel's look has to come from the theme variation; an override on the node itself would
  // win over the theme.
  EXPECT_FALSE(hud.menu->has_theme_stylebox_override("panel"));
  EXPECT_FALSE(hud.menu->visible());
}

// A save enabling it is the running game's (CheckpointFlow.TheFirstSaveEnablesResumeInTheMenu).
TEST_F(BuiltHud, WithoutACheckpointResumeIsDisabledWithItsReason) {
  EXPECT_TRUE(hud.resume_button->disabled);
  EXPECT_TRUE(hud.resume_reason->visible());
  EXPECT_EQ(hud.resume_reason->get_theme_font_size("font_size"), 24);
  // The disabled entry stays in the menu with its reason below it, so the player sees why it
  // cannot be used.
  const auto texts = menu_texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "继续上次进度"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "还没有可恢复的自动存档"), texts.end());
}

TEST_F(BuiltHud, VolumeRowsStartAtTheBusLevelsAMutedBusAtZero) {
  EXPECT_DOUBLE_EQ(hud.volume_sliders.at("SFX")->value(), 0.0);
  EXPECT_EQ(hud.volume_values.at("SFX")->text(), "0%");
  // 0.43 / 0.05 = 8.6, which rounds to 9 steps, or 0.45. The text shows the slider's value and not
  // the level that was passed in.
  EXPECT_DOUBLE_EQ(hud.volume_sliders.at("Music")->value(), 0.45);  // in steps of 0.05
  EXPECT_EQ(hud.volume_values.at("Music")->text(), "45%");
  EXPECT_EQ(hud.volume_values.at("Dialogue")->text(), "100%");
  EXPECT_GE(hud.volume_values.at("Ambience")->custom_minimum_size.x, 48);
  // Setting the first values must not call volume_changed, or opening the game would alter the bus
  // levels, here Music from 0.43 to 0.45.
  EXPECT_TRUE(changes.empty());
  hud.volume_sliders.at("Ambience")->set_value(0.0);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].first, "Ambience");
  EXPECT_DOUBLE_EQ(changes[0].second, 0.0);
}

// Where a label's text is drawn: the vertical middle of its glyphs, in window pixels.
float drawn_text_middle(Label& label) {
  CanvasList list;
  // The painter starts at the label's global position, so the vertices come out in window pixels
  // and can be compared with the slider's rectangle.
  Painter painter(list, label.global_position(), Color(1, 1, 1, 1), CanvasFilter::nearest);
  label.draw(painter);
  float top = 1e9f, bottom = -1e9f;
  for (const CanvasVertex& v : list.vertices()) top = std::min(top, v.y), bottom = std::max(bottom, v.y);
  // A label that draws nothing gives -1, which lies far from any row's middle and so fails the
  // comparison instead of passing unnoticed.
  return list.vertices().empty() ? -1.0f : (top + bottom) * 0.5f;
}

TEST_F(BuiltHud, AVolumeRowKeepsItsTextsLevelWithAFingerHighSlider) {
  for (auto& [bus, slider] : hud.volume_sliders) slider->custom_minimum_size.y = 64;  // as on a touch screen
  // The menu starts hidden, so it is shown and laid out again with the taller sliders before
  // anything is measured.
  hud.menu->show();
  tree->layout();
  for (auto& [bus, slider] : hud.volume_sliders) {
    SCOPED_TRACE(bus);
    auto* name = dynamic_cast<Label*>(slider->parent()->child(0));
    ASSERT_NE(name, nullptr);
    const float middle = slider->global_rect().center().y;
    // The drawn glyphs are measured, not the label's box: a label stretched to 64 pixels could be
    // centred while its text still sat at the top. Three pixels allow for the uneven shape of the
    // glyphs.
    EXPECT_NEAR(drawn_text_middle(*name), middle, 3.0f);
    EXPECT_NEAR(drawn_text_middle(*hud.volume_values.at(bus)), middle, 3.0f);
  }
}

TEST(VolumePercent, RoundsToWholePercent) {
  EXPECT_EQ(volume_percent_text(0.0), "0%");
  // 35.6 is rounded up to 36 and not cut off to 35.
  EXPECT_EQ(volume_percent_text(0.356), "36%");
  EXPECT_EQ(volume_percent_text(0.05), "5%");
  EXPECT_EQ(volume_percent_text(1.0), "100%");
}

TEST_F(BuiltHud, MenuButtonsRunTheirActions) {
  hud.menu_button->activate();
  // Child 0 is the title, so the first real entry is child 1. It shares its action with the menu
  // button, hence two toggles.
  dynamic_cast<Button*>(hud.menu_box->child(1))->activate();  // "继续"
  EXPECT_EQ(menu_toggles, 2);
}

TEST_F(BuiltHud, TheFooterStacksContextResponseContinueAndHintFullWidth) {
  ASSERT_EQ(hud.footer_stack->name(), "FooterStack");
  const std::vector<Control*> order = {hud.footer_context, hud.response_button, hud.continue_button,
                                       hud.controls_hint};
  ASSERT_EQ(hud.footer_stack->child_count(), order.size());
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(hud.footer_stack->child(i), order[i]) << i;
  // No minimum width of its own: the button gets its width from the stack, which the comparison
  // after the layout confirms.
  EXPECT_EQ(hud.continue_button->custom_minimum_size.x, 0);
  EXPECT_EQ(hud.continue_button->custom_minimum_size.y, 36);
  EXPECT_EQ(hud.continue_button->get_theme_font_size("font_size"), 24);
  EXPECT_EQ(hud.response_button->autowrap_mode, Autowrap::word_smart);
  EXPECT_EQ(hud.response_button->theme_type_variation, "PrimaryButton");
  EXPECT_EQ(hud.controls_hint->horizontal_alignment, HAlign::center);
  // The button is shown before the layout so that it takes part in it and has a real width to
  // compare.
  hud.continue_button->show();
  tree->layout();
  EXPECT_FLOAT_EQ(hud.continue_button->size().x, hud.footer_stack->size().x);
  // Its own backgrounds were set after the skin, so the skin did not take them away.
  auto normal = std::dynamic_pointer_cast<StyleBoxFlat>(hud.continue_button->get_theme_stylebox("normal"));
  ASSERT_NE(normal, nullptr);
  EXPECT_FLOAT_EQ(normal->bg_color.a, 0.48f);
  EXPECT_EQ(normal->content_margin(side_left), 4);
  // The pressed background is the denser of the two, 0.72 against 0.48, so that a press can be
  // seen.
  auto pressed = std::dynamic_pointer_cast<StyleBoxFlat>(hud.continue_button->get_theme_stylebox("pressed"));
  EXPECT_FLOAT_EQ(pressed->bg_color.a, 0.72f);
}

TEST_F(BuiltHud, SizesAfterTheSkinAndFirstTexts) {
  EXPECT_EQ(hud.speaker_label->get_theme_font_size("font_size"), 12);
  EXPECT_FALSE(hud.speaker_label->visible());
  EXPECT_EQ(hud.place->get_theme_font_size("font_size"), 12);
  EXPECT_EQ(hud.place->text(), "现在 · 书房");
  EXPECT_EQ(hud.ending_label->get_theme_font_size("font_size"), 48);
  EXPECT_EQ(hud.ending_label->text(), "谁都没说实话");
  EXPECT_EQ(hud.opening_label->get_theme_font_size("font_size"), 36);
  EXPECT_EQ(hud.memory_caption->get_theme_font_size("font_size"), 36);
  EXPECT_EQ(hud.speech_label->get_theme_font_size("font_size"), 24);
  EXPECT_EQ(hud.return_button->text(), "返回现实  Esc");
  EXPECT_EQ(hud.return_button->theme_type_variation, "SubtleButton");
  EXPECT_EQ(hud.controls_hint->text(), "右键拖动 / 方向键：转头　·　点击选择 / 空格确认");
  EXPECT_FALSE(hud.title_plate->visible());
  // The curtain starts fully opaque, so the screen is black until something fades it.
  EXPECT_EQ(hud.curtain->color.a, 1.0f);
  EXPECT_EQ(hud.root->theme, hud.skin_theme);
  // The comparison covers the order as well as the members of the group.
  EXPECT_EQ(hud.hud_group, (std::vector<Control*>{hud.header, hud.controls_hint, hud.save_status}));
}

TEST_F(BuiltHud, StackingFollowsTheZTable) {
  const std::pair<Control*, int> table[] = {
      {hud.memory_caption, 30}, {hud.click_feedback, 30}, {hud.ending_label, 30}, {hud.opening_label, 30},
      {hud.footer_stack, 21},   {hud.inner_caption, 21},  {hud.notice_panel, 20}, {hud.eyelids, 20},
      {hud.notice_backdrop, 19}, {hud.menu, 10},          {hud.menu_backdrop, 9}, {hud.dialogue_panel, 4},
      {hud.return_button, 3},   {hud.memory_curtain, 1},  {hud.curtain, 0},       {hud.document_backdrop, 0}};
  // The tree settles who covers whom by z-index first, so the table fixes, for example, that the
  // notice at 20 lies over the menu at 10, and the menu over its own backdrop at 9.
  for (const auto& [control, z] : table) EXPECT_EQ(control->z_index, z) << control->name();
  // The black curtain comes after every other z-0 widget, so it hides them all.
  EXPECT_GT(hud.curtain->index_in_parent(), hud.save_status->index_in_parent());
  // With equal z-index the later sibling is drawn on top. A z-0 widget added after the curtain
  // would shine through the black.
  EXPECT_GT(hud.curtain->index_in_parent(), hud.document_slot->index_in_parent());
  // A negative layer puts the world behind the interface.
  EXPECT_EQ(hud.world_layer->layer, -10);
}

TEST_F(BuiltHud, TheFilterToggleSwapsOneMaterialOnTheWorldDisplay) {
  ASSERT_TRUE(hud.filter_toggle->is_pressed());
  // Kept so that the last check can show that switching back on restores this very material and
  // does not build a second one.
  const auto filtered = hud.world_display->material;
  ASSERT_NE(filtered, nullptr) << "the filter shader did not load";
  // get_if gives null both for a missing parameter and for one of another type, so the assertion
  // catches either before the value is read.
  auto* block = std::get_if<float>(filtered->param("block_size"));
  ASSERT_NE(block, nullptr);
  EXPECT_FLOAT_EQ(*block, 3.0f);
  EXPECT_FLOAT_EQ(std::get<float>(*filtered->param("color_levels")), 12.0f);
  EXPECT_FLOAT_EQ(std::get<float>(*filtered->param("dither_strength")), 0.06f);
  hud.filter_toggle->activate();
  EXPECT_FALSE(hud.filter_toggle->is_pressed());
  // Switched off means no material at all, so the world is drawn without the shader and not with
  // neutral settings.
  EXPECT_EQ(hud.world_display->material, nullptr);
  hud.filter_toggle->activate();
  EXPECT_EQ(hud.world_display->material, filtered);
}

TEST_F(BuiltHud, TheEyeViewCarriesItsShaderParameters) {
  const auto& m = hud.eye_view->eye_material();
  ASSERT_NE(m, nullptr) << "the eye view shader did not load";
  EXPECT_EQ(std::get<glm::vec2>(*m->param("aperture_radius")), APERTURE_RADIUS);
  EXPECT_EQ(std::get<glm::vec2>(*m->param("pixel_grid")), PIXEL_GRID);
  EXPECT_FLOAT_EQ(std::get<float>(*m->param("memory_amount")), 0.0f);
  // The eye view must let the pointer through, or it would take the clicks meant for what lies
  // beneath it.
  EXPECT_EQ(hud.eye_view->mouse_filter, MouseFilter::ignore);
}

TEST_F(BuiltHud, TheNoticeHandHasFourFingersAboveThePalm) {
  const Control* palm = hud.notice_corner;
  EXPECT_EQ(palm->custom_minimum_size, glm::vec2(144, 44));
  ASSERT_EQ(palm->child_count(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const auto* finger = dynamic_cast<const Control*>(palm->child(i));
    // The left edges are 4, 31, 58 and 85; at 23 wide that leaves gaps of 4, and the last finger
    // ends at 108 on a palm at least 144 wide.
    EXPECT_FLOAT_EQ(finger->offset(side_left), 4.0f + 27.0f * static_cast<float>(i));
    // A negative top lies above the palm's own upper edge. The heights alternate between 8 and 12
    // so that the fingers do not end in one line.
    EXPECT_FLOAT_EQ(finger->offset(side_top), i % 2 == 0 ? -8.0f : -12.0f);
    EXPECT_FLOAT_EQ(finger->offset(side_right) - finger->offset(side_left), 23.0f);
  }
  EXPECT_EQ(hud.notice_status->text(), "发送失败（未送达）");
}

}  // namespace
}  // namespace yt::game
