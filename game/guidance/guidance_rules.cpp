/*
 * Answers questions about a GuidanceView with pure functions that keep no state, so the same view
 * always gives the same result. The signatures boil chosen fields down to one number, letting a
 * caller notice a change by comparing two values instead of keeping old views.
 */
#include "game/guidance/guidance_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/ui/utf8.h"

namespace yt::game::guidance {

bool blocked(const GuidanceView& v) {
  return (v.bubble_shown && v.bubble_inner) || v.opening || v.final_sentence || v.black_ending || v.busy ||
         v.stage_pending || v.paused || v.menu_visible || v.memory_entry || v.transition_image || v.story_ended ||
         v.voice_playing || v.line_revealing;
}

// Order decides: a shown bubble wins in any scene, and S03 must be tested before the general case
// for scenes other than S00.
std::string phase_kind(const GuidanceView& v) {
  if (v.bubble_shown) return kDialogueWaiting;
  if (v.scene == "S03") return kNestedReturn;
  if (v.scene != "S00") return kMemoryReturn;
  if (v.response_shown) return kResponseReady;
  return kStepObject;
}

std::string stage_key(const GuidanceView& v) { return v.step + "|" + v.scene; }

std::uint64_t stable_hash(const std::string& text) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

namespace {
// Joins fields with a separator that none of them can end in ambiguously.
std::string joined(std::initializer_list<std::string> parts) {
  std::string s;
  for (const auto& p : parts) {
    // The length in front keeps field borders distinct: "ab","c" becomes "2:ab1:c", while "a","bc"
    // becomes "1:a2:bc".
    s += std::to_string(p.size());
    s += ':';
    s += p;
  }
  return s;
}
}  // namespace

std::uint64_t progress_signature(const GuidanceView& v) {
  return stable_hash(joined({v.checkpoint, v.scene, v.staging_step, std::to_string(v.line_index), v.lines,
                             v.reader_open ? "1" : "0", v.active_document, v.selected_object}));
}

// Leaves out the line position, staging step and selection, so stepping through dialogue changes
// the progress signature but not this one.
std::uint64_t action_signature(const GuidanceView& v) {
  return stable_hash(joined({v.checkpoint, v.scene, v.reader_open ? "1" : "0", v.active_document}));
}

double thought_life(const std::string& text) {
  const double characters = static_cast<double>(utf8_length(text));
  // 36 characters give 4.5 and are raised to 6; 90 give 7.5.
  return std::max(6.0, characters / 18.0 + 2.5);
}

int remark_index(const std::string& stage, int shown_before, int option_count) {
  if (option_count <= 0) return -1;
  // The hash is taken as a signed value and its magnitude used, so a stage always starts at
  // the same remark on every platform.
  const auto h = static_cast<std::int64_t>(stable_hash(stage) >> 1);
  // The shift leaves 63 bits, so the remainder cannot be negative. With three options and a hash
  // remainder of 2, successive remarks take 2, 0, 1.
  return static_cast<int>((h + shown_before) % option_count);
}

std::string actor_of(const std::string& speaker) {
  const auto cut = speaker.find("（");
  return cut == std::string::npos ? speaker : speaker.substr(0, cut);
}

bool is_inner_speaker(const std::string& speaker) { return speaker.find("心声") != std::string::npos; }

}  // namespace yt::game::guidance
