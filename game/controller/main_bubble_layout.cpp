// Where the comic bubble, the click hints, the footer's context line and the notice go each
// frame: the world's figures and objects projected into window rectangles, the free space
// around them and the controls, and the rules of each kind of text.
#include <cmath>

#include "engine/core/log.h"
#include "engine/platform/app.h"
#include "engine/scene/camera3d.h"
#include "engine/scene/offscreen_view.h"
#include "engine/ui/ui_tree.h"
#include "game/controller/game_controller.h"
#include "game/documents/document_reader.h"
#include "game/guidance/player_guidance.h"
#include "game/hud/placement/auxiliary_layout.h"
#include "game/hud/placement/layout_rects.h"
#include "game/hud/widgets.h"
#include "game/touch/mobile_controls.h"
#include "game/world/world.h"

namespace yt::game {

namespace {

// Turns the camera's view of the world and the present state of the HUD into places for text that
// must not cover figures or controls. The bubble and the click hints both refresh the shared
// projection through _prepare_projection_cache before using it, so they keep clear of the same
// obstacles. The footer and the notice need no projection: each settles its texts and width first
// and only then asks for its height. The notice reads the inner caption's and the footer's
// rectangles as they stand, so it depends on where those were last laid out.
VariantArray rect_variant(const Rect2& r) {
  return {static_cast<double>(r.left()), static_cast<double>(r.top()), static_cast<double>(r.size.x),
          static_cast<double>(r.size.y)};
}

// The control's address serves as its key: unique among live controls and stable while this one
// lives, but different from run to run.
std::string control_id(const Control& c) { return std::to_string(reinterpret_cast<std::uintptr_t>(&c)); }

// Accepts null, so callers can list controls that may not exist. A control under a hidden parent
// counts as hidden too.
bool shows(const Control* c) { return c && c->is_visible_in_tree(); }

// Leaves the placer's reasoning on the bubble as metadata. The two protection entries are written
// only after a search; without one the bubble keeps those of the last search.
void write_diagnostics(ComicBubble& bubble, const BubblePlacement& p) {
  bubble.set_meta("speaker_placement", p.speaker_placement);
  bubble.set_meta("anchor_target", p.anchor_target);
  bubble.set_meta("anchor_policy", p.anchor_policy);
  bubble.set_meta("layout_fit", p.fit);
  // Indexed by the edge's numeric value, so the order here has to match the enum: 0 gives "left",
  // 3 gives "bottom".
  static const char* const kEdges[] = {"left", "right", "top", "bottom"};
  bubble.set_meta("edge_side", p.at_edge ? kEdges[static_cast<int>(p.edge)] : "");
  if (!p.searched) return;
  VariantDict interactive;
  for (const auto& [id, r] : p.interactive_protection) interactive[id] = rect_variant(r);
  bubble.set_meta("interactive_protection", std::move(interactive));
  VariantDict actors;
  for (const auto& [id, rects] : p.actor_protection) {
    VariantArray list;
    for (const Rect2& r : rects) list.emplace_back(rect_variant(r));
    actors[id] = std::move(list);
  }
  bubble.set_meta("actor_protection", std::move(actors));
}

}  // namespace

// Hands the placer's projection pointers into world_, not copies, so the world's actors and props
// must outlive its use of them.
void GameController::_prepare_projection_cache() {
  ActorProjection& projection = bubble_placer_.projection();
  // The table is merged only while the projection has none, so the JSON is not read again on each
  // call. Bad entries are logged and do not stop the rest of the setup.
  if (projection.silhouettes().empty() && silhouettes_.is_object() && !silhouettes_.empty()) {
    SilhouetteTable table;
    std::vector<std::string> errors;
    merge_silhouettes(table, silhouettes_, "data/actor-silhouettes.json", &errors);
    for (const std::string& e : errors) log::warn("silhouettes: " + e);
    projection.set_silhouettes(std::move(table));
  }
  ProjectionInputs in;
  in.frame = app_.frame_count();
  in.camera = camera_;
  in.view_size = glm::vec2(pixel_world_->size());
  in.display = hud_.world_display->global_rect();
  // The camera has to use the same pixel size as in.view_size, or its projected points would
  // belong to another viewport than the one the inputs describe.
  camera_->viewport_size = in.view_size;
  in.world.actors = &world_->actors;
  in.world.props = &world_->props;
  in.world.room = world_->room;
  in.world.memory_scene = world_->memory_scene;
  in.world.scene_id = world_->scene_id;
  Room* room = world_;
  in.world.speech_bounds = [room](const std::string& actor, bool whole) { return room->speech_bounds(actor, whole); };
  projection.prepare(in);
}

// Gathers what the placer needs into a BubbleFrame, lets it choose a rectangle, then applies the
// answer to the name row, the document, the bubble's box, its tail and its opacity.
void GameController::_place_bubble() {
  ComicBubble* bubble = hud_.dialogue_panel;
  if (!bubble->visible()) return;
  if (hud_.notice_panel->visible() || _is_inner_line() || !caption_visible) {
    // Hidden by opacity and not by visible(), because the check above returns for an invisible
    // bubble: this way a later call still gets through and can bring it back.
    bubble->modulate.a = 0.0f;
    return;
  }
  _prepare_projection_cache();

  Label* speech = hud_.speech_label;
  const int text_size = text_px(24);
  if (!speech->has_theme_font_size_override("font_size") || speech->get_theme_font_size("font_size") != text_size)
    speech->add_theme_font_size_override("font_size", text_size);
  // Uses the label's own font, and frame.text_size below carries the size just set on it, so the
  // text is measured as it will be drawn.
  const FontTextMeasure measure(speech->get_theme_font("font"));

  BubbleFrame frame;
  frame.window = ui_tree_->size();
  // Set only when the touch overlay reports a real area; an empty rectangle would leave no room to
  // place anything in.
  if (touch_controls() && touch_controls()->safe_rect().has_area()) frame.overlay_safe = touch_controls()->safe_rect();
  frame.speaker = bubble_speaker;
  frame.text = speech->text();
  frame.text_size = text_size;
  frame.document_open = document_shown();
  if (frame.document_open && document_panel_) {
    frame.document_rect = document_panel_->global_rect();
    frame.document_bottom_anchor = document_panel_->anchor(side_bottom);
    frame.document_bottom_offset = document_panel_->offset(side_bottom);
  }
  for (Control* c : {static_cast<Control*>(hud_.title_plate), static_cast<Control*>(hud_.menu_button),
                     static_cast<Control*>(hud_.return_button), static_cast<Control*>(hud_.continue_button)})
    if (shows(c)) frame.controls.push_back({control_id(*c), c->global_rect()});
  // The touch overlay's own buttons stand for the return and continue buttons on a touch
  // screen and are kept clear the same way.
  if (MobileControls* touch = touch_controls())
    for (Control* c : {static_cast<Control*>(touch->back_button()), static_cast<Control*>(touch->action_button())})
      if (shows(c)) frame.controls.push_back({control_id(*c), c->global_rect()});
  frame.continue_visible = hud_.continue_button->visible();
  frame.continue_rect = hud_.continue_button->global_rect();
  // Cleared before measuring, since a minimum set earlier would otherwise be counted into
  // bubble_minimum.
  bubble->custom_minimum_size = glm::vec2(0.0f);
  frame.bubble_minimum = bubble->get_combined_minimum_size();

  const BubblePlacement placed = bubble_placer_.place(frame, measure);
  write_diagnostics(*bubble, placed);
  // A bubble at the window's edge says whose line it is; its placement counted the name's row.
  const bool named = placed.shown && placed.at_edge;
  if (named && hud_.speaker_label->text() != placed.name) hud_.speaker_label->set_text(placed.name);
  // The name is scaled only when it is shown at an edge; in the other case the row is hidden
  // below.
  const int name_size = named ? text_px(kEdgeNameSize) : 12;
  if (hud_.speaker_label->get_theme_font_size("font_size") != name_size)
    hud_.speaker_label->add_theme_font_size_override("font_size", name_size);
  hud_.speaker_row->set_visible(named);
  hud_.speaker_label->set_visible(named);
  if (!placed.shown) {
    bubble->modulate.a = 0.0f;
    return;
  }
  // The frame carried the panel's bottom anchor and offset; when the placer returns another
  // anchor, the open document is resized to fit the chosen arrangement.
  if (placed.document_bottom_anchor && document_panel_) document_panel_->set_anchor(side_bottom, *placed.document_bottom_anchor);
  bubble->set_anchors(0, 0, 0, 0);
  bubble->set_size(placed.rect.size);
  // The placer answers in window coordinates, but offsets are relative to the parent. Setting the
  // global position first lets position() give the same spot in the parent's terms.
  bubble->set_global_position(placed.rect.position);
  // set_size keeps at least the content's minimum, which the wrapped speech text measured at
  // its width of the last frame; the offsets ask for the placed size, and the layout grows it
  // only by what the text needs at its new width.
  const glm::vec2 local = bubble->position();
  bubble->set_offsets(local.x, local.y, local.x + placed.rect.size.x, local.y + placed.rect.size.y);
  bubble->point_to(placed.target, placed.tail, placed.narration);

  BubbleOpacityState o;
  o.paused = paused;
  o.menu_open = hud_.menu->visible();
  o.black_ending = black_ending;
  o.transition_image = hud_.transition_image->visible();
  o.memory_entry = memory_entry_active;
  o.memory_caption_visible = hud_.memory_caption->visible();
  o.memory_caption_opacity = hud_.memory_caption->modulate.a;
  // Both alphas dim the curtain, so they multiply: 0.5 and 0.5 make an opacity of 0.25.
  o.curtain_opacity = hud_.curtain->color.a * hud_.curtain->modulate.a;
  o.document_open = frame.document_open;
  o.fit = placed.fit;
  bubble->modulate.a = bubble_opacity(o);
}

// Collects everything a hint must not cover into one list and leaves the search for a free spot to
// hint_bounds.
Rect2 GameController::_feedback_bounds(const std::string& text, int font_size) {
  // Before its first layout the feedback layer has no width, so the whole window stands in for it.
  const glm::vec2 screen = hud_.click_feedback->size().x > 0 ? hud_.click_feedback->size() : ui_tree_->size();
  std::vector<Rect2> blocked;
  // While paused the figures and objects add no obstacles, and the projection is not refreshed.
  if (!paused) {
    _prepare_projection_cache();
    ActorProjection& projection = bubble_placer_.projection();
    for (const auto& [id, actor] : world_->actors)
      for (const Rect2& r : body_obstacles(projection.actor_rects(id), kBodyMargin)) blocked.push_back(r);
    for (const auto& [id, r] : projection.interactive_rects()) blocked.push_back(r);
  }
  // The reader's slot is null when no document is open; shows() turns null away.
  const Control* grown[] = {reader_open_ ? document_panel_ : nullptr, hud_.menu, hud_.inner_caption, hud_.footer_stack,
                            hud_.notice_panel};
  for (const Control* c : grown)
    if (shows(c)) blocked.push_back(c->global_rect().grow(8.0f));
  // Visibility alone is not enough here: _place_bubble hides the bubble by setting its opacity to
  // 0, and an unseen bubble must not push hints aside.
  if (shows(hud_.dialogue_panel) && hud_.dialogue_panel->modulate.a > 0.1f)
    blocked.push_back(hud_.dialogue_panel->global_rect().grow(8.0f));
  const Control* plain[] = {hud_.title_plate, hud_.menu_button, hud_.return_button, hud_.controls_hint,
                            hud_.save_status};
  // The opacity test matters for the save status, which _place_auxiliary_text keeps at opacity 0
  // while it may still count as visible.
  for (const Control* c : plain)
    if (shows(c) && c->modulate.a > 0.1f) blocked.push_back(c->global_rect());
  // While a paper is read the guidance's tip shows itself instead of through the footer.
  if (const Label* tip = guidance() ? guidance()->tip() : nullptr; shows(tip) && tip->modulate.a > 0.1f)
    blocked.push_back(tip->global_rect());
  if (shows(hud_.continue_button)) blocked.push_back(hud_.continue_button->global_rect().grow(4.0f));
  if (MobileControls* touch = touch_controls())
    for (const Control* c : {static_cast<const Control*>(touch->back_button()), static_cast<const Control*>(touch->action_button())})
      if (shows(c)) blocked.push_back(c->global_rect().grow(4.0f));
  const FontTextMeasure measure(hud_.speech_label->get_theme_font("font"));
  return hint_bounds(screen, blocked, measure, text, font_size);
}

// Chooses the footer's context line and the visibility of its rows, then sizes the stack from the
// bottom of the window upwards.
void GameController::_place_auxiliary_text() {
  const glm::vec2 window = ui_tree_->size();
  const bool footer_shown = !paused && !document_shown() && !opening_active && !memory_intro_sequence &&
                            !final_sentence && !black_ending && !hud_.transition_image->visible();
  hud_.footer_stack->set_visible(footer_shown);

  FooterContextInput in;
  in.selection_pending = !pending_object.empty();
  if (in.selection_pending) in.selected_name = std::string(data_->object_name(pending_object));
  // While a line sequence plays, its silent stage directions count as lines on show: the idle
  // texts (hover, save notice, topic) and the controls hint wait for the sequence to end.
  const bool sequence_on = dialogue_shown() || !lines.empty();
  in.bubble_visible = sequence_on;
  Label* tip = guidance() ? guidance()->tip() : nullptr;
  in.guidance_tip_visible = tip && tip->visible();
  if (in.guidance_tip_visible) in.guidance_tip = tip->text();
  in.save_status = hud_.save_status->text();
  in.hover = hover_text_;
  in.topic_visible = hud_.topic_label->visible();
  // The label's own text wins; topic_text_ is used only while the label is empty.
  in.topic = hud_.topic_label->text().empty() ? topic_text_ : hud_.topic_label->text();
  const std::string context = footer_context_text(in);
  const bool inner_shown = hud_.inner_caption->visible();
  const bool notice_open = hud_.notice_panel->visible();
  if (hud_.footer_context->text() != context) hud_.footer_context->set_text(context);
  // The inner caption and the notice each silence the context line, even when there is text for
  // it.
  hud_.footer_context->set_visible(!context.empty() && !inner_shown && !notice_open);

  // Their texts reach the screen only through the context line.
  for (Control* c : {static_cast<Control*>(hud_.topic_label), static_cast<Control*>(hud_.hover_label),
                     static_cast<Control*>(hud_.save_status)})
    c->modulate.a = 0.0f;

  hud_.controls_hint->set_visible(footer_shown && !sequence_on && !inner_shown &&
                                  !hud_.response_button->visible() && !notice_open &&
                                  !(guidance() && guidance()->operation_active()));

  // In a window 1280 wide the rows ask for 1216, while the stack set below runs from 16 to 1264
  // and is 1248 wide. The clamp keeps a window under 64 wide from asking for a negative width.
  const float inner_width = std::max(0.0f, window.x - 32.0f - 32.0f);
  for (Control* c : {static_cast<Control*>(hud_.response_button), static_cast<Control*>(hud_.continue_button)})
    c->custom_minimum_size.x = 0.0f;
  for (Control* c : {static_cast<Control*>(hud_.footer_context), static_cast<Control*>(hud_.controls_hint)})
    c->custom_minimum_size.x = inner_width;

  VBoxContainer* footer = hud_.footer_stack;
  // Read only after the texts, visibility and minimum widths above are settled, since they decide
  // how tall the stack must be.
  const float height = footer->get_combined_minimum_size().y;
  // With zero anchors the offsets are plain window coordinates. _place_inner_caption reads the top
  // offset as such, so other anchors would misplace the caption.
  footer->set_anchors(0, 0, 0, 0);
  // For a window 720 high and a stack of 60, the top is 648 and the bottom 708.
  footer->set_offsets(16.0f, window.y - 12.0f - height, window.x - 16.0f, window.y - 12.0f);
}

// A click beside the paper closes nothing; it only tells the player how to put the paper back.
void GameController::_reading_backdrop_click() {
  hud_.click_feedback->hint("正在阅读，可按 Esc 或点击放回。", pointer_);
}

// Points at the button's centre and not at the pointer, because a button can also be pressed from
// the keyboard.
void GameController::_photo_zoom_feedback(Button* button) {
  if (!document_panel_ || !button) return;
  hud_.click_feedback->hint(photo_zoom_hint(document_panel_->photo_scale()), button->global_rect().center());
}

// Call once for a panel: each call adds another set of connections, and one press would then raise
// the hint several times.
void GameController::connect_photo_zoom_feedback() {
  if (!document_panel_) return;
  for (Button* b : {document_panel_->fit_button(), document_panel_->actual_size_button(), document_panel_->zoom_out_button(),
                    document_panel_->zoom_in_button()})
    if (b) connections_.push_back(b->pressed.connect([this, b] { _photo_zoom_feedback(b); }));
}

void GameController::_layout_notice() {
  PanelContainer* panel = hud_.notice_panel;
  // Set before the early return, so that the backdrop goes away together with the panel.
  hud_.notice_backdrop->set_visible(panel->visible() && !black_ending && !final_sentence);
  if (!panel->visible()) return;
  const glm::vec2 window = ui_tree_->size();
  NoticeLayoutInput in;
  in.window = window;
  in.offset = notice_offset;
  const float width = std::min(kNoticeMaximumWidth, window.x - 48.0f);
  panel->set_anchors(0, 0, 0, 0);
  // The width is fixed before the height is read, because wrapped text grows taller as it gets
  // narrower. A window 600 wide allows at most 552.
  panel->custom_minimum_size.x = width;
  in.content_height = panel->get_combined_minimum_size().y;
  in.caption_visible = hud_.inner_caption->visible();
  in.caption_top = hud_.inner_caption->global_rect().top();
  in.footer_top = hud_.footer_stack->global_rect().top();
  const Rect2 r = notice_rect(in);
  panel->set_offsets(r.left(), r.top(), r.right(), r.bottom());
}

}  // namespace yt::game
