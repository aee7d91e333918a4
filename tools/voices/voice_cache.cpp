/*
 * Keeps recordings on disk as pairs of files under one key: a WAV, and a JSON with its duration,
 * caption cues and character times. recording_key makes the key, store writes the pair, find reads
 * it back and prune clears the keys no longer wanted. The field names and array shapes that store
 * writes must stay matched with what find reads.
 */
#include "tools/voices/voice_cache.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/resources.h"
#include "tools/voices/stable_hash.h"
#include "tools/voices/wav_file.h"

namespace yt::voices {
namespace {

// Raise whenever a change to the tool changes the recordings it makes.
constexpr std::string_view kPipelineVersion = "voices-6";

double rounded(double seconds) { return std::round(seconds * 10000.0) / 10000.0; }

}  // namespace

// The newlines keep the three parts apart, so the end of one cannot pass for the start of the
// next.
std::string recording_key(const VoiceSetting& setting, std::string_view text) {
  std::string material(kPipelineVersion);
  material += '\n';
  material += setting.describe();
  material += '\n';
  material += text;
  return hex16(stable_hash(material));
}

std::optional<CachedRecording> VoiceCache::find(const std::string& key) const {
  std::string text;
  if (!read_file(timing_path(key), &text)) return std::nullopt;
  // With exceptions off, broken JSON comes back as a discarded value, which is no object and so
  // counts as a miss.
  const auto timing = nlohmann::json::parse(text, nullptr, false);
  if (!timing.is_object()) return std::nullopt;
  CachedRecording entry;
  try {
    entry.silent = timing.value("silent", false);
    if (entry.silent) return entry;
    entry.duration = timing.at("duration").get<double>();
    for (const auto& cue : timing.at("cues")) {
      entry.cues.push_back({cue.at("text").get<std::string>(), cue.at("start").get<double>(),
                            cue.at("reveal_end").get<double>(), cue.at("end").get<double>()});
    }
    for (const auto& mark : timing.at("characters")) {
      entry.characters.push_back({mark.at(0).get<std::size_t>(), mark.at(1).get<double>()});
    }
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
  entry.wav = wav_path(key);
  WavInfo info;
  if (!read_wav_info(entry.wav, &info, nullptr) || info.frames <= 0) return std::nullopt;
  return entry;
}

bool VoiceCache::store(const std::string& key, const VoiceClip& clip, std::string* error) const {
  nlohmann::ordered_json timing;
  if (clip.samples.empty()) {
    timing["silent"] = true;
  } else {
    if (!write_wav16(wav_path(key), clip.samples, clip.sample_rate, 1, error)) return false;
    // The duration is the file's own length; cue times are rounded to a tenth of a millisecond.
    timing["duration"] = clip.duration();
    // Fill this array before adding another key: ordered_json keeps its members in a vector, so a
    // new key can move them and leave the reference dangling.
    auto& cues = timing["cues"] = nlohmann::ordered_json::array();
    for (const auto& cue : clip.cues) {
      // Rounding can push a time past the end: in a clip of 1.23456 s, a cue ending there rounds
      // to 1.2346 and is held to 1.23456.
      const auto at_most_duration = [&](double seconds) { return std::min(rounded(seconds), clip.duration()); };
      cues.push_back({{"text", cue.text},
                      {"start", at_most_duration(cue.start)},
                      {"reveal_end", at_most_duration(cue.reveal_end)},
                      {"end", at_most_duration(cue.end)}});
    }
    auto& characters = timing["characters"] = nlohmann::ordered_json::array();
    for (const auto& mark : clip.characters) characters.push_back({mark.character, rounded(mark.seconds)});
  }
  return write_file_atomic(timing_path(key), timing.dump(1), error);
}

void VoiceCache::prune(const std::vector<std::string>& keep) const {
  const std::set<std::string> kept(keep.begin(), keep.end());
  std::error_code ec;
  if (!std::filesystem::is_directory(folder_, ec)) return;
  std::vector<std::filesystem::path> stale;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    // The WAV and JSON of a key share a stem, so they stay or go together. A leftover
    // "key.wav.tmp" has the stem "key.wav" and goes even when the key is kept. Paths are gathered
    // first, so nothing is deleted while the folder is being walked.
    if (!kept.count(entry.path().stem().string())) stale.push_back(entry.path());
  }
  for (const auto& path : stale) std::filesystem::remove(path, ec);
}

}  // namespace yt::voices
