#pragma once
// The guidance's rules over a plain record of the game's state: when it is blocked, which
// phase the player is in, the stage key, the two signatures, which remark a stage starts at,
// how long a thought stays, and which friend may speak a remark.
#include <cstdint>
#include <string>
#include <vector>

namespace yt::game {

// What the guidance reads of the game, taken afresh whenever it looks.
struct GuidanceView {
  // --- moments in which the guidance shows nothing
  bool opening = false;
  bool final_sentence = false;
  bool black_ending = false;
  bool busy = false;
  bool stage_pending = false;
  bool paused = false;
  bool menu_visible = false;
  bool memory_entry = false;
  bool transition_image = false;
  bool story_ended = false;
  bool voice_playing = false;   // the dialogue voice plays a story line
  bool line_revealing = false;  // the bubble's line is still being revealed
  bool eyelids_open = true;     // closure 0

  // --- where the player is
  std::string scene;       // "S00".."S06"
  std::string step;        // current step id
  bool bubble_shown = false;   // a story dialogue bubble is shown
  bool bubble_inner = false;   // ...and its line is an inner-voice line
  std::string bubble_speaker;  // speaker of the line on show while the bubble is shown
  std::string last_bubble_speaker;  // speaker of the last line presented in a bubble (stays set)
  bool response_shown = false;
  bool continue_visible = false;
  bool reader_open = false;
  bool phone_shown = false;  // the phone screen is in the reader
  std::string active_document;
  std::string selected_object;  // the pending selection
  std::string staging_step;     // a finished step whose lines or advancement are staged
  int line_index = 0;
  int line_version = 0;    // raised by every cancellation of line audio
  std::string lines;       // the line sequence being shown, as any stable text
  std::string checkpoint;  // the story state's checkpoint record, as text

  // --- who may speak a remark
  bool conversation_pair = false;
  bool zheng_arrived = false;
  // Speakers of the previous step's `after` lines (the opening lines in the first step), in order.
  std::vector<std::string> study_history_speakers;
};

namespace guidance {

inline constexpr const char* kDialogueWaiting = "dialogue_waiting_continue";
inline constexpr const char* kNestedReturn = "nested_memory_return";
inline constexpr const char* kMemoryReturn = "memory_finished_return";
inline constexpr const char* kResponseReady = "response_ready";
inline constexpr const char* kStepObject = "current_step_object";

bool blocked(const GuidanceView& v);
// The first phase kind that applies.
std::string phase_kind(const GuidanceView& v);
// step "|" scene, e.g. "P03|S00".
std::string stage_key(const GuidanceView& v);

// A stable 64-bit hash (FNV-1a) of a text; the same text always gives the same value.
std::uint64_t stable_hash(const std::string& text);
std::uint64_t progress_signature(const GuidanceView& v);
std::uint64_t action_signature(const GuidanceView& v);

// Seconds a thought stays: its typing time at 18 characters a second plus 2.5, at least 6.
double thought_life(const std::string& text);
// Which of `option_count` remarks the `shown_before`-th remark of a stage takes.
int remark_index(const std::string& stage, int shown_before, int option_count);

// The actor id of a speaker: its text up to the first "（".
std::string actor_of(const std::string& speaker);
bool is_inner_speaker(const std::string& speaker);

}  // namespace guidance
}  // namespace yt::game
