// The shipped story read by the game's own reader and played from the first step to the
// ending through the real story state, the way a player gets through it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/resources.h"
#include "game/story/story_state.h"
#include "tests/content/content_files.h"

namespace yt::content {
namespace {

using game::EffectKind;
using game::StoryState;

// Loads the story once and shares it between the tests. After a failed load the cached pointer is
// null and the error is recorded only in the test that loaded first, which is why each test
// asserts the pointer before using it.
std::shared_ptr<const game::StoryData> shipped_story() {
  static const std::shared_ptr<const game::StoryData> data = [] {
    std::string error;
    auto loaded = game::load_story_data(ResourceRoots::standard(), &error);
    EXPECT_TRUE(loaded.has_value()) << error;
    return loaded ? std::make_shared<const game::StoryData>(std::move(*loaded)) : nullptr;
  }();
  return data;
}

// Compares the reader's result with the raw JSON, mostly by count, so an entry that the reader
// drops shows up as a difference in size.
TEST(StoryPlaythrough, TheGamesReaderTakesEveryLineOfTheFile) {
  auto data = shipped_story();
  ASSERT_TRUE(data);
  Problems problems;
  const Json raw = load_content(kStoryPath, &problems);
  ASSERT_TRUE(problems.empty()) << listing(problems);
  // Must hold before the loop, which uses one index for both lists.
  ASSERT_EQ(data->steps.size(), raw["steps"].size());
  for (size_t i = 0; i < data->steps.size(); ++i) {
    const auto& step = data->steps[i];
    const Json& r = raw["steps"][i];
    EXPECT_EQ(step.id, r["id"]);
    // A list that is absent from the JSON counts as empty, so the reader must then give zero
    // entries too.
    EXPECT_EQ(step.lines.size(), r.value("lines", Json::array()).size()) << step.id;
    EXPECT_EQ(step.after.size(), r.value("after", Json::array()).size()) << step.id;
    EXPECT_EQ(step.read_lines.size(), r.value("read_lines", Json::array()).size()) << step.id;
    EXPECT_EQ(step.before_response.size(), r.value("before_response", Json::array()).size()) << step.id;
    EXPECT_EQ(step.response, r.value("response", "")) << step.id;
  }
  EXPECT_EQ(data->opening.size(), raw["opening"].size());
  EXPECT_EQ(data->watch.lines.size(), raw["watch"]["lines"].size());
  EXPECT_EQ(data->documents.size(), raw["documents"].size());
  for (const auto& [id, name] : raw["objects"].items()) EXPECT_EQ(data->object_name(id), name.get<std::string>()) << id;
}

// Plays one step the way the player finishes it; returns the Effect that ends the step.
class Player {
 public:
  explicit Player(std::shared_ptr<const game::StoryData> data) : state(std::move(data)) {}

  // Enters the memory behind an item and comes back to S00, leaving the step ready for answer().
  // The current step must be the one this item belongs to, or the first assertion fails and the
  // helper stops there.
  void enter_memory_and_return(const std::string& item, const std::string& scene) {
    const auto memory = state.select_object(item);
    ASSERT_EQ(memory.kind, EffectKind::memory) << state.current_step_id() << " " << item << ": " << memory.text;
    EXPECT_EQ(memory.scene, scene);
    EXPECT_EQ(memory.lines, state.current_step().lines);
    EXPECT_FALSE(memory.title.empty());
    // Memories unwind in reverse order: S00 to S02 to S03, then back to S02 and S00. This scene
    // therefore needs two returns, the inner one here and the outer one below.
    if (scene == "S02") {  // the watch on his wrist leads one memory deeper and back
      const auto watch = state.select_object("watch");
      ASSERT_EQ(watch.kind, EffectKind::memory);
      EXPECT_EQ(watch.scene, "S03");
      EXPECT_EQ(watch.lines, state.data().watch.lines);
      EXPECT_EQ(state.return_from_memory().scene, "S02");
    }
    EXPECT_EQ(state.return_from_memory().scene, "S00");
    EXPECT_TRUE(state.response_ready());
  }

  // Leaves the document open. The caller closes it, because what closing does depends on the step:
  // it ends P02 and P03, while P09 to P11 still need an advance afterwards.
  void read(const std::string& document) {
    const auto opened = state.open_document(document);
    ASSERT_EQ(opened.kind, EffectKind::document) << state.current_step_id() << " " << document << ": " << opened.text;
    EXPECT_FALSE(opened.title.empty());
    EXPECT_FALSE(opened.body.empty());
  }

  game::Effect answer() {
    // EXPECT rather than ASSERT, because a fatal assertion returns void and cannot be used in a
    // function that returns an Effect.
    EXPECT_FALSE(state.current_step().response.empty()) << state.current_step_id() << " has no response button";
    return state.advance();
  }

  StoryState state;
};

TEST(StoryPlaythrough, APlayerReachesTheEndingStepByStep) {
  auto data = shipped_story();
  ASSERT_TRUE(data);
  Player p(data);
  auto expect_step = [&](std::string_view id) { ASSERT_EQ(p.state.current_step_id(), id); };

  expect_step("P01");
  p.enter_memory_and_return("cup", "S01");
  ASSERT_EQ(p.answer().kind, EffectKind::advance);

  expect_step("P02");
  // The photo opens by being selected on the table, not through read(), and closing it ends the
  // step without an answer.
  EXPECT_EQ(p.state.select_object("photo").kind, EffectKind::document);
  ASSERT_EQ(p.state.close_document("photo").kind, EffectKind::advance);

  expect_step("P03");
  p.read("newspaper");
  ASSERT_EQ(p.state.close_document("newspaper").kind, EffectKind::advance);

  // Runs in parallel with memory_steps: index 2 plays P05B with "paper" in S02. The paper appears
  // twice because P05A and P05B both use it, so the watch is visited twice as well.
  const std::vector<std::pair<std::string, std::string>> memories = {
      {"cards", "S01"}, {"paper", "S02"}, {"paper", "S02"}, {"controller", "S04"}, {"wallet", "S06"}, {"bill", "S05"}};
  const std::vector<std::string> memory_steps = {"P04", "P05A", "P05B", "P06", "P07", "P08"};
  for (size_t i = 0; i < memories.size(); ++i) {
    expect_step(memory_steps[i]);
    p.enter_memory_and_return(memories[i].first, memories[i].second);
    ASSERT_EQ(p.answer().kind, EffectKind::advance);
  }
  EXPECT_TRUE(p.state.flags().papers_spread);
  // False again by now: the lines after P05A set this flag and those after P05B clear it.
  EXPECT_FALSE(p.state.flags().mu_beside);
  EXPECT_TRUE(p.state.flags().zheng_arrived);
  EXPECT_TRUE(p.state.flags().meal_finished);

  expect_step("P09");
  EXPECT_EQ(p.state.select_object("phone").kind, EffectKind::phone);
  p.read("chat");
  p.state.close_document("chat");
  ASSERT_EQ(p.answer().kind, EffectKind::advance);

  expect_step("P10");
  EXPECT_FALSE(p.state.response_ready());
  p.read("case");
  p.state.close_document("case");
  // P05 is split into A and B, so from P06 on the index equals the step's number and steps[10] is
  // P10. With the records read in turn, the response is the one written in the data.
  EXPECT_EQ(p.state.current_step().response, data->steps[10].response);
  ASSERT_EQ(p.answer().kind, EffectKind::advance);

  expect_step("P11");
  EXPECT_FALSE(p.state.response_ready());
  p.read("call");
  p.state.close_document("call");
  ASSERT_TRUE(p.state.response_ready());
  // Calls advance() directly because answer() would also demand a response text.
  const auto ending = p.state.advance();  // closing the call record starts the ending
  ASSERT_EQ(ending.kind, EffectKind::ending);
  EXPECT_EQ(ending.finished_step.lines, data->steps[11].lines);
  EXPECT_TRUE(p.state.ended());
}

// Reading the phone's records early: the P10 answer changes and P11 needs no answer at all.
TEST(StoryPlaythrough, RecordsReadEarlyCarryThePlayerStraightToTheEnd) {
  auto data = shipped_story();
  ASSERT_TRUE(data);
  Player p(data);
  // Takes item and scene from the story data itself. Each pass must advance or a fatal assertion
  // ends the test, so the loop cannot spin on one step.
  while (p.state.current_step_id() != "P09") {
    // A copy, since closing the document moves the state on while step.id is still wanted for the
    // failure message.
    const auto step = p.state.current_step();
    if (step.is_memory()) {
      p.enter_memory_and_return(step.target, step.scene);
      ASSERT_EQ(p.answer().kind, EffectKind::advance);
    } else {
      p.read(step.target);
      ASSERT_EQ(p.state.close_document(step.target).kind, EffectKind::advance) << step.id;
    }
  }
  // All three records are read while P09 is current, although the test above opens "case" in P10
  // and "call" in P11.
  for (const char* doc : {"case", "call", "chat"}) {
    p.read(doc);
    p.state.close_document(doc);
  }
  ASSERT_EQ(p.answer().kind, EffectKind::advance);
  ASSERT_EQ(p.state.current_step_id(), "P10");
  // Ready on arrival, with nothing opened in this step, unlike the step-by-step test where the
  // response waits for "case".
  EXPECT_TRUE(p.state.response_ready());
  EXPECT_EQ(p.state.current_step().response, "他问的下坡路，就是监控里这条。");
  ASSERT_EQ(p.state.advance().kind, EffectKind::advance);
  ASSERT_EQ(p.state.current_step_id(), "P11");
  EXPECT_TRUE(p.state.response_ready());
  EXPECT_EQ(p.state.advance().kind, EffectKind::ending);
}

TEST(StoryPlaythrough, EveryPropOnTheTableHasAName) {
  auto data = shipped_story();
  ASSERT_TRUE(data);
  Problems problems;
  const Json ids = load_content(kItemIdsPath, &problems);
  ASSERT_TRUE(problems.empty()) << listing(problems);
  // An empty name counts as missing, and the dumped entry shows which item it was.
  for (const auto& item : ids["item_ids"]) EXPECT_FALSE(data->object_name(item.value("id", "")).empty()) << item.dump();
}

}  // namespace
}  // namespace yt::content
