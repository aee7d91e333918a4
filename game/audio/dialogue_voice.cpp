/*
 * Maps a speaker and text to an utterance id, loads that utterance's recording on demand and plays
 * it, reporting start and end through signals. Until an index is set up, lookups find nothing and
 * playing returns false. Playback goes from the lookup through the recording cache to the main
 * player, and the regular update turns the player's stopping into the finished signal. Replays
 * share the index and the cache but have their own player and id, and they emit nothing.
 */
#include "game/audio/dialogue_voice.h"

#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_player.h"
#include "engine/core/log.h"

namespace yt::game {
namespace {
// The separator keeps pairs apart that would otherwise join to the same string: "ab" with "c" and
// "a" with "bc" give different keys.
std::string key_of(const std::string& speaker, const std::string& text) { return speaker + '\x1f' + text; }
}  // namespace

DialogueVoice::DialogueVoice(AudioEngine& engine, const ResourceRoots& roots)
    : engine_(engine), roots_(roots), player_(std::make_unique<AudioPlayer>(engine, "Dialogue", "DialogueVoice")) {}

DialogueVoice::~DialogueVoice() = default;

bool DialogueVoice::setup(const std::string& index_path, std::string* error) {
  cancel();
  records_.clear();
  lookup_.clear();
  streams_.clear();
  std::string text;
  if (!roots_.read_text(index_path, &text, error)) return false;
  // With exceptions turned off, malformed JSON yields a discarded value, which is not an object,
  // so it takes the same error path as a wrong layout.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object() || !json.contains("utterances") || !json["utterances"].is_array()) {
    if (error) *error = index_path + ": expected an object with an array \"utterances\"";
    return false;
  }
  for (const auto& u : json["utterances"]) {
    if (!u.is_object() || !u.contains("id") || !u["id"].is_string()) continue;
    const std::string id = u["id"].get<std::string>();
    records_[id] = u;
    if (u.contains("speaker") && u["speaker"].is_string() && u.contains("text") && u["text"].is_string()) {
      // A later entry with the same speaker and text takes over the lookup, while the earlier id
      // can still be played directly. A repeated id replaces its whole record.
      lookup_.insert_or_assign(key_of(u["speaker"].get<std::string>(), u["text"].get<std::string>()), id);
    }
  }
  return true;
}

std::string DialogueVoice::resolve(const std::string& speaker, const std::string& text) const {
  auto it = lookup_.find(key_of(speaker, text));
  return it == lookup_.end() ? std::string() : it->second;
}

const nlohmann::json* DialogueVoice::record(const std::string& id) const {
  auto it = records_.find(id);
  return it == records_.end() ? nullptr : &it->second;
}

bool DialogueVoice::play_line(const std::string& speaker, const std::string& text) {
  return play_id(resolve(speaker, text));
}

const AudioStream* DialogueVoice::recording(const std::string& id) {
  const nlohmann::json* r = record(id);
  if (!r || !r->contains("file") || !(*r)["file"].is_string()) return nullptr;
  const std::string file = (*r)["file"].get<std::string>();
  if (file.empty()) return nullptr;
  auto cached = streams_.find(id);
  if (cached == streams_.end()) {
    std::string error;
    auto path = roots_.resolve(file, &error);
    std::optional<AudioStream> stream;
    if (path) stream = load_wav(*path, &error);
    if (!stream) log::error("voice " + id + ": " + error);
    // A failed load is stored as an empty stream, so asking for it again neither touches the disk
    // nor logs a second time. The map keeps its elements in place, so returned pointers stay valid
    // until setup clears it.
    cached = streams_.emplace(id, stream ? std::move(*stream) : AudioStream()).first;
  }
  return cached->second.empty() ? nullptr : &cached->second;
}

std::string DialogueVoice::text_of(const std::string& id) const {
  const nlohmann::json* r = record(id);
  return r && r->contains("text") && (*r)["text"].is_string() ? (*r)["text"].get<std::string>() : std::string();
}

bool DialogueVoice::play_id(const std::string& id, double from_seconds) {
  // Cancelling comes before the lookup, so a line without a recording still silences the previous
  // one.
  cancel();
  const AudioStream* stream = recording(id);
  if (!stream) return false;
  const nlohmann::json& r = *record(id);
  const bool inner = r.contains("mode") && r["mode"] == "inner";
  // An inner voice sits a little behind the spoken ones.
  player_->set_volume_db(inner ? -2.0f : 0.0f);
  player_->set_stream(stream->copy());
  player_->play(from_seconds);
  active_id_ = id;
  was_playing_ = true;
  // Emitted last, so a handler already sees the new active id and a started player.
  line_started.emit(id, text_of(id));
  return true;
}

double DialogueVoice::duration(const std::string& speaker, const std::string& text) {
  const AudioStream* stream = recording(resolve(speaker, text));
  return stream ? stream->length() : 0.0;
}

bool DialogueVoice::replay_id(const std::string& id) {
  stop_replay();
  const AudioStream* stream = recording(id);
  if (!stream) return false;
  if (!replay_player_) replay_player_ = std::make_unique<AudioPlayer>(engine_, "Dialogue", "DialogueReplay");
  replay_player_->set_stream(stream->copy());
  replay_player_->play();
  replay_id_ = id;
  return true;
}

void DialogueVoice::stop_replay() {
  if (replay_player_) replay_player_->stop();
  replay_id_.clear();
}

bool DialogueVoice::replay_playing() const { return replay_player_ && replay_player_->playing(); }

void DialogueVoice::cancel() {
  player_->stop();
  active_id_.clear();
  was_playing_ = false;
}

bool DialogueVoice::is_playing() const { return player_->playing(); }
double DialogueVoice::playback_position() const { return player_->playback_position(); }
void DialogueVoice::seek(double seconds) { player_->seek(seconds); }
void DialogueVoice::set_paused(bool paused) { player_->set_stream_paused(paused); }

void DialogueVoice::update() {
  // The flag tells a natural end from a cancel, which clears it and so produces no signal. Flag
  // and id are reset before emitting, because a handler may start the next line at once and its
  // fresh state must not be wiped afterwards.
  if (was_playing_ && !player_->playing()) {
    was_playing_ = false;
    const std::string id = active_id_;
    active_id_.clear();
    line_finished.emit(id, text_of(id));
  }
}

}  // namespace yt::game
