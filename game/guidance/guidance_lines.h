#pragma once
// The guidance lines file (assets/player_guidance_v1/guidance-lines.json) and the optional
// guidance voice index (assets/player_guidance_voice_v1/index.json), read into plain data.
#include <map>
#include <string>
#include <vector>

#include "engine/core/resources.h"

namespace yt::game {

struct GuidancePhase {
  std::string thought;    // the player's general thought for this phase
  std::string operation;  // a key of `operations`
};

struct GuidanceRemark {
  std::string id;
  std::string text;
  std::string use;  // "safe_chat_only" limits it to S00 and S04
  bool safe_chat_only() const { return use == "safe_chat_only"; }
};

struct GuidanceLines {
  std::map<std::string, std::string> operations;               // tip key -> text
  std::map<std::string, GuidancePhase> shared_phases;          // phase kind -> record
  std::map<std::string, std::string> step_thoughts;            // step id -> targeted thought
  std::map<std::string, std::vector<std::string>> scene_candidates;  // scene -> actor names
  std::map<std::string, std::vector<GuidanceRemark>> npc_lines;      // actor -> remarks

  std::string operation(const std::string& key) const;
  const GuidancePhase* phase(const std::string& kind) const;
  bool is_candidate(const std::string& scene, const std::string& actor) const;
};

// Parses the lines file. Parts that are missing or of the wrong type are left empty and each
// is named in *warnings ("file: key: what was expected"); the rest is kept. False (with the
// reason in *warnings) only when the text is not a JSON object at all.
bool parse_guidance_lines(const std::string& text, const std::string& file, GuidanceLines* out,
                          std::vector<std::string>* warnings);
// Reads and parses it; a missing file gives empty lines and a warning.
GuidanceLines load_guidance_lines(const ResourceRoots& roots, const std::string& path,
                                  std::vector<std::string>* warnings);

// Remark id -> path of its recording. A missing index is no fault (the remarks are silent);
// malformed entries are skipped with a warning.
std::map<std::string, std::string> parse_guidance_voice_index(const std::string& text, const std::string& file,
                                                              std::vector<std::string>* warnings);
std::map<std::string, std::string> load_guidance_voice_index(const ResourceRoots& roots, const std::string& path,
                                                             std::vector<std::string>* warnings);

}  // namespace yt::game
