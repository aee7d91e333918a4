// Documents and the phone: opening them from the study, reading lines over them, closing.
#include "engine/core/log.h"
#include "engine/scene/sprite3d.h"
#include "engine/ui/ui_tree.h"
#include "game/audio/dialogue_voice.h"
#include "game/audio/soundscape.h"
#include "game/controller/game_controller.h"
#include "game/documents/document_reader.h"
#include "game/hud/widgets.h"
#include "game/world/dress_surface_passes.h"
#include "game/world/world.h"

namespace yt::game {

// Runs the reader panel through its uses: papers, phone records, the phone's home page and the
// practice record. Opening any of them silences the current line, stops the turning and switches
// the sound to reading; _close_document reverses this and lets the story decide what follows.
// reader_open_ says whether the panel is in use and active_document what it holds: empty on the
// phone's home page, "_practice_record" for the record the story does not track.
void GameController::set_reader_geometry(float left, float right, float top, float bottom) {
  if (document_panel_) document_panel_->set_geometry(left, right, top, bottom);
}

// Fits the panel to the document and the current step, fills it, then starts the lines or voice
// that go with it.
void GameController::_show_document(const Effect& effect) {
  // A player on the keyboard who chose a record from a tab or a card stays on the phone's
  // controls: the open record's tab takes the focus the freed one had.
  bool focus_on_phone = false;
  // Climbs from the focused control through its parents. It must run before _set_phone_tabs, which
  // frees the old tabs and the focus with them.
  for (const Control* c = ui_tree_->focus_owner(); c && !focus_on_phone; c = c->parent_control())
    focus_on_phone = c == document_panel_->phone();
  pending_object.clear();
  _cancel_line_audio();
  _stop_turning();
  soundscape_->set_reading(true);
  active_document = effect.document;
  world_->newspaper_read = story_->has_seen_document("newspaper");
  if (active_document == "newspaper") run_document_clarity(*world_);
  const StepRecord step = story_->current_step();
  // Later cases override earlier ones: a newspaper starts with the bottom at 0.87, gets 0.73, and
  // ends at 0.65 when lines are read over it, which leaves room below.
  float l = 0.19f, r = 0.81f, t = 0.12f, b = 0.87f;
  if (active_document == "photo") l = 0.08f, r = 0.92f;
  if (active_document == "chat" || active_document == "call") l = 0.332f, r = 0.668f, t = 0.025f, b = 0.975f;
  if (active_document == "newspaper") t = 0.24f, b = 0.73f;
  if (active_document == "medical") l = 0.22f, r = 0.78f, t = 0.17f, b = 0.77f;
  const bool photo_lines = active_document == "photo" && step.id == "P02";
  if (photo_lines) b = 0.78f;
  // At most one companion is chosen: the photo's step lines, the medical paper's voice, or the
  // step's reading lines. This test leaves out the first two.
  const bool read_lines =
      step.target == active_document && !step.read_lines.empty() && !photo_lines && active_document != "medical";
  if (read_lines) b = 0.65f;
  set_reader_geometry(l, r, t, b);
  document_panel_->show();
  reader_open_ = true;
  hud_.click_feedback->clear_mark();  // the mark of the pick is drawn above every panel
  document_panel_->photo_column()->set_visible(active_document == "photo");
  hud_.dialogue_panel->hide();
  hover_text_.clear();
  document_panel_->present(active_document, effect.title, effect.body,
                   active_document == "photo" ? "assets/documents/five-friends.png" : std::string());
  const bool phone_record = active_document == "chat" || active_document == "call";
  if (phone_record) {
    _show_phone_screen();
    document_panel_->tabs_row()->show();
    document_panel_->phone()->show_document(active_document, effect.body);
  } else {
    // The panel is shared, so a paper opened after a phone record has to undo the phone's layout.
    document_panel_->phone()->hide();
    _set_phone_layout(false);
  }
  _set_phone_tabs(phone_record, focus_on_phone);
  _refresh_controls();
  if (photo_lines) {
    // In this step the lines stand in for the photo's own text and notes, which are hidden.
    document_panel_->set_body_visible(false);
    document_panel_->notes_area()->hide();
    _show_lines(step.lines, [this] { _refresh_controls(); });
  } else if (active_document == "medical") {
    voice_->play_id("locked_appendix_medical_inner");
  } else if (read_lines) {
    _show_lines(step.read_lines, [this] { _refresh_controls(); });
  }
}

void GameController::_show_phone() {
  pending_object.clear();
  _cancel_line_audio();
  _stop_turning();
  soundscape_->set_reading(true);
  // With no document named, _set_phone_tabs marks no tab as pressed.
  active_document.clear();
  set_reader_geometry(0.332f, 0.668f, 0.025f, 0.975f);
  document_panel_->show();
  reader_open_ = true;
  hud_.click_feedback->clear_mark();
  document_panel_->photo_column()->hide();
  hud_.dialogue_panel->hide();
  hover_text_.clear();
  document_panel_->present("", "", "聊天截图和通话原截图保存在同一组资料里。");
  document_panel_->body_label()->set_text("聊天截图和通话原截图保存在同一组资料里。\n\n选择上方的一份查看。");
  _show_phone_screen();
  document_panel_->phone()->show_home();
  // On the home page the records are chosen from its cards, not from the tabs.
  _set_phone_tabs(true);
  document_panel_->tabs_row()->hide();
  _refresh_controls();
}

void GameController::_set_phone_layout(bool on) { document_panel_->set_phone_layout(on); }

// The phone shows its own content, so the parts of the paper's page are hidden. Both the home page
// and the records pass through here.
void GameController::_show_phone_screen() {
  document_panel_->phone()->show();
  _set_phone_layout(true);
  document_panel_->set_body_visible(false);
  document_panel_->title_label()->hide();
  document_panel_->rule()->hide();
  document_panel_->carrier_label()->hide();
}

// Rebuilds the tabs from nothing on each call; with build false it only clears them.
void GameController::_set_phone_tabs(bool build, bool focus_tab) {
  HBoxContainer* row = document_panel_->tabs_row();
  // A tab may be the one being pressed right now: free them after the frame, out of sight now.
  for (const auto& child : row->children()) {
    child->queue_free();
    if (auto* c = dynamic_cast<Control*>(child.get())) c->hide();
  }
  // Freed tabs live until the frame ends; dropping their connections keeps them from switching the
  // document meanwhile.
  tab_connections_.clear();
  if (!build) return;
  for (const auto& [id, text] : {std::pair<const char*, const char*>{"chat", "聊天截图"}, {"call", "通话原截图"}}) {
    auto* tab = row->add<Button>(std::string("Tab_") + id);
    tab->set_text(text);
    tab->toggle_mode = true;
    // Set without the signal, which would otherwise ask to open the document already on show.
    tab->set_pressed_no_signal(active_document == id);
    PhoneEvidence::style_control(*tab);
    // The callback runs long after this loop, so it holds its own copy of the id.
    const std::string doc = id;
    tab_connections_.push_back(tab->pressed.connect([this, doc] { _switch_document(doc); }));
    if (focus_tab && active_document == id) tab->grab_focus();
  }
}

void GameController::_show_memory_record() {
  // Noted before _show_document hides the dialogue panel, so that closing the record can put back
  // exactly what was on show.
  const bool was_shown = dialogue_shown();
  modal_return = [this, was_shown] {
    hud_.dialogue_panel->set_visible(was_shown);
    if (was_shown) _render_line(false);
    _refresh_controls();
  };
  std::string text;
  // The body is gathered from the labels on the paper in the world, with a blank line between
  // them. Without that prop the record opens empty.
  if (auto it = world_->props.find("paper"); it != world_->props.end()) {
    it->second->visit([&](Node& n) {
      if (auto* label = dynamic_cast<Label3D*>(&n)) {
        if (!text.empty()) text += "\n\n";
        text += label->text();
      }
    });
  }
  Effect e;
  e.kind = EffectKind::document;
  e.document = "_practice_record";
  e.title = "猜牌练习记录";
  e.body = text;
  _show_document(e);
}

// The story may answer with something other than a document, and that goes the way of any other
// effect.
void GameController::_open_document(const std::string& id) {
  const Effect e = story_->open_document(id);
  if (e.kind == EffectKind::document)
    _show_document(e);
  else
    _handle_effect(e);
}

void GameController::_switch_document(const std::string& id) {
  // The story closes one document before it opens the next. On the phone's home page none may be
  // open, and this step is skipped.
  if (!story_->open_document_id().empty()) story_->close_document(story_->open_document_id());
  _open_document(id);
}

// While lines run over a document, a request to close moves to the next line and the reader stays.
// The photo in step P02 is the exception: its lines are dropped and it closes at once.
void GameController::_close_document() {
  if (!reader_open_) return;
  if (!lines.empty() && dialogue_shown()) {
    if (active_document == "photo" && story_->current_step_id() == "P02") {
      hud_.dialogue_panel->hide();
      lines.clear();
      // Emptied with the lines, so the callback meant for their end does not run.
      line_done = {};
    } else {
      _next_line();
      return;
    }
  }
  _cancel_line_audio();
  document_panel_->hide();
  reader_open_ = false;
  soundscape_->set_reading(false);
  set_reader_geometry(0.19f, 0.81f, 0.12f, 0.87f);
  // Emptied before the story answers, because what follows may open another document, whose name
  // must not be wiped afterwards.
  const std::string closed = std::exchange(active_document, {});
  if (closed == "_practice_record") {
    // The story does not know this record, so it is not told. The callback is taken out before it
    // runs and so runs only once.
    if (auto back = std::exchange(modal_return, {})) back();
    return;
  }
  const Effect e = story_->close_document(closed);
  if (e.kind == EffectKind::advance) {
    _play_advancement(e);
  } else if (story_->current_step_id() == "P11" && story_->response_ready()) {
    // In this step a ready response lets closing the document move the story on, even though the
    // close itself did not.
    _handle_effect(story_->advance());
  } else {
    _refresh_controls();
    // Tried only when the story stayed where it was, and after reader_open_ was cleared.
    _save_checkpoint();
  }
}

}  // namespace yt::game
