// Which Lines of the story data get a recording and under which id.
#include "tools/voices/utterance_plan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace yt::voices {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// Plans small stories built in memory and checks which entries become utterances, with what id,
// speaker, mode, actor and era, and which only leave a warning. An id planned from story data
// spells out the path to the entry, such as story_steps_3_after_0 for steps/3/after/0, so moving
// an entry changes its id. Several tests look an utterance up by id with a linear search that
// returns null when nothing matches; the pointer refers into the plan and is valid only while that
// plan lives. The tests of voices and of single utterances skip planning and call those functions
// directly.
const PlannedUtterance* find(const UtterancePlan& plan, const std::string& id) {
  for (const auto& u : plan.utterances) {
    if (u.id == id) return &u;
  }
  return nullptr;
}

// Twelve steps make the last index two digits long, and just steps 0, 3 and 11 hold anything to
// plan. Tests that need scenes or further lines change their own copy.
json story_with_twelve_steps() {
  json steps = json::array();
  for (int i = 0; i < 12; ++i) steps.push_back({{"id", "P" + std::to_string(i)}});
  // The inner json::array calls are needed: nlohmann would read a plain braced list of string
  // pairs as an object keyed by the first string, not as a list of Lines.
  steps[0]["lines"] = json::array({json::array({"苏晴", "杯子借我一下。"}), json::array({"演出", "苏晴在便笺上写下几个字。"})});
  steps[0]["response"] = "她借走我的杯子。";
  steps[3]["after"] = json::array({json::array({"韩暮", "你想说什么？"})});
  steps[3]["read_lines"] = json::array({json::array({"唐若衡（心声）", "第三天的报纸。"})});
  steps[11]["lines"] = json::array();
  // Six stage directions come first, so the spoken Line sits at index 6. Its expected id ends in
  // lines_6, which shows that entries without a recording still count towards the index.
  for (int j = 0; j < 6; ++j) steps[11]["lines"].push_back(json::array({"演出", "停顿。"}));
  steps[11]["lines"].push_back(json::array({"唐若衡", "你们谁都没说实话。"}));
  return {{"steps", steps},
          {"opening", json::array({json::array({"韩暮", "东西都摆出来了。"}), json::array({"唐若衡（心声）", "七年了。"})})},
          {"watch", {{"title", "那块表"}, {"lines", json::array({json::array({"韩屿", "就这块。"})})}}},
          {"documents", {{"medical", {{"title", "复诊记录"}, {"body", "医生让我按时吃药。"}}}}}};
}

TEST(UtterancePlan, NamesEachLineByItsPlaceInTheData) {
  const auto plan = plan_utterances(story_with_twelve_steps(), "story.json", json(), "");
  EXPECT_TRUE(plan.warnings.empty());
  struct Expected {
    const char* id;
    const char* speaker;
    const char* text;
  };
  // The response is a bare string in the data, yet it is expected under the speaker 唐若衡. The other
  // rows take their speaker from the Line itself, with the suffix （心声） kept.
  for (const auto& e : {Expected{"story_steps_11_lines_6", "唐若衡", "你们谁都没说实话。"},
                        Expected{"story_steps_0_lines_0", "苏晴", "杯子借我一下。"},
                        Expected{"story_steps_0_response", "唐若衡", "她借走我的杯子。"},
                        Expected{"story_steps_3_after_0", "韩暮", "你想说什么？"},
                        Expected{"story_steps_3_read_lines_0", "唐若衡（心声）", "第三天的报纸。"},
                        Expected{"story_opening_1", "唐若衡（心声）", "七年了。"},
                        Expected{"story_watch_lines_0", "韩屿", "就这块。"}}) {
    const auto* u = find(plan, e.id);
    // Must be an ASSERT, since the lines after it dereference the pointer.
    ASSERT_NE(u, nullptr) << e.id;
    EXPECT_EQ(u->speaker, e.speaker);
    EXPECT_EQ(u->text, e.text);
  }
  // Stage directions are never voiced; the document body is not a Line.
  EXPECT_EQ(find(plan, "story_steps_0_lines_1"), nullptr);
  // The seven ids checked above plus story_opening_0 make eight, so an extra utterance from
  // anywhere in the story would fail here.
  EXPECT_EQ(plan.utterances.size(), 8u);
}

TEST(UtterancePlan, LinesAreSaidInTheEraOfTheirScene) {
  json story = story_with_twelve_steps();
  // Scenes S01 and S02 lead to memory and youth, but not for all that a step holds: the response
  // of step 0 and the after Line of step 3 are both in S01 and stay in the present. Step 11 has no
  // scene and is present too, while the watch Line is youth without one.
  story["steps"][0]["scene"] = "S01";
  story["steps"][4]["scene"] = "S02";
  story["steps"][4]["lines"] = json::array({json::array({"韩屿", "你抽一张。"})});
  story["steps"][3]["scene"] = "S01";
  const auto plan = plan_utterances(story, "story.json", json(), "");
  struct Case {
    const char* id;
    Era era;
  };
  for (const auto& c : {Case{"story_steps_0_lines_0", Era::memory}, Case{"story_steps_4_lines_0", Era::youth},
                        Case{"story_watch_lines_0", Era::youth}, Case{"story_steps_3_after_0", Era::present},
                        Case{"story_steps_0_response", Era::present}, Case{"story_opening_0", Era::present},
                        Case{"story_steps_11_lines_6", Era::present}}) {
    const auto* u = find(plan, c.id);
    ASSERT_NE(u, nullptr) << c.id;
    EXPECT_EQ(u->era, c.era) << c.id;
  }
  // Steps that are not a list of records leave every line in the present, and nothing breaks.
  const auto odd = plan_utterances(json{{"steps", {{"a", {{"lines", json::array({json::array({"韩屿", "好。"})})}}}}}},
                                   "story.json", json(), "");
  // Here steps is an object with the key "a". The Line inside is still planned, and the size check
  // guards the index below.
  ASSERT_EQ(odd.utterances.size(), 1u);
  EXPECT_EQ(odd.utterances[0].era, Era::present);
}

TEST(SpeakerVoices, EachPersonKeepsOneVoiceAndSoundsYoungerInThePast) {
  const auto tonight = voice_for_speaker("韩屿", Era::present);
  const auto memory = voice_for_speaker("韩屿", Era::memory);
  const auto teens = voice_for_speaker("韩屿", Era::youth);
  // Same voice, different settings: pitch has to rise strictly from present to memory to youth,
  // while the rate may stay equal between present and youth.
  EXPECT_EQ(tonight.voice, teens.voice);
  EXPECT_LT(tonight.pitch, memory.pitch);
  EXPECT_LT(memory.pitch, teens.pitch);
  EXPECT_LE(tonight.rate, teens.rate);
  // The inner voice is tonight's, and no two of the five share a setting.
  EXPECT_EQ(voice_for_speaker("唐若衡（心声）", Era::youth).describe(), voice_for_speaker("唐若衡（心声）").describe());
  std::set<std::string> settings;
  for (const char* speaker : {"唐若衡", "唐若衡（心声）", "韩暮", "韩屿", "苏晴", "郑绮", "店主（画外）", "路人（画外）"}) {
    // insert reports false when the set already holds the same description, so a clash is reported
    // at the second speaker of the pair.
    EXPECT_TRUE(settings.insert(voice_for_speaker(speaker).describe()).second) << speaker;
  }
}

TEST(UtterancePlan, ModeAndActorFollowTheSpeaker) {
  struct Case {
    const char* speaker;
    const char* mode;
    const char* actor;
  };
  // Only （心声） turns the mode to inner. The actor is the name without its suffix, as 韩屿（少年） gives
  // 韩屿, and is empty for 唐若衡 in both modes and for the off-screen shopkeeper.
  for (const auto& c : {Case{"苏晴", "spoken", "苏晴"}, Case{"唐若衡", "spoken", ""},
                        Case{"唐若衡（心声）", "inner", ""}, Case{"店主（画外）", "spoken", ""},
                        Case{"韩屿（少年）", "spoken", "韩屿"}}) {
    const auto u = make_utterance("x", c.speaker, "好。");
    EXPECT_EQ(u.mode, c.mode) << c.speaker;
    EXPECT_EQ(u.actor, c.actor) << c.speaker;
  }
}

TEST(UtterancePlan, ReportsBrokenLinesWithTheirPlaceAndGoesOn) {
  // Three faults in one step: a Line with no text, a Line whose text is a number, and a response
  // that is not a string. The one good Line comes after two of them.
  json story = {{"steps", json::array({{{"id", "P01"},
                                        {"lines", json::array({json::array({"苏晴"}), json::array({"苏晴", 5}),
                                                               json::array({"郑绮", "好。"})})},
                                        {"response", 7}}})}};
  const auto plan = plan_utterances(story, "story.json", json(), "");
  ASSERT_EQ(plan.utterances.size(), 1u);
  // The good Line keeps index 2; skipped Lines do not close the gap, so a broken neighbour cannot
  // shift the id of a recording.
  EXPECT_EQ(plan.utterances[0].id, "story_steps_0_lines_2");
  ASSERT_EQ(plan.warnings.size(), 3u);
  EXPECT_THAT(plan.warnings[0], HasSubstr("story.json: steps/0/lines/0"));
  EXPECT_THAT(plan.warnings[2], HasSubstr("steps/0/response"));
}

TEST(UtterancePlan, FixedLinesKeepTheirIdsAndStatedModes) {
  // Fixed entries bring their own id, which is used as it stands. The first has no mode or actor,
  // the second states a mode that is neither spoken nor inner, and the third lacks an id, so it is
  // dropped with a warning.
  const json extra = {{"utterances", json::array({{{"id", "story_steps_0_lines_4_character_recitation"},
                                                     {"speaker", "苏晴"},
                                                     {"text", "九点到屋。"}},
                                                    {{"id", "odd"}, {"speaker", "唐若衡"}, {"text", "嗯。"}, {"mode", "other"}},
                                                    {{"speaker", "苏晴"}, {"text", "没有 id"}}})}};
  const auto plan = plan_utterances(json(), "", extra, "fixed.json");
  ASSERT_EQ(plan.utterances.size(), 2u);
  EXPECT_EQ(plan.utterances[0].actor, "苏晴");
  EXPECT_EQ(plan.utterances[1].mode, "other");
  // One warning in total also shows that a null story is accepted silently.
  ASSERT_EQ(plan.warnings.size(), 1u);
  EXPECT_THAT(plan.warnings[0], HasSubstr("fixed.json: utterances/2"));
}

TEST(UtterancePlan, NotAnObjectGivesNothingButAWarning) {
  // Each argument is an array where an object is expected, and each adds one warning, even the
  // empty one.
  const auto plan = plan_utterances(json::array({1, 2}), "story.json", json::array(), "fixed.json");
  EXPECT_TRUE(plan.utterances.empty());
  EXPECT_EQ(plan.warnings.size(), 2u);
}

}  // namespace
}  // namespace yt::voices
