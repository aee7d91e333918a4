// Plays every sequence of the shipped story through the game's own staging rules, in the
// context in which the game plays it, and compares every pose, staged action and completion
// cue with the script the story is written for. A trigger that moved, doubled or went missing
// in the data, or a rule that no longer matches the data, shows up here as a difference.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/controller/staging_rules.h"
#include "tests/content/content_files.h"

namespace yt::content {
namespace {

using game::PoseKind;
using game::StagedAction;
using game::StagingContext;

const char* pose_name(PoseKind k) {
  switch (k) {
    case PoseKind::none: return "";
    case PoseKind::arrival: return "arrival";
    case PoseKind::moving: return "moving";
    case PoseKind::returning: return "returning";
    case PoseKind::writing: return "writing";
    case PoseKind::clearing: return "clearing";
    case PoseKind::dealing: return "dealing";
    case PoseKind::flipping: return "flipping";
    case PoseKind::note_view: return "note_view";
  }
  return "?";
}

std::string action_name(const StagedAction& a) {
  using K = StagedAction::Kind;
  switch (a.kind) {
    case K::cue: return "cue:" + a.value;
    case K::conversation_pair: return a.flag ? "pair:on" : "pair:off";
    case K::note_close_up: return "note_close_up";
    case K::draw_cards: return "cards:" + a.value;
    case K::reveal_practice_card: return "reveal_card";
    case K::set_visual_flag: return a.value + (a.flag ? "=1" : "=0");
    case K::call_status: return "call_status:" + (a.value.empty() ? std::string("hidden") : a.value);
    case K::notice_show: return "notice_show";
    case K::notice_corner_show: return "notice_corner";
    case K::notice_hide_and_glance: return "notice_hide_glance";
    case K::voice: return "voice:" + a.value;
    case K::close_up: return "close_up:" + a.value;
  }
  return "?";
}

void apply_flag(StagingContext& c, const StagedAction& a) {
  if (a.kind != StagedAction::Kind::set_visual_flag) return;
  if (a.value == "mu_beside") c.mu_beside = a.flag;
  if (a.value == "zheng_arrived") c.zheng_arrived = a.flag;
  if (a.value == "zheng_standing") c.zheng_standing = a.flag;
  if (a.value == "papers_spread") c.papers_spread = a.flag;
  if (a.value == "meal_finished") c.meal_finished = a.flag;
}

using Script = std::map<std::string, std::string>;  // "P05B.after[3]" -> "pose:arrival cue:doorbell ..."

// Walks one sequence; every Line that sets off anything adds its summary to `out`.
void walk(const Json& lines, const std::string& sequence, StagingContext c, Script* out) {
  if (!lines.is_array()) return;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].is_array() || lines[i].size() != 2 || !lines[i][0].is_string() || !lines[i][1].is_string()) continue;
    const std::string speaker = lines[i][0], text = lines[i][1];
    std::string summary;
    auto note = [&](const std::string& s) { summary += (summary.empty() ? "" : " ") + s; };
    if (const char* pose = pose_name(game::pose_for_line(c, text)); *pose) note(std::string("pose:") + pose);
    c.note_view_active = false;  // presenting any Line returns the camera from the note
    const auto staged = game::staged_actions_for(c, text, speaker, true);
    for (const auto& a : staged.actions) {
      note(action_name(a));
      apply_flag(c, a);
      if (a.kind == StagedAction::Kind::note_close_up || a.kind == StagedAction::Kind::close_up) c.note_view_active = true;
      if (a.kind == StagedAction::Kind::reveal_practice_card) c.practice_face_revealed = true;
    }
    if (const std::string cue = game::completed_cue_for(c.staging_step, text); !cue.empty()) note("then:" + cue);
    if (!summary.empty()) (*out)[sequence + "[" + std::to_string(i) + "]"] = summary;
  }
}

// The whole story in the contexts the game plays it in: memories in their scene at their
// step, after-lines staged by their finished step with the display flags of the story so far.
Script walk_story(const Json& story) {
  Script out;
  StagingContext study;
  study.current_scene = "S00";
  study.current_step = "P01";
  walk(story["opening"], "opening", study, &out);

  StagingContext flags;  // story flags as they stand before each step's staging
  const Json& steps = story["steps"];
  for (size_t i = 0; i < steps.size(); ++i) {
    const Json& s = steps[i];
    const std::string id = s.value("id", "");
    const std::string next = i + 1 < steps.size() ? steps[i + 1].value("id", "") : "";
    StagingContext here = flags;
    here.current_scene = "S00";
    here.current_step = id;
    walk(s.value("read_lines", Json::array()), id + ".read_lines", here, &out);
    if (s.value("mode", "") == "memory") {
      StagingContext memory = here;
      memory.current_scene = s.value("scene", "");
      walk(s["lines"], id + ".lines", memory, &out);
      if (memory.current_scene == "S02") {
        StagingContext watch = memory;
        watch.current_scene = "S03";
        walk(story["watch"]["lines"], "watch.lines(" + id + ")", watch, &out);
      }
    } else if (id == "P11") {
      StagingContext ending = here;
      ending.staging_step = "P11";
      walk(s["lines"], id + ".lines", ending, &out);
    } else {
      walk(s.value("lines", Json::array()), id + ".lines", here, &out);
    }
    walk(s.value("before_response", Json::array()), id + ".before_response", here, &out);
    if (s.contains("response"))
      walk(Json::array({Json::array({"唐若衡", s.value("response", "")})}), id + ".response", here, &out);
    StagingContext staging = flags;
    staging.current_scene = "S00";
    staging.current_step = next;
    staging.staging_step = id;
    walk(s.value("after", Json::array()), id + ".after", staging, &out);
    // The story flags that the advance past this step sets, which the next staging starts from.
    if (id == "P05A") flags.papers_spread = flags.mu_beside = true;
    if (id == "P05B") flags.mu_beside = false, flags.zheng_arrived = true;
    if (id == "P06") flags.meal_finished = true;
  }
  return out;
}

TEST(StoryWalkthrough, EveryStagedMomentHappensWhereTheStoryMeansIt) {
  Problems problems;
  const Json story = load_content(kStoryPath, &problems);
  ASSERT_TRUE(problems.empty()) << listing(problems);

  const Script expected = {
      {"P01.lines[4]", "pose:writing note_close_up cue:pen_write voice:story_steps_0_lines_4_character_recitation"},
      {"P01.lines[5]", "pose:note_view"},
      {"P04.lines[2]", "pose:dealing cards:shown"},
      {"P04.lines[4]", "pose:dealing cards:shuffle cue:card_shuffle close_up:cards"},
      {"P04.lines[5]", "pose:note_view close_up:cards"},
      {"P04.lines[6]", "pose:dealing cards:dealt cue:card_take cue:card_flip"},
      {"P05A.lines[3]", "pose:flipping reveal_card cue:card_flip"},
      {"P06.lines[11]", "close_up:television"},
      {"P07.lines[0]", "close_up:wallet"},
      {"P07.lines[1]", "pose:note_view"},
      {"P07.lines[10]", "close_up:wallet"},
      {"P07.lines[11]", "pose:note_view"},
      {"P05A.lines[5]", "cue:pen_write"},
      {"P05A.after[0]", "pose:moving mu_beside=1"},
      {"P05A.after[2]", "cue:paper_turn papers_spread=1"},
      {"P05B.lines[3]", "pose:flipping reveal_card cue:card_flip"},
      {"P05B.lines[7]", "cue:pen_write"},
      {"P05B.after[1]", "cue:medication_reminder"},
      {"P05B.after[3]", "pose:arrival cue:doorbell zheng_arrived=1 zheng_standing=1"},
      {"P05B.after[4]", "pose:returning mu_beside=0"},
      {"P05B.after[5]", "then:keys_in_tray"},
      {"P05B.after[6]", "zheng_standing=0"},
      {"P06.after[0]", "pose:clearing meal_finished=1 then:dishes_light"},
      {"P06.after[4]", "call_status:自己的手机"},
      {"P06.after[5]", "cue:phone_ringback call_status:韩屿\n未接通"},
      {"P06.after[6]", "cue:phone_unanswered_end call_status:hidden"},
      {"P08.after[0]", "pair:on"},
      {"P08.after[3]", "pair:off"},
      {"P11.lines[2]", "cue:folder_slide"},
      {"P11.lines[3]", "notice_show"},
      {"P11.lines[4]", "notice_corner"},
      {"P11.lines[5]", "notice_hide_glance"},
  };
  const Script actual = walk_story(story);
  for (const auto& [where, want] : expected) {
    auto it = actual.find(where);
    EXPECT_TRUE(it != actual.end() && it->second == want)
        << where << ": expected \"" << want << "\", the game would do \"" << (it == actual.end() ? "" : it->second)
        << "\"";
  }
  for (const auto& [where, got] : actual)
    EXPECT_TRUE(expected.count(where)) << where << ": an unplanned staged moment \"" << got << "\"";
}

}  // namespace
}  // namespace yt::content
