#pragma once
// GameController: the root of the game. It owns the story state, the world in its off-screen
// view, the camera, the sounds, the voice and every interface widget, and turns the story
// state's Effects into line sequences, transitions, staged actions, the opening, the ending
// and the checkpoint. One class, split over files by concern (main_*.cpp).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <SDL_gamecontroller.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/anim/task_scheduler.h"
#include "engine/anim/tween_runner.h"
#include "engine/core/node.h"
#include "engine/core/resources.h"
#include "engine/core/signal.h"
#include "engine/input/display_metrics.h"
#include "engine/input/press_drag.h"
#include "engine/render/canvas.h"
#include "game/controller/auto_advance.h"
#include "game/controller/device_wording.h"
#include "game/controller/focus_steps.h"
#include "game/controller/look_spring.h"
#include "game/controller/prop_focus.h"
#include "game/controller/reveal.h"
#include "game/controller/staging_rules.h"
#include "game/hud/hud.h"
#include "game/hud/line_history.h"
#include "game/hud/placement/bubble_placer.h"
#include "game/settings/player_settings.h"
#include "game/story/effect.h"
#include "game/story/story_state.h"
#include "game/touch/touch_layout.h"

union SDL_Event;

namespace yt {
class App;
class AudioEngine;
class Camera3D;
class CanvasRenderer;
class Control;
class OffscreenView;
class Renderer3D;
class UiTree;
struct InputEvent;
}  // namespace yt

namespace yt::game {

class Room;
class DialogueVoice;
class DialogueCaption;
class SpeakingMouth;
class Soundscape;
class DocumentReaderUI;
class PlayerGuidance;
class MobileControls;
struct GuidanceHost;
struct TouchHost;

// What the command line and the environment ask of a run.
struct GameOptions {
  bool new_game = false;
  bool headless_audio = false;  // use the null audio device (tests)
  const ResourceRoots* roots = nullptr;  // default: ResourceRoots::standard()
  // The player's settings and their file; null: the defaults, kept for this run only.
  SettingsStore* settings = nullptr;
};

inline constexpr glm::ivec2 WORLD_SIZE{640, 400};
inline constexpr const char* CREAM = "ede4ce";
inline constexpr const char* MUTED = "b5b5a3";
inline constexpr float LOOK_RESPONSE = kLookResponse;
inline constexpr const char* FINAL_VOICE_ID = "story_steps_11_lines_6";
inline constexpr const char* ENDING_TITLE = "谁都没说实话";
inline constexpr const char* SAVE_PATH = "checkpoint.json";
inline constexpr double kPickRayLength = 12.0;

// A saved line position: where the S02 lines stood when the watch memory was entered.
struct LineCursor {
  Lines lines;
  int line_index = 0;
  bool dialogue_shown = false;
  glm::mat4 camera_transform{1.0f};
  float camera_fov = 67.0f;
  std::function<void()> line_done;
};

struct SavedView {
  glm::mat4 transform{1.0f};
  float fov = 48.0f;
};

class GameController {
 public:
  // Loads the data and builds the whole game; on a data failure returns null with *error
  // naming the file and what is wrong.
  static std::unique_ptr<GameController> create(App& app, const GameOptions& options, std::string* error);
  ~GameController();
  GameController(const GameController&) = delete;
  GameController& operator=(const GameController&) = delete;

  // --- one frame ---------------------------------------------------------------------------
  void handle_sdl_event(const SDL_Event& event);
  void update(double dt);
  // Draws the frame, or leaves the picture on show when it would be the same (the window
  // allowing it, see App::keep_picture).
  void draw();
  // Seconds for which nothing on screen changes unless the player or the window system does
  // something: 0 while anything moves or sounds; else up to the next timer of the game's own.
  double quiet_seconds() const;
  // Set when the player chose "离开游戏" or "新游戏" (which restarts the whole game).
  bool wants_quit() const { return quit_requested_; }
  bool wants_restart() const { return restart_requested_; }

  // --- read access for checks and tests ---------------------------------------------------
  StoryState& story() { return *story_; }
  Room& world() { return *world_; }
  Camera3D& camera() { return *camera_; }
  Hud& hud() { return hud_; }
  Soundscape& soundscape() { return *soundscape_; }
  DialogueVoice& voice() { return *voice_; }
  bool is_busy() const { return busy; }
  bool is_paused() const { return paused; }
  bool dialogue_shown() const;
  bool document_shown() const;
  const Lines& current_lines() const { return lines; }
  int current_line_index() const { return line_index; }
  const std::string& pending_selection() const { return pending_object; }
  const std::string& active_document_id() const { return active_document; }
  DocumentReaderUI* document_reader() const { return document_panel_; }
  const std::string& hover_text() const { return hover_text_; }
  bool opening_running() const { return opening_active; }
  bool black_ending_locked() const { return black_ending; }
  bool final_sentence_playing() const { return final_sentence; }
  bool memory_entry_running() const { return memory_entry_active; }
  bool stage_line_pending() const { return _stage_pending; }
  // A prop can be confirmed now: nothing runs that a confirm would break into.
  bool accepts_props() const;
  const std::map<std::string, bool>& visual_flag_map() const { return visual_flags; }
  glm::ivec2 view_size() const;

  // --- actions the player triggers (also used by scripted checks) ---------------------------
  void select_at(glm::vec2 window_point);  // a left click on the world
  void confirm();                          // Space / Enter
  void escape();                           // Esc
  void _next_line(bool automatic = false);
  void _choose_response();
  void _return_memory();
  void _toggle_menu();
  void _resume_checkpoint();
  void _reset_view();
  void _new_game();
  void _close_document();
  void _switch_document(const std::string& id);
  void _turn_camera(glm::vec2 delta_degrees);
  std::string _pick_object(glm::vec2 window_point);
  void _interact(const std::string& item_id);
  bool _can_look() const;

 private:
  GameController(App& app, const GameOptions& options);
  bool load_data(std::string* error);
  void startup();
  void _build_ui();

  // start-up and camera (main_startup.cpp)
  void _configure_camera(const std::string& scene);
  // The off-screen view takes the size of its scene on the window as it is now.
  void _fit_view_to_window();
  void _update_scene_title();
  void build_world(const std::string& scene);

  // frame and input (main_frame.cpp)
  void frame_work(double dt);
  void handle_input(const InputEvent& event);
  void _sync_look();
  // Ends a turn by the right button or a left drag (a held tap still selects on release).
  void _stop_turning();
  void _advance_look(double dt);
  void _update_hover(glm::vec2 window_point);
  // "<name>　·　查看" for a prop, empty for none.
  std::string hover_text_for(const std::string& id) const;
  void _handle_effect(const Effect& effect);
  void idle_blink_tick(double dt);
  bool blink_counting() const;
  // The speaking mouth follows the voice that plays, picking the figure up again after the
  // menu closed it or a rebuild replaced it.
  void follow_voice_with_mouth();
  // Space or Enter belongs to the line running over an open paper, not to the reader's buttons.
  bool line_runs_over_document() const;
  void update_reading_and_menu_state();
  glm::vec2 camera_angles() const;
  void set_camera_angles(glm::vec2 angles);
  void new_blink_wait();
  // visual_flags become a copy of the story flags ("zheng_standing" dropped).
  void reset_visual_flags();
  // The reveal cues of an utterance from the caption cue file; empty when it has none.
  std::vector<RevealCue> quote_cues(const std::string& voice_id) const;

  // lines (main_lines.cpp)
  void _show_lines(const Lines& sequence, std::function<void()> done = {});
  void _render_line(bool play_audio = true);
  Task _begin_pose_line(PoseKind pose, bool play_audio);
  TaskOf<bool> lid_step(float target, double duration, int version, bool transition);
  void _present_line(bool play_audio, bool action_done = false);
  Task _advance_stage(int version);
  void _set_bubble_line(const std::string& speaker, const std::string& text);
  void _place_continue();
  // A thought, an inner voice or a caption marked inner: shown in the inner caption, never in the bubble.
  bool _is_inner_line() const;
  void _after_speech();
  void _refresh_controls();
  bool is_stage_line(int index) const;
  StagingContext staging_context() const;

  // captions and mouth (main_captions.cpp)
  void _caption_started(const std::string& voice_id);
  void _update_caption();
  // Feeds the inner caption from the line on show and lays it out above the footer.
  void _place_inner_caption();

  // bubble, hint, footer and notice layout (main_bubble_layout.cpp)
  void _prepare_projection_cache();
  void _place_bubble();
  Rect2 _feedback_bounds(const std::string& text, int font_size = 24);
  void _place_auxiliary_text();
  void _layout_notice();
  // The cursor shape and tooltip of the control under the pointer (main_pointer.cpp).
  void _update_pointer_look(double dt);
  void _reading_backdrop_click();
  void _photo_zoom_feedback(Button* button);
  void connect_photo_zoom_feedback();

  // memories (main_memory.cpp)
  void _enter_memory(const Effect& effect);
  Task run_memory_entry(Effect effect, int version);
  void _finish_memory_intro();
  Task run_memory_intro_close(int version, std::string key, Lines rest);
  void finish_memory_entry(int version, const std::string& key, const Lines& rest);
  void _change_scene(const std::string& scene, std::optional<LineCursor> cursor);
  Task run_scene_change(std::string scene, std::optional<LineCursor> cursor, int version);

  // responses and staged actions (main_staging.cpp)
  void _play_advancement(const Effect& effect);
  void _stage_action(const std::string& text, bool play_audio);
  // A staged look: the camera turns to a thing of the room (close_up_target) and the view it
  // left is kept in `note_read_view`; the next staged line, or the end of the lines, puts it back.
  void _close_up(const std::string& what);
  void _end_close_up();
  void apply_staged(const StagedAction& action, bool play_audio, bool* rebuild);
  Task run_glance(int version);
  void _sync_study_pose();
  void _sync_sound_scene();

  // opening and ending (main_opening.cpp)
  void _begin_opening();
  void _cancel_opening();
  Task run_opening_blink(int version);
  void _play_ending(const Effect& effect);
  void start_final_sentence();
  Task run_final_sentence(int version);
  void end_in_black();
  void lock_ending_view();
  void _cancel_line_audio();
  void _voice_finished(const std::string& voice_id);
  void _hide_cinematic_hud();

  // checkpoint and menu (main_checkpoint.cpp)
  void _save_checkpoint();
  bool _write_checkpoint(const nlohmann::ordered_json& record);
  void probe_checkpoint();
  void _volume_changed(double value, const std::string& bus);
  void refresh_menu_volumes();
  // The eyes are shut or shutting for a transition (or a blink): a menu opened now would sit
  // unseen under the lids.
  bool eyes_shut_for_transition() const;

  // documents (main_documents.cpp)
  void _show_document(const Effect& effect);
  void _show_phone();
  void _show_memory_record();
  void _open_document(const std::string& id);
  void set_reader_geometry(float left, float right, float top, float bottom);
  void _set_phone_layout(bool on);
  // The phone screen in the reader instead of a paper: phone layout on, no title, rule or label.
  void _show_phone_screen();
  // Rebuilds the phone's two record tabs (empties the row when `build` is false); with
  // `focus_tab` the open record's tab takes the keyboard focus.
  void _set_phone_tabs(bool build, bool focus_tab = false);

  TweenHandle make_tween();
  void stop_tween(TweenHandle& tween);

  // --- owned objects ------------------------------------------------------------------------
  App& app_;
  GameOptions options_;
  const ResourceRoots& roots_;
  std::shared_ptr<const StoryData> data_;
  std::unique_ptr<StoryState> story_;
  VariantDict stage_presentations_;  // by_source_text
  nlohmann::json caption_sources_;   // utterances of the caption cue file
  nlohmann::json silhouettes_;       // sources of every silhouette file, merged

  std::unique_ptr<AudioEngine> audio_;
  std::unique_ptr<Soundscape> soundscape_;
  std::unique_ptr<DialogueVoice> voice_;
  std::unique_ptr<DialogueCaption> caption_;
  std::unique_ptr<SpeakingMouth> mouth_;

  std::unique_ptr<Node> world_root_;  // holds the off-screen view (PixelWorld)
  OffscreenView* pixel_world_ = nullptr;
  std::string view_scene_ = "S00";  // the scene the view is sized for
  Room* world_ = nullptr;
  Camera3D* camera_ = nullptr;
  std::unique_ptr<Renderer3D> renderer3d_;

  std::unique_ptr<Node> ui_root_;  // canvas layers: the world display and the interface
  std::unique_ptr<UiTree> ui_tree_;
  std::unique_ptr<CanvasRenderer> canvas_renderer_;
  CanvasList canvas_list_;  // the interface's draw list of the frame
  std::optional<std::uint64_t> shown_picture_;  // canvas signature of the picture last drawn
  Hud hud_;
  BubblePlacer bubble_placer_;

  TweenRunner tweens_;
  std::vector<Connection> connections_;
  std::vector<Connection> tab_connections_;  // the phone's record tabs, rebuilt with them
  std::mt19937 rng_{20261230u};

  // --- shared state (names as the game's rules use them) ------------------------------------
  bool busy = false;
  bool paused = false;
  bool turning = false;
  int transition_version = 0;
  int _line_version = 0;
  Lines lines;
  int line_index = 0;
  std::function<void()> line_done;
  std::string staging_step;
  std::map<std::string, bool> visual_flags;
  std::string pending_object;
  std::string hovered_object;
  std::string active_document;
  bool conversation_pair = false;
  std::optional<SavedView> note_read_view;
  bool practice_face_revealed = false;
  glm::vec2 last_camera{-14.5f, 0.0f};
  std::vector<LineCursor> memory_cursor;
  bool memory_entry_active = false;
  bool memory_intro_active = false;
  bool memory_intro_sequence = false;
  std::string memory_intro_voice_id;
  std::vector<RevealCue> memory_intro_cues;
  int memory_intro_version = 0;
  std::string memory_intro_key;
  Lines memory_intro_rest;
  bool opening_active = false;
  std::string opening_phase;
  std::string opening_voice_id;
  std::vector<RevealCue> opening_cues;
  Lines opening_rest;
  bool final_sentence = false;
  bool black_ending = false;
  std::vector<double> title_times;
  double ending_offset_ = 0.0;
  bool notice_action_done = false;
  float notice_offset = 0.0f;
  std::optional<nlohmann::ordered_json> checkpoint;
  // The step index of a checkpoint found at start-up and not yet resumed: nothing is written
  // over it until the player resumes it, starts a new game or plays past that step.
  std::optional<long long> stored_step_guard_;
  bool menu_request_held_ = false;  // the menu opens once the eyes are open again
  double save_status_time = 0.0;
  double blink_wait = 15.0;
  TweenHandle transition_tween;
  TweenHandle action_tween;
  bool _pose_pending = false;
  std::function<void()> modal_return;
  bool reader_open_ = false;
  DocumentReaderUI* document_panel_ = nullptr;  // the document reader (or the phone) is shown

  // line presentation and captions
  std::string bubble_speaker;
  std::string full_line_text;
  std::string stage_thought;
  bool _stage_pending = false;
  std::string caption_id;
  bool caption_finished = false;
  bool caption_visible = true;
  std::string hover_text_;
  std::string topic_text_;
  std::string tooltip_source_;  // the tooltip text the pointer rests on
  double tooltip_wait_ = 0.0;   // how long it has rested there

  // look
  LookState look_;
  LookLimits look_limits_;
  glm::vec2 pointer_{0.0f};
  // A left press on the world: a tap selects on release, a drag past the finger's threshold
  // turns the view as a finger does.
  PressDrag left_press_;
  bool key_left_ = false, key_right_ = false, key_up_ = false, key_down_ = false;

  std::string scene_title_;
  bool quit_requested_ = false;
  bool restart_requested_ = false;
  double time_ = 0.0;

  // --- the history of lines (main_history.cpp) --------------------------------------------
 public:
  const std::vector<HistoryEntry>& line_history() const { return line_history_; }
  bool history_open() const { return history_open_; }
  void open_history();
  void close_history();
  void replay_history_line(int index);

 private:
  void record_line(const std::string& speaker, const std::string& text, const std::string& thought);
  // Holds or frees what the pause menu holds: the voice, the doorbell, sequences, animations.
  void hold_sequences(bool hold);
  std::vector<HistoryEntry> line_history_;
  bool history_open_ = false;
  bool history_over_menu_ = false;  // opened from the pause menu, which comes back on close

  // --- props without a mouse (main_frame.cpp) ---------------------------------------------
 public:
  // The pickable props a click could pick now, nearest to the view's centre first.
  std::vector<PropInView> props_in_view();
  // Tab / Shift+Tab: selects the next (or previous) prop in view, shown as a hover shows it.
  void cycle_prop(bool forward);
  // The phone's home page or one of its two records is open in the reader.
  bool phone_on_show() const;
  // Tab over the phone: the other record (from the home page, the first or the last).
  void cycle_phone_record(bool forward);

 private:
  // --- playing without a mouse (main_focus.cpp) ------------------------------------------
 public:
  // What the arrow keys and Tab move the focus within now: the history, the pause menu or
  // the reader (with the phone); null when they look and pick in the world instead.
  Control* focus_scope() const;
  // The buttons and sliders reachable in the scope, in reading order.
  std::vector<Control*> focus_targets() const;
  // Moves the focus (or, on a reached slider, left and right move its value) and shows the
  // frame; false when the scope has nothing to reach.
  bool move_focus(FocusMove move);
  // Enter or a pad's A on the focused button of the scope (never while a line runs over a
  // paper); false when there is none.
  bool press_focused();
  bool focus_frame_shown() const { return focus_frame_shown_; }

 private:
  void place_focus_frame();
  // Up or down with nothing to reach that way scrolls the paper or the phone's record; false
  // when nothing there scrolls.
  bool scroll_reading(bool down);
  bool focus_frame_shown_ = false;

  // --- gamepads (main_gamepad.cpp) ----------------------------------------------------------
  // A pad plugged in or out, a button or the left stick: handled (true) or not a pad's event.
  bool _gamepad_event(const SDL_Event& event);
  void gamepad_button(SDL_GameControllerButton button, bool down);
  struct GamepadClose {
    void operator()(SDL_GameController* pad) const;
  };
  std::map<SDL_JoystickID, std::unique_ptr<SDL_GameController, GamepadClose>> gamepads_;
  // Which device the player used last, from any event (a pad merely plugged in counts not).
  void note_device(const SDL_Event& event);
  // Hints name the pad's buttons while it is the device last used, and go back to their own
  // words when the keyboard, the mouse or a finger is used again.
  void apply_device_wording();
  InputDevice last_device_ = InputDevice::keyboard_mouse;
  bool pad_wording_ = false;  // the hints now on show name the pad's buttons
  struct Reworded {
    std::string original;  // as the game last wrote it
    std::string shown;     // as reworded for the pad
  };
  std::map<Control*, Reworded> reworded_;
  std::map<std::string, std::string> own_operation_tips_;  // the tips the pad's replaced

 public:
  InputDevice last_device() const { return last_device_; }

 private:
  glm::ivec2 pad_look_{0};    // the d-pad held: -1, 0, +1 per axis
  glm::ivec2 stick_look_{0};  // the left stick past its dead zone

  // --- auto-advance (main_lines.cpp) ---------------------------------------------------------
  void auto_advance_tick(double dt);
  AutoAdvanceClock auto_clock_;

  // --- the player's settings (main_settings.cpp) ------------------------------------------
 public:
  const PlayerSettings& settings() const { return settings_->settings(); }
  bool auto_advance_on() const { return settings_->settings().auto_advance; }
  void set_auto_advance(bool on);
  // "文字大小": the bubbles, the inner caption, the guidance, the footer, the click hints, the
  // history and the reader's pages grow by one or two steps of 12 pixels.
  void set_text_size(TextSize size);
  // A text of `base` pixels at the player's text size.
  int text_px(int base) const;

 private:
  // Puts the kept settings on the sounds, the filter and the menu (start-up).
  void apply_settings();
  void apply_text_size();
  // Something the player set changed: written a moment later (a dragged slider writes once).
  void settings_changed();
  void settings_tick(double dt);
  void window_resized(int width, int height);
  SettingsStore own_settings_;
  SettingsStore* settings_ = &own_settings_;
  double settings_save_in_ = -1.0;

  // --- player guidance and the touch overlay (main_guidance.cpp, main_touch.cpp) ----------
 public:
  PlayerGuidance* guidance() const { return guidance_.get(); }
  MobileControls* touch_controls() const { return touch_.get(); }
  // Lay the touch overlay out for this display instead of the window's own (checks, tests).
  void set_display_override(std::optional<DisplayMetrics> metrics);
  // The continue button: the overlay's confirm while the overlay exists.
  void _continue_pressed();

 private:
  friend class ControllerGuidanceHost;
  friend class ControllerTouchHost;
  void _setup_guidance();
  bool line_on_show() const;
  void _setup_touch();
  void _guidance_input(const InputEvent& event);
  void _guidance_frame(double dt);
  bool _touch_system_event(const SDL_Event& event);
  bool _touch_input(const InputEvent& event);
  void _touch_frame();
  std::unique_ptr<GuidanceHost> guidance_host_;
  std::unique_ptr<PlayerGuidance> guidance_;
  std::unique_ptr<TouchHost> touch_host_;
  std::unique_ptr<MobileControls> touch_;
  std::optional<DisplayMetrics> display_override_;
  // The phone that YETAN_TOUCH_DISPLAY stands in on a desktop; its safe area follows the window.
  std::optional<touch::StandInDisplay> stand_in_display_;
  // --- end of guidance and touch ----------------------------------------------------------

  // Declared last: its tasks refer to everything above, so it goes first.
  TaskScheduler tasks_;
};

}  // namespace yt::game
