// The content checks themselves: each seeded fault in an otherwise good story must be
// reported, with its place, and malformed files must become problems rather than crashes.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "tests/content/content_files.h"

namespace yt::content {
namespace {

// Parsed once, on the first call, and shared by the tests in this file. The reference is const, so
// a test that wants a fault must copy the story first. Problems from loading stay in the local
// list and are lost here; callers notice a bad file through is_discarded() or through the checks
// themselves.
const Json& good_story() {
  static const Json story = [] {
    Problems p;
    return load_content(kStoryPath, &p);
  }();
  return story;
}

// Returns a reference into the story passed in, so assigning through it edits that story. Erasing
// or inserting steps afterwards can leave the reference dangling. An unknown id throws, which
// fails the test instead of letting a seed silently change nothing.
Json& step(Json& story, std::string_view id) {
  for (auto& s : story["steps"])
    if (s["id"] == id) return s;
  throw std::runtime_error("no step " + std::string(id));
}

// The Line of a sequence whose text contains `part`; seeds find their Line by what it says,
// so that they survive lines being added around it.
Json& line_with(Json& lines, std::string_view part) {
  // A Line is an array of two texts, speaker at 0 and spoken text at 1. The first match wins, so
  // `part` must be specific enough not to hit an earlier Line of the sequence.
  for (auto& l : lines)
    if (l[1].get<std::string>().find(part) != std::string::npos) return l;
  throw std::runtime_error("no Line containing " + std::string(part));
}
// Same search as line_with, but gives the position, which erase() on a JSON array needs.
size_t index_of_line(const Json& lines, std::string_view part) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i][1].get<std::string>().find(part) != std::string::npos) return i;
  throw std::runtime_error("no Line containing " + std::string(part));
}

// Runs the checks that need nothing but the story and joins their problems in call order. Checks
// that also take a side file have tests of their own below.
Problems all_story_checks(const Json& story) {
  Problems all;
  // The braced list deduces one function pointer type, so each entry must have the signature
  // Problems(const Json&). A new check of this kind also has to go into the list in
  // MalformedFilesBecomeProblemsNotCrashes, which is written out separately.
  for (auto check : {check_story_shape, check_speakers, check_lengths, check_triggers, check_memory_quotes,
                     check_story_texts, check_documents, check_hint_chain}) {
    Problems p = check(story);
    all.insert(all.end(), p.begin(), p.end());
  }
  return all;
}

// One way to break the story. `name` becomes part of the test name, so it must be unique and hold
// only ASCII letters, digits and underscores.
struct SeededFault {
  const char* name;
  std::function<void(Json&)> seed;
  const char* reported;  // a part of the problem text that must appear
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SeededFault. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const SeededFault& fault, std::ostream* os) { *os << fault.name; }

class StoryFault : public ::testing::TestWithParam<SeededFault> {};

// The untouched story has to be free of problems first; otherwise a message already present could
// be mistaken for the effect of the seed.
TEST_P(StoryFault, IsReported) {
  ASSERT_FALSE(good_story().is_discarded());
  ASSERT_TRUE(all_story_checks(good_story()).empty());
  // A deep copy, so that one seed never leaks into the next test through the shared story.
  Json story = good_story();
  GetParam().seed(story);
  const Problems problems = all_story_checks(story);
  bool found = false;
  // One matching problem is enough. A seed may break several rules at once, and the further
  // problems are allowed.
  for (const auto& p : problems) found = found || p.find(GetParam().reported) != std::string::npos;
  EXPECT_TRUE(found) << "expected a problem containing \"" << GetParam().reported << "\"\n" << listing(problems);
}

// The seeds are only stored here and run inside the test body, where a throw from step() or
// line_with() counts as a failure of that one case. Replacement texts are sized to cross a limit:
// the clause seeded in P06 has 16 characters before its full stop, against a limit of 14, and the
// 40 letters put before the wardrobe Line already exceed 36.
INSTANTIATE_TEST_SUITE_P(
    Seeded, StoryFault,
    ::testing::Values(
        SeededFault{"steps_out_of_order",
                    [](Json& s) { std::swap(s["steps"][4], s["steps"][5]); }, "ids must be exactly"},
        SeededFault{"step_missing", [](Json& s) { s["steps"].erase(7); }, "ids must be exactly"},
        SeededFault{"doorbell_missing",
                    [](Json& s) {
                      // Rewrites each Line that contains the word, not just the first, since one
                      // left over could still carry the trigger.
                      auto& after = step(s, "P05B")["after"];
                      for (auto& l : after)
                        if (l[1].get<std::string>().find("门铃") != std::string::npos) l[1] = "有人敲门。";
                    },
                    "P05B.after: no Line carries the trigger doorbell"},
        SeededFault{"moving_trigger_twice",
                    [](Json& s) { line_with(step(s, "P05A")["after"], "全是对的")[1] = "他起身看了看。"; }, "stands more than once"},
        SeededFault{"pair_trigger_in_the_opening",
                    [](Json& s) { s["opening"].push_back(Json::array({"演出", "韩暮转向郑绮。"})); },
                    "演出 «韩暮转向郑绮。»: the trigger pair on (韩暮转向郑绮) belongs only in P08.after"},
        SeededFault{"zheng_named_with_a_trigger_word_after_her_arrival",
                    [](Json& s) { line_with(step(s, "P05B")["after"], "把钥匙放进")[1] = "郑绮把钥匙放进桌边的钥匙盘。"; }, "stands more than once"},
        SeededFault{"dealing_out_of_order",
                    [](Json& s) { std::swap(line_with(step(s, "P04")["lines"], "拿出四张二"), line_with(step(s, "P04")["lines"], "五人各取一张")); }, "must come after"},
        SeededFault{"accusation_moved",
                    [](Json& s) { std::swap(step(s, "P11")["lines"][5], step(s, "P11")["lines"][6]); }, "must be lines[6]"},
        SeededFault{"line_after_the_final_sentence",
                    [](Json& s) { step(s, "P11")["lines"].push_back(Json::array({"郑绮", "你说什么？"})); }, "never played"},
        SeededFault{"writing_line_not_at_index_4",
                    [](Json& s) {
                      // Goes by position rather than by text because the rule under test is itself
                      // about index 4.
                      auto& lines = step(s, "P01")["lines"];
                      std::swap(lines[3], lines[4]);
                    },
                    "P01 lines[4]: must be the 演出 Line"},
        SeededFault{"pair_left_on",
                    [](Json& s) { step(s, "P08")["after"].erase(index_of_line(step(s, "P08")["after"], "两人看向唐若衡")); }, "still turned to each other"},
        SeededFault{"quote_with_a_trigger",
                    [](Json& s) { step(s, "P06")["lines"][0][1] = "饭后再玩。我就要这个。"; }, "a quote never runs staged actions"},
        SeededFault{"memory_starting_with_a_stage_direction",
                    [](Json& s) { step(s, "P07")["lines"].insert(step(s, "P07")["lines"].begin(), Json::array({"演出", "灯亮了。"})); },
                    "a memory starts with its quote"},
        SeededFault{"line_too_long",
                    [](Json& s) { line_with(step(s, "P07")["lines"], "衣柜")[1] = std::string(40, 'a') + "那时候，她那半边衣柜已经空了。"; },
                    "longer than 36 for an inner Line"},
        SeededFault{"clause_too_long",
                    [](Json& s) { line_with(step(s, "P06")["lines"], "拿去")[1] = "你想要的那个角色我就让给你拿去吧。"; },
                    "is longer than 14 characters; break it"},
        SeededFault{"unknown_speaker", [](Json& s) { line_with(step(s, "P06")["lines"], "我先选的")[0] = "小明"; }, "unknown speaker"},
        SeededFault{"off_screen_voice_named_as_a_friend",
                    [](Json& s) { line_with(s["watch"]["lines"], "小伙子")[0] = "韩屿（画外）"; }, "off-screen speaker must not be named"},
        SeededFault{"introduction_missing",
                    [](Json& s) { line_with(step(s, "P02")["lines"], "郑绮。")[1] = "她是苏晴最好的朋友。有什么说什么，从不绕弯子。"; },
                    "no introduction of 郑绮"},
        SeededFault{"word_kept_for_the_end",
                    [](Json& s) { line_with(step(s, "P10")["after"], "没打过我电话")[1] = "小屿那天说的是真相。"; }, "kept for the final sentence"},
        SeededFault{"route_message_changed",
                    [](Json& s) {
                      // The conversion to std::string makes a copy, so the edit reaches the story
                      // only through the assignment back. If the phrase is no longer in the body,
                      // find() gives npos and replace() throws std::out_of_range, so an outdated
                      // seed fails loudly. The length is in bytes: these 7 characters take 21.
                      std::string body = s["documents"]["chat"]["body"];
                      body.replace(body.find("到了回我一下。"), std::string("到了回我一下。").size(), "到了说一声。");
                      s["documents"]["chat"]["body"] = body;
                    },
                    "the fourth message must be the route message"},
        SeededFault{"route_status_delivered",
                    [](Json& s) {
                      // The old text is 27 bytes and the new one 9; replace() shifts the rest of
                      // the body, so the lengths need not match.
                      std::string body = s["documents"]["case"]["body"];
                      body.replace(body.find("发送失败（未送达）"), std::string("发送失败（未送达）").size(), "已送达");
                      s["documents"]["case"]["body"] = body;
                    },
                    "the route message's status must read"},
        SeededFault{"call_value_with_a_second_colon",
                    [](Json& s) {
                      // The 5 is the byte length of the ASCII "00:52". The replacement uses the
                      // full-width colon, the character the reported problem names.
                      std::string body = s["documents"]["call"]["body"];
                      body.replace(body.find("00:52"), 5, "00：52");
                      s["documents"]["call"]["body"] = body;
                    },
                    "second ："},
        SeededFault{"case_heading_inside_a_paragraph",
                    [](Json& s) {
                      // Drops one of the two line breaks, so the blank line after the heading
                      // disappears and the heading runs into the paragraph below it.
                      std::string body = s["documents"]["case"]["body"];
                      body.replace(body.find("核查记录\n\n"), std::string("核查记录\n\n").size(), "核查记录\n");
                      s["documents"]["case"]["body"] = body;
                    },
                    "must each stand alone"},
        SeededFault{"hint_chain_broken_before_the_controller",
                    [](Json& s) { step(s, "P05B")["after"].back()[1] = "菜还热着，先吃吧。"; },
                    "the last Line before P06 must name its object (controller)"},
        SeededFault{"opening_not_leading_to_the_cup",
                    [](Json& s) { s["opening"].back()[1] = "桌上这些，都跟那年有关。"; },
                    "the last Line before P01 must name its object (cup)"},
        SeededFault{"response_on_the_photo_step",
                    [](Json& s) { step(s, "P02")["response"] = "五个人都在。"; }, "never shows a response button"}),
    [](const ::testing::TestParamInfo<SeededFault>& info) { return std::string(info.param.name); });

// Two independent faults go into one story, an object removed and a step target renamed, and both
// must come out of a single run of the check.
TEST(ContentChecks, ItemIdsAndObjectsMustAgree) {
  Problems p;
  const Json ids = load_content(kItemIdsPath, &p);
  ASSERT_TRUE(p.empty()) << listing(p);
  Json story = good_story();
  story["objects"].erase("bill");
  step(story, "P06")["target"] = "gamepad";
  const Problems problems = check_item_ids(story, ids);
  // Searches for a part of the text in any problem, so neither the order nor the number of
  // problems matters.
  auto reported = [&](std::string_view part) {
    for (const auto& q : problems)
      if (q.find(part) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(reported("no display name for the item id \"bill\"")) << listing(problems);
  EXPECT_TRUE(reported("P06 target: \"gamepad\" is not an item id")) << listing(problems);
}

// The search thought can show at every step, so a place it names must be true at each.
TEST(ContentChecks, GeneralSearchThoughtNamesNoPlaceThatMisleads) {
  Problems p;
  Json guidance = load_content(kGuidanceLinesPath, &p);
  ASSERT_TRUE(p.empty()) << listing(p);
  // Guidance as loaded must pass before its thought is replaced, so that later problems come from
  // the replacement alone.
  ASSERT_TRUE(check_guidance_lines(good_story(), guidance).empty());
  struct Case {
    const char* thought;
    const char* misled;  // a step the thought would point the wrong way, or empty
  };
  // The first three thoughts name the table, the bookshelf and the phone, and each must be
  // reported with the step given beside it. The last speaks only of the room, so it must give no
  // problems whatsoever.
  for (const Case& c : {Case{"桌上还有一样东西没碰。", "P02"}, Case{"书架上还有东西。", "P01"},
                        Case{"手机里还有东西。", "P01"}, Case{"屋里还有一样东西，我没看明白。", ""}}) {
    // Overwrites the same field on each round, so no case sees the thought of the one before.
    guidance["shared_phases"]["current_step_object"]["thought"] = c.thought;
    const Problems problems = check_guidance_lines(good_story(), guidance);
    const std::string text = listing(problems);
    // Looks at the first character: an empty `misled` selects the branch that expects no problems.
    if (*c.misled)
      EXPECT_NE(text.find(std::string("the object of ") + c.misled), std::string::npos) << c.thought << "\n" << text;
    else
      EXPECT_TRUE(problems.empty()) << c.thought << "\n" << text;
  }
}

TEST(ContentChecks, StageMonologueForAMissingDirectionIsReported) {
  // nlohmann::json turns a braced list into an object only when each element is a pair starting
  // with a string; otherwise it becomes an array. The doubled braces around a single entry are
  // therefore needed.
  Json table = {{"by_source_text", {{"从没写过的舞台说明。", {{"presentation", "thought"}, {"natural_first_person_text", "我想。"}}}}}};
  const Problems p = check_stage_monologues(good_story(), table);
  ASSERT_FALSE(p.empty());
  EXPECT_NE(listing(p).find("no 演出 Line of the story has this text"), std::string::npos) << listing(p);
  EXPECT_NE(listing(p).find("needs a thought so the player has time to read"), std::string::npos) << listing(p);
}

TEST(ContentChecks, EndingCaptionNeedsOneOrderedCuePerTitleCharacter) {
  // Six cues with two faults: 0.4 follows 0.5, which breaks the order, and playback starts at 0.9,
  // so the cues from 0.4 to 0.8 lie before the first moment that sounds.
  const Json caption = Json::parse(R"({
    "audio_playback": {"start_offset_seconds": 0.9},
    "character_cues": [{"source_audio_time_seconds": 0.5}, {"source_audio_time_seconds": 0.4},
                       {"source_audio_time_seconds": 0.6}, {"source_audio_time_seconds": 0.7},
                       {"source_audio_time_seconds": 0.8}, {"source_audio_time_seconds": 0.9}]})");
  const std::string text = listing(check_ending_caption(good_story(), caption));
  EXPECT_NE(text.find("in order"), std::string::npos) << text;
  EXPECT_NE(text.find("would never be heard"), std::string::npos) << text;
  Json short_caption = caption;
  // Removes the last of the six cues, leaving five, so the count no longer fits.
  short_caption["character_cues"].erase(5);
  EXPECT_NE(listing(check_ending_caption(good_story(), short_caption)).find("one cue per character"), std::string::npos);
}

// Whatever the files hold, the checks report and never throw.
TEST(ContentChecks, MalformedFilesBecomeProblemsNotCrashes) {
  // From wrong top-level types to nearly right shapes: a step that is a number, a numeric id, a
  // Line with one element, a Line of two numbers, and a real step id whose `lines` is a text.
  const std::vector<Json> junk = {
      Json(), Json::array(), Json(42), Json::parse(R"({"steps": 3, "opening": {"a": 1}})"),
      Json::parse(R"({"steps": [1, {"id": 5, "lines": [["演出"], "x", [1, 2]]}], "watch": [], "documents": {"case": 7}})"),
      Json::parse(R"({"steps": [{"id": "P11", "lines": "none"}], "objects": [1]})")};
  for (const auto& j : junk) {
    Problems p;
    // The block is a macro argument, so a comma outside parentheses would split it. The lists of
    // checks are fine because they stand inside the parentheses of their for loops.
    EXPECT_NO_THROW({
      for (auto check : {check_story_shape, check_speakers, check_lengths, check_triggers, check_memory_quotes,
                         check_story_texts, check_documents, check_hint_chain}) {
        Problems q = check(j);
        p.insert(p.end(), q.begin(), q.end());
      }
      for (auto check : {check_item_ids, check_stage_monologues, check_ending_caption, check_guidance_lines,
                         check_fixed_utterances}) {
        // The same junk serves as story and as side file, so both arguments are malformed at once.
        Problems q = check(j, j);
        p.insert(p.end(), q.begin(), q.end());
      }
    }) << j.dump();
    // The problems of the thirteen checks are pooled; at least one must object to each value, not
    // each of them.
    EXPECT_FALSE(p.empty()) << j.dump();
  }
  Problems p;
  EXPECT_TRUE(parse_or_report("{ not json", "broken.json", &p).is_discarded());
  // Stops the test on a wrong count, so p[0] is never read from an empty list.
  ASSERT_EQ(p.size(), 1u);
  EXPECT_NE(p[0].find("broken.json"), std::string::npos);
}

TEST(ContentChecks, CharactersAreCountedAsCodePoints) {
  // Nine characters here are 27 bytes of UTF-8, so a byte count would fail. The next text has five
  // ASCII characters and one ideographic space, which counts too: six code points in eight bytes.
  EXPECT_EQ(character_count("你们谁都没说实话。"), 9u);
  EXPECT_EQ(character_count("21:18　"), 6u);
  EXPECT_EQ(character_count(""), 0u);
}

}  // namespace
}  // namespace yt::content
