#pragma once
// The whole voice pipeline: plan the utterances, synthesise what the cache lacks, then write
// the recordings, the voice index, the caption cues, the ending caption and the guidance voices
// into the generated tree.
#include <filesystem>
#include <string>

namespace yt::voices {

struct VoiceJob {
  std::filesystem::path story;        // data/story.json (absent: only the game's own lines)
  std::filesystem::path code_lines;   // the game's own spoken texts with their fixed ids
  std::filesystem::path guidance;     // guidance lines (absent: no guidance voices)
  std::filesystem::path out_root;     // the generated tree
  std::filesystem::path cache;        // default: <out_root>/.cache/voices
  unsigned parallel = 2;
};

struct VoiceRunReport {
  std::size_t utterances = 0;
  std::size_t synthesised = 0;
  std::size_t silent = 0;
  std::size_t warnings = 0;
  bool ok = true;  // false: bad input that stops the run, or no line could be synthesised
};

// Messages go to stderr, one line each.
VoiceRunReport generate_voices(const VoiceJob& job);

}  // namespace yt::voices
