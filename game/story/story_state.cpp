/*
 * Walks the player through an ordered list of steps, each of which has to be unlocked before it
 * can be answered. Opening the right document or memory object puts the step in `evidence_` and
 * sets `response_ready_`; `advance()` then spends that readiness, updates the study flags and
 * moves `step_index_` on. The memory stack and the open document act as locks, since both must be
 * empty before a step can finish. Refused actions come back as a remark before any state is
 * touched. The checkpoint functions save the lasting part of this state and put it back in the
 * study with nothing open.
 */
#include "game/story/story_state.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace yt::game {

namespace {

// The remarks the player hears when an action does not apply.
constexpr const char* kStoryEnded = "故事已结束。";
constexpr const char* kLeaveMemoryFirst = "可以先回到发起这段回忆的地方。";
constexpr const char* kPhoneNotYet = "自己的手机，还放在桌边。";
constexpr const char* kHeadphones = "苏晴以前放在我这儿的耳机，一直留着。";
constexpr const char* kPracticePaper = "以前陪韩屿练猜牌时记的结果。";
constexpr const char* kZhengKeys = "郑绮的钥匙放在盘里。";
constexpr const char* kKeyTray = "桌边放着钥匙盘。";
constexpr const char* kNoMemory = "这个物件暂时没有勾起与当前话题有关的回忆。";
constexpr const char* kReadInStudy = "先回到书房，再查看资料。";
constexpr const char* kNewspaperNotYet = "有点记不清了。";
constexpr const char* kDocumentNotYet = "现在还没想到要查这份资料。";
constexpr const char* kNoSuchDocument = "这里没有这份资料。";
constexpr const char* kDocumentNotOpen = "这份资料当前没有打开。";
constexpr const char* kAlreadyInStudy = "已经在书房里了。";
constexpr const char* kCannotAdvance = "先回到书房，查看相关见闻后再继续。";

// Once the case file has been read before P10, the P10 answer points at what it showed.
constexpr const char* kCaseReadEarlyResponse = "他问的下坡路，就是监控里这条。";

// (step, document) pairs where opening the document is the step's evidence.
struct DocumentLink {
  std::string_view step;
  std::string_view document;
};
// Searched by `open_document()` against the current step only, so a document read at some other
// step gives no evidence at that moment. For "case" and "call", `advance()` makes up for this by
// looking at `documents_seen_` when P10 or P11 begins.
constexpr DocumentLink kDocumentLinks[] = {
    {"P02", "photo"}, {"P03", "newspaper"}, {"P09", "chat"}, {"P10", "case"}, {"P11", "call"},
};

// Ids that `select_object()` passes straight to `open_document()`. "chat" and "call" are absent,
// so selecting them as objects does not open them; they need a direct `open_document()` call.
bool is_table_document(std::string_view id) {
  return id == "photo" || id == "newspaper" || id == "case" || id == "medical";
}

// Records that stay locked until the phone is available. "case" is in this list and in the table
// list, so it can be picked in the study but is still refused before P09.
bool is_phone_record(std::string_view id) { return id == "chat" || id == "call" || id == "case"; }

Effect memory_effect(std::string scene, std::string title, Lines lines) {
  Effect e;
  e.kind = EffectKind::memory;
  e.scene = std::move(scene);
  e.title = std::move(title);
  e.lines = std::move(lines);
  return e;
}

}  // namespace

std::string_view effect_kind_name(EffectKind kind) {
  switch (kind) {
    case EffectKind::none: return "none";
    case EffectKind::feedback: return "feedback";
    case EffectKind::memory: return "memory";
    case EffectKind::document: return "document";
    case EffectKind::phone: return "phone";
    case EffectKind::advance: return "advance";
    case EffectKind::ending: return "ending";
    case EffectKind::return_: return "return";
  }
  // Reached only by a value outside the enumerators. With no default case above, a compiler can
  // warn when a new kind is added without a name.
  return "none";
}

namespace {
// One lookup for both uses: a const `StoryFlags` yields a `const bool*` for `get()`, a mutable one
// a `bool*` for `find()`.
template <class Flags>
auto* flag_named(Flags& flags, std::string_view name) {
  if (name == "papers_spread") return &flags.papers_spread;
  if (name == "mu_beside") return &flags.mu_beside;
  if (name == "zheng_arrived") return &flags.zheng_arrived;
  if (name == "meal_finished") return &flags.meal_finished;
  // The cast is needed because `auto` requires the same type from each return; a bare `nullptr`
  // would have its own type and not compile.
  return static_cast<decltype(&flags.papers_spread)>(nullptr);
}
}  // namespace

bool StoryFlags::get(std::string_view name) const {
  const bool* flag = flag_named(*this, name);
  return flag && *flag;
}

bool* StoryFlags::find(std::string_view name) { return flag_named(*this, name); }

StoryState::StoryState(std::shared_ptr<const StoryData> data) : data_(std::move(data)) {
  // A null argument becomes a default `StoryData`, so the rest of the class can dereference
  // `data_` without checking.
  if (!data_) data_ = std::make_shared<const StoryData>();
  newspaper_step_ = data_->index_of("P03");
  phone_step_ = data_->index_of("P09");
}

// --- Queries --------------------------------------------------------------------------------

const StepRecord* StoryState::current_record() const {
  // The one test for "is there a step to act on"; the other queries and operations go through it
  // instead of indexing `steps` themselves. The pointer leads into the shared data, so it must not
  // outlive `data_`.
  if (ended_ || step_index_ >= data_->steps.size()) return nullptr;
  return &data_->steps[step_index_];
}

StepRecord StoryState::current_step() const {
  const StepRecord* record = current_record();
  if (!record) return {};
  StepRecord step = *record;
  // Only the copy is changed. If "case" was opened at P09, P10 is handed out with this answer
  // while the shared record keeps its own.
  if (case_read_early_ && step.id == "P10") step.response = kCaseReadEarlyResponse;
  return step;
}

std::string_view StoryState::current_step_id() const {
  const StepRecord* record = current_record();
  return record ? std::string_view(record->id) : std::string_view();
}

bool StoryState::is_step(std::string_view step_id) const {
  const StepRecord* record = current_record();
  return record && record->id == step_id;
}

// The view points into the top string of `memory_stack_`, so a later push, pop or restore can
// leave it dangling. Copy it if it has to last.
std::string_view StoryState::current_scene() const {
  return memory_stack_.empty() ? kStudyScene : std::string_view(memory_stack_.back());
}

// Compares positions rather than ids, so the phone stays available at each step after P09 and also
// once the story has ended, since ending does not move the index.
bool StoryState::phone_available() const { return step_index_ >= phone_step_; }

// Safe to repeat within a step: `evidence_` is a set and the flag is merely set again. Evidence
// outlives the step, while `response_ready_` is cleared by `advance()`.
void StoryState::find_evidence() {
  const StepRecord* record = current_record();
  if (!record) return;
  evidence_.insert(record->id);
  response_ready_ = true;
}

// --- Operations -----------------------------------------------------------------------------

Effect StoryState::select_object(std::string_view item_id) {
  if (ended_) return Effect::remark(kStoryEnded);
  // Has to come before the study check below, which would turn it away: this is the one object
  // that works inside a memory. The stack goes from ["S02"] to ["S02", "S03"], and one return
  // leads back to S02. No evidence is recorded for it.
  if (current_scene() == "S02" && item_id == "watch") {
    memory_stack_.emplace_back(kWatchScene);
    return memory_effect(std::string(kWatchScene), data_->watch.title, data_->watch.lines);
  }
  if (!in_study()) return Effect::remark(kLeaveMemoryFirst);
  // Tested ahead of the step's own target, so a memory step whose target was one of these ids
  // would open the document instead.
  if (is_table_document(item_id)) return open_document(item_id);
  if (item_id == "phone") {
    if (!phone_available()) return Effect::remark(kPhoneNotYet);
    Effect e;
    e.kind = EffectKind::phone;
    return e;
  }
  // The step's own object opens its memory before any of the fixed remarks below, and again
  // every time it is chosen.
  if (const StepRecord* step = current_record(); step && step->is_memory() && !item_id.empty() &&
                                                 item_id == step->target) {
    // The step becomes answerable on entering the memory, not on leaving it. `advance()` still
    // waits until the stack is empty again.
    evidence_.insert(step->id);
    response_ready_ = true;
    memory_stack_.push_back(step->scene);
    return memory_effect(step->scene, step->memory_title, step->lines);
  }
  if (item_id == "headphones") return Effect::remark(kHeadphones);
  if (item_id == "paper") return Effect::remark(kPracticePaper);
  if (item_id == "keys") return Effect::remark(flags_.zheng_arrived ? kZhengKeys : kKeyTray);
  return Effect::remark(kNoMemory);
}

Effect StoryState::open_document(std::string_view document_id) {
  if (ended_ || !in_study()) return Effect::remark(kReadInStudy);
  // Compared by position, so the newspaper is refused at the steps before P03 and stays readable
  // from then on.
  if (document_id == "newspaper" && step_index_ < newspaper_step_) return Effect::remark(kNewspaperNotYet);
  if (is_phone_record(document_id) && !phone_available()) return Effect::remark(kDocumentNotYet);
  const auto found = data_->documents.find(std::string(document_id));
  if (found == data_->documents.end()) return Effect::remark(kNoSuchDocument);

  // All refusals are behind this point. Opening a second document simply takes the first one's
  // place, and from then on only the second can be closed.
  open_document_ = document_id;
  documents_seen_.emplace(document_id);
  for (const DocumentLink& link : kDocumentLinks) {
    if (link.document == document_id && is_step(link.step)) {
      find_evidence();
      break;
    }
  }
  // Opened at P09, "case" sets this and P10 later gives the changed answer; opened first at P10,
  // it does not. Reading it after P10 also sets the flag, with no effect on an answer already
  // given.
  if (document_id == "case" && !is_step("P10")) case_read_early_ = true;

  Effect e;
  e.kind = EffectKind::document;
  e.document = document_id;
  e.title = found->second.title;
  e.body = found->second.body;
  return e;
}

Effect StoryState::close_document(std::string_view document_id) {
  // Without the empty check, an empty id would equal the empty `open_document_` and count as
  // closing something when nothing is open.
  if (document_id.empty() || document_id != open_document_) return Effect::remark(kDocumentNotOpen);
  // Must be cleared before the `advance()` below, which refuses while a document is open.
  // Readiness is already there, because opening the photo at P02 or the newspaper at P03 set it.
  open_document_.clear();
  // Putting the photo down at P02, or the newspaper at P03, is what finishes those steps.
  if ((is_step("P02") && document_id == "photo") || (is_step("P03") && document_id == "newspaper")) {
    return advance();
  }
  return Effect::nothing();
}

Effect StoryState::return_from_memory() {
  if (memory_stack_.empty()) return Effect::remark(kAlreadyInStudy);
  // Popped first so that `current_scene()` names the place returned to: ["S02", "S03"] gives
  // "S02", and ["S02"] gives "S00".
  memory_stack_.pop_back();
  Effect e;
  e.kind = EffectKind::return_;
  e.scene = current_scene();
  return e;
}

Effect StoryState::advance() {
  // The preconditions for finishing a step: story running, player in the study, evidence found,
  // nothing open, and a step to finish. One remark covers all of them.
  if (ended_ || !in_study() || !response_ready_ || !open_document_.empty() || !current_record()) {
    return Effect::remark(kCannotAdvance);
  }
  Effect e;
  // Copied before the index moves, since `current_step()` would describe the following step
  // afterwards.
  e.finished_step = current_step();
  const std::string& finished = e.finished_step.id;
  // These flags follow finished steps. `mu_beside` holds only from the end of P05A to the end of
  // P05B; the other three stay set once reached.
  if (finished == "P05A") {
    flags_.papers_spread = true;
    flags_.mu_beside = true;
  } else if (finished == "P05B") {
    flags_.mu_beside = false;
    flags_.zheng_arrived = true;
  } else if (finished == "P06") {
    flags_.meal_finished = true;
  } else if (finished == "P11") {
    // The index stays on P11, so a checkpoint made now still passes the range check on restore.
    // `ended_` is what makes `current_record()` null from here on.
    ended_ = true;
    response_ready_ = false;
    e.kind = EffectKind::ending;
    return e;
  }

  ++step_index_;
  // Cleared before the check below, which may set it again for the new step. The other way round,
  // evidence from an earlier reading would be lost.
  response_ready_ = false;
  // Records read earlier count as soon as their step comes round.
  if ((is_step("P10") && has_seen_document("case")) || (is_step("P11") && has_seen_document("call"))) {
    find_evidence();
  }
  e.kind = EffectKind::advance;
  // Empty when the index has moved past the last step. A step that starts ready, such as P11 after
  // "call" was read at P10, still waits for its own `advance()`.
  e.next_step = current_step();
  return e;
}

// --- Checkpoint -----------------------------------------------------------------------------

nlohmann::ordered_json StoryState::make_checkpoint() const {
  using Json = nlohmann::ordered_json;
  // Members are appended in place, in record order: the keys are known to be distinct, so the
  // object's lookup-before-insert is skipped (this runs at every save).
  auto object_of = [](std::size_t size) {
    Json object(Json::value_t::object);
    object.get_ref<Json::object_t&>().reserve(size);
    return object;
  };
  // Does not look for an existing key, so passing the same key twice would write it twice.
  auto append = [](Json& object, std::string_view key, Json value) {
    object.get_ref<Json::object_t&>().emplace_back(std::string(key), std::move(value));
  };
  auto keys_object = [&](const std::set<std::string, std::less<>>& keys) {
    Json object = object_of(keys.size());
    // The set iterates in sorted order, so the same progress gives the same text whatever order
    // things were found in.
    for (const std::string& key : keys) append(object, key, true);
    return object;
  };
  Json flags = object_of(StoryFlags::kNames.size());
  for (std::string_view name : StoryFlags::kNames) append(flags, name, flags_.get(name));

  // Reserves room for the eight appends below; keep the number in step when adding a member.
  Json record = object_of(8);
  append(record, "version", kCheckpointVersion);
  append(record, "step_index", step_index_);
  append(record, "evidence", keys_object(evidence_));
  append(record, "documents_seen", keys_object(documents_seen_));
  append(record, "response_ready", response_ready_);
  append(record, "flags", std::move(flags));
  append(record, "case_read_early", case_read_early_);
  append(record, "memory_intros_seen", keys_object(memory_intros_seen_));
  return record;
}

namespace {

// A saved boolean: true/false as written; a number counts as true when it is not zero (a
// record written by hand or by another tool); anything else, or nothing, is false.
template <class Json>
bool saved_bool(const Json* value) {
  if (!value) return false;
  if (value->is_boolean()) return value->template get<bool>();
  if (value->is_number_integer()) return value->template get<std::int64_t>() != 0;
  if (value->is_number_unsigned()) return value->template get<std::uint64_t>() != 0;
  if (value->is_number_float()) return value->template get<double>() != 0.0;
  return false;
}

// Null covers both a missing key and a value that is not an object, which lets callers chain it
// into `saved_bool()`. The pointer leads into `object` and is good only while that lives.
template <class Json>
const Json* member(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// A whole number that fits; nullopt for anything else (text, fractions, out of range).
template <class Json>
std::optional<std::int64_t> saved_whole_number(const Json& value) {
  if (value.is_number_integer()) return value.template get<std::int64_t>();
  if (value.is_number_unsigned()) {
    const auto v = value.template get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(v);
  }
  if (value.is_number_float()) {
    // A whole value written as a float is accepted: 5.0 gives 5, while 5.5, 1e300 and infinity
    // give nullopt. The checks come before the cast because converting an out-of-range double to
    // an integer is undefined.
    const double v = value.template get<double>();
    // 2^62 keeps the cast exact and far beyond any step count.
    if (!std::isfinite(v) || v != std::floor(v) || std::fabs(v) > 4.6e18) return std::nullopt;
    return static_cast<std::int64_t>(v);
  }
  return std::nullopt;
}

// The keys of a saved "id -> true" object whose value reads as true.
template <class Json>
std::set<std::string, std::less<>> saved_keys(const Json& object) {
  std::set<std::string, std::less<>> keys;
  for (const auto& [key, value] : object.items()) {
    // A key saved as false is dropped, since membership in the set is the whole meaning.
    if (saved_bool(&value)) keys.insert(key);
  }
  return keys;
}

}  // namespace

template <class Json>
bool StoryState::restore_from(const Json& record) {
  if (!record.is_object()) return false;
  const Json* version = member(record, "version");
  if (!version || !version->is_number()) return false;
  const auto whole_version = saved_whole_number(*version);
  if (!whole_version || *whole_version != kCheckpointVersion) return false;

  // Stays -1 when the key is missing, so the range check refuses the record.
  std::int64_t index = -1;
  if (const Json* saved_index = member(record, "step_index")) {
    const auto whole = saved_whole_number(*saved_index);
    if (!whole) return false;
    index = *whole;
  }
  // The sign is tested first because the cast would turn -1 into a huge unsigned number. The index
  // has to name an existing step; with 12 steps, 11 passes and 12 is refused.
  if (index < 0 || static_cast<std::uint64_t>(index) >= data_->steps.size()) return false;

  // These three objects are required. The remaining members may be missing and then read as false
  // or empty.
  const Json* flags = member(record, "flags");
  const Json* evidence = member(record, "evidence");
  const Json* documents_seen = member(record, "documents_seen");
  if (!flags || !flags->is_object() || !evidence || !evidence->is_object() || !documents_seen ||
      !documents_seen->is_object()) {
    return false;
  }

  // Everything read first, then applied, so that nothing half changes.
  StoryFlags restored_flags;
  for (std::string_view name : StoryFlags::kNames) {
    *restored_flags.find(name) = saved_bool(member(*flags, std::string(name).c_str()));
  }
  auto restored_evidence = saved_keys(*evidence);
  auto restored_documents = saved_keys(*documents_seen);
  std::set<std::string, std::less<>> restored_intros;
  if (const Json* intros = member(record, "memory_intros_seen"); intros && intros->is_object()) {
    restored_intros = saved_keys(*intros);
  }

  step_index_ = static_cast<std::size_t>(index);
  evidence_ = std::move(restored_evidence);
  documents_seen_ = std::move(restored_documents);
  flags_ = restored_flags;
  response_ready_ = saved_bool(member(record, "response_ready"));
  case_read_early_ = saved_bool(member(record, "case_read_early"));
  memory_intros_seen_ = std::move(restored_intros);
  // The record holds no place, so the player is put back in the study. Clearing `ended_` as well
  // lets a finished story be resumed from an earlier save.
  memory_stack_.clear();
  open_document_.clear();
  ended_ = false;
  return true;
}

bool StoryState::restore_checkpoint(const nlohmann::json& record) {
  try {
    return restore_from(record);
  } catch (const std::exception&) {  // only allocation can throw here; refuse, change nothing
    return false;
  }
}

// `json` and `ordered_json` are distinct types. With an overload for each, the record is read in
// place rather than converted first.
bool StoryState::restore_checkpoint(const nlohmann::ordered_json& record) {
  try {
    return restore_from(record);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace yt::game
