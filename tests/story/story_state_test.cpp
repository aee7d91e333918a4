// The story state's rules: selections, documents, returns and advances, each answered by an
// Effect, and refusals that change nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "game/story/story_state.h"
#include "tests/story/story_fixture.h"

namespace yt::game {
namespace {

using test::small_story;
using test::state_at;

// Everything a refusal must leave alone.
struct Snapshot {
  nlohmann::ordered_json checkpoint;
  std::vector<std::string> memory_stack;
  std::string open_document;
  bool ended;
  // The defaulted comparison checks the members one by one, so a rule test can hold a whole state
  // against an earlier one. A member added here joins every refusal check without further work.
  bool operator==(const Snapshot&) const = default;
};
// Members are held by value, so the result keeps the old values while the state goes on changing.
// The braces fill them in declaration order, and the two orders must stay the same.
Snapshot snapshot(const StoryState& s) {
  return {s.make_checkpoint(), s.memory_stack(), s.open_document_id(), s.ended()};
}

// Uses EXPECT rather than ASSERT, so a wrong kind still shows the text that came back and the
// calling test goes on.
void expect_remark(const Effect& effect, std::string_view text) {
  EXPECT_EQ(effect.kind, EffectKind::feedback) << effect_kind_name(effect.kind);
  EXPECT_EQ(effect.text, text);
}

// Plays P11 to its end: the call record is its evidence, then the ending.
void finish_story(StoryState& s) {
  // Needs a state in the study at P11 with no document open. A failed ASSERT leaves only this
  // helper, not the calling test, which then goes on with a story that has not ended.
  ASSERT_EQ(s.open_document("call").kind, EffectKind::document);
  ASSERT_EQ(s.close_document("call").kind, EffectKind::none);
  ASSERT_EQ(s.advance().kind, EffectKind::ending);
}

// --- select_object: the first rule that applies gives the answer ---------------------------

struct SelectCase {
  // Also becomes the last part of the generated test name, so it must be unique in the table and
  // hold only letters, digits and underscores.
  const char* name;
  const char* step;
  std::function<void(StoryState&)> prepare;  // may be empty
  const char* item;
  EffectKind kind;
  const char* text_or_scene;  // feedback text, memory scene, or document id
};
// GoogleTest finds this by argument-dependent lookup. Without it a failing row would be printed as
// raw bytes, since the struct has no other printer.
inline void PrintTo(const SelectCase& c, std::ostream* os) { *os << c.name; }

class SelectObjectRules : public testing::TestWithParam<SelectCase> {};

// Places a state at the row's step, brings it into the wanted situation and selects one item. The
// kind is asserted first because it decides which field of the effect holds the expected string.
TEST_P(SelectObjectRules, FirstApplyingRuleAnswers) {
  const SelectCase& c = GetParam();
  auto data = small_story();
  StoryState s = state_at(data, c.step);
  // Calling an empty std::function throws, so rows with {} must be skipped here.
  if (c.prepare) c.prepare(s);
  const Effect e = s.select_object(c.item);
  ASSERT_EQ(e.kind, c.kind) << effect_kind_name(e.kind) << " " << e.text;
  switch (c.kind) {
    case EffectKind::feedback: EXPECT_EQ(e.text, c.text_or_scene); break;
    case EffectKind::memory: EXPECT_EQ(e.scene, c.text_or_scene); break;
    case EffectKind::document: EXPECT_EQ(e.document, c.text_or_scene); break;
    // The remaining kinds have no string to compare: the "" in the two phone rows is never looked
    // at.
    default: break;
  }
}

// Builds a prepare step that enters a memory through the given item. Only the pointer is captured,
// which is fine for string literals because they live as long as the program. The inner lambda
// returns void, as ASSERT_EQ requires.
auto enter = [](const char* item) { return [item](StoryState& s) { ASSERT_EQ(s.select_object(item).kind, EffectKind::memory); }; };

// Rows run from the strongest rule to the weakest: the ended story, being inside a memory,
// documents and phone, the step's own target, fixed remarks, then the general answer. Neighbouring
// rows pin the order. Paper at P04 gives its remark, while at P05B, where it is the target, it
// opens S02. The watch opens S03 only from inside S02; in the study at P05A it gets the general
// answer.
INSTANTIATE_TEST_SUITE_P(
    Table, SelectObjectRules,
    testing::Values(
        SelectCase{"EndedAnswersEverything", "P11", finish_story, "watch", EffectKind::feedback, "故事已结束。"},
        SelectCase{"EndedEvenThePhone", "P11", finish_story, "phone", EffectKind::feedback, "故事已结束。"},
        SelectCase{"WatchInsidePracticeMemory", "P05A", enter("paper"), "watch", EffectKind::memory, "S03"},
        SelectCase{"WatchInsideWatchMemory", "P05A",
                   [](StoryState& s) { enter("paper")(s); enter("watch")(s); }, "watch", EffectKind::feedback,
                   "可以先回到发起这段回忆的地方。"},
        SelectCase{"WatchInOtherMemory", "P01", enter("cup"), "watch", EffectKind::feedback,
                   "可以先回到发起这段回忆的地方。"},
        SelectCase{"TargetAgainInsideItsMemory", "P01", enter("cup"), "cup", EffectKind::feedback,
                   "可以先回到发起这段回忆的地方。"},
        SelectCase{"DocumentInsideMemory", "P05A", enter("paper"), "photo", EffectKind::feedback,
                   "可以先回到发起这段回忆的地方。"},
        SelectCase{"PhotoOpensDocument", "P01", {}, "photo", EffectKind::document, "photo"},
        SelectCase{"MedicalOpensDocument", "P01", {}, "medical", EffectKind::document, "medical"},
        SelectCase{"NewspaperTooEarly", "P02", {}, "newspaper", EffectKind::feedback, "有点记不清了。"},
        SelectCase{"CaseBeforePhone", "P08", {}, "case", EffectKind::feedback, "现在还没想到要查这份资料。"},
        SelectCase{"PhoneBeforeP09", "P08", {}, "phone", EffectKind::feedback, "自己的手机，还放在桌边。"},
        SelectCase{"PhoneFromP09", "P09", {}, "phone", EffectKind::phone, ""},
        SelectCase{"PhoneAtP11", "P11", {}, "phone", EffectKind::phone, ""},
        SelectCase{"StepTargetOpensMemory", "P01", {}, "cup", EffectKind::memory, "S01"},
        SelectCase{"OtherStepsTargetIsNothing", "P02", {}, "cup", EffectKind::feedback,
                   "这个物件暂时没有勾起与当前话题有关的回忆。"},
        SelectCase{"PaperAsTargetBeatsRemark", "P05B", {}, "paper", EffectKind::memory, "S02"},
        SelectCase{"PaperRemark", "P04", {}, "paper", EffectKind::feedback, "以前陪韩屿练猜牌时记的结果。"},
        SelectCase{"Headphones", "P03", {}, "headphones", EffectKind::feedback, "苏晴以前放在我这儿的耳机，一直留着。"},
        SelectCase{"KeysBeforeZheng", "P05B", {}, "keys", EffectKind::feedback, "桌边放着钥匙盘。"},
        SelectCase{"KeysAfterZheng", "P05B",
                   [](StoryState& s) {
                     // A flag is set by restoring a record for the same step with that one flag
                     // added, which avoids playing the earlier steps. Restoring keeps the state at
                     // P05B, so the flag is the only difference from the row before.
                     auto record = test::checkpoint_at(s.step_index());
                     record["flags"]["zheng_arrived"] = true;
                     ASSERT_TRUE(s.restore_checkpoint(record));
                   },
                   "keys", EffectKind::feedback, "郑绮的钥匙放在盘里。"},
        SelectCase{"WatchInStudy", "P05A", {}, "watch", EffectKind::feedback,
                   "这个物件暂时没有勾起与当前话题有关的回忆。"},
        SelectCase{"EmptyId", "P01", {}, "", EffectKind::feedback, "这个物件暂时没有勾起与当前话题有关的回忆。"},
        SelectCase{"UnknownId", "P01", {}, "sofa", EffectKind::feedback, "这个物件暂时没有勾起与当前话题有关的回忆。"}),
    [](const testing::TestParamInfo<SelectCase>& info) { return std::string(info.param.name); });

// Keys normally answer with a fixed remark, as the table shows. Making them the first step's
// target proves that the target rule is tried before the remark. The scene stays S01 because it
// comes from the step, not from the item.
TEST(SelectObject, StepTargetedAtAFixedRemarkPropStillOpensItsMemory) {
  // The fixture is shared as const, so the test edits its own copy and wraps that in a new shared
  // pointer for the state.
  StoryData data = *small_story();
  data.steps[0].target = "keys";
  StoryState s(std::make_shared<const StoryData>(data));
  const Effect e = s.select_object("keys");
  EXPECT_EQ(e.kind, EffectKind::memory);
  EXPECT_EQ(e.scene, "S01");
}

// Evidence and readiness appear on entering the memory, before the return to the study. Advancing
// is still refused until the return, which the refusal tests below cover.
TEST(SelectObject, TargetMemoryCarriesStepAndFindsEvidenceEachTime) {
  auto data = small_story();
  StoryState s(data);
  Effect e = s.select_object("cup");
  ASSERT_EQ(e.kind, EffectKind::memory);
  EXPECT_EQ(e.title, "借杯子");
  EXPECT_EQ(e.lines, data->steps[0].lines);
  EXPECT_TRUE(s.has_evidence("P01"));
  EXPECT_TRUE(s.response_ready());
  EXPECT_EQ(s.current_scene(), "S01");

  ASSERT_EQ(s.return_from_memory().kind, EffectKind::return_);
  e = s.select_object("cup");  // replays the same way
  EXPECT_EQ(e.kind, EffectKind::memory);
  EXPECT_EQ(e.lines, data->steps[0].lines);
  // One entry after two visits: the return popped the first S01, so replaying a memory does not
  // pile up scenes.
  EXPECT_THAT(s.memory_stack(), testing::ElementsAre("S01"));
}

// Follows the nested case at P05A: paper enters S02, the watch enters S03 on top of it, and each
// return goes back a single level.
TEST(SelectObject, WatchMemoryFindsNoEvidenceAndReturnsToPracticeMemory) {
  auto data = small_story();
  StoryState s = state_at(data, "P05A");
  ASSERT_EQ(s.select_object("paper").kind, EffectKind::memory);
  ASSERT_EQ(s.advance().kind, EffectKind::feedback);  // not from inside a memory
  // A copy, since `auto` drops the reference. Comparing it after the watch memory shows that
  // neither a new key nor a changed value slipped in.
  const auto evidence = s.evidence();

  const Effect watch = s.select_object("watch");
  ASSERT_EQ(watch.kind, EffectKind::memory);
  EXPECT_EQ(watch.title, "那块表");
  EXPECT_EQ(watch.lines, data->watch.lines);
  EXPECT_EQ(s.evidence(), evidence);
  // The stack lists the oldest scene first, so the practice memory lies under the watch memory and
  // is the one returned to.
  EXPECT_THAT(s.memory_stack(), testing::ElementsAre("S02", "S03"));

  // The effect's scene names the place arrived at, not the one left: S02 first, then S00, the
  // study. A third return finds the stack empty and gets a remark instead.
  Effect back = s.return_from_memory();
  EXPECT_EQ(back.kind, EffectKind::return_);
  EXPECT_EQ(back.scene, "S02");
  back = s.return_from_memory();
  EXPECT_EQ(back.scene, "S00");
  expect_remark(s.return_from_memory(), "已经在书房里了。");
}

TEST(SelectObject, WatchInPracticeMemoryBeforeAnyEvidenceLeavesResponseAlone) {
  // Entering S02 through a checkpoint-free path: the P05A memory sets readiness, the watch
  // must not add or remove anything.
  auto data = small_story();
  StoryState s = state_at(data, "P05A");
  s.select_object("paper");
  const bool ready = s.response_ready();
  s.select_object("watch");
  EXPECT_EQ(s.response_ready(), ready);
  // The watch memory has a key of its own, and that key must not turn up among the evidence
  // either; readiness alone would not reveal it.
  EXPECT_FALSE(s.has_evidence(kWatchIntroKey));
}

// --- open_document: gates by step and place -------------------------------------------------

struct OpenCase {
  const char* step;
  const char* document;
  const char* refusal;  // null: the document opens
};
inline void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.step << " " << c.document; }

class OpenDocumentGates : public testing::TestWithParam<OpenCase> {};

// One body serves both outcomes. A refusal must leave the snapshot equal, while an opening must
// fill the effect from the story data and record the document as both open and seen.
TEST_P(OpenDocumentGates, OpensOrRefusesWithoutChange) {
  const OpenCase& c = GetParam();
  auto data = small_story();
  StoryState s = state_at(data, c.step);
  const Snapshot before = snapshot(s);
  const Effect e = s.open_document(c.document);
  if (c.refusal) {
    expect_remark(e, c.refusal);
    // The snapshot holds the checkpoint as well as the open document, so a refused document that
    // was still noted as seen would show up here if the checkpoint records it.
    EXPECT_EQ(snapshot(s), before);
    return;
  }
  ASSERT_EQ(e.kind, EffectKind::document) << e.text;
  EXPECT_EQ(e.document, c.document);
  EXPECT_EQ(e.id(), c.document);
  EXPECT_EQ(e.title, data->documents.at(c.document).title);
  EXPECT_EQ(e.body, data->documents.at(c.document).body);
  EXPECT_EQ(s.open_document_id(), c.document);
  EXPECT_TRUE(s.has_seen_document(c.document));
}

// The rows sit on both sides of each gate: the newspaper is refused at P02 and opens at P03, while
// chat, call and case are refused before P09 and open there. Photo and medical open from P01. An
// unknown, empty or internal id gets a different remark from one that is merely too early.
INSTANTIATE_TEST_SUITE_P(
    Table, OpenDocumentGates,
    testing::Values(OpenCase{"P01", "newspaper", "有点记不清了。"}, OpenCase{"P02", "newspaper", "有点记不清了。"},
                    OpenCase{"P03", "newspaper", nullptr}, OpenCase{"P11", "newspaper", nullptr},
                    OpenCase{"P01", "photo", nullptr}, OpenCase{"P01", "medical", nullptr},
                    OpenCase{"P11", "medical", nullptr}, OpenCase{"P08", "chat", "现在还没想到要查这份资料。"},
                    OpenCase{"P08", "call", "现在还没想到要查这份资料。"},
                    OpenCase{"P01", "case", "现在还没想到要查这份资料。"}, OpenCase{"P09", "chat", nullptr},
                    OpenCase{"P09", "call", nullptr}, OpenCase{"P09", "case", nullptr},
                    OpenCase{"P01", "letter", "这里没有这份资料。"}, OpenCase{"P09", "", "这里没有这份资料。"},
                    OpenCase{"P05A", "_practice_record", "这里没有这份资料。"}),
    [](const testing::TestParamInfo<OpenCase>& info) {
      // Test names may hold only letters, digits and underscores, and must not repeat. P05A with
      // "_practice_record" becomes "P05A__practice_record", and the empty id gives "P09_".
      std::string name = std::string(info.param.step) + "_" + info.param.document;
      for (char& ch : name) {
        // The cast is needed because std::isalnum has undefined behaviour for negative values,
        // which a plain char can hold.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

// Both documents used here open in the study at these same steps, as the table above shows. The
// refusal therefore comes from the place or the ending, not from the step.
TEST(OpenDocument, RefusedOutsideTheStudyAndAfterTheEnd) {
  auto data = small_story();
  StoryState s = state_at(data, "P01");
  s.select_object("cup");
  Snapshot before = snapshot(s);
  expect_remark(s.open_document("photo"), "先回到书房，再查看资料。");
  EXPECT_EQ(snapshot(s), before);

  StoryState ended = state_at(data, "P11");
  finish_story(ended);
  before = snapshot(ended);
  expect_remark(ended.open_document("medical"), "先回到书房，再查看资料。");
  EXPECT_EQ(snapshot(ended), before);
}

// An id that passes the step gate must still exist in the loaded data. The fresh state stands at
// the first step, where medical would otherwise open, so the erased entry is the sole cause of the
// refusal.
TEST(OpenDocument, DocumentMissingFromTheDataIsRefused) {
  StoryData data = *small_story();
  data.documents.erase("medical");
  StoryState s(std::make_shared<const StoryData>(data));
  expect_remark(s.open_document("medical"), "这里没有这份资料。");
  EXPECT_FALSE(s.has_seen_document("medical"));
}

// With P09 in the data, a state at P11 can use the phone and open the call. Taking that step out
// must leave both locked, rather than letting a failed lookup count as already reached.
TEST(OpenDocument, MissingP09NeverUnlocksThePhone) {
  StoryData data = *small_story();
  // The index is worked out before the erase, and the later steps then move down by one. That is
  // why the state is placed by id and not by a number.
  data.steps.erase(data.steps.begin() + static_cast<long>(data.index_of("P09")));
  auto shared = std::make_shared<const StoryData>(data);
  StoryState s = state_at(shared, "P11");
  expect_remark(s.select_object("phone"), "自己的手机，还放在桌边。");
  expect_remark(s.open_document("call"), "现在还没想到要查这份资料。");
}

// --- Linking: which document is which step's evidence -------------------------------------

struct LinkCase {
  const char* step;
  const char* document;
  bool links;
};
inline void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.step << " " << c.document; }

class DocumentLinking : public testing::TestWithParam<LinkCase> {};

// A document can open at a step without belonging to it. The call opens at P09, yet P09 stays
// unready because the chat is its evidence.
TEST_P(DocumentLinking, MarksEvidenceOnlyForItsStep) {
  const LinkCase& c = GetParam();
  StoryState s = state_at(small_story(), c.step);
  ASSERT_EQ(s.open_document(c.document).kind, EffectKind::document);
  EXPECT_EQ(s.has_evidence(c.step), c.links);
  EXPECT_EQ(s.response_ready(), c.links);
  // The state starts with no evidence, so the size check also catches a document that was credited
  // to some other step, which the check on this step would miss.
  EXPECT_EQ(s.evidence().size(), c.links ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DocumentLinking,
    testing::Values(LinkCase{"P02", "photo", true}, LinkCase{"P01", "photo", false}, LinkCase{"P03", "photo", false},
                    LinkCase{"P03", "newspaper", true}, LinkCase{"P04", "newspaper", false},
                    LinkCase{"P09", "chat", true}, LinkCase{"P09", "call", false}, LinkCase{"P10", "chat", false},
                    LinkCase{"P10", "case", true}, LinkCase{"P11", "call", true}, LinkCase{"P11", "case", false},
                    LinkCase{"P02", "medical", false}, LinkCase{"P10", "medical", false},
                    LinkCase{"P11", "medical", false}),
    [](const testing::TestParamInfo<LinkCase>& info) {
      return std::string(info.param.step) + "_" + info.param.document;
    });

// --- close_document ---------------------------------------------------------------------

TEST(CloseDocument, OnlyTheOpenDocumentCloses) {
  StoryState s = state_at(small_story(), "P01");
  expect_remark(s.close_document(""), "这份资料当前没有打开。");
  expect_remark(s.close_document("photo"), "这份资料当前没有打开。");
  s.open_document("medical");
  const Snapshot before = snapshot(s);
  expect_remark(s.close_document("photo"), "这份资料当前没有打开。");
  expect_remark(s.close_document(""), "这份资料当前没有打开。");
  // Neither failed close may shut medical or alter anything else; only the matching id below
  // closes it.
  EXPECT_EQ(snapshot(s), before);
  EXPECT_EQ(s.close_document("medical").kind, EffectKind::none);
  EXPECT_EQ(s.open_document_id(), "");
}

struct CloseCase {
  const char* step;
  const char* document;
  EffectKind kind;
};
inline void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.step << " " << c.document; }

class ClosingFinishesSteps : public testing::TestWithParam<CloseCase> {};

// Closing is itself the finishing move in two cases, photo at P02 and newspaper at P03. Elsewhere
// it yields `none` and the player has to advance separately.
TEST_P(ClosingFinishesSteps, PhotoAtP02AndNewspaperAtP03Advance) {
  const CloseCase& c = GetParam();
  auto data = small_story();
  StoryState s = state_at(data, c.step);
  ASSERT_EQ(s.open_document(c.document).kind, EffectKind::document);
  const Effect e = s.close_document(c.document);
  EXPECT_EQ(e.kind, c.kind) << effect_kind_name(e.kind) << " " << e.text;
  if (c.kind == EffectKind::advance) {
    EXPECT_EQ(e.finished_step.id, c.step);
    // Comparing with the raw data works because neither P03 nor P04 has its response replaced on
    // entry. A row that led into P10 could differ from the data once the case had been read early.
    EXPECT_EQ(e.next_step, data->steps[data->index_of(c.step) + 1]);
    EXPECT_EQ(s.step_index(), data->index_of(c.step) + 1);
  }
}

// Chat at P09 and call at P11 are evidence for their steps and still do not advance on closing, so
// being evidence is not enough. Photo at P03 shows that the pair matters, not the document alone.
INSTANTIATE_TEST_SUITE_P(Table, ClosingFinishesSteps,
                         testing::Values(CloseCase{"P02", "photo", EffectKind::advance},
                                         CloseCase{"P03", "newspaper", EffectKind::advance},
                                         CloseCase{"P01", "photo", EffectKind::none},
                                         CloseCase{"P03", "photo", EffectKind::none},
                                         CloseCase{"P04", "newspaper", EffectKind::none},
                                         CloseCase{"P02", "medical", EffectKind::none},
                                         CloseCase{"P09", "chat", EffectKind::none},
                                         CloseCase{"P11", "call", EffectKind::none}),
                         [](const testing::TestParamInfo<CloseCase>& info) {
                           return std::string(info.param.step) + "_" + info.param.document;
                         });

// --- The case file read early, and evidence that arrives by itself -------------------------

TEST(CaseReadEarly, ChangesTheP10AnswerAndMakesP10ReadyAtOnce) {
  auto data = small_story();
  StoryState s = state_at(data, "P09");
  ASSERT_EQ(s.open_document("case").kind, EffectKind::document);
  EXPECT_TRUE(s.case_read_early());
  EXPECT_FALSE(s.response_ready()) << "the case is not P09's evidence";
  s.close_document("case");
  s.open_document("chat");
  s.close_document("chat");
  ASSERT_TRUE(s.response_ready());

  const Effect e = s.advance();
  ASSERT_EQ(e.kind, EffectKind::advance);
  EXPECT_EQ(e.next_step.id, "P10");
  EXPECT_EQ(e.next_step.response, "他问的下坡路，就是监控里这条。");
  // The replaced answer must appear both in the effect and in the state's own view of the step, or
  // the two would disagree about what is said.
  EXPECT_EQ(s.current_step().response, "他问的下坡路，就是监控里这条。");
  EXPECT_EQ(data->steps[data->index_of("P10")].response, "监控拍到了。") << "the data is never changed";
  // Nothing was opened at P10: the evidence is credited on entry because the case had already been
  // seen.
  EXPECT_TRUE(s.has_evidence("P10"));
  EXPECT_TRUE(s.response_ready());

  // The finished P10 carries the changed answer too.
  const Effect finished = s.advance();
  ASSERT_EQ(finished.kind, EffectKind::advance);
  EXPECT_EQ(finished.finished_step.response, "他问的下坡路，就是监控里这条。");
}

// The same document read at its own step is not early, so the answer from the data stands. The
// pair of tests fixes the boundary between P09 and P10.
TEST(CaseReadEarly, ReadingTheCaseAtP10KeepsTheAuthoredAnswer) {
  StoryState s = state_at(small_story(), "P10");
  s.open_document("case");
  EXPECT_FALSE(s.case_read_early());
  EXPECT_EQ(s.current_step().response, "监控拍到了。");
}

TEST(CaseReadEarly, OnlyARestoredCheckpointClearsIt) {
  StoryState s = state_at(small_story(), "P09");
  s.open_document("case");
  s.close_document("case");
  s.open_document("case");  // reading it again at P10 later must not clear it either
  ASSERT_TRUE(s.case_read_early());
  // The restored record says nothing of an early reading, so the mark must be reset and not
  // carried over from the state that was there before.
  ASSERT_TRUE(s.restore_checkpoint(test::checkpoint_at(s.data().index_of("P10"))));
  EXPECT_FALSE(s.case_read_early());
  EXPECT_EQ(s.current_step().response, "监控拍到了。");
}

struct AutomaticCase {
  const char* name;
  const char* read_at;   // where the document was read (null: not read)
  const char* document;
  const char* entering;  // the step advanced into
  bool ready;
};
inline void PrintTo(const AutomaticCase& c, std::ostream* os) { *os << c.name; }

class AutomaticEvidence : public testing::TestWithParam<AutomaticCase> {};

// Tests the step entered, not the one left. Each row restores a record at the step just before
// `entering` and advances once; only documents seen earlier can then make the new step ready.
TEST_P(AutomaticEvidence, EnteringP10OrP11WithItsRecordReadIsReadyAtOnce) {
  const AutomaticCase& c = GetParam();
  auto data = small_story();
  const std::size_t entering = data->index_of(c.entering);
  StoryState s = state_at(data, data->steps[entering - 1].id);
  if (c.read_at) {
    // A second state does the reading at the step where the document opens, and its checkpoint
    // carries that to the state under test. The index is then rewritten: for CallAtP09 it moves
    // from P09 to P10, and for CallDoesNotReadyP09 back to P08.
    StoryState reader = state_at(data, c.read_at);
    ASSERT_EQ(reader.open_document(c.document).kind, EffectKind::document);
    reader.close_document(c.document);
    auto record = reader.make_checkpoint();
    record["step_index"] = entering - 1;
    // Lets the advance through even when the document read is not evidence for the step being
    // left, as with the call read at P10.
    record["response_ready"] = true;
    ASSERT_TRUE(s.restore_checkpoint(record));
  } else {
    auto record = test::checkpoint_at(entering - 1);
    record["response_ready"] = true;
    ASSERT_TRUE(s.restore_checkpoint(record));
  }
  const Effect e = s.advance();
  ASSERT_EQ(e.kind, EffectKind::advance) << e.text;
  EXPECT_EQ(e.next_step.id, c.entering);
  EXPECT_EQ(s.response_ready(), c.ready);
  EXPECT_EQ(s.has_evidence(c.entering), c.ready);
}

// P10 accepts only the case and P11 only the call. The last row shows that P09 gets nothing on
// entry from a call already read, because the call is not its evidence.
INSTANTIATE_TEST_SUITE_P(
    Table, AutomaticEvidence,
    testing::Values(AutomaticCase{"CaseAtP09", "P09", "case", "P10", true},
                    AutomaticCase{"NoCase", nullptr, "case", "P10", false},
                    AutomaticCase{"ChatIsNotTheCase", "P09", "chat", "P10", false},
                    AutomaticCase{"CallAtP09", "P09", "call", "P11", true},
                    AutomaticCase{"CallAtP10", "P10", "call", "P11", true},
                    AutomaticCase{"NoCall", nullptr, "call", "P11", false},
                    AutomaticCase{"CaseIsNotTheCall", "P10", "case", "P11", false},
                    AutomaticCase{"CallDoesNotReadyP09", "P09", "call", "P09", false}),
    [](const testing::TestParamInfo<AutomaticCase>& info) { return std::string(info.param.name); });

// --- advance ----------------------------------------------------------------------------

struct RefusalCase {
  const char* name;
  // Called without a check for empty, unlike in the selection table, so a row with nothing to do
  // must pass a lambda with an empty body.
  std::function<void(StoryState&)> prepare;
};
inline void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class AdvanceRefusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(AdvanceRefusals, RefusedAndNothingChanges) {
  StoryState s = state_at(small_story(), "P01");
  GetParam().prepare(s);
  // Taken after the preparation, so the comparison covers the refused advance alone.
  const Snapshot before = snapshot(s);
  expect_remark(s.advance(), "先回到书房，查看相关见闻后再继续。");
  EXPECT_EQ(snapshot(s), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AdvanceRefusals,
    testing::Values(RefusalCase{"NothingFound", [](StoryState&) {}},
                    RefusalCase{"InsideTheMemory", [](StoryState& s) { s.select_object("cup"); }},
                    RefusalCase{"DocumentOpenWhileReady",
                                [](StoryState& s) {
                                  s.select_object("cup");
                                  s.return_from_memory();
                                  // Proves that the step could have advanced at this point. The
                                  // open document below is then the only thing standing in the
                                  // way.
                                  ASSERT_TRUE(s.response_ready());
                                  s.open_document("medical");
                                }},
                    RefusalCase{"StoryEnded",
                                [](StoryState& s) {
                                  // The test starts every row at P01, so this one first jumps to
                                  // P11, where the helper can play the ending.
                                  ASSERT_TRUE(s.restore_checkpoint(test::checkpoint_at(s.data().index_of("P11"))));
                                  finish_story(s);
                                }}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

struct FlagCase {
  const char* finished;
  StoryFlags before;
  StoryFlags after;
};
inline void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.finished; }

class AdvanceFlags : public testing::TestWithParam<FlagCase> {};

// Starts from chosen flags with readiness already set, so each step's effect on the flags is
// checked without playing the steps before it.
TEST_P(AdvanceFlags, FinishedStepSetsItsFlags) {
  const FlagCase& c = GetParam();
  auto data = small_story();
  StoryState s(data);
  auto record = test::checkpoint_at(data->index_of(c.finished));
  record["response_ready"] = true;
  // Writes each flag by name, including false ones, so the record holds the complete starting set.
  for (std::string_view name : StoryFlags::kNames) record["flags"][std::string(name)] = c.before.get(name);
  ASSERT_TRUE(s.restore_checkpoint(record));
  const Effect e = s.advance();
  ASSERT_EQ(e.kind, EffectKind::advance);
  EXPECT_EQ(s.flags(), c.after);
  // Readiness belongs to the finished step and must not leak into the next one. No row enters P10
  // or P11, where documents seen earlier could set it again.
  EXPECT_FALSE(s.response_ready());
  EXPECT_EQ(e.finished_step.id, c.finished);
}

// Each row starts from the flags the row before ended with. P05A sets the first two, P05B clears
// the second and sets the third, P06 sets the fourth, and P04 and P07 change nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, AdvanceFlags,
    testing::Values(FlagCase{"P04", {}, {}}, FlagCase{"P05A", {}, {true, true, false, false}},
                    FlagCase{"P05B", {true, true, false, false}, {true, false, true, false}},
                    FlagCase{"P06", {true, false, true, false}, {true, false, true, true}},
                    FlagCase{"P07", {true, false, true, true}, {true, false, true, true}}),
    [](const testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.finished); });

// The index stays on P11 after the ending, so it cannot tell an ended story from an unfinished
// last step. Callers have to use ended(), or see that the current step is empty.
TEST(Advance, AtP11EndsTheStoryWithoutMovingTheIndex) {
  auto data = small_story();
  StoryState s = state_at(data, "P11");
  s.open_document("call");
  s.close_document("call");
  const Effect e = s.advance();
  ASSERT_EQ(e.kind, EffectKind::ending);
  EXPECT_EQ(e.finished_step, data->steps.back());
  EXPECT_TRUE(e.next_step.empty());
  EXPECT_TRUE(s.ended());
  EXPECT_FALSE(s.response_ready());
  EXPECT_EQ(s.step_index(), data->index_of("P11"));
  EXPECT_TRUE(s.current_step().empty());
  EXPECT_EQ(s.current_step_id(), "");
  expect_remark(s.select_object("cup"), "故事已结束。");
  expect_remark(s.advance(), "先回到书房，查看相关见闻后再继续。");
}

// Plays the story with player actions only, choosing them by the kind of each step's target. No
// checkpoint is restored, so this shows that the rules tested singly above also join into a
// complete path.
TEST(Advance, EveryStepFromP01ToTheEndingThroughPlay) {
  auto data = small_story();
  StoryState s(data);
  std::vector<std::string> finished;
  while (!s.ended()) {
    // Kept as a copy because advancing replaces the current step, and the checks at the end of the
    // loop still need the old one.
    const StepRecord step = s.current_step();
    ASSERT_FALSE(step.empty());
    Effect e;
    if (step.is_memory()) {
      ASSERT_EQ(s.select_object(step.target).kind, EffectKind::memory) << step.id;
      ASSERT_EQ(s.return_from_memory().scene, "S00");
      e = s.advance();
    } else if (step.target == "chat" || step.target == "call") {
      ASSERT_EQ(s.select_object("phone").kind, EffectKind::phone);
      // Selecting the phone opens no document by itself; the wanted record is opened by a separate
      // call.
      ASSERT_EQ(s.open_document(step.target).kind, EffectKind::document);
      e = s.close_document(step.target);
      ASSERT_EQ(e.kind, EffectKind::none);
      e = s.advance();
    } else {
      ASSERT_EQ(s.select_object(step.target).kind, EffectKind::document) << step.id;
      e = s.close_document(step.target);
      // Photo and newspaper have already advanced on closing, and a second advance would be
      // refused at the new step. Only the case at P10 comes back as `none` and needs the call.
      if (e.kind == EffectKind::none) e = s.advance();
    }
    // Must be an ASSERT: if a step failed to finish, the story would never end and the loop would
    // repeat it forever.
    ASSERT_TRUE(e.kind == EffectKind::advance || e.kind == EffectKind::ending) << step.id << " " << e.text;
    EXPECT_EQ(e.finished_step.id, step.id);
    finished.push_back(step.id);
  }
  EXPECT_THAT(finished, testing::ElementsAre("P01", "P02", "P03", "P04", "P05A", "P05B", "P06", "P07", "P08",
                                             "P09", "P10", "P11"));
  // The parentheses keep the commas inside the braces from being read as extra macro arguments.
  // These are the flags P06 leaves, so the later steps keep them.
  EXPECT_EQ(s.flags(), (StoryFlags{true, false, true, true}));
}

}  // namespace
}  // namespace yt::game
