/*
 * Turns finished utterances into JSON documents, which are returned rather than written to disk.
 * Three of the functions copy plan fields, file paths and stored timings, and differ in how they
 * treat an utterance without a recording. ending_caption_json does the real work: it finds the
 * title inside the spoken line and works out a time for each of its characters from the
 * recording's word marks. Keys come out in the order they are added, since ordered_json keeps
 * insertion order.
 */
#include "tools/voices/voice_outputs.h"

#include <algorithm>
#include <cmath>

#include "tools/voices/line_pieces.h"

namespace yt::voices {
namespace {

double rounded(double seconds) { return std::round(seconds * 10000.0) / 10000.0; }

}  // namespace

// An utterance without a recording is still listed, with its file as it stands and no duration.
nlohmann::ordered_json voice_index_json(const std::vector<FinishedUtterance>& utterances) {
  nlohmann::ordered_json index;
  auto& list = index["utterances"] = nlohmann::ordered_json::array();
  for (const auto& utterance : utterances) {
    nlohmann::ordered_json record;
    record["id"] = utterance.plan.id;
    record["speaker"] = utterance.plan.speaker;
    record["text"] = utterance.plan.text;
    record["file"] = utterance.file;
    record["mode"] = utterance.plan.mode;
    if (!utterance.plan.actor.empty()) record["actor"] = utterance.plan.actor;
    if (utterance.recording != nullptr) record["duration"] = utterance.recording->duration;
    list.push_back(std::move(record));
  }
  return index;
}

// Entries are keyed by id, so a repeated id replaces the earlier entry.
nlohmann::ordered_json caption_cues_json(const std::vector<FinishedUtterance>& utterances) {
  nlohmann::ordered_json file;
  auto& table = file["utterances"] = nlohmann::ordered_json::object();
  for (const auto& utterance : utterances) {
    if (utterance.recording == nullptr || utterance.file.empty()) continue;
    nlohmann::ordered_json entry;
    entry["source_text"] = utterance.plan.text;
    entry["duration"] = utterance.recording->duration;
    auto& cues = entry["cues"] = nlohmann::ordered_json::array();
    for (const auto& cue : utterance.recording->cues) {
      cues.push_back({{"text", cue.text}, {"start", cue.start}, {"reveal_end", cue.reveal_end}, {"end", cue.end}});
    }
    entry["mode"] = utterance.plan.mode;
    table[utterance.plan.id] = std::move(entry);
  }
  return file;
}

nlohmann::ordered_json ending_caption_json(const FinishedUtterance& final_sentence, const std::string& title) {
  const auto title_characters = utf8_characters(title);
  const auto line_characters = utf8_characters(final_sentence.plan.text);
  const CachedRecording* recording = final_sentence.recording;
  const double duration = recording != nullptr ? recording->duration : 0.0;

  // Where the title begins inside the spoken line, in code points.
  std::size_t title_at = line_characters.size();
  // Adding on the left avoids subtracting unsigned sizes, which would wrap when the title is
  // longer than the line. An empty title never enters the loop and counts as not found.
  for (std::size_t i = 0; i + title_characters.size() <= line_characters.size() && !title_characters.empty(); ++i) {
    if (std::equal(title_characters.begin(), title_characters.end(), line_characters.begin() + static_cast<std::ptrdiff_t>(i))) {
      title_at = i;
      break;
    }
  }
  // time_of reads the recording without a null check, so it may be called just when this is true.
  const bool found = title_at < line_characters.size() && recording != nullptr;

  auto time_of = [&](std::size_t character) -> double {
    // The synthesiser marks the words it starts; a character inside a longer word is placed
    // between its word's mark and the next one.
    double before_time = 0.0, after_time = duration;
    // Without marks on either side, the line's own ends serve: character 0 at 0 s, and the line's
    // length at the full duration.
    std::size_t before_index = 0, after_index = line_characters.size();
    for (const auto& mark : recording->characters) {
      if (mark.character <= character && mark.character >= before_index) {
        before_index = mark.character;
        before_time = mark.seconds;
      }
      if (mark.character > character && mark.character < after_index) {
        after_index = mark.character;
        after_time = mark.seconds;
      }
    }
    if (before_index == character || after_index <= before_index) return before_time;
    // With marks at character 2 (0.5 s) and character 6 (1.5 s), character 3 is a quarter of the
    // way along and gets 0.75 s.
    const double share = static_cast<double>(character - before_index) / static_cast<double>(after_index - before_index);
    return before_time + (after_time - before_time) * share;
  };

  std::vector<double> times;
  for (std::size_t i = 0; i < title_characters.size(); ++i) {
    if (found) {
      times.push_back(time_of(title_at + i));
    } else {
      // Even spread: four characters over 3 s start at 0, 0.75, 1.5 and 2.25 s. Without a
      // recording the duration is 0, and so are all the times.
      times.push_back(duration * static_cast<double>(i) / static_cast<double>(std::max<std::size_t>(1, title_characters.size())));
    }
  }
  // Marks need not rise in time with their characters; this keeps a cue from coming before the one
  // ahead of it.
  for (std::size_t i = 1; i < times.size(); ++i) times[i] = std::max(times[i], times[i - 1]);
  // Start a breath before the first syllable, so its onset is heard whole.
  const double offset = found && !times.empty() ? std::max(0.0, times.front() - 0.03) : 0.0;

  nlohmann::ordered_json file;
  file["title"] = title;
  file["voice_id"] = final_sentence.plan.id;
  file["source_text"] = final_sentence.plan.text;
  auto& cues = file["character_cues"] = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < title_characters.size(); ++i) {
    // Times count from the start of the audio file, not from start_offset_seconds, so a player
    // that skips to the offset must allow for it.
    cues.push_back({{"character", title_characters[i]}, {"source_audio_time_seconds", rounded(times[i])}});
  }
  file["audio_playback"] = {{"file", final_sentence.file}, {"start_offset_seconds", rounded(offset)}};
  return file;
}

// Remarks without a file are left out. Starting from an explicit object makes an empty result {}
// rather than null.
nlohmann::ordered_json guidance_voice_json(const std::vector<FinishedUtterance>& remarks) {
  nlohmann::ordered_json index = nlohmann::ordered_json::object();
  for (const auto& remark : remarks) {
    if (remark.file.empty()) continue;
    index[remark.plan.id] = {{"path", remark.file}, {"speaker", remark.plan.speaker}, {"text", remark.plan.text}};
  }
  return index;
}

}  // namespace yt::voices
