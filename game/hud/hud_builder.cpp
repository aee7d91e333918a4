// Builds the game's screen: every widget, its place, first text, size and stacking.
#include <cmath>

#include "engine/ui/style_box.h"
#include "game/hud/hud.h"
#include "game/hud/pixel_font.h"
#include "game/hud/widgets.h"

namespace yt::game {
namespace {

const Color kCream = Color::hex("ede4ce");
const Color kMuted = Color::hex("b5b5a3");
const Color kSpeechInk = Color::hex("263a35");
const Color kSpeakerInk = Color::hex("51665a");
const Color kFailureRed = Color::hex("a04e3d");
const Color kNoticePaper = Color::hex("e4ddc8");
const Color kPlateBorder = Color::hex("a69a78");
const Color kMenuBackdrop = Color::hex("101a17");
const Color kReadingBackdrop(0.025f, 0.035f, 0.03f, 0.88f);
const Color kPanelFill(0.075f, 0.105f, 0.11f, 0.96f);
const Color kPlateFill(0.055f, 0.085f, 0.075f, 0.94f);

std::shared_ptr<StyleBoxFlat> style(Color color, float radius) {
  auto s = std::make_shared<StyleBoxFlat>();
  s->bg_color = color;
  s->set_corner_radius_all(radius);
  s->set_content_margin(side_left, 22);
  s->set_content_margin(side_right, 22);
  s->set_content_margin(side_top, 12);
  s->set_content_margin(side_bottom, 12);
  return s;
}

Label* label(Node& parent, std::string_view text, int size, Color color = kCream) {
  auto* l = parent.add<Label>("", text);
  l->add_theme_font_size_override("font_size", pixel_font_size_for(size));
  l->add_theme_color_override("font_color", color);
  l->mouse_filter = MouseFilter::ignore;
  return l;
}

Button* button(Node& parent, std::string_view text, std::function<void()> action,
               std::vector<Connection>& keep) {
  auto* b = parent.add<Button>("", text);
  b->custom_minimum_size.y = 42;
  b->focus_mode = FocusMode::none;
  if (action) keep.push_back(b->pressed.connect(std::move(action)));
  return b;
}

ColorRect* full_rect(Node& parent, const char* name, Color color, MouseFilter filter) {
  auto* r = parent.add<ColorRect>(name, color);
  r->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
  r->mouse_filter = filter;
  return r;
}

PanelContainer* panel(Node& parent, glm::vec2 from, glm::vec2 to) {
  auto* p = parent.add<PanelContainer>();
  p->set_anchors(from.x, from.y, to.x, to.y);
  p->set_offsets(0, 0, 0, 0);
  p->add_theme_stylebox_override("panel", style(kPanelFill, 12));
  return p;
}

void shadow(Label* l) {
  l->add_theme_color_override("font_shadow_color", Color(0, 0, 0, 1));
  l->add_theme_constant_override("shadow_offset_y", 2);
}

std::shared_ptr<Theme> base_theme() {
  auto t = std::make_shared<Theme>();
  t->default_font = PixelFont::get_font();
  t->default_font_size = 24;
  t->set_color("Label", "font_color", kCream);
  t->set_color("Button", "font_color", kCream);
  t->set_color("Button", "font_hover_color", kCream);
  t->set_color("Button", "font_pressed_color", kCream);
  t->set_color("Button", "font_disabled_color", Color(0.93f, 0.89f, 0.81f, 0.4f));
  t->set_stylebox("Button", "normal", style(Color::hex("303b3b"), 8));
  t->set_stylebox("Button", "hover", style(Color::hex("51635d"), 8));
  t->set_stylebox("Button", "pressed", style(Color::hex("69786a"), 8));
  t->set_stylebox("Button", "hover_pressed", style(Color::hex("69786a"), 8));
  t->set_stylebox("Button", "disabled", style(Color(0.19f, 0.23f, 0.23f, 0.6f), 8));
  t->set_stylebox("Button", "focus", style(Color(0.65f, 0.72f, 0.59f, 0.15f), 8));
  t->set_stylebox("PanelContainer", "panel", style(kPanelFill, 12));
  // Variations of the skin.
  t->set_type_variation("SubtleButton", "Button");
  t->set_stylebox("SubtleButton", "normal", style(Color(0.03f, 0.05f, 0.045f, 0.55f), 6));
  t->set_stylebox("SubtleButton", "hover", style(Color(0.2f, 0.26f, 0.24f, 0.8f), 6));
  t->set_type_variation("PrimaryButton", "Button");
  t->set_stylebox("PrimaryButton", "normal", style(Color(0.2f, 0.27f, 0.24f, 0.92f), 8));
  t->set_stylebox("PrimaryButton", "hover", style(Color(0.31f, 0.39f, 0.34f, 0.95f), 8));
  t->set_type_variation("ExitButton", "Button");
  t->set_stylebox("ExitButton", "normal", style(Color::hex("4a2f2a"), 8));
  t->set_stylebox("ExitButton", "hover", style(Color::hex("6a4038"), 8));
  t->set_type_variation("MenuPanel", "PanelContainer");
  auto menu = style(Color(0.06f, 0.09f, 0.085f, 0.98f), 10);
  menu->set_border_width_all(2);
  menu->border_color = Color::hex("3d4a44");
  menu->set_content_margin(side_top, 22);
  menu->set_content_margin(side_bottom, 22);
  t->set_stylebox("MenuPanel", "panel", menu);
  t->set_type_variation("BubbleContinueButton", "Button");
  return t;
}

void anchor_box(Control* c, float al, float at, float ar, float ab, float l, float t, float r, float b) {
  c->set_anchors(al, at, ar, ab);
  c->set_offsets(l, t, r, b);
}

}  // namespace

int pixel_font_size_for(int requested) { return PixelFont::size_for(requested); }

void build_hud(Node& parent, Hud& hud, const HudActions& actions,
               const std::function<double(const std::string&)>& bus_volume) {
  // The buttons' connections belong to a node of the interface, so they go with it.
  struct Keeper : Node {
    std::vector<Connection> connections;
  };
  auto* keeper = parent.add<Keeper>();
  keeper->set_name("HudConnections");
  auto& connections = keeper->connections;

  // World display (behind everything).
  hud.world_layer = parent.add<CanvasLayer>("WorldLayer", -10);
  auto* display = hud.world_layer->add<TextureRect>("WorldDisplay");
  display->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
  display->stretch_mode = StretchMode::scale;
  display->texture_filter = TextureFilterMode::nearest;
  display->mouse_filter = MouseFilter::ignore;
  hud.world_display = display;
  hud.eye_view = display->add<EyeView>("EyeView");
  hud.eye_view->set_anchors_and_offsets_preset(LayoutPreset::full_rect);

  hud.ui_layer = parent.add<CanvasLayer>("ui", 1);
  auto* root = hud.ui_layer->add<Control>("Root");
  root->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
  root->mouse_filter = MouseFilter::ignore;
  root->texture_filter = TextureFilterMode::nearest;
  root->theme = base_theme();
  hud.root = root;

  hud.transition_image = root->add<TextureRect>("TransitionImage");
  hud.transition_image->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
  hud.transition_image->mouse_filter = MouseFilter::ignore;
  hud.transition_image->hide();

  // Header.
  auto* header = root->add<MarginContainer>("Header");
  anchor_box(header, 0, 0, 1, 0, 0, 0, 0, 90);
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
  label(*plate_box, "夜谈", 24);
  hud.place = label(*plate_box, "现在 · 书房", 12, kMuted);
  auto* spacer = row->add<Control>("Spacer");
  spacer->size_flags_horizontal = size_expand_fill;
  spacer->mouse_filter = MouseFilter::ignore;
  hud.return_button = button(*row, "返回现实  Esc", actions.return_memory, connections);
  hud.return_button->theme_type_variation = "SubtleButton";
  hud.return_button->z_index = 3;
  hud.return_button->size_flags_vertical = size_shrink_begin;
  hud.return_button->hide();
  hud.menu_button = button(*row, "菜单", actions.toggle_menu, connections);
  hud.menu_button->size_flags_vertical = size_shrink_begin;

  hud.controls_hint = label(*root, "右键拖动 / 方向键：转头　·　点击选择 / 空格确认", 24, kMuted);
  hud.controls_hint->autowrap_mode = Autowrap::word_smart;
  shadow(hud.controls_hint);
  anchor_box(hud.controls_hint, 0, 1, 0, 1, 30, -48, 700, -8);

  hud.hover_label = label(*root, "", 24);
  anchor_box(hud.hover_label, 0.5f, 0.5f, 0.5f, 0.5f, -180, 40, 180, 78);
  hud.hover_label->horizontal_alignment = HAlign::center;
  shadow(hud.hover_label);
  hud.hover_label->modulate.a = 0.0f;

  hud.topic_label = label(*root, "", 24);
  anchor_box(hud.topic_label, 0, 1, 1, 1, 36, -80, -36, -40);
  hud.topic_label->autowrap_mode = Autowrap::word_smart;
  hud.topic_label->modulate.a = 0.0f;

  // The comic bubble.
  auto* bubble = root->add<ComicBubble>("DialoguePanel");
  bubble->z_index = 4;
  bubble->hide();
  hud.dialogue_panel = bubble;
  auto* bubble_box = bubble->add<VBoxContainer>();
  bubble_box->separation = 0;
  bubble_box->mouse_filter = MouseFilter::ignore;
  auto* speaker_row = bubble_box->add<HBoxContainer>();
  speaker_row->hide();
  hud.speaker_label = label(*speaker_row, "", 12, kSpeakerInk);
  hud.speaker_label->hide();
  hud.speech_label = label(*bubble_box, "", 24, kSpeechInk);
  hud.speech_label->autowrap_mode = Autowrap::word_smart;
  hud.speech_label->size_flags_vertical = size_expand_fill;

  // Footer stack: context line, response, continue and the controls hint.
  auto* footer = root->add<VBoxContainer>("FooterStack");
  anchor_box(footer, 0, 1, 1, 1, 120, -220, -120, -16);
  footer->separation = 6;
  footer->alignment = BoxAlignment::end;
  footer->z_index = 21;
  footer->mouse_filter = MouseFilter::ignore;
  hud.footer_stack = footer;
  hud.footer_context = label(*footer, "", 24);
  hud.footer_context->autowrap_mode = Autowrap::word_smart;
  hud.footer_context->horizontal_alignment = HAlign::center;
  shadow(hud.footer_context);
  hud.response_button = button(*footer, "", actions.choose_response, connections);
  hud.response_button->theme_type_variation = "PrimaryButton";
  hud.response_button->autowrap_mode = Autowrap::word_smart;
  hud.response_button->hide();
  hud.continue_button = button(*footer, "继续", actions.next_line, connections);
  hud.continue_button->custom_minimum_size.y = 36;
  {
    auto fill = [](float a) {
      auto s = std::make_shared<StyleBoxFlat>();
      s->bg_color = Color(0.025f, 0.035f, 0.03f, a);
      s->set_corner_radius_all(6);
      s->set_content_margin_all(4);
      return s;
    };
    hud.continue_button->add_theme_stylebox_override("normal", fill(0.48f));
    hud.continue_button->add_theme_stylebox_override("focus", fill(0.48f));
    hud.continue_button->add_theme_stylebox_override("hover", fill(0.6f));
    hud.continue_button->add_theme_stylebox_override("pressed", fill(0.72f));
  }
  hud.continue_button->size_flags_horizontal = size_shrink_center;
  hud.continue_button->custom_minimum_size.x = 160;
  hud.continue_button->hide();
  root->remove_child(hud.controls_hint).release();
  footer->add_child(std::unique_ptr<Node>(hud.controls_hint));
  hud.controls_hint->set_anchors(0, 0, 0, 0);
  hud.controls_hint->set_offsets(0, 0, 0, 0);
  hud.controls_hint->horizontal_alignment = HAlign::center;

  // Reading.
  hud.document_backdrop = full_rect(*root, "DocumentBackdrop", kReadingBackdrop, MouseFilter::stop);
  hud.document_backdrop->hide();
  if (actions.reading_backdrop_click)
    connections.push_back(hud.document_backdrop->gui_input.connect([f = actions.reading_backdrop_click](const InputEvent& e) {
      if (e.kind == InputKind::mouse_button && e.pressed) f();
    }));
  hud.document_slot = root->add<Control>("DocumentSlot");
  hud.document_slot->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
  hud.document_slot->mouse_filter = MouseFilter::ignore;

  // The notice of the last step.
  hud.notice_backdrop = full_rect(*root, "NoticeBackdrop", Color(0, 0, 0, 0.7f), MouseFilter::stop);
  hud.notice_backdrop->z_index = 19;
  hud.notice_backdrop->hide();
  hud.notice_panel = panel(*root, {0.18f, 0.15f}, {0.82f, 0.5f});
  {
    auto s = style(kNoticePaper, 0);
    hud.notice_panel->add_theme_stylebox_override("panel", s);
  }
  hud.notice_panel->z_index = 20;
  hud.notice_panel->mouse_filter = MouseFilter::ignore;
  hud.notice_panel->hide();
  auto* notice_box = hud.notice_panel->add<VBoxContainer>();
  notice_box->separation = 12;
  label(*notice_box, "通知原截图 · 路线补充", 24, kSpeechInk);
  auto* message = label(*notice_box, "去客运码头顺着大路走，别走下坡那条。到了回我一下。", 24, kSpeechInk);
  message->autowrap_mode = Autowrap::word_smart;
  hud.notice_status = label(*notice_box, "发送失败（未送达）", 24, kFailureRed);
  auto* palm = notice_box->add<ColorRect>("NoticeCorner", Color::hex("8b7664"));
  palm->custom_minimum_size = {144, 44};
  palm->size_flags_horizontal = size_shrink_end;
  palm->mouse_filter = MouseFilter::ignore;
  for (int i = 0; i < 4; ++i) {
    auto* finger = palm->add<ColorRect>("Finger", Color::hex("9c8570"));
    const float y = (i % 2 == 0) ? -8.0f : -12.0f;
    finger->set_anchors(0, 0, 0, 0);
    finger->set_offsets(4.0f + 27.0f * i, y, 4.0f + 27.0f * i + 23.0f, y + 20.0f);
    finger->mouse_filter = MouseFilter::ignore;
  }
  palm->hide();
  hud.notice_corner = palm;

  // The pause menu.
  hud.menu_backdrop = full_rect(*root, "MenuBackdrop", kMenuBackdrop, MouseFilter::stop);
  hud.menu_backdrop->z_index = 9;
  hud.menu_backdrop->hide();
  auto* menu = root->add<PanelContainer>("Menu");
  menu->set_anchors(0.32f, 0.1f, 0.68f, 0.1f);
  menu->set_offsets(0, 0, 0, 0);
  menu->theme_type_variation = "MenuPanel";
  menu->z_index = 10;
  menu->hide();
  hud.menu = menu;
  auto* menu_box = menu->add<VBoxContainer>();
  menu_box->separation = 10;
  auto* heading = label(*menu_box, "暂歇片刻", 36);
  heading->horizontal_alignment = HAlign::center;
  button(*menu_box, "继续", actions.toggle_menu, connections);
  hud.resume_button = button(*menu_box, "继续上次进度", actions.resume_checkpoint, connections);
  hud.resume_button->disabled = true;
  hud.resume_reason = label(*menu_box, "还没有可恢复的自动存档", 24, kMuted);
  hud.resume_reason->horizontal_alignment = HAlign::center;
  button(*menu_box, "视线回正", actions.reset_view, connections);
  button(*menu_box, "新游戏（清除当前进度）", actions.new_game, connections);
  const std::pair<const char*, const char*> rows[] = {
      {"配乐", "Music"}, {"环境", "Ambience"}, {"音效", "SFX"}, {"配音", "Dialogue"}};
  for (const auto& [name, bus] : rows) {
    auto* r = menu_box->add<HBoxContainer>();
    r->separation = 12;
    auto* n = label(*r, name, 24);
    n->custom_minimum_size.x = 72;
    auto* slider = r->add<HSlider>(std::string("Volume") + bus);
    slider->min_value = 0.0;
    slider->max_value = 1.0;
    slider->step = 0.05;
    slider->size_flags_horizontal = size_expand_fill;
    slider->size_flags_vertical = size_shrink_center;
    const double v = bus_volume ? bus_volume(bus) : 1.0;
    slider->set_value_no_signal(v);
    hud.volume_sliders[bus] = slider;
    if (actions.volume_changed)
      connections.push_back(slider->value_changed.connect(
          [f = actions.volume_changed, b = std::string(bus)](double value) { f(value, b); }));
    auto* pct = label(*r, std::to_string(static_cast<int>(std::lround(v * 100))) + "%", 24, kMuted);
    pct->horizontal_alignment = HAlign::right;
    pct->custom_minimum_size.x = 48;
    hud.volume_values[bus] = pct;
  }
  hud.filter_toggle = menu_box->add<CheckButton>("FilterToggle", "复古粗像素滤镜");
  hud.filter_toggle->toggle_mode = true;
  if (actions.filter_toggled)
    connections.push_back(hud.filter_toggle->toggled.connect([f = actions.filter_toggled](bool on) { f(on); }));
  auto* exit = button(*menu_box, "离开游戏", actions.quit, connections);
  exit->theme_type_variation = "ExitButton";

  hud.save_status = label(*root, "", 24, kMuted);
  hud.save_status->horizontal_alignment = HAlign::right;
  anchor_box(hud.save_status, 1, 1, 1, 1, -300, -96, -28, -56);
  hud.save_status->modulate.a = 0.0f;

  hud.curtain = full_rect(*root, "Curtain", Color(0, 0, 0, 1), MouseFilter::ignore);
  hud.memory_curtain = full_rect(*root, "MemoryCurtain", Color(0, 0, 0, 0), MouseFilter::ignore);
  hud.memory_curtain->z_index = 1;
  hud.memory_curtain->hide();

  hud.memory_caption = label(*root, "", 36, Color(1, 1, 1, 1));
  anchor_box(hud.memory_caption, 0.14f, 0.3f, 0.86f, 0.7f, 0, 0, 0, 0);
  hud.memory_caption->horizontal_alignment = HAlign::center;
  hud.memory_caption->vertical_alignment = VAlign::center;
  hud.memory_caption->autowrap_mode = Autowrap::word_smart;
  hud.memory_caption->z_index = 30;
  hud.memory_caption->hide();

  hud.click_feedback = root->add<ClickFeedback>();
  hud.click_feedback->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
  hud.click_feedback->z_index = 30;

  hud.eyelids = root->add<Eyelids>();
  hud.eyelids->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
  hud.eyelids->z_index = 20;

  hud.ending_label = label(*root, "谁都没说实话", 48);
  anchor_box(hud.ending_label, 0.5f, 0.5f, 0.5f, 0.5f, -160, -36, 160, 36);
  hud.ending_label->horizontal_alignment = HAlign::center;
  hud.ending_label->vertical_alignment = VAlign::center;
  hud.ending_label->z_index = 30;
  hud.ending_label->hide();

  hud.opening_label = label(*root, "", 36);
  anchor_box(hud.opening_label, 0.5f, 0.5f, 0.5f, 0.5f, -480, -90, 480, 90);
  hud.opening_label->horizontal_alignment = HAlign::center;
  hud.opening_label->vertical_alignment = VAlign::center;
  hud.opening_label->autowrap_mode = Autowrap::word_smart;
  hud.opening_label->z_index = 30;
  hud.opening_label->hide();

  hud.inner_caption = root->add<InnerMonologue>();
  anchor_box(hud.inner_caption, 0.12f, 1, 0.88f, 1, 0, -250, 0, -150);
  hud.inner_caption->z_index = 21;

  hud.hud_group = {hud.header, hud.controls_hint, hud.save_status};
}

}  // namespace yt::game
