#pragma once
// StoryState: the story model. Knows the current step, where the player is (the study or a
// stack of memories), what was read, whether the current step may be answered, the four story
// flags that shape the study and which memories already played their first-visit quote.
//
// It has no presentation. The controller asks it after every player action; every operation
// returns an Effect to play. Actions that do not apply are never errors: they come back as a
// "feedback" Effect whose text the controller speaks as the inner voice, and they change
// nothing.
//
//   auto data = std::make_shared<const StoryData>(*load_story_data(roots, &error));
//   StoryState story(data);
//   Effect e = story.select_object(item_id);
//   switch (e.kind) {
//     case EffectKind::memory:   enter e.scene, play e.lines (title e.title)
//     case EffectKind::document: show e.document with e.title, e.body
//     case EffectKind::phone:    show the phone's home page
//     case EffectKind::advance:  stage e.finished_step.after, then e.next_step is current
//     case EffectKind::ending:   play the ending of e.finished_step (P11)
//     case EffectKind::feedback: speak e.text as "唐若衡（心声）"
//     case EffectKind::return_:  back in e.scene
//     case EffectKind::none:     nothing
//   }
//
// Step records and Lines handed out are the receiver's own: changing them never changes the
// story data (Lines copy on write, so handing them out costs next to nothing).
#include <array>
#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/story/effect.h"
#include "game/story/story_data.h"

namespace yt::game {

inline constexpr std::string_view kStudyScene = "S00";
inline constexpr std::string_view kWatchScene = "S03";
// Intro key of the watch memory; every other memory uses its step id.
inline constexpr std::string_view kWatchIntroKey = "watch";
inline constexpr int kCheckpointVersion = 1;

// The story flags that change the study. Set only by `advance` and by a restored checkpoint.
struct StoryFlags {
  bool papers_spread = false;
  bool mu_beside = false;
  bool zheng_arrived = false;
  bool meal_finished = false;

  // The flag names in checkpoint order.
  static constexpr std::array<std::string_view, 4> kNames = {"papers_spread", "mu_beside", "zheng_arrived",
                                                             "meal_finished"};
  // The flag of that name; false for an unknown name.
  bool get(std::string_view name) const;
  // Pointer to the flag of that name, null for an unknown name.
  bool* find(std::string_view name);
  bool operator==(const StoryFlags&) const = default;
};

class StoryState {
 public:
  // A state at the first step, in the study. The data is shared and never changed.
  explicit StoryState(std::shared_ptr<const StoryData> data);

  // --- Operations: each returns the Effect to play --------------------------------------
  Effect select_object(std::string_view item_id);
  Effect open_document(std::string_view document_id);
  Effect close_document(std::string_view document_id);
  Effect return_from_memory();
  Effect advance();

  // --- Queries ----------------------------------------------------------------------------
  // A copy of the current step (with the P10 answer changed when the case was read early);
  // the empty record once the story has ended or the index is past the last step.
  StepRecord current_step() const;
  // The current step's id without copying the record; empty when current_step() is empty.
  std::string_view current_step_id() const;
  // The innermost memory entered, or "S00" in the study.
  std::string_view current_scene() const;
  bool phone_available() const;

  const StoryData& data() const { return *data_; }
  const std::shared_ptr<const StoryData>& shared_data() const { return data_; }
  std::size_t step_index() const { return step_index_; }
  const std::vector<std::string>& memory_stack() const { return memory_stack_; }
  const std::set<std::string, std::less<>>& evidence() const { return evidence_; }
  const std::set<std::string, std::less<>>& documents_seen() const { return documents_seen_; }
  const std::set<std::string, std::less<>>& memory_intros_seen() const { return memory_intros_seen_; }
  bool has_evidence(std::string_view step_id) const { return evidence_.contains(step_id); }
  bool has_seen_document(std::string_view document_id) const { return documents_seen_.contains(document_id); }
  bool memory_intro_seen(std::string_view intro_key) const { return memory_intros_seen_.contains(intro_key); }
  bool response_ready() const { return response_ready_; }
  bool ended() const { return ended_; }
  const StoryFlags& flags() const { return flags_; }
  const std::string& open_document_id() const { return open_document_; }
  bool case_read_early() const { return case_read_early_; }

  // The controller records here that a memory's first-visit quote has played (the key is the
  // memory step's id, or "watch").
  void mark_memory_intro_seen(std::string_view intro_key) { memory_intros_seen_.emplace(intro_key); }

  // --- Checkpoint -------------------------------------------------------------------------
  // The saved record: "version", "step_index", "evidence", "documents_seen", "response_ready",
  // "flags", "case_read_early", "memory_intros_seen", in that order. A checkpoint always
  // stands in the study with nothing open, so the memory stack and open document are not in it.
  nlohmann::ordered_json make_checkpoint() const;
  // Applies a saved record and reports true, or refuses it (false) and changes nothing.
  // Takes any JSON value without failing: wrong types, huge numbers, junk.
  bool restore_checkpoint(const nlohmann::json& record);
  bool restore_checkpoint(const nlohmann::ordered_json& record);

 private:
  const StepRecord* current_record() const;
  bool in_study() const { return memory_stack_.empty(); }
  bool is_step(std::string_view step_id) const;
  void find_evidence();
  template <class Json>
  bool restore_from(const Json& record);

  std::shared_ptr<const StoryData> data_;
  // Step positions looked up once: the data never changes.
  std::size_t newspaper_step_ = 0;  // P03: from here on the newspaper is remembered
  std::size_t phone_step_ = 0;      // P09: from here on the phone and its records are open

  std::size_t step_index_ = 0;
  std::vector<std::string> memory_stack_;
  std::set<std::string, std::less<>> evidence_;
  std::set<std::string, std::less<>> documents_seen_;
  std::set<std::string, std::less<>> memory_intros_seen_;
  bool response_ready_ = false;
  bool ended_ = false;
  StoryFlags flags_;
  std::string open_document_;
  bool case_read_early_ = false;
};

}  // namespace yt::game
