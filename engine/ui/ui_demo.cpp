/*
 * Builds a sample screen as one control tree and runs it. build_ui_demo makes the root, gives it
 * the theme, then fills two columns: text samples on the left, and buttons, a volume row, a toggle
 * and a scrolling list on the right. The root owns the tree, and the pointers used while building
 * only borrow from it. run_ui_demo finds the volume slider by node path and the percentage label
 * by its place in the row, so those names and the order of the row's children tie the two
 * functions together.
 */
#include "engine/ui/ui_demo.h"


#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/font.h"
#include "engine/ui/interface_loop.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slider.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_tree.h"

namespace yt {

namespace {

// mx goes to both sides and my to top and bottom, so box(bg, 8, 22, 12) puts 44 across and 24 down
// around the content. Each call makes a new style box, so altering one state's box leaves the
// others alone.
std::shared_ptr<StyleBoxFlat> box(Color bg, float radius, float mx, float my) {
  auto s = std::make_shared<StyleBoxFlat>();
  s->bg_color = bg;
  s->set_corner_radius_all(radius);
  s->set_content_margin(side_left, mx);
  s->set_content_margin(side_right, mx);
  s->set_content_margin(side_top, my);
  s->set_content_margin(side_bottom, my);
  return s;
}

// Size and colour are overrides on this one label, which lets neighbouring labels differ under the
// same theme. The parent keeps the label; the returned pointer serves for further settings such as
// wrapping.
Label* label(Control* parent, std::string_view text, int size, Color color) {
  auto* l = parent->add<Label>("", text);
  l->add_theme_font_size_override("font_size", size);
  l->add_theme_color_override("font_color", color);
  return l;
}

std::shared_ptr<Theme> demo_theme(std::shared_ptr<Font> font) {
  auto t = std::make_shared<Theme>();
  t->default_font = std::move(font);
  t->default_font_size = 24;
  const Color cream = Color::hex("ede4ce");
  t->set_color("Label", "font_color", cream);
  t->set_color("Button", "font_color", cream);
  t->set_stylebox("Button", "normal", box(Color::hex("303b3b"), 8, 22, 12));
  t->set_stylebox("Button", "hover", box(Color::hex("51635d"), 8, 22, 12));
  t->set_stylebox("Button", "pressed", box(Color::hex("69786a"), 8, 22, 12));
  // Shares its radius and margins with the other Button boxes, so its outline matches theirs; the
  // low alpha makes it a faint tint.
  auto focus = box(Color(0.65f, 0.72f, 0.59f, 0.15f), 8, 22, 12);
  t->set_stylebox("Button", "focus", focus);
  t->set_type_variation("SubtleButton", "Button");
  t->set_stylebox("SubtleButton", "normal", box(Color(0, 0, 0, 0.25f), 4, 14, 6));
  auto none = std::make_shared<StyleBoxEmpty>();
  none->set_content_margin_all(4);
  // One empty box serves all four states, so the margins stay equal and the content does not shift
  // when the state changes.
  for (const char* state : {"normal", "hover", "pressed", "hover_pressed"}) t->set_stylebox("CheckButton", state, none);
  t->set_color("RichTextLabel", "font_bold_color", Color::hex("e5b778"));
  t->set_stylebox("PanelContainer", "panel", box(Color(0.075f, 0.105f, 0.11f, 0.96f), 12, 22, 12));
  return t;
}

}  // namespace

std::unique_ptr<Control> build_ui_demo(std::shared_ptr<Font> font) {
  auto root = std::make_unique<Control>("DemoRoot");
  root->set_anchors_preset(LayoutPreset::full_rect);
  // UiTree::control_at passes over controls with this filter, so neither the root nor the
  // backdrop, both as large as the window, becomes the pointer's target.
  root->mouse_filter = MouseFilter::ignore;
  root->texture_filter = TextureFilterMode::nearest;
  root->theme = demo_theme(std::move(font));

  auto* backdrop = root->add<ColorRect>("Backdrop", Color::hex("101a17"));
  backdrop->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
  backdrop->mouse_filter = MouseFilter::ignore;

  auto* margin = root->add<MarginContainer>("Margin");
  margin->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
  margin->set_margins(32, 24, 32, 24);
  auto* columns = margin->add<HBoxContainer>("Columns");
  columns->separation = 24;

  // Left: sizes of the pixel font and wrapped text.
  auto* left = columns->add<PanelContainer>("Texts");
  left->size_flags_horizontal = size_expand_fill;
  auto* texts = left->add<VBoxContainer>("Stack");
  texts->separation = 10;
  label(texts, "夜谈", 48, Color::hex("ede4ce"));
  label(texts, "暂歇片刻", 36, Color::hex("ede4ce"));
  label(texts, "现在 · 书房", 24, Color::hex("b5b5a3"));
  auto* wrapped = label(texts,
                        "去客运码头顺着大路走，别走下坡那条。到了回我一下。「引号」不落在行首行尾，"
                        "标点也不会开始新的一行：谁都没说实话！",
                        24, Color::hex("ede4ce"));
  wrapped->autowrap_mode = Autowrap::word_smart;
  auto* mixed = label(texts, "右键拖动 / 方向键：转头　·　点击选择 / 空格确认", 24, Color::hex("b5b5a3"));
  mixed->autowrap_mode = Autowrap::word_smart;

  // Right: controls.
  auto* right = columns->add<PanelContainer>("Controls");
  right->size_flags_horizontal = size_expand_fill;
  auto* controls = right->add<VBoxContainer>("Stack");
  controls->separation = 10;
  label(controls, "按钮", 36, Color::hex("ede4ce"));
  auto* resume = controls->add<Button>("Resume", "继续上次进度");
  resume->custom_minimum_size.y = 42;
  auto* fresh = controls->add<Button>("NewGame", "新游戏（清除当前进度）");
  fresh->custom_minimum_size.y = 42;
  auto* subtle = controls->add<Button>("Return", "返回现实  Esc");
  subtle->theme_type_variation = "SubtleButton";
  auto* off = controls->add<Button>("Disabled", "还没有可恢复的自动存档");
  off->disabled = true;

  // A volume row: name, slider taking the free width, percentage.
  auto* row = controls->add<HBoxContainer>("VolumeRow");
  row->separation = 12;
  label(row, "配乐", 24, Color::hex("ede4ce"));
  auto* slider = row->add<HSlider>("Slider");
  slider->size_flags_horizontal = size_expand_fill;
  slider->size_flags_vertical = size_shrink_center;
  slider->step = 0.05;
  // Set without a signal because the handler is connected only later, in run_ui_demo. The starting
  // text of the percentage label is therefore matched by hand: change 0.8 and the "80%" below must
  // change too.
  slider->set_value_no_signal(0.8);
  // Has to stay the row's third child (name 0, slider 1, this 2), since run_ui_demo fetches it
  // with child(2).
  auto* percent = label(row, "80%", 24, Color::hex("b5b5a3"));
  // The minimum width keeps the slider beside it from growing when the text gets shorter, as from
  // 80% to 5%.
  percent->custom_minimum_size.x = 48;
  percent->horizontal_alignment = HAlign::right;
  // The demo's only behaviour: the percentage follows the slider.
  auto* toggle = controls->add<CheckButton>("PixelSuspenseToggle", "复古粗像素滤镜");
  toggle->set_pressed_no_signal(true);
  toggle->custom_minimum_size.y = 48;

  // A scroll area with more rows than fit.
  auto* scroll = controls->add<ScrollContainer>("Scroll");
  scroll->size_flags_vertical = size_expand_fill;
  scroll->horizontal_scroll_mode = ScrollMode::disabled;
  auto* list = scroll->add<VBoxContainer>("List");
  list->size_flags_horizontal = size_expand_fill;
  list->separation = 6;
  const char* rows[] = {"[color=#e1dac4]照片[/color]　从左至右：唐若衡、韩暮、韩屿、郑绮、苏晴",
                        "[color=#a04e3d]发送失败（未送达）[/color]",
                        "报纸　[b]档案[/b]　复诊记录　练习记录",
                        "猜牌   实际牌   结果　♠5  ♠5  ✓ 对",
                        "♥7  ♦7  × 错",
                        "上下滑动阅读；点返回放回。",
                        "拖动画面转头；点选物品后，点确认。",
                        "已适应窗口　照片比例：125%",
                        "已到最大比例（400%）",
                        "请稍等，正在过场。",
                        "正在阅读，可按 Esc 或点击放回。",
                        "对白结束后按空格确认",
                        "进度已自动保存"};
  // The loop takes its length from the array, so a row is added by adding a string.
  for (const char* r : rows) {
    auto* rich = list->add<RichTextLabel>("", r);
    rich->fit_content = true;
    rich->add_theme_color_override("default_color", Color::hex("ede4ce"));
  }
  return root;
}

int run_ui_demo(App& app, std::shared_ptr<Font> font) {
  auto root = build_ui_demo(std::move(font));
  // Every part of this path is a name given in build_ui_demo. Both columns contain a "Stack", so
  // the "Controls" step is what selects the right one.
  auto* slider = root->get_node_as<HSlider>("Margin/Columns/Controls/Stack/VolumeRow/Slider");
  // The cast gives null if the third child is not a Label; the screen then still runs, with a
  // percentage that does not move.
  auto* percent = slider ? dynamic_cast<Label*>(slider->parent()->child(2)) : nullptr;
  Connection follow;
  if (slider && percent) {
    // Adding 0.5 before the cast rounds to the nearest whole percent: 0.8 gives 80.5, cut to 80.
    // The captured label belongs to root, which lives until run_interface has returned.
    follow = slider->value_changed.connect(
        [percent](double v) { percent->set_text(std::to_string(static_cast<int>(v * 100 + 0.5)) + "%"); });
  }
  return run_interface(app, *root, Color(0, 0, 0, 1));
}

}  // namespace yt
