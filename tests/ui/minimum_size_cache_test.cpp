// Minimum sizes are remembered between frames: an unchanged interface measures nothing again,
// and every kind of change still lays the interface out as a freshly built one would be.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_tree.h"
#include "tests/ui/ui_fixture.h"

namespace yt {
namespace {

// A control that counts how often it is measured.
class CountedBox : public Control {
 public:
  explicit CountedBox(std::string name = "Counted") : Control(std::move(name)) {}
  glm::vec2 get_minimum_size() const override {
    // The count is mutable because measuring is a const query. A remembered size is served without
    // reaching this line, so the number tells a real measurement from a remembered one.
    ++measured;
    return {30, 20};
  }
  mutable int measured = 0;
};

// A panel around a column: a wrapped label, a button, a row of a fixed box and a counted one,
// and a scroll area holding a label.
struct Screen {
  // Held by shared_ptr here as well as by the controls, so a case can edit the theme or the
  // panel's style in place, without any control being handed a new object.
  std::shared_ptr<Theme> theme = test::pixel_theme(24);
  std::shared_ptr<StyleBoxFlat> panel_style = std::make_shared<StyleBoxFlat>();
  Control root;
  PanelContainer* panel = nullptr;
  VBoxContainer* column = nullptr;
  Label* label = nullptr;
  Button* button = nullptr;
  HBoxContainer* row = nullptr;
  ColorRect* fixed = nullptr;
  CountedBox* counted = nullptr;
  ScrollContainer* scroll = nullptr;
  Label* scrolled = nullptr;
  // Declared after root, so the tree is given a control that is already built and is destroyed
  // before that control is.
  UiTree tree{&root};

  Screen() {
    root.theme = theme;
    root.set_anchors_preset(LayoutPreset::full_rect);
    panel_style->set_content_margin_all(6);
    panel = root.add<PanelContainer>("Panel");
    panel->add_theme_stylebox_override("panel", panel_style);
    column = panel->add<VBoxContainer>("Column");
    label = column->add<Label>("Label", "谁都没说实话，去客运码头");
    label->autowrap_mode = Autowrap::word_smart;
    // Gives the wrapped label a width to break against: 120 pixels hold five ideographs at size
    // 24.
    label->custom_minimum_size.x = 120;
    button = column->add<Button>("Button", "继续");
    row = column->add<HBoxContainer>("Row");
    fixed = row->add<ColorRect>("Fixed");
    // Lower than the 20 of the counted box beside it, so a case that changes only the height has
    // to pass 20 before the row grows.
    fixed->custom_minimum_size = {40, 10};
    counted = row->add<CountedBox>();
    scroll = column->add<ScrollContainer>("Scroll");
    scroll->vertical_scroll_mode = ScrollMode::disabled;
    scrolled = scroll->add<Label>("Scrolled", "书房");
    tree.set_size({640, 400});
  }
  // Where each control went; nothing for those hidden or taken out.
  std::vector<Rect2> rects() {
    std::vector<Rect2> out;
    // The order must match the names array in the test below. A null or hidden control still adds
    // an empty rectangle, which keeps the indices of two screens aligned.
    for (Control* c : std::initializer_list<Control*>{panel, column, label, button, row, fixed, counted, scroll, scrolled})
      out.push_back(c && c->is_visible_in_tree() ? c->global_rect() : Rect2());
    return out;
  }
};

struct Change {
  // Names the case in failure messages.
  const char* what;
  // Runs once on a screen already laid out and once on a new one, so it must work from the Screen
  // it is given and capture nothing.
  std::function<void(Screen&)> apply;
};

class MinimumSizeChange : public ::testing::TestWithParam<Change> {};

// Laid out, changed, laid out once more: the same rectangles as a screen built with the change.
TEST_P(MinimumSizeChange, RelaysOutOnTheNextFrameAsAFreshScreen) {
  Screen kept;
  kept.tree.layout();
  // The second pass runs with nothing changed, so remembered sizes are in use before the change
  // arrives.
  kept.tree.layout();
  GetParam().apply(kept);
  // One pass only: a size wrongly kept from before the change shows up here as a different
  // rectangle.
  kept.tree.layout();

  Screen fresh;
  GetParam().apply(fresh);
  fresh.tree.layout();
  // The kept screen's single pass is held against a result that has had two passes to settle.
  fresh.tree.layout();

  const auto a = kept.rects(), b = fresh.rects();
  const char* names[] = {"panel", "column", "label", "button", "row", "fixed", "counted", "scroll", "scrolled"};
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].position, b[i].position) << GetParam().what << ": " << names[i];
    EXPECT_EQ(a[i].size, b[i].size) << GetParam().what << ": " << names[i];
  }
  // Guards against an empty case: a change that moves nothing would make the comparison above pass
  // whatever was remembered.
  Screen unchanged;
  unchanged.tree.layout();
  unchanged.tree.layout();
  bool moved = false;
  const auto c = unchanged.rects();
  // One differing position or size among the nine rectangles is enough.
  for (size_t i = 0; i < a.size(); ++i) moved = moved || a[i].position != c[i].position || a[i].size != c[i].size;
  EXPECT_TRUE(moved) << GetParam().what << " should change the layout";
}

// Tests are named by index because the descriptions hold spaces and commas, which googletest does
// not accept in names. Inserting a case in the middle therefore renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MinimumSizeChange,
    ::testing::Values(
        Change{"label text", [](Screen& s) { s.label->set_text("谁都没说实话，去客运码头顺着大路走，别走下坡那条"); }},
        Change{"label wrapping turned off", [](Screen& s) { s.label->autowrap_mode = Autowrap::off; }},
        Change{"label line limit", [](Screen& s) { s.label->max_lines_visible = 1; }},
        Change{"label font size override", [](Screen& s) { s.label->add_theme_font_size_override("font_size", 36); }},
        Change{"theme font size", [](Screen& s) { s.theme->set_font_size("Button", "font_size", 48); }},
        Change{"theme default font size", [](Screen& s) { s.theme->default_font_size = 12; }},
        Change{"theme separation", [](Screen& s) { s.theme->set_constant("VBoxContainer", "separation", 30); }},
        Change{"box separation field", [](Screen& s) { s.column->separation = 25; }},
        Change{"style margins edited in place", [](Screen& s) { s.panel_style->set_content_margin_all(20); }},
        Change{"style border widened in place",
               [](Screen& s) {
                 // An explicit margin hides the border width, so the 6 set by Screen is dropped
                 // first; the content margin then follows the border and goes to 9.
                 s.panel_style->set_content_margin_all(-1);
                 s.panel_style->set_border_width_all(9);
               }},
        Change{"button text", [](Screen& s) { s.button->set_text("继续观察现在书房"); }},
        Change{"custom minimum size deep inside", [](Screen& s) { s.fixed->custom_minimum_size = {300, 90}; }},
        Change{"custom minimum size, one axis", [](Screen& s) { s.fixed->custom_minimum_size.y = 70; }},
        Change{"child hidden", [](Screen& s) { s.button->hide(); }},
        Change{"child added", [](Screen& s) { s.row->add<ColorRect>("Extra")->custom_minimum_size = {50, 60}; }},
        Change{"child removed",
               [](Screen& s) {
                 // The removed box is held by gone until the lambda returns. The pointer is
                 // cleared so that rects() records an empty rectangle instead of following it.
                 auto gone = s.row->remove_child(s.fixed);
                 s.fixed = nullptr;
               }},
        Change{"child moved to another container",
               [](Screen& s) { s.column->add_child(s.row->remove_child(s.fixed))->set_name("Fixed"); }},
        Change{"type variation", [](Screen& s) {
                 // The variation gets its own font size, twice the 24 of the theme, so switching
                 // the button to it has to change the button's height.
                 s.theme->set_type_variation("BigButton", "Button");
                 s.theme->set_font_size("BigButton", "font_size", 48);
                 s.button->theme_type_variation = "BigButton";
               }},
        Change{"scroll area stops scrolling sideways",
               [](Screen& s) {
                 // The longer text matters: its seventeen full-width characters need about 400
                 // pixels, a width the column can only notice once sideways scrolling is off.
                 s.scrolled->set_text("去客运码头顺着大路走，别走下坡那条");
                 s.scroll->horizontal_scroll_mode = ScrollMode::disabled;
               }},
        Change{"wrapped label given less room", [](Screen& s) { s.label->custom_minimum_size.x = 60; }}),
    [](const ::testing::TestParamInfo<Change>& info) { return "case" + std::to_string(info.index); });

TEST(MinimumSizeCache, AnUnchangedScreenMeasuresNothingAgain) {
  Screen s;
  s.tree.layout();
  s.tree.layout();
  // Read after two passes, so the measurements needed to settle the screen are not counted against
  // the five that follow.
  const int before = s.counted->measured;
  for (int i = 0; i < 5; ++i) s.tree.layout();
  EXPECT_EQ(s.counted->measured, before);
  // The field has no setter to announce the change, so the next layout has to notice it by itself.
  // That shows as at least one more measurement.
  s.counted->custom_minimum_size = {0, 50};
  s.tree.layout();
  EXPECT_GT(s.counted->measured, before) << "its own input changed";
}

// Outside the layout too: a container measured right after a child's setter sees the change.
TEST(MinimumSizeCache, ContainersSeeTheirChildrensSettersAtOnce) {
  Screen s;
  s.tree.layout();
  s.tree.layout();
  const glm::vec2 before = s.panel->get_combined_minimum_size();
  // No layout runs from here on: the panel's answer has to change through the button and the
  // column alone. Eleven ideographs at 24 pixels make 264, well past the label's 120.
  s.button->set_text("继续观察现在书房与客厅");
  const glm::vec2 wider = s.panel->get_combined_minimum_size();
  EXPECT_GT(wider.x, before.x);
  s.button->hide();
  EXPECT_LT(s.panel->get_combined_minimum_size().y, wider.y);
  s.button->show();
  // The button is shown again first, since a hidden one adds no height. At 48 it is taller than it
  // was when wider was taken.
  s.button->add_theme_font_size_override("font_size", 48);
  EXPECT_GT(s.panel->get_combined_minimum_size().y, wider.y);
  s.fixed->custom_minimum_size = {500, 10};  // a plain field: the control sees it at once
  // Keep this ahead of the panel's check: measuring the box is what passes the new width up to the
  // row, column and panel.
  EXPECT_EQ(s.fixed->get_combined_minimum_size().x, 500);
  EXPECT_GE(s.panel->get_combined_minimum_size().x, 500) << "measuring the child told its containers";
}

}  // namespace
}  // namespace yt
