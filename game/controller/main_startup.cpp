// Start-up of the game controller, the camera set-up per scene, the scene title and the view
// reset.
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/audio_engine.h"
#include "engine/core/log.h"
#include "engine/platform/app.h"
#include "engine/render/canvas_renderer.h"
#include "engine/render/gl_renderer.h"
#include "engine/scene/camera3d.h"
#include "engine/scene/offscreen_view.h"
#include "engine/ui/ui_tree.h"
#include "game/audio/dialogue_caption.h"
#include "game/audio/dialogue_voice.h"
#include "game/audio/soundscape.h"
#include "game/audio/speaking_mouth.h"
#include "game/controller/game_controller.h"
#include "game/controller/scene_camera.h"
#include "game/documents/document_reader.h"
#include "game/guidance/player_guidance.h"
#include "game/hud/widgets.h"
#include "game/story/checkpoint.h"
#include "game/touch/mobile_controls.h"
#include "game/world/view_size.h"
#include "game/world/world.h"

namespace yt::game {
namespace {

// Parses without exceptions: bad text yields a discarded value, which is turned into an error
// here. On false, out may already hold the rejected value, so callers use it only after true.
bool read_json(const ResourceRoots& roots, const std::string& path, nlohmann::json* out, std::string* error) {
  std::string text;
  if (!roots.read_text(path, &text, error)) return false;
  *out = nlohmann::json::parse(text, nullptr, false);
  if (out->is_discarded()) {
    *error = path + ": not valid JSON";
    return false;
  }
  if (!out->is_object()) {
    *error = path + ": expected a JSON object";
    return false;
  }
  return true;
}

// The value at `key` when it is an object; else an error naming file and key.
bool object_at(const nlohmann::json& j, const char* key, const std::string& path, nlohmann::json* out,
               std::string* error) {
  // The contains test has to come first, since operator[] on a const json must not be given a
  // missing key.
  if (!j.contains(key) || !j[key].is_object()) {
    *error = path + ": missing object \"" + key + "\"";
    return false;
  }
  *out = j[key];
  return true;
}

}  // namespace

// Only picks the resource roots, the caller's or the standard ones. Loading and building are left
// to load_data and startup, which create() runs in that order.
GameController::GameController(App& app, const GameOptions& options)
    : app_(app), options_(options), roots_(options.roots ? *options.roots : ResourceRoots::standard()) {}

// A countdown of zero or more means a save is still due; -1 means none. Tasks and connections go
// here, while the members their callbacks reach through `this` still exist.
GameController::~GameController() {
  if (settings_save_in_ >= 0.0) settings_->save();  // a change of the last half second
  tasks_.cancel_all();
  connections_.clear();
}

// Loading can fail and building comes only after it, so a null result means that data was missing
// or malformed, with the reason in error.
std::unique_ptr<GameController> GameController::create(App& app, const GameOptions& options, std::string* error) {
  std::unique_ptr<GameController> game(new GameController(app, options));
  if (!game->load_data(error)) return nullptr;
  game->startup();
  return game;
}

// The story, monologues, caption cues and main silhouettes are required, and the first failure
// ends the load with its error. The two extra silhouette files are optional and cost only a
// warning.
bool GameController::load_data(std::string* error) {
  auto story = load_story_data(roots_, error);
  if (!story) return false;
  data_ = std::make_shared<const StoryData>(std::move(*story));

  nlohmann::json file, part;
  const std::string monologues = "assets/stage_monologue_v2/stage-monologues.json";
  if (!read_json(roots_, monologues, &file, error) || !object_at(file, "by_source_text", monologues, &part, error))
    return false;
  stage_presentations_ = Variant::from_json(part).as_dict();

  const std::string cues = "assets/dialogue_caption_v1/dialogue-cues.json";
  if (!read_json(roots_, cues, &file, error) || !object_at(file, "utterances", cues, &caption_sources_, error))
    return false;

  const std::string silhouettes = "data/actor-silhouettes.json";
  if (!read_json(roots_, silhouettes, &file, error) || !object_at(file, "sources", silhouettes, &silhouettes_, error))
    return false;
  for (const char* extra : {"assets/su_card_hold_v1/silhouette.json", "assets/su_cup_hold_v1/silhouette.json"}) {
    std::string why;
    if (read_json(roots_, extra, &file, &why) && file.contains("sources") && file["sources"].is_object()) {
      // Existing entries win: a key already in the main file, or added by the first extra file, is
      // not replaced.
      for (auto it = file["sources"].begin(); it != file["sources"].end(); ++it)
        if (!silhouettes_.contains(it.key())) silhouettes_[it.key()] = it.value();
    } else {
      log::warn("silhouettes: " + why);
    }
  }
  return true;
}

// The whole screen interface, built once: after the world view, its display and the audio
// players exist, before the first room is built.
void GameController::_build_ui() {
  // The callbacks capture `this` and look up members when they run, not now. That lets them reach
  // things made later in startup, such as the touch controls behind _continue_pressed.
  ui_root_ = std::make_unique<Node>("Screen");
  HudActions actions;
  actions.return_memory = [this] { _return_memory(); };
  actions.toggle_menu = [this] { _toggle_menu(); };
  actions.choose_response = [this] { _choose_response(); };
  actions.next_line = [this] { _continue_pressed(); };
  actions.resume_checkpoint = [this] { _resume_checkpoint(); };
  actions.reset_view = [this] { _reset_view(); };
  actions.new_game = [this] { _new_game(); };
  actions.quit = [this] { quit_requested_ = true; };
  actions.volume_changed = [this](double v, const std::string& bus) { _volume_changed(v, bus); };
  // text_px is evaluated at each call, so the bounds follow a text size changed later.
  actions.feedback_bounds = [this](const std::string& text) { return _feedback_bounds(text, text_px(24)); };
  actions.reading_backdrop_click = [this] { _reading_backdrop_click(); };
  actions.close_document = [this] { _close_document(); };
  actions.filter_toggled = [this](bool on) {
    settings_->settings().screen_filter = on;
    settings_changed();
  };
  actions.auto_advance_toggled = [this](bool on) { set_auto_advance(on); };
  actions.open_history = [this] { open_history(); };
  actions.next_text_size = [this] { set_text_size(next_text_size(settings_->settings().text_size)); };
  build_hud(*ui_root_, hud_, actions, [this](const std::string& bus) { return soundscape_->bus_volume(bus); }, roots_);
  document_panel_ = hud_.document_slot->add<DocumentReaderUI>();
  document_panel_->set_geometry(0.19f, 0.81f, 0.12f, 0.87f);
  connections_.push_back(document_panel_->close_requested.connect([this] { _close_document(); }));
  connect_photo_zoom_feedback();
  connections_.push_back(document_panel_->phone()->page_requested.connect([this](const std::string& id) { _switch_document(id); }));
  // The people named on the group photo are taken from the lines of step P02.
  for (const StepRecord& step : data_->steps)
    if (step.id == "P02")
      document_panel_->identity()->configure(document_panel_->photo_image(), document_panel_->photo_viewport(), photo_people(step.lines));
  connections_.push_back(hud_.history->replay_requested.connect([this](int i) { replay_history_line(i); }));
  connections_.push_back(hud_.history->close_requested.connect([this] { close_history(); }));
  // The tree gets a plain pointer while ui_root_ keeps ownership, so the root has to exist first
  // and stay in place as long as the tree is used.
  ui_tree_ = std::make_unique<UiTree>(ui_root_.get());
  canvas_renderer_ = std::make_unique<CanvasRenderer>();
}

// Builds the parts in order of need: build_world uses the mouth, the story, the room and the
// renderer, while the interface reads its volumes from the soundscape. A new part belongs after
// everything it reads and before its first user.
void GameController::startup() {
  // Mouth sequences of the two held-prop portraits.
  mouth_ = std::make_unique<SpeakingMouth>();
  mouth_->load_index(roots_, "assets/speaking_mouth_v1/index.json");
  for (const char* folder : {"assets/su_cup_hold_v1/", "assets/su_card_hold_v1/su-qing-hold-joker/"}) {
    const std::string f = folder;
    mouth_->register_sequence(f + "closed.png", f + "half.png", f + "open.png");
  }
  caption_ = std::make_unique<DialogueCaption>();

  story_ = std::make_unique<StoryState>(data_);

  // The off-screen world with its camera.
  world_root_ = std::make_unique<Node>("Game");
  pixel_world_ = world_root_->add<OffscreenView>("PixelWorld", WORLD_SIZE);
  world_ = pixel_world_->add<Room>(roots_);
  camera_ = pixel_world_->add<Camera3D>("Camera");
  camera_->near = 0.04f;
  pixel_world_->set_camera(camera_);
  renderer3d_ = std::make_unique<GlRenderer>(roots_);
  // The interface does not exist yet, which is why _configure_camera tests hud_.eye_view for null.
  _configure_camera("S00");

  // Sound and voice.
  AudioEngineOptions audio_options;
  if (options_.headless_audio) audio_options.device = AudioEngineOptions::Device::null;
  audio_ = std::make_unique<AudioEngine>(audio_options);
  soundscape_ = std::make_unique<Soundscape>(*audio_, roots_);
  soundscape_->setup();
  voice_ = std::make_unique<DialogueVoice>(*audio_, roots_);
  std::string error;
  // Missing voices do not stop the game; the failure is logged and startup goes on.
  if (!voice_->setup("data/voice-index.json", &error)) log::error("voices: " + error + "; lines play silently");
  connections_.push_back(
      voice_->line_finished.connect([this](const std::string& id, const std::string&) { _voice_finished(id); }));
  connections_.push_back(
      voice_->line_started.connect([this](const std::string& id, const std::string&) { _caption_started(id); }));

  _build_ui();
  // Needs both the soundscape, for the bus volumes, and the widgets _build_ui has just made.
  apply_settings();

  // The first study.
  reset_visual_flags();
  build_world("S00");
  // Repeated now that the room is built and the interface exists, so that eye_view is also told
  // the scene is not a memory.
  _configure_camera("S00");
  _update_scene_title();
  new_blink_wait();
  _setup_guidance();
  _setup_touch();
  apply_text_size();  // the guidance's widgets exist now too

  probe_checkpoint();
  // With a checkpoint the game starts at the open menu, unless a new game was asked for. The menu
  // pauses the game, so the fade is made to run while paused; otherwise the curtain would stay
  // opaque.
  if (checkpoint && !options_.new_game) {
    _show_lines({});
    _toggle_menu();
    auto fade = tweens_.create(TweenRunner::WhilePaused::run);
    fade->property([this](float a) { hud_.curtain->color.a = a; }, 1.0f, 0.0f, 0.8);
  } else {
    _begin_opening();
  }
}

// The room is built from visual_flags and the story's current step, so callers change those first.
// Shadows are marked dirty afterwards so that they are drawn for the new room.
void GameController::build_world(const std::string& scene) {
  mouth_->close();  // the figure it animates belongs to the room that goes
  world_->build(scene, visual_flags, std::string(story_->current_step_id()));
  renderer3d_->mark_shadows_dirty();
}

glm::ivec2 GameController::view_size() const { return pixel_world_->size(); }

// The size depends on view_scene_ as well as on the window, so _configure_camera sets the scene
// before calling this.
void GameController::_fit_view_to_window() {
  pixel_world_->set_size(scene_view_size(view_scene_, {app_.width(), app_.height()}));
}

void GameController::_configure_camera(const std::string& scene) {
  view_scene_ = scene;
  _fit_view_to_window();
  if (hud_.eye_view) hud_.eye_view->set_memory(scene != "S00");
  // A view saved in a close-up belongs to the old placement. If it were kept, the next
  // _end_close_up would move the camera back there.
  note_read_view.reset();
  place_scene_camera(*camera_, world_, scene);
  _sync_look();
}

// The text is kept in scene_title_ even when there is no label to show it.
void GameController::_update_scene_title() {
  scene_title_ = scene_place_text(std::string(story_->current_scene()));
  if (hud_.place) hud_.place->set_text(scene_title_);
}

void GameController::_reset_view() {
  pending_object.clear();
  _configure_camera(std::string(story_->current_scene()));
  // _toggle_menu works both ways, so without this test a reset outside the menu would open it.
  if (paused) _toggle_menu();
}

TweenHandle GameController::make_tween() {
  return tweens_.create();
}

// Takes the handle by reference and leaves the caller's own one empty. An empty handle is
// accepted.
void GameController::stop_tween(TweenHandle& tween) {
  if (tween) tween->kill();
  tween.reset();
}

}  // namespace yt::game
