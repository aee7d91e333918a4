// The game's own data/story.json through the story state: read by the game's reader, then
// played from P01 to the ending the way a player does, every Effect checked on the way.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/resources.h"
#include "game/story/checkpoint.h"
#include "game/story/story_data.h"
#include "game/story/story_state.h"
#include "tests/story/story_fixture.h"

namespace yt::game {
namespace {

// Loads the shipped story and plays it from the first step to the ending, with Player standing in
// for the person at the keyboard. The test compares each step it takes with the loaded data, lets
// Player find that step's evidence and finish it, then has Player push the state through a saved
// checkpoint before the next step. Both work on the same StoryState, the one Player owns. The
// playthrough runs twice, once reading the records when their steps ask for them and once reading
// two of them ahead. A last test asks for object names and remarks from a state built for P03.
std::shared_ptr<const StoryData> real_story() {
  std::string error;
  auto data = load_story_data(ResourceRoots::standard(), &error);
  EXPECT_TRUE(data.has_value()) << error;
  // A failed load still returns a valid pointer, to an empty StoryData. The EXPECT above does not
  // stop the test, so the playthrough ends at its own check for 12 steps instead of dereferencing
  // null.
  return std::make_shared<const StoryData>(data ? std::move(*data) : StoryData{});
}

// Plays one step as a player would and checks each answer against the data. `early` reads the
// case file during P09 and the call record during P10, the path that makes P10 and P11 ready
// by themselves.
class Player {
 public:
  Player(std::shared_ptr<const StoryData> data, bool early) : data_(std::move(data)), state_(data_), early_(early) {}

  StoryState& state() { return state_; }

  // Saves, reloads into a fresh state and checks nothing was lost, as the game does between
  // steps.
  void save_and_resume() {
    // The checkpoint goes through its full file text and back, so a field that the writer or the
    // reader drops shows up in the comparisons below.
    const auto kept = probe_checkpoint_text(checkpoint_file_text(state_.make_checkpoint()), data_);
    ASSERT_TRUE(kept.has_value()) << state_.current_step_id();
    StoryState resumed(data_);
    ASSERT_TRUE(resumed.restore_checkpoint(*kept));
    EXPECT_EQ(resumed.make_checkpoint(), state_.make_checkpoint());
    EXPECT_EQ(resumed.current_step(), state_.current_step());
    // Assigns into the existing member instead of replacing the object, so the reference the test
    // got from state() stays valid and sees the resumed state.
    state_ = resumed;
  }

  void enter_memory(const StepRecord& step) {
    const Effect e = state_.select_object(step.target);
    ASSERT_EQ(e.kind, EffectKind::memory) << step.id << ": " << e.text;
    EXPECT_EQ(e.scene, step.scene);
    EXPECT_EQ(e.title, step.memory_title);
    EXPECT_EQ(e.lines, step.lines);
    EXPECT_TRUE(state_.response_ready());
    EXPECT_EQ(state_.current_scene(), step.scene);
    // The watch is a memory inside a memory: it is opened from S02 and shows S03. The first return
    // must lead back to S02 and the second, below, to S00, so this block has to come before the
    // outer return.
    if (step.scene == "S02") {
      const Effect watch = state_.select_object("watch");
      ASSERT_EQ(watch.kind, EffectKind::memory);
      EXPECT_EQ(watch.scene, "S03");
      EXPECT_EQ(watch.title, data_->watch.title);
      EXPECT_EQ(watch.lines, data_->watch.lines);
      state_.mark_memory_intro_seen(kWatchIntroKey);
      EXPECT_EQ(state_.return_from_memory().scene, "S02");
    }
    const Effect back = state_.return_from_memory();
    ASSERT_EQ(back.kind, EffectKind::return_);
    EXPECT_EQ(back.scene, "S00");
    state_.mark_memory_intro_seen(step.id);
  }

  // Opens and closes a document. The result is the Effect of closing, which tells the caller
  // whether that finished the step (advance) or only recorded the reading (none).
  Effect read(std::string_view document) {
    const Effect e = state_.open_document(document);
    EXPECT_EQ(e.kind, EffectKind::document) << document << ": " << e.text;
    // The guard keeps a refused document from reaching at(), which throws for an unknown id and
    // would hide the failure reported above.
    if (e.kind == EffectKind::document) {
      EXPECT_EQ(e.title, data_->documents.at(std::string(document)).title);
      EXPECT_EQ(e.body, data_->documents.at(std::string(document)).body);
    }
    return state_.close_document(document);
  }

  // Finds the step's evidence and finishes it; returns the Effect that finished it.
  Effect play(const StepRecord& step) {
    if (step.is_memory()) {
      enter_memory(step);
      // Returning from the memory does not finish the step; it needs this separate advance().
      return state_.advance();
    }
    // These two documents finish their step on closing, so the closing Effect is returned and
    // advance() must not be called as well.
    if (step.target == "photo" || step.target == "newspaper") {
      const Effect closed = read(step.target);
      EXPECT_EQ(closed.kind, EffectKind::advance) << "closing the " << step.target << " finishes " << step.id;
      return closed;
    }
    EXPECT_EQ(state_.select_object("phone").kind, EffectKind::phone);
    // Reading the case here leaves P09 current. Its effect shows one step later, when P10 starts
    // out ready.
    if (early_ && step.id == "P09") {
      EXPECT_EQ(read("case").kind, EffectKind::none);
      EXPECT_TRUE(state_.case_read_early());
    }
    if (early_ && step.id == "P10") {
      EXPECT_TRUE(state_.response_ready()) << "the case read at P09 made P10 ready";
      EXPECT_EQ(read("call").kind, EffectKind::none);
      return state_.advance();
    }
    // On the early path P11 arrives ready, because the call record was read at P10, so there is
    // nothing left to open.
    if (!state_.response_ready()) {
      EXPECT_EQ(read(step.target).kind, EffectKind::none);
    }
    EXPECT_TRUE(state_.response_ready()) << step.id;
    return state_.advance();
  }

 private:
  // Must stay declared before state_: members are initialised in declaration order, and state_ is
  // built from data_ after the argument has been moved into it.
  std::shared_ptr<const StoryData> data_;
  StoryState state_;
  bool early_;
};

class RealStory : public testing::TestWithParam<bool> {};

TEST_P(RealStory, PlaysFromP01ToTheEnding) {
  const bool early = GetParam();
  auto data = real_story();
  ASSERT_EQ(data->steps.size(), 12u);
  Player player(data, early);
  StoryState& s = player.state();

  // Before the story has reached them, the gated things are refused.
  EXPECT_EQ(s.select_object("newspaper").text, "有点记不清了。");
  EXPECT_EQ(s.select_object("phone").text, "自己的手机，还放在桌边。");
  EXPECT_EQ(s.open_document("case").text, "现在还没想到要查这份资料。");
  EXPECT_EQ(s.select_object("keys").text, "桌边放着钥匙盘。");

  std::vector<std::string> finished;
  for (std::size_t i = 0; i < data->steps.size(); ++i) {
    // A copy, because finishing the step moves the state on while the checks below still need the
    // old record.
    const StepRecord step = s.current_step();
    ASSERT_EQ(step.id, data->steps[i].id);
    if (s.response_ready()) {
      // Only the records read ahead make a step ready before it is played.
      EXPECT_TRUE(early && (step.id == "P10" || step.id == "P11")) << step.id;
    } else {
      // The refused advance() must leave the step where it is; play() then finishes this same
      // step, which the finished_step check confirms.
      EXPECT_EQ(s.advance().text, "先回到书房，查看相关见闻后再继续。") << step.id << " before its evidence";
    }
    const Effect e = player.play(step);
    ASSERT_TRUE(e.kind == EffectKind::advance || e.kind == EffectKind::ending) << step.id << ": " << e.text;
    EXPECT_EQ(e.finished_step.id, step.id);
    finished.push_back(step.id);
    if (e.kind == EffectKind::ending) {
      EXPECT_TRUE(e.next_step.empty());
      break;
    }
    EXPECT_EQ(e.next_step, s.current_step());
    EXPECT_EQ(e.next_step.id, data->steps[i + 1].id);
    if (e.next_step.id == "P10") {
      // The one response that depends on the path: with the case read ahead, P10 answers with a
      // different sentence from the one in the data.
      EXPECT_EQ(e.next_step.response, early ? "他问的下坡路，就是监控里这条。" : data->steps[i + 1].response);
    }
    // The same object gave another remark before P01, so this shows that remarks follow the
    // progress of the story.
    if (e.next_step.id == "P06") {
      EXPECT_EQ(s.select_object("keys").text, "郑绮的钥匙放在盘里。");
    }
    player.save_and_resume();
  }

  EXPECT_EQ(finished.size(), 12u);
  EXPECT_TRUE(s.ended());
  // The expected flags are the same for both paths: reading ahead leaves no trace in them at the
  // end.
  EXPECT_EQ(s.flags(), (StoryFlags{true, false, true, true}));
  EXPECT_TRUE(s.current_step().empty());
  EXPECT_EQ(s.select_object("cup").text, "故事已结束。");
  for (const char* step : {"P01", "P04", "P05A", "P05B", "P06", "P07", "P08", "P02", "P03", "P09", "P10", "P11"}) {
    EXPECT_TRUE(s.has_evidence(step)) << step;
  }
  EXPECT_TRUE(s.memory_intro_seen("watch"));
}

INSTANTIATE_TEST_SUITE_P(Paths, RealStory, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("RecordsReadEarly") : std::string("InStoryOrder");
                         });

TEST(RealStoryData, EveryObjectHasANameAndEveryTableRemarkIsReachable) {
  auto data = real_story();
  for (const char* item : {"cup", "photo", "newspaper", "cards", "paper", "phone", "case", "medical", "bill",
                           "controller", "wallet", "keys", "headphones", "watch"}) {
    EXPECT_FALSE(data->object_name(item).empty()) << item;
  }
  // The remarks are asked for at P03 because some objects answer differently, or refuse, at other
  // points of the story.
  StoryState s = test::state_at(data, "P03");
  EXPECT_EQ(s.select_object("headphones").text, "苏晴以前放在我这儿的耳机，一直留着。");
  EXPECT_EQ(s.select_object("paper").text, "以前陪韩屿练猜牌时记的结果。");
  EXPECT_EQ(s.select_object("medical").kind, EffectKind::document);
}

}  // namespace
}  // namespace yt::game
