#pragma once
// The trigger texts of staged scenes: which Lines are shown behind a blink (pose lines) and
// which actions a Line's text sets off. The story data and the code meet through these texts.
#include <string>
#include <vector>

namespace yt::game {

// What the sequencer knows when it looks at a Line.
struct StagingContext {
  std::string staging_step;   // finished step whose after-lines play, or empty
  std::string current_scene;  // "S00" .. "S06"
  std::string current_step;   // id of the story's current step
  bool mu_beside = false;     // visual flags
  bool zheng_arrived = false;
  bool zheng_standing = false;
  bool papers_spread = false;
  bool meal_finished = false;
  bool practice_face_revealed = false;
  bool note_view_active = false;
};

enum class PoseKind { none, arrival, moving, returning, writing, clearing, dealing, flipping, note_view };

// The pose a Line is shown with, or none when it is presented at once.
PoseKind pose_for_line(const StagingContext& context, const std::string& text);

// One staged change set off by a Line.
struct StagedAction {
  enum class Kind {
    cue,                 // play the sound cue `value`
    conversation_pair,   // flag = on/off
    note_close_up,       // the written note in the first memory
    draw_cards,          // value = "shown" | "shuffle" | "dealt"
    reveal_practice_card,
    set_visual_flag,     // value = flag name, flag = new value
    call_status,         // value = label text ("" hides it)
    notice_show,
    notice_corner_show,
    notice_hide_and_glance,
    voice,               // play the utterance `value`
    close_up,            // turn the camera to `value` ("cards", "television") until the next line
  };
  Kind kind;
  std::string value;
  bool flag = false;
  bool operator==(const StagedAction&) const = default;
};

struct StagedActions {
  std::vector<StagedAction> actions;  // in the order they apply
  bool rebuild = false;               // the study is rebuilt once after all of them
};

// Every staged action of a Line's text, given the speaker of the Line and whether its audio plays.
StagedActions staged_actions_for(const StagingContext& context, const std::string& text, const std::string& speaker,
                                 bool play_audio);

// The cue remembered when a Line is continued past, played after the next Line is rendered.
std::string completed_cue_for(const std::string& staging_step, const std::string& text);

}  // namespace yt::game
