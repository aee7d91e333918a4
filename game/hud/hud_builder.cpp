// Builds the game's screen: every widget, its place, first text, size and stacking, in the
// order that fixes how widgets of equal z stack and how containers order their children.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ui/font.h"
#include "engine/ui/style_box.h"
#include "engine/ui/text_layout.h"
#include "game/hud/hud.h"
#include "game/hud/focus_frame.h"
#include "game/hud/history_panel.h"
#include "game/hud/hud_styles.h"
#include "game/hud/pixel_font.h"
#include "game/hud/ui_skin.h"
#include "game/hud/widgets.h"
#include "game/hud/wrap_row.h"

namespace yt::game {
namespace {

using namespace hud_colors;

// Anchors are fractions of the parent and offsets are pixels from those points. The save status,
// for example, has all four anchors at 1 and offsets -300, -96, -28, -56: a box 272 wide and 40
// high whose right edge lies 28 pixels in from the window's right and whose lower edge lies 56
// above its bottom.
void place(Control* c, float al, float at, float ar, float ab, float l, float t, float r, float b) {
  c->set_anchors(al, at, ar, ab);
  c->set_offsets(l, t, r, b);
}

// The filter decides what a layer does to input: the backdrops use stop and hold clicks back from
// what lies under them, while the curtains use ignore and only cover the picture.
ColorRect* full_rect(Node& parent, const char* name, Color color, MouseFilter filter) {
  auto* r = parent.add<ColorRect>(name, color);
  r->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
  r->mouse_filter = filter;
  return r;
}

void shadow_below(Label* l) {
  l->add_theme_color_override("font_shadow_color", Color(0, 0, 0, 0.5f));
  l->add_theme_constant_override("shadow_offset_y", 2);
}

// Goes through the pixel font's size rule, which does not go below 24. Text meant to be 12 pixels
// must set its override directly, as the speaker and place labels do further down.
void set_size(Control* c, int size) { c->add_theme_font_size_override("font_size", PixelFont::size_for(size)); }

// Hands what remove_child returns straight to the new parent, so the same widget moves and the
// pointers kept in Hud still refer to it. The child must already have a parent, and it lands after
// the children `into` already has.
void move_into(Control* child, Node& into) { into.add_child(child->parent()->remove_child(child)); }

// The look the root carries while the widgets are built, and the one handed to the skin step when
// no skin could be loaded.
std::shared_ptr<Theme> base_theme() {
  auto t = std::make_shared<Theme>();
  t->default_font = PixelFont::get_font();
  t->default_font_size = 24;
  t->set_color("Label", "font_color", kCream);
  t->set_color("Button", "font_color", kCream);
  t->set_stylebox("Button", "normal", _style(Color::hex("303b3b"), 8));
  t->set_stylebox("Button", "hover", _style(Color::hex("51635d"), 8));
  t->set_stylebox("Button", "pressed", _style(Color::hex("69786a"), 8));
  t->set_stylebox("Button", "focus", _style(Color(0.65f, 0.72f, 0.59f, 0.15f), 8));
  return t;
}

std::shared_ptr<StyleBoxFlat> continue_fill(float alpha) {
  auto s = std::make_shared<StyleBoxFlat>();
  s->bg_color = Color(0.025f, 0.035f, 0.03f, alpha);
  s->set_corner_radius_all(6);
  s->set_content_margin_all(4);
  return s;
}

// The dark plate behind the footer's two text lines, hugging their text: they lie over the
// table and its papers, and cream on a pale sheet cannot be read.
void give_footer_plate(Label* l) {
  auto plate = std::make_shared<StyleBoxFlat>();
  plate->bg_color = Color(0.025f, 0.035f, 0.03f, 0.85f);
  plate->set_corner_radius_all(6);
  plate->set_content_margin(side_left, 10);
  plate->set_content_margin(side_right, 10);
  plate->set_content_margin(side_top, 2);
  plate->set_content_margin(side_bottom, 2);
  l->add_theme_stylebox_override("normal", plate);
  l->style_hugs_text = true;
}

// Without the controller's placement, a hint sits centred above the footer.
Rect2 hint_above_footer(const std::string& text, glm::vec2 screen) {
  // An empty rectangle means there is no room. The text is measured twice, first on one line to
  // find the width, then wrapped at that width to find the height. In a 1280 by 720 window, a text
  // 200 wide and 30 high gives a width of 208, a height of 38, x 536 and y 532, so the lower edge
  // stays 150 pixels above the window's bottom.
  auto font = PixelFont::get_font();
  if (!font || screen.x < 64 || screen.y < 200) return {};
  TextLayoutOptions one_line;
  one_line.size = 24;
  const float width = std::min({600.0f, measure_text(text, *font, one_line).x + 8.0f, screen.x - 32.0f});
  TextLayoutOptions wrapped = one_line;
  wrapped.autowrap = Autowrap::word_smart;
  wrapped.wrap_width = width;
  const float height = std::ceil(measure_text(text, *font, wrapped).y) + 8.0f;
  return Rect2(std::floor((screen.x - width) * 0.5f), screen.y - 150.0f - height, width, height);
}

}  // namespace

int pixel_font_size_for(int requested) { return PixelFont::size_for(requested); }

std::string volume_percent_text(double value) {
  char text[16];
  // Rounding matters because a product such as 0.29 * 100 can land just below 29, and a plain cast
  // would then write 28%. Sixteen characters hold the longest int with its sign, the percent sign
  // and the final zero.
  std::snprintf(text, sizeof text, "%d%%", static_cast<int>(std::lround(value * 100.0)));
  return text;
}

// Works in passes whose order matters: the widgets come first with provisional places, then the
// skin is applied, then the sizes it must not decide are set again, and last the footer gathers
// widgets that were built on the root. Siblings of equal z stack in the order they are added, so
// moving a block can change what covers what. The pointers stored in `hud` do not own anything;
// they are good only while the tree under `parent` lives.
void build_hud(Node& parent, Hud& hud, const HudActions& actions,
               const std::function<double(const std::string&)>& bus_volume, const ResourceRoots& roots) {
  // --- the world, on a layer of its own behind the interface --------------------------------
  hud.world_layer = parent.add<CanvasLayer>("WorldLayer", -10);
  auto* display = hud.world_layer->add<TextureRect>("WorldDisplay");
  display->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
  display->stretch_mode = StretchMode::scale;
  // The view fills the window whatever its size: a view larger than a small window is
  // scaled down to it, never cut off at the right and the bottom.
  display->expand_mode = ExpandMode::ignore_size;
  display->texture_filter = TextureFilterMode::nearest;
  display->mouse_filter = MouseFilter::ignore;
  hud.world_display = display;
  hud.eye_view = display->add<EyeView>("EyeView");
  hud.eye_view->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
  hud.eye_view->load_shader(roots);

  // --- the interface layer and its root -----------------------------------------------------
  hud.ui_layer = parent.add<CanvasLayer>("ui", 1);
  auto* root = hud.ui_layer->add<Control>("Root");
  root->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
  // The root spans the whole window, so it must let the pointer through or it would catch clicks
  // meant for the world wherever no widget lies.
  root->mouse_filter = MouseFilter::ignore;
  root->texture_filter = TextureFilterMode::nearest;
  root->theme = base_theme();
  hud.root = root;

  hud.transition_image = root->add<TextureRect>("TransitionImage");
  hud.transition_image->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
  hud.transition_image->stretch_mode = StretchMode::keep_aspect_covered;
  hud.transition_image->mouse_filter = MouseFilter::ignore;
  hud.transition_image->hide();

  // Header: the (hidden) title plate, a spacer, the return button and the menu button.
  auto* header = root->add<MarginContainer>("Header");
  place(header, 0, 0, 1, 0, 0, 0, 0, 0);
  header->set_margins(32, 24, 32, 0);
  header->mouse_filter = MouseFilter::ignore;
  hud.header = header;
  auto* row = header->add<HBoxContainer>("Row");
  row->mouse_filter = MouseFilter::ignore;
  auto* plate = row->add<PanelContainer>("TitlePlate");
  {
    auto s = std::make_shared<StyleBoxFlat>();
    s->bg_color = kPlateFill;
    s->border_width[side_left] = 3;
    s->border_color = kPlateBorder;
    s->set_content_margin(side_left, 14);
    s->set_content_margin(side_right, 14);
    s->set_content_margin(side_top, 10);
    s->set_content_margin(side_bottom, 10);
    plate->add_theme_stylebox_override("panel", s);
  }
  plate->mouse_filter = MouseFilter::ignore;
  plate->hide();
  hud.title_plate = plate;
  auto* plate_box = plate->add<VBoxContainer>();
  plate_box->separation = 4;
  plate_box->mouse_filter = MouseFilter::ignore;
  hud.title_heading = _label(*plate_box, "夜谈", 24);
  hud.place = _label(*plate_box, "现在 · 书房", 12, kMuted);
  auto* spacer = row->add<Control>("Spacer");
  // Takes up the free width of the row and so pushes the return and menu buttons to the right
  // edge.
  spacer->size_flags_horizontal = size_expand_fill;
  spacer->mouse_filter = MouseFilter::ignore;
  hud.return_button = _button(*row, "返回现实  Esc", actions.return_memory);
  hud.return_button->set_name("ReturnButton");
  hud.return_button->z_index = 3;
  hud.return_button->size_flags_vertical = size_shrink_begin;
  hud.return_button->hide();
  hud.menu_button = _button(*row, "菜单", actions.toggle_menu);
  hud.menu_button->set_name("MenuButton");
  hud.menu_button->size_flags_vertical = size_shrink_begin;

  // The controls hint line, first in the bottom-left corner.
  hud.controls_hint = _label(*root, "右键拖动 / 方向键：转头　·　点击选择 / 空格确认", 24, kMuted);
  hud.controls_hint->set_name("ControlsHint");
  hud.controls_hint->autowrap_mode = Autowrap::word_smart;
  shadow_below(hud.controls_hint);
  place(hud.controls_hint, 0, 1, 0, 1, 30, -48, 700, -8);

  hud.hover_label = _label(*root, "", 24);
  hud.hover_label->set_name("HoverLabel");
  place(hud.hover_label, 0.5f, 0.5f, 0.5f, 0.5f, -180, 40, 180, 78);
  hud.hover_label->horizontal_alignment = HAlign::center;
  shadow_below(hud.hover_label);
  hud.hover_label->modulate.a = 0.0f;  // its text reaches the screen through the footer

  hud.topic_label = _label(*root, "", 24);
  hud.topic_label->set_name("TopicLabel");
  place(hud.topic_label, 0, 1, 1, 1, 36, -80, -36, -40);
  hud.topic_label->autowrap_mode = Autowrap::word_smart;
  // Made transparent rather than hidden, so its visibility flag stays on and only the opacity
  // keeps it off the screen.
  hud.topic_label->modulate.a = 0.0f;

  // The comic bubble: a hidden speaker row, then the speech text.
  auto* bubble = root->add<ComicBubble>("DialoguePanel");
  bubble->z_index = 4;
  bubble->hide();
  hud.dialogue_panel = bubble;
  auto* bubble_box = bubble->add<VBoxContainer>("Box");
  bubble_box->separation = 0;
  bubble_box->mouse_filter = MouseFilter::ignore;
  auto* speaker_row = bubble_box->add<HBoxContainer>("SpeakerRow");
  speaker_row->mouse_filter = MouseFilter::ignore;
  speaker_row->hide();
  hud.speaker_row = speaker_row;
  hud.speaker_label = _label(*speaker_row, "", 12, kSpeakerInk);
  hud.speaker_label->set_name("SpeakerLabel");
  hud.speaker_label->hide();
  auto* speaker_spacer = speaker_row->add<Control>("Spacer");
  speaker_spacer->size_flags_horizontal = size_expand_fill;
  speaker_spacer->mouse_filter = MouseFilter::ignore;

  // This place on the root is provisional. The footer pass near the end moves the button into the
  // stack, as it does with the response button and the controls hint, and from then on the
  // container sets their positions.
  hud.continue_button = _button(*root, "继续", actions.next_line);
  hud.continue_button->set_name("ContinueButton");
  set_size(hud.continue_button, 24);
  hud.continue_button->custom_minimum_size.y = 36;
  place(hud.continue_button, 1, 1, 1, 1, -170, -32, -28, -8);

  hud.speech_label = _label(*bubble_box, "", 24, kSpeechInk);
  hud.speech_label->set_name("SpeechLabel");
  hud.speech_label->autowrap_mode = Autowrap::word_smart;
  hud.speech_label->size_flags_vertical = size_expand_fill;

  hud.response_button = _button(*root, "", actions.choose_response);
  hud.response_button->set_name("ResponseButton");
  place(hud.response_button, 0, 1, 1, 1, 120, -135, -120, -72);
  hud.response_button->hide();

  // Reading.
  hud.document_backdrop = full_rect(*root, "DocumentBackdrop", kReadingBackdrop, MouseFilter::stop);
  hud.document_backdrop->hide();
  // Connected only when the action is set, since calling an empty std::function throws. The lambda
  // keeps its own copy of the action, so it does not depend on `actions` outliving this call.
  if (actions.reading_backdrop_click)
    keep_connection(*hud.document_backdrop,
                    hud.document_backdrop->gui_input.connect([f = actions.reading_backdrop_click](const InputEvent& e) {
                      // Reacts to the left button going down; releases, movement and other buttons
                      // pass without effect.
                      if (e.is_press(mouse_left)) f();
                    }));
  // The document reader and its phone screen go here (the controller adds them).
  hud.document_slot = root->add<Control>("DocumentSlot");
  hud.document_slot->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
  hud.document_slot->mouse_filter = MouseFilter::ignore;

  // The notice of the last step: a screenshot of a route message, with a hand on its corner.
  hud.notice_backdrop = full_rect(*root, "NoticeBackdrop", kNoticeBackdrop, MouseFilter::stop);
  // The notice pair sits at 19 and 20, above the menu at 10 and the history at 11, but below the
  // footer at 21, which therefore stays visible over the notice.
  hud.notice_backdrop->z_index = 19;
  hud.notice_backdrop->hide();
  hud.notice_panel = _panel(*root, {0.18f, 0.15f}, {0.82f, 0.5f});
  hud.notice_panel->set_name("NoticePanel");
  hud.notice_panel->add_theme_stylebox_override("panel", _style(kNoticePaper, 0));
  hud.notice_panel->z_index = 20;
  hud.notice_panel->mouse_filter = MouseFilter::ignore;
  hud.notice_panel->hide();
  auto* notice_box = hud.notice_panel->add<VBoxContainer>("Box");
  notice_box->separation = 12;
  notice_box->mouse_filter = MouseFilter::ignore;
  _label(*notice_box, "通知原截图 · 路线补充", 24, kSpeechInk);
  _label(*notice_box, "去客运码头顺着大路走，别走下坡那条。到了回我一下。", 24, kSpeechInk)->autowrap_mode =
      Autowrap::word_smart;
  hud.notice_status = _label(*notice_box, "发送失败（未送达）", 24, kFailureRed);
  auto* palm = notice_box->add<ColorRect>("NoticeCorner", kPalm);
  palm->custom_minimum_size = {144, 44};
  palm->size_flags_horizontal = size_shrink_end;
  palm->mouse_filter = MouseFilter::ignore;
  for (int i = 0; i < 4; ++i) {
    auto* finger = palm->add<ColorRect>("Finger" + std::to_string(i), kFinger);
    // The fingers start at x 4, 31, 58 and 85, each 23 wide with a gap of 4, so the last ends at
    // 108 within the palm's 144. They begin 8 or 12 pixels above the palm and are 20 high, so they
    // overlap it by 12 or 8 and look joined to it.
    const float x = 4.0f + 27.0f * static_cast<float>(i);
    const float y = (i % 2 == 0) ? -8.0f : -12.0f;
    place(finger, 0, 0, 0, 0, x, y, x + 23.0f, y + 20.0f);
    finger->mouse_filter = MouseFilter::ignore;
  }
  palm->hide();
  hud.notice_corner = palm;

  // The pause menu.
  hud.menu_backdrop = full_rect(*root, "MenuBackdrop", kMenuBackdrop, MouseFilter::stop);
  hud.menu_backdrop->z_index = 9;
  hud.menu_backdrop->hide();
  // Top and bottom share the anchor 0.1, so the anchors give the menu a width of 0.36 of the
  // window but no height; that has to come from its entries. The fitting function below uses the
  // same 0.36 and the 0.9 left under the top, so these figures must change together.
  auto* menu = _panel(*root, {0.32f, 0.1f}, {0.68f, 0.1f});
  menu->set_name("Menu");
  menu->z_index = 10;
  menu->hide();
  hud.menu = menu;
  auto* menu_box = menu->add<MenuEntries>("Box");
  hud.menu_box = menu_box;
  auto* heading = _label(*menu_box, "暂歇片刻", 36);
  heading->horizontal_alignment = HAlign::center;
  // Uses the same toggle as the header's menu button, so it closes the menu only because the menu
  // is open whenever this button can be pressed.
  Button* close_menu = _button(*menu_box, "继续", actions.toggle_menu);
  close_menu->set_name("CloseMenu");
  hud.resume_button = _button(*menu_box, "继续上次进度", actions.resume_checkpoint);
  hud.resume_button->set_name("ResumeButton");
  hud.resume_button->disabled = true;  // until a checkpoint is known
  hud.resume_reason = _label(*menu_box, "还没有可恢复的自动存档", 24, kMuted);
  hud.resume_reason->set_name("ResumeReason");
  hud.resume_reason->horizontal_alignment = HAlign::center;
  Button* reset_view = _button(*menu_box, "视线回正", actions.reset_view);
  reset_view->set_name("ResetView");
  Button* new_game = _button(*menu_box, "新游戏（清除当前进度）", actions.new_game);
  new_game->set_name("NewGame");
  // The player's comforts, side by side in one row where the menu is wide enough: auto-advance,
  // the history of lines and the text size.
  auto* comforts = menu_box->add<WrapRow>("Comforts");
  comforts->separation = static_cast<int>(MenuEntries::kPairGap);
  hud.auto_advance_toggle = comforts->add<CheckButton>("AutoAdvance", "自动播放");
  hud.auto_advance_toggle->toggle_mode = true;
  hud.auto_advance_toggle->focus_mode = FocusMode::none;
  hud.auto_advance_toggle->custom_minimum_size.y = 42;
  hud.auto_advance_toggle->size_flags_horizontal = size_expand_fill;
  if (actions.auto_advance_toggled)
    keep_connection(*hud.auto_advance_toggle, hud.auto_advance_toggle->toggled.connect(actions.auto_advance_toggled));
  hud.history_button = _button(*comforts, "回顾", actions.open_history);
  hud.history_button->set_name("History");
  hud.history_button->size_flags_horizontal = size_expand_fill;
  // The text size, one press to the next of the three (the controller writes its caption).
  hud.text_size_button = _button(*comforts, "文字大小：标准", actions.next_text_size);
  hud.text_size_button->set_name("TextSize");
  hud.text_size_button->size_flags_horizontal = size_expand_fill;
  // The first text is the caption, the second the bus name. The bus name is the key of both volume
  // maps and the argument of bus_volume and volume_changed, so it must match the name used there.
  // The order counts too: the pairing below joins rows 0 and 1, then 2 and 3.
  const std::pair<const char*, const char*> rows[] = {
      {"配乐", "Music"}, {"环境", "Ambience"}, {"音效", "SFX"}, {"配音", "Dialogue"}};
  std::vector<Control*> volume_rows;
  for (const auto& [name, bus] : rows) {
    auto* volume_row = menu_box->add<HBoxContainer>(std::string("Volume") + bus);
    volume_rows.push_back(volume_row);
    volume_row->separation = 12;
    // The touch overlay makes the sliders finger-high: the name and the percentage stay level
    // with the slider's track rather than at the top of the row.
    _label(*volume_row, name, 24)->size_flags_vertical = size_shrink_center;
    auto* slider = volume_row->add<HSlider>("Slider");
    slider->min_value = 0.0;
    slider->max_value = 1.0;
    slider->step = 0.05;
    slider->size_flags_horizontal = size_expand_fill;
    slider->size_flags_vertical = size_shrink_center;
    // Without a volume source the slider starts at full.
    const double v = bus_volume ? bus_volume(bus) : 1.0;
    // Set without a signal, and before the handler is connected, so that building the menu is not
    // reported as the player changing a volume. The range and step are already in place by now.
    slider->set_value_no_signal(v);
    hud.volume_sliders[bus] = slider;
    if (actions.volume_changed)
      keep_connection(*slider, slider->value_changed.connect(
                                   [f = actions.volume_changed, b = std::string(bus)](double value) { f(value, b); }));
    // Reads the value back from the slider, so the text agrees with what the slider really holds.
    // No connection made here rewrites it later: whoever handles volume_changed has to update the
    // label through volume_values.
    auto* percent = _label(*volume_row, volume_percent_text(slider->value()), 24, kMuted);
    percent->horizontal_alignment = HAlign::right;
    // A fixed minimum keeps the slider's track from changing length between short texts such as 5%
    // and longer ones.
    percent->custom_minimum_size.x = 48;
    percent->size_flags_vertical = size_shrink_center;
    hud.volume_values[bus] = percent;
  }
  hud.exit_button = _button(*menu_box, "离开游戏", actions.quit);
  hud.exit_button->set_name("ExitButton");
  hud.filter_toggle = WorldFilter::install(*display, *menu_box, roots);
  if (actions.filter_toggled)
    keep_connection(*hud.filter_toggle, hud.filter_toggle->toggled.connect(actions.filter_toggled));
  // In a short window the volume rows fold in pairs first, then the buttons beside each other.
  menu_box->pair(volume_rows[0], volume_rows[1], MenuArrangement::paired_volumes);
  menu_box->pair(volume_rows[2], volume_rows[3], MenuArrangement::paired_volumes);
  menu_box->pair(close_menu, hud.resume_button, MenuArrangement::paired);
  menu_box->pair(reset_view, new_game, MenuArrangement::paired);
  menu_box->pair(hud.filter_toggle, hud.exit_button, MenuArrangement::paired);
  // Until an overlay lays the menu out, its entries fold to the room below the menu's top.
  menu_box->fit_by_itself([root, menu] {
    glm::vec2 chrome(0.0f);
    if (auto style = menu->get_theme_stylebox("panel")) chrome = style->minimum_size();
    const glm::vec2 window = root->size();
    return glm::vec2(std::floor(window.x * 0.36f) - chrome.x, std::floor(window.y * 0.9f) - chrome.y);
  });
  // The menu takes its look from the skin's variation, not from the panel style above.
  menu->theme_type_variation = "MenuPanel";
  // An override on the widget wins over the theme, so the panel style has to go before the
  // variation can show.
  menu->remove_theme_stylebox_override("panel");
  hud.return_button->theme_type_variation = "SubtleButton";
  hud.response_button->theme_type_variation = "PrimaryButton";
  hud.exit_button->theme_type_variation = "ExitButton";

  hud.history = root->add<HistoryPanel>();
  // One above the menu, from which the history is opened, so it covers the menu.
  hud.history->z_index = 11;
  hud.history->hide();

  hud.save_status = _label(*root, "", 24, kMuted);
  hud.save_status->set_name("SaveStatus");
  hud.save_status->horizontal_alignment = HAlign::right;
  place(hud.save_status, 1, 1, 1, 1, -300, -96, -28, -56);
  hud.save_status->modulate.a = 0.0f;

  // Full-window cinematic layers.
  hud.curtain = full_rect(*root, "Curtain", Color(0, 0, 0, 1), MouseFilter::ignore);
  hud.memory_curtain = full_rect(*root, "MemoryCurtain", Color(0, 0, 0, 0), MouseFilter::ignore);
  hud.memory_curtain->z_index = 1;
  hud.memory_curtain->hide();

  hud.memory_caption = _label(*root, "", 36, Color(1, 1, 1, 1));
  hud.memory_caption->set_name("MemoryCaption");
  place(hud.memory_caption, 0.14f, 0.3f, 0.86f, 0.7f, 0, 0, 0, 0);
  hud.memory_caption->horizontal_alignment = HAlign::center;
  hud.memory_caption->vertical_alignment = VAlign::center;
  hud.memory_caption->autowrap_mode = Autowrap::word_smart;
  hud.memory_caption->z_index = 30;
  hud.memory_caption->hide();

  hud.click_feedback = root->add<ClickFeedback>();
  hud.click_feedback->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
  // The fallback asks for the feedback layer's size at each hint rather than storing it now, so
  // hints follow a resized window. The pointer it captures is the very widget that holds the
  // function, so the two go together.
  if (actions.feedback_bounds) {
    hud.click_feedback->layout_provider = actions.feedback_bounds;
  } else {
    ClickFeedback* feedback = hud.click_feedback;
    hud.click_feedback->layout_provider = [feedback](const std::string& text) {
      return hint_above_footer(text, feedback->size());
    };
  }

  hud.eyelids = root->add<Eyelids>();
  hud.eyelids->set_anchors_and_offsets_preset(LayoutPreset::full_rect);

  hud.ending_label = _label(*root, "谁都没说实话", 48);
  hud.ending_label->set_name("EndingLabel");
  place(hud.ending_label, 0.5f, 0.5f, 0.5f, 0.5f, -160, -36, 160, 36);
  hud.ending_label->horizontal_alignment = HAlign::center;
  hud.ending_label->vertical_alignment = VAlign::center;
  hud.ending_label->z_index = 30;
  hud.ending_label->hide();

  hud.opening_label = _label(*root, "", 36);
  hud.opening_label->set_name("OpeningLabel");
  place(hud.opening_label, 0.5f, 0.5f, 0.5f, 0.5f, -480, -90, 480, 90);
  hud.opening_label->horizontal_alignment = HAlign::center;
  hud.opening_label->vertical_alignment = VAlign::center;
  hud.opening_label->autowrap_mode = Autowrap::word_smart;
  hud.opening_label->z_index = 30;
  hud.opening_label->hide();

  // --- the skin ------------------------------------------------------------------------------
  hud.skin_theme = UISkin::load_theme(roots);
  // skin_theme itself stays null when loading fails, so callers can still tell, while the widgets
  // get the base theme. Widgets added further down, such as the inner caption, the footer and the
  // tooltip, are not yet in the tree when this runs.
  UISkin::apply(*root, hud.skin_theme ? hud.skin_theme : root->theme);

  // Sizes the skin's whole-step rule must not decide.
  set_size(hud.ending_label, 48);
  set_size(hud.opening_label, 36);
  // Set directly because set_size would raise 12 to the pixel font's minimum of 24.
  hud.speaker_label->add_theme_font_size_override("font_size", 12);
  set_size(hud.continue_button, 24);
  hud.continue_button->custom_minimum_size.y = 36;
  set_size(hud.save_status, 24);
  // The same place as at its creation, given again so that it holds whatever the skin step did.
  place(hud.save_status, 1, 1, 1, 1, -300, -96, -28, -56);
  set_size(hud.title_heading, 24);
  hud.place->add_theme_font_size_override("font_size", 12);
  set_size(hud.resume_reason, 24);
  for (auto& [bus, percent] : hud.volume_values) set_size(percent, 24);
  set_size(hud.click_feedback->tip(), 24);
  hud.speaker_label->hide();

  // --- the inner caption and the continue button's own backgrounds ---------------------------
  hud.inner_caption = root->add<InnerMonologue>();
  for (Label* l : {hud.hover_label, hud.topic_label, hud.controls_hint}) set_size(l, 24);
  // Opacity alone tells the states apart: 0.48 at rest or focused, 0.6 under the pointer, 0.72
  // pressed. These come after the skin and are overrides, so they win over its button styles. Each
  // call makes its own box, so changing one state later leaves the others alone.
  hud.continue_button->add_theme_stylebox_override("normal", continue_fill(0.48f));
  hud.continue_button->add_theme_stylebox_override("focus", continue_fill(0.48f));
  hud.continue_button->add_theme_stylebox_override("hover", continue_fill(0.6f));
  hud.continue_button->add_theme_stylebox_override("pressed", continue_fill(0.72f));
  hud.continue_button->add_theme_stylebox_override("hover_pressed", continue_fill(0.72f));

  // --- the footer stack: context line, response, continue, controls hint -----------------------
  auto* footer = root->add<VBoxContainer>("FooterStack");
  // Top and bottom offsets are equal, so the stack has no height of its own; growing towards the
  // beginning keeps its lower edge 12 pixels above the window's bottom and lets added or wrapped
  // lines push upwards.
  place(footer, 0, 1, 1, 1, 16, -12, -16, -12);
  footer->grow_vertical = GrowDirection::begin;
  footer->separation = 6;
  footer->z_index = 21;
  footer->mouse_filter = MouseFilter::ignore;
  hud.footer_stack = footer;
  hud.footer_context = _label(*footer, "", 24);
  hud.footer_context->set_name("FooterContext");
  hud.footer_context->autowrap_mode = Autowrap::word_smart;
  hud.footer_context->horizontal_alignment = HAlign::center;
  // The order of this list is the order on screen, below the context line already in the stack.
  // Any minimum width is dropped and fill is set so that each widget takes the stack's width, even
  // in a narrow window.
  for (Control* c : std::initializer_list<Control*>{hud.response_button, hud.continue_button, hud.controls_hint}) {
    move_into(c, *footer);
    c->custom_minimum_size.x = 0;
    c->size_flags_horizontal = size_fill;
  }
  hud.response_button->autowrap_mode = Autowrap::word_smart;
  hud.controls_hint->horizontal_alignment = HAlign::center;
  give_footer_plate(hud.footer_context);
  give_footer_plate(hud.controls_hint);
  hud.inner_caption->z_index = 21;
  // Only possible now: the caption is built before the footer it has to stay clear of.
  hud.inner_caption->keep_above(footer);

  // --- the tooltip: over everything, never in the pointer's way ------------------------------
  hud.tooltip = root->add<PanelContainer>("Tooltip");
  auto tooltip_fill = _style(Color(0.06f, 0.06f, 0.07f, 0.92f), 0.0f);
  tooltip_fill->set_content_margin(side_left, 8);
  tooltip_fill->set_content_margin(side_right, 8);
  tooltip_fill->set_content_margin(side_top, 4);
  tooltip_fill->set_content_margin(side_bottom, 4);
  hud.tooltip->add_theme_stylebox_override("panel", tooltip_fill);
  hud.tooltip->mouse_filter = MouseFilter::ignore;
  // Above the captions and titles at 30, and below the focus frame, which sets itself to 45.
  hud.tooltip->z_index = 40;
  hud.tooltip->hide();
  hud.tooltip_label = _label(*hud.tooltip, "", 24);
  // The label needs this as well as its panel; otherwise the tooltip beside the pointer could
  // catch the hover that brought it up.
  hud.tooltip_label->mouse_filter = MouseFilter::ignore;

  hud.focus_frame = root->add<FocusFrame>();

  // Filled last, when the three widgets are in their final places: the controls hint now sits in
  // the footer while the other two remain on the root, so the group cannot be handled through one
  // common container.
  hud.hud_group = {hud.header, hud.controls_hint, hud.save_status};
}

}  // namespace yt::game
