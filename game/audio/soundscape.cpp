/*
 * Chooses and mixes the music, room ambience and short cues for the current scene and step. The
 * manifest is read once into a track table, and streams are loaded from it on first use. A scene
 * change picks the tracks and starts or fades their players, while the per-frame update moves the
 * volumes and discards finished cues. The scene change also records the step that decides which
 * cues may play, and lifts the block that refuses them at first and after everything was stopped.
 */
#include "game/audio/soundscape.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_player.h"
#include "engine/core/log.h"

namespace yt::game {
namespace {
// The cues that stop_actions cuts off. Others, such as the doorbell, play on through it.
const std::set<std::string> kActionCues = {"card_shuffle", "card_take",    "card_flip",    "pen_write",
                                           "folder_slide", "paper_turn", "keys_in_tray", "dishes_light"};
// Decibels added to the quiet_room track's own gain. A scene without an entry here gets no
// ambience at all.
const std::map<std::string, float> kAmbienceOffset = {{"S00", 0.0f}, {"S01", -5.0f}, {"S02", -5.0f},
                                                      {"S03", -7.0f}, {"S04", -5.0f}, {"S06", -6.0f}};
bool is_late(const std::string& step) {
  return step == "P07" || step == "P08" || step == "P09" || step == "P10" || step == "P11";
}
}  // namespace

Soundscape::Soundscape(AudioEngine& engine, const ResourceRoots& roots) : engine_(engine), roots_(roots) {}
Soundscape::~Soundscape() = default;

void Soundscape::setup() {
  if (set_up_) return;
  set_up_ = true;
  std::string text, error;
  if (roots_.read_text("assets/audio/manifest.json", &text, &error)) {
    const auto m = nlohmann::json::parse(text, nullptr, false);
    std::map<std::string, std::int64_t> frames;
    if (m.is_object() && m.contains("qa") && m["qa"].is_object()) {
      const auto& qa = m["qa"];
      if (qa.contains("wav_decode_peak_nonempty_and_loop_boundary") &&
          qa["wav_decode_peak_nonempty_and_loop_boundary"].is_array())
        for (const auto& r : qa["wav_decode_peak_nonempty_and_loop_boundary"])
          if (r.is_object() && r.value("id", "") != "" && r.contains("frames") && r["frames"].is_number())
            frames[r["id"].get<std::string>()] = r["frames"].get<std::int64_t>();
    }
    if (m.is_object() && m.contains("tracks") && m["tracks"].is_array()) {
      for (const auto& t : m["tracks"]) {
        if (!t.is_object() || !t.contains("id") || !t["id"].is_string()) continue;
        Track track;
        track.file = t.value("file", "");
        track.loop = t.value("loop", false);
        track.bus = t.value("suggested_bus", "");
        track.gain_db = t.value("suggested_gain_db", 0.0f);
        // Skipped tracks never enter the table, so neither a scene nor a cue can find them.
        if (track.bus == "AuditionOnly") continue;
        const std::string id = t["id"].get<std::string>();
        // The frame count measured in the manifest's qa section becomes the loop end. Zero means
        // none was given, and stream() then leaves the loop end as loaded.
        track.loop_end = frames.count(id) ? frames[id] : 0;
        tracks_[id] = track;
      }
    } else {
      log::error("assets/audio/manifest.json: expected an object with an array \"tracks\"");
    }
  } else {
    log::warn("sound: " + error + "; the game plays without music and cues");
  }
  // Buses and players are created even when the manifest could not be read, because the other
  // methods use the players without checking for null once setup has run.
  for (const char* bus : {"Music", "Ambience", "SFX", "Dialogue"})
    if (!engine_.has_bus(bus)) engine_.add_bus(bus);
  music_ = std::make_unique<AudioPlayer>(engine_, "Music", "Music");
  ambience_ = std::make_unique<AudioPlayer>(engine_, "Ambience", "Ambience");
  ringback_ = std::make_unique<AudioPlayer>(engine_, "SFX", "Ringback");
  ringback_->set_meta("one_shot", true);
  ringback_->set_meta("cue_id", "phone_ringback");
  set_bus_volume("Master", 0.85);
}

AudioStream* Soundscape::stream(const std::string& id) {
  auto it = streams_.find(id);
  if (it != streams_.end()) return &it->second;
  auto t = tracks_.find(id);
  if (t == tracks_.end()) return nullptr;
  std::string error;
  auto path = roots_.resolve("assets/audio/" + t->second.file, &error);
  std::optional<AudioStream> s;
  if (path) s = load_wav(*path, &error);
  if (!s) {
    log::error("sound " + id + ": " + error);
    // Dropping the track makes later requests for it behave as if it were unknown, so a broken
    // file is logged once and not tried again.
    tracks_.erase(t);
    return nullptr;
  }
  AudioStream copy = s->copy();
  copy.set_loop_mode(t->second.loop ? LoopMode::forward : LoopMode::none);
  copy.set_loop_begin(0);
  if (t->second.loop_end > 0) copy.set_loop_end(t->second.loop_end);
  return &streams_.emplace(id, std::move(copy)).first->second;
}

// Only records the fade; step_fade does the moving. Starting from the player's present volume lets
// a new fade take over from an unfinished one without a jump.
void Soundscape::fade(AudioPlayer& player, Fade& f, float to_db, double duration, bool stop_at_end) {
  f.from = player.volume_db();
  f.to = to_db;
  f.time = 0.0;
  f.duration = duration;
  f.stop_at_end = stop_at_end;
  f.active = true;
}

void Soundscape::step_fade(AudioPlayer& player, Fade& f, double dt) {
  if (!f.active) return;
  f.time += dt;
  // Going from -20 to -30 dB over 0.35 s, 0.07 s gives k = 0.2 and a volume of -22 dB. A zero
  // duration jumps to the target on the first step.
  const double k = f.duration > 0 ? std::min(1.0, f.time / f.duration) : 1.0;
  player.set_volume_db(static_cast<float>(f.from + (f.to - f.from) * k));
  if (k >= 1.0) {
    f.active = false;
    if (f.stop_at_end) player.stop();
  }
}

void Soundscape::set_scene(const std::string& scene, const std::string& step) {
  setup();
  step_ = step;
  blocked_ = false;
  const bool late = is_late(step);
  std::string music;
  if (step != "P11") music = late ? "late_sparse" : (scene == "S00" ? "real_warm" : "memory_variant");
  if (!tracks_.count(music)) music.clear();
  // Restarting happens only when the choice changes, so steps that share a track let it play on. A
  // track missing from the table counts as no music and fades out what was playing.
  if (music != music_id_) {
    music_id_ = music;
    if (music.empty()) {
      fade(*music_, music_fade_, -80.0f, 0.35, true);
    } else if (AudioStream* s = stream(music)) {
      // A fade-out may still be pending from a silent step; left active, it would pull the new
      // track down and stop it.
      music_fade_.active = false;
      music_->set_stream(*s);
      music_->set_volume_db(tracks_[music].gain_db - (reading_ ? 10.0f : 0.0f));
      music_->play();
    }
  }
  std::string amb = kAmbienceOffset.count(scene) && tracks_.count("quiet_room") ? "quiet_room" : "";
  // If quiet_room had a gain of -10 dB, scene S03 would aim for -17 dB, and for -21 dB at step
  // P11.
  const float target = amb.empty() ? -80.0f
                                   : tracks_["quiet_room"].gain_db + kAmbienceOffset.at(scene) - (step == "P11" ? 4.0f : 0.0f);
  if (amb != ambience_id_ || std::fabs(target - ambience_target_) > 0.01f) {
    ambience_id_ = amb;
    ambience_target_ = target;
    if (amb.empty()) {
      fade(*ambience_, ambience_fade_, -80.0f, 0.45, true);
    } else if (AudioStream* s = stream(amb)) {
      // A room tone that is already sounding keeps its place and just glides to the new level.
      // Otherwise it starts at -80 dB so that the fade brings it in.
      if (!ambience_->playing()) {
        ambience_->set_stream(*s);
        ambience_->set_volume_db(-80.0f);
        ambience_->play();
      }
      // This replaces any pending fade-out along with its stop at the end. The reading duck is
      // applied here and kept out of ambience_target_, so it can be lifted later without adding
      // up.
      fade(*ambience_, ambience_fade_, target - (reading_ ? 3.0f : 0.0f), 0.45, false);
    }
  }
  if (step != "P06") ringback_->stop();
}

AudioPlayer* Soundscape::play_cue(const std::string& id) {
  setup();
  if (blocked_) return nullptr;
  auto t = tracks_.find(id);
  if (t == tracks_.end() || t->second.bus != "SFX") return nullptr;
  if ((id == "phone_ringback" || id == "phone_unanswered_end") && step_ != "P06") return nullptr;
  if ((id == "medication_reminder" || id == "doorbell") && step_ != "P05B") return nullptr;
  AudioStream* s = stream(id);
  // A failed load has erased the track that t points to, so this check must come before t is used
  // again.
  if (!s) return nullptr;
  // The ringback has one player of its own, so asking again restarts it instead of layering a
  // second one. Looping is turned off whatever the manifest says.
  if (id == "phone_ringback") {
    AudioStream once = s->copy();
    once.set_loop_mode(LoopMode::none);
    ringback_->set_stream(once);
    ringback_->set_volume_db(t->second.gain_db);
    ringback_->play();
    return ringback_.get();
  }
  if (id == "phone_unanswered_end") ringback_->stop();
  auto player = std::make_unique<AudioPlayer>(engine_, "SFX", "Cue");
  player->set_meta("one_shot", true);
  player->set_meta("cue_id", id);
  player->set_stream(*s);
  player->set_volume_db(t->second.gain_db);
  player->play();
  cues_.push_back(std::move(player));
  // The pointer survives growth of the list but dies with the cue's player, which update() removes
  // once it has finished and the stop methods may remove earlier.
  return cues_.back().get();
}

void Soundscape::set_reading(bool reading) {
  setup();
  reading_ = reading;
  // An empty id means the music is already fading out, and a new fade here would bring it back.
  if (!music_id_.empty() && music_->playing())
    fade(*music_, music_fade_, tracks_[music_id_].gain_db - (reading ? 10.0f : 0.0f), 0.35, false);
  if (!ambience_id_.empty()) fade(*ambience_, ambience_fade_, ambience_target_ - (reading ? 3.0f : 0.0f), 0.2, false);
}

void Soundscape::stop_actions() {
  cues_.erase(std::remove_if(cues_.begin(), cues_.end(),
                             [](const auto& p) { return kActionCues.count(p->meta("cue_id").as_string()) != 0; }),
              cues_.end());
}

void Soundscape::stop_all() {
  if (!set_up_) return;
  music_fade_.active = ambience_fade_.active = false;
  music_->stop();
  ambience_->stop();
  ringback_->stop();
  cues_.clear();
  music_id_.clear();
  ambience_id_.clear();
  ambience_target_ = -80.0f;
  reading_ = false;
  // Cues stay refused until the next set_scene, so a late request cannot sound after everything
  // was silenced.
  blocked_ = true;
}

void Soundscape::set_bus_volume(const std::string& bus, double linear) {
  if (!engine_.has_bus(bus)) return;
  linear = std::clamp(linear, 0.0, 1.0);
  // Zero has no finite decibel value, so it is expressed as a mute, and the level is floored at
  // 0.0001, which is -80 dB. A linear 0.5 becomes about -6 dB, and bus_volume() converts it back.
  engine_.set_bus_mute(bus, linear <= 0.0);
  engine_.set_bus_volume_db(bus, static_cast<float>(20.0 * std::log10(std::max(linear, 0.0001))));
}

double Soundscape::bus_volume(const std::string& bus) const {
  if (!engine_.has_bus(bus) || engine_.bus_mute(bus)) return 0.0;
  return std::pow(10.0, engine_.bus_volume_db(bus) / 20.0);
}

bool Soundscape::one_shot_playing() const {
  return std::any_of(cues_.begin(), cues_.end(), [](const auto& p) { return p->playing(); });
}
bool Soundscape::ringback_playing() const { return ringback_ && ringback_->playing(); }
bool Soundscape::doorbell_playing() const {
  return std::any_of(cues_.begin(), cues_.end(),
                     [](const auto& p) { return p->playing() && p->meta("cue_id").as_string() == "doorbell"; });
}
void Soundscape::set_doorbells_paused(bool paused) {
  for (auto& p : cues_)
    if (p->meta("cue_id").as_string() == "doorbell") p->set_stream_paused(paused);
}
void Soundscape::stop_doorbells() {
  cues_.erase(std::remove_if(cues_.begin(), cues_.end(),
                             [](const auto& p) { return p->meta("cue_id").as_string() == "doorbell"; }),
              cues_.end());
}

void Soundscape::update(double dt) {
  if (!set_up_) return;
  step_fade(*music_, music_fade_, dt);
  step_fade(*ambience_, ambience_fade_, dt);
  cues_.erase(std::remove_if(cues_.begin(), cues_.end(),
                             [](const auto& p) { return !p->playing() && !p->stream_paused(); }),
              cues_.end());
}

}  // namespace yt::game
