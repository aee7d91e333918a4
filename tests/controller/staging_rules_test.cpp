/*
 * Checks the rules that turn a line of story text and a StagingContext into a character pose, a
 * list of staged actions or a sound to play. The context says which scene and step are running and
 * what has already happened, so the same text can give different results. Nothing here carries out
 * the returned actions: where a test needs the later state, it sets the matching flag by hand
 * before asking again. The order of the actions is part of the result, as the tests read them by
 * index.
 */
#include "game/controller/staging_rules.h"

#include <gtest/gtest.h>

namespace yt::game {
namespace {

using K = StagedAction::Kind;

// Only the staging step varies, while the current scene and step stay at S00 and P06. The contexts
// for the memories do the opposite: they leave the staging step at its default and fill in the
// current scene and step.
StagingContext staging(const char* step) {
  StagingContext c;
  c.staging_step = step;
  c.current_scene = "S00";
  c.current_step = "P06";
  return c;
}

// Many rows come in pairs that share a context or a text and differ in one condition, so a failing
// row points at the condition that broke.
TEST(PoseForLine, FollowsTheTriggerTable) {
  struct Case {
    const char* name;
    StagingContext context;
    const char* text;
    PoseKind expected;
  };
  // The same flag works in two directions: in P05A it stops him from getting up a second time, and
  // in P05B it is set when he goes back to his seat.
  StagingContext beside = staging("P05A");
  beside.mu_beside = true;
  StagingContext returning = staging("P05B");
  returning.mu_beside = true;
  StagingContext arrived = staging("P05B");
  arrived.zheng_arrived = true;
  // Both note rows mention 便笺, but only the first also has 写, and without it there is no writing
  // pose.
  StagingContext note;
  note.current_scene = "S01";
  note.current_step = "P01";
  StagingContext cards = note;
  cards.current_step = "P04";
  StagingContext practice;
  practice.current_scene = "S02";
  practice.current_step = "P05B";
  // Once the practice card lies face up, the line that turned it must not start the flip again.
  StagingContext revealed = practice;
  revealed.practice_face_revealed = true;
  // No scene or step is set here, so the flag alone has to give the pose, even for a line that
  // matches nothing else.
  StagingContext viewing;
  viewing.note_view_active = true;
  const Case cases[] = {
      {"doorbell before the arrival", staging("P05B"), "门铃响了两声。", PoseKind::arrival},
      {"doorbell after the arrival", arrived, "门铃响了两声。", PoseKind::none},
      {"getting up", staging("P05A"), "韩暮起身，坐到唐若衡同侧。", PoseKind::moving},
      {"already beside", beside, "韩暮起身。", PoseKind::none},
      {"back to the seat", returning, "韩暮回到自己的座位。", PoseKind::returning},
      {"writing the note", note, "他在便笺上写下时间。", PoseKind::writing},
      {"note needs both words", note, "他拿起便笺。", PoseKind::none},
      {"clearing the meal", staging("P06"), "饭后，大家收碗。", PoseKind::clearing},
      {"cards exact text", cards, "我来理一下牌。", PoseKind::dealing},
      {"cards exact text only", cards, "我来理一下牌。再说。", PoseKind::none},
      {"practice card face", practice, "翻开的正是黑桃五。", PoseKind::flipping},
      {"practice card already up", revealed, "翻开的正是黑桃五。", PoseKind::none},
      {"note view holds every line", viewing, "随便一句。", PoseKind::note_view},
      {"plain line", staging("P06"), "大家都没说话。", PoseKind::none},
  };
  for (const Case& c : cases) EXPECT_EQ(pose_for_line(c.context, c.text), c.expected) << c.name;
}

TEST(StagedActions, AudioRowsStaySilentWithoutAudio) {
  // One line can start two sounds. The reminder comes before the doorbell although the text names
  // the doorbell first, so the order does not follow the wording.
  const auto with = staged_actions_for(staging("P05B"), "门铃响起，是用药提醒。", "演出", true);
  ASSERT_EQ(with.actions.size(), 2u);
  EXPECT_EQ(with.actions[0], (StagedAction{K::cue, "medication_reminder", false}));
  EXPECT_EQ(with.actions[1], (StagedAction{K::cue, "doorbell", false}));
  // This line leads to nothing but sounds, so without audio the list is empty.
  EXPECT_TRUE(staged_actions_for(staging("P05B"), "门铃响起，是用药提醒。", "演出", false).actions.empty());
}

TEST(StagedActions, PaperTurnPlaysOnlyTheFirstTime) {
  StagingContext c = staging("P05A");
  auto first = staged_actions_for(c, "把几张纸错开摊在桌上。", "演出", true);
  EXPECT_TRUE(first.rebuild);
  ASSERT_EQ(first.actions.size(), 2u);
  EXPECT_EQ(first.actions[0].value, "paper_turn");
  // Stands in for applying the first result. The line then still sets the flag, which changes
  // nothing, but the paper sound is gone from the list.
  c.papers_spread = true;
  auto again = staged_actions_for(c, "把几张纸错开摊在桌上。", "演出", true);
  ASSERT_EQ(again.actions.size(), 1u);
  EXPECT_EQ(again.actions[0], (StagedAction{K::set_visual_flag, "papers_spread", true}));
}

// Her arrival sets two flags, one for being there and one for standing. Only the second is cleared
// later, so she stays in the scene when she sits down.
TEST(StagedActions, ZhengArrivesStandingAndSitsWhenSheSpeaks) {
  StagingContext c = staging("P05B");
  auto arrive = staged_actions_for(c, "郑绮进来，把钥匙放进盘里。", "演出", true);
  EXPECT_TRUE(arrive.rebuild);
  ASSERT_EQ(arrive.actions.size(), 2u);
  EXPECT_EQ(arrive.actions[0], (StagedAction{K::set_visual_flag, "zheng_arrived", true}));
  EXPECT_EQ(arrive.actions[1], (StagedAction{K::set_visual_flag, "zheng_standing", true}));
  c.zheng_arrived = c.zheng_standing = true;
  auto speaks = staged_actions_for(c, "路上有点堵。", "郑绮", true);
  ASSERT_EQ(speaks.actions.size(), 1u);
  EXPECT_EQ(speaks.actions[0], (StagedAction{K::set_visual_flag, "zheng_standing", false}));
  // The same text from another speaker leaves her standing: the rule goes by who speaks, not by
  // what is said.
  EXPECT_TRUE(staged_actions_for(c, "路上有点堵。", "韩屿", true).actions.empty());
}

TEST(StagedActions, CallStatusFollowsThePhoneCall) {
  const auto pick = staged_actions_for(staging("P06"), "唐若衡安静了一会儿，拿起自己的手机。", "演出", true);
  ASSERT_EQ(pick.actions.size(), 1u);
  EXPECT_EQ(pick.actions[0], (StagedAction{K::call_status, "自己的手机", false}));
  const auto dial = staged_actions_for(staging("P06"), "唐若衡拨给韩屿。", "演出", true);
  ASSERT_EQ(dial.actions.size(), 2u);
  EXPECT_EQ(dial.actions[0].value, "phone_ringback");
  // The status value carries two lines in one string, the person called and the state of the call,
  // split by the newline.
  EXPECT_EQ(dial.actions[1], (StagedAction{K::call_status, "韩屿\n未接通", false}));
}

TEST(StagedActions, NoteCloseUpRecitesOnlyWithAudio) {
  StagingContext c;
  c.current_scene = "S01";
  c.current_step = "P01";
  const auto with = staged_actions_for(c, "他在便笺上写下一行字。", "演出", true);
  // Three actions with audio shrink to one without. The test reads the close-up first and the
  // voice last, so a new action put between them would move the index used below.
  ASSERT_EQ(with.actions.size(), 3u);
  EXPECT_EQ(with.actions[0].kind, K::note_close_up);
  EXPECT_EQ(with.actions[2], (StagedAction{K::voice, "story_steps_0_lines_4_character_recitation", false}));
  EXPECT_EQ(staged_actions_for(c, "他在便笺上写下一行字。", "演出", false).actions.size(), 1u);
}

// Staged looks follow what the line speaks of: the shuffled stack at the table's far end, the
// game-night television, the open wallet; only in their memory and step.
TEST(StagedActions, LooksTurnToTheCardsTheTelevisionAndTheWallet) {
  // These contexts pair a scene with a step, and several rows give one context's words to another.
  // 他看屏幕。 turns to the television in S04 but to nothing in S01, which guards against matching on
  // the text alone.
  StagingContext draw;
  draw.current_scene = "S01";
  draw.current_step = "P04";
  StagingContext night;
  night.current_scene = "S04";
  night.current_step = "P06";
  StagingContext packing;
  packing.current_scene = "S06";
  packing.current_step = "P07";
  struct Row {
    const StagingContext* context;
    const char* text;
    const char* look;  // "" for none
  };
  const Row rows[] = {
      {&draw, "我来理一下牌。", "cards"},
      {&draw, "他把牌收拢，洗了两遍，扇开推到桌子中间。", "cards"},
      {&draw, "苏晴拿出四张二和一张鬼牌，一字摊在桌上。", ""},
      {&draw, "五人各取一张，同时翻开。", ""},
      {&night, "他让她的时候，从来不看她。他看屏幕。", "television"},
      {&draw, "他看屏幕。", ""},
      {&night, "扇开推到桌子中间", ""},
      {&packing, "船票在你钱包里。末班的，两张。", "wallet"},
      {&packing, "钱包收好。你老丢东西。", "wallet"},
      {&packing, "药别早吃。你一吃就睡。", ""},
      {&night, "钱包收好。你老丢东西。", ""},
  };
  for (const Row& r : rows) {
    // Stays empty when no close-up is returned, which is what the rows with "" expect. If a line
    // returned several, the last would be compared.
    std::string look;
    for (const StagedAction& a : staged_actions_for(*r.context, r.text, "演出", true).actions)
      if (a.kind == K::close_up) look = a.value;
    EXPECT_EQ(look, r.look) << r.text;
  }
}

TEST(CompletedCue, KeysAndDishes) {
  EXPECT_EQ(completed_cue_for("P05B", "她把钥匙放进盘里。"), "keys_in_tray");
  EXPECT_EQ(completed_cue_for("P06", "大家收碗。"), "dishes_light");
  // The keys belong to P05B, so the same words in P06 give no sound.
  EXPECT_EQ(completed_cue_for("P06", "把钥匙放进盘里。"), "");
}

}  // namespace
}  // namespace yt::game
