/*
 * Looks for fixed phrases in a line's text and, with the scene, step and visual flags, picks the
 * pose, the staged actions and a cue to play later. The phrases are compared byte for byte, so
 * rewording a story line without its phrase here drops the staging with no error. Nothing is
 * stored between calls: the caller's context is only read, and flag changes go back as actions for
 * the caller to apply. Pose rules stop at the first match, while action rules run in order and can
 * add up.
 */
#include "game/controller/staging_rules.h"

#include <initializer_list>

namespace yt::game {
namespace {

bool has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

bool has_any(const std::string& text, std::initializer_list<const char*> parts) {
  for (const char* p : parts)
    if (has(text, p)) return true;
  return false;
}

// Tests current_step, while the other P05A and P05B rules test staging_step, the finished step
// whose after-lines play.
bool in_practice_memory(const StagingContext& c) {
  return c.current_scene == "S02" && (c.current_step == "P05A" || c.current_step == "P05B");
}

}  // namespace

// The flag tests give a pose only while its change is still to come: once mu_beside is set, 起身 in
// P05A no longer gives moving. The note view is tested last, so a more specific pose wins over it.
PoseKind pose_for_line(const StagingContext& c, const std::string& text) {
  if (c.staging_step == "P05B" && !c.zheng_arrived && has(text, "门铃")) return PoseKind::arrival;
  if (c.staging_step == "P05A" && !c.mu_beside && has_any(text, {"同侧", "起身"})) return PoseKind::moving;
  if (c.staging_step == "P05B" && c.mu_beside && has_any(text, {"回座", "回到自己的座位"})) return PoseKind::returning;
  if (c.current_scene == "S01" && c.current_step == "P01" && has(text, "便笺") && has(text, "写下"))
    return PoseKind::writing;
  if (c.staging_step == "P06" && !c.meal_finished && has_any(text, {"收碗", "饭后"})) return PoseKind::clearing;
  if (c.current_scene == "S01" && c.current_step == "P04" &&
      (has(text, "苏晴拿出四张二和一张鬼牌") || text == "我来理一下牌。" || has(text, "五人各取一张")))
    return PoseKind::dealing;
  if (in_practice_memory(c) && !c.practice_face_revealed &&
      has_any(text, {"翻开的正是黑桃五", "摊开手里的牌，是方块七"}))
    return PoseKind::flipping;
  if (c.note_view_active) return PoseKind::note_view;
  return PoseKind::none;
}

// The audio flag gates cues and voice only, so visual changes happen in silence too. For example,
// 郑绮带着钥匙进来 in P05B, with another speaker, gives zheng_arrived, then zheng_standing, and asks for a
// rebuild.
StagedActions staged_actions_for(const StagingContext& context, const std::string& text, const std::string& speaker,
                                 bool audio) {
  using K = StagedAction::Kind;
  StagedActions out;
  StagingContext c = context;  // rows see the flag changes of the rows before them
  auto add = [&](K kind, std::string value = {}, bool flag = false) {
    out.actions.push_back({kind, std::move(value), flag});
  };
  // The name and the field must be the same flag: the action tells the caller, the field tells the
  // later rows. A rebuild is asked for even when the value does not change.
  auto set_flag = [&](const char* name, bool value, bool& field) {
    field = value;
    add(K::set_visual_flag, name, value);
    out.rebuild = true;
  };
  const std::string& staging = c.staging_step;

  if (staging == "P05B" && audio && has(text, "用药提醒")) add(K::cue, "medication_reminder");
  if (staging == "P05B" && audio && has(text, "门铃")) add(K::cue, "doorbell");
  if (staging == "P06" && audio && has(text, "唐若衡拨给韩屿。")) add(K::cue, "phone_ringback");
  if (staging == "P06" && audio && has(text, "把手机放回手边")) add(K::cue, "phone_unanswered_end");
  if (has(text, "韩暮转向郑绮")) add(K::conversation_pair, {}, true);
  if (has_any(text, {"两人看向唐若衡", "唐若衡转向郑绮"})) add(K::conversation_pair, {}, false);
  if (c.current_scene == "S01" && c.current_step == "P01" && has(text, "便笺") && has(text, "写下")) {
    add(K::note_close_up);
    if (audio) {
      add(K::cue, "pen_write");
      add(K::voice, "story_steps_0_lines_4_character_recitation");
    }
  }
  // At most one branch applies to a line. The shuffle needs the whole text to be equal, the others
  // only a part of it.
  if (c.current_scene == "S01" && c.current_step == "P04") {
    if (has(text, "苏晴拿出四张二和一张鬼牌")) {
      add(K::draw_cards, "shown");
    } else if (text == "我来理一下牌。") {
      add(K::draw_cards, "shuffle");
      if (audio) add(K::cue, "card_shuffle");
      add(K::close_up, "cards");
    } else if (has(text, "扇开推到桌子中间")) {
      add(K::close_up, "cards");  // the shuffled stack lies at the table's far right
    } else if (has(text, "五人各取一张")) {
      add(K::draw_cards, "dealt");
      if (audio) {
        add(K::cue, "card_take");
        add(K::cue, "card_flip");
      }
    }
  }
  // The last thought of the game night looks at the television and its selection screen.
  if (c.current_scene == "S04" && c.current_step == "P06" && has(text, "他看屏幕")) add(K::close_up, "television");
  // 苏晴's lines about the wallet look at it on the packing table, and at her.
  if (c.current_scene == "S06" && c.current_step == "P07" && has(text, "钱包")) add(K::close_up, "wallet");
  // The same phrases give the flipping pose in pose_for_line, so both lists must change together.
  // This row sets its flag in the local copy alone and asks for no rebuild.
  if (in_practice_memory(c) && has_any(text, {"翻开的正是黑桃五", "摊开手里的牌，是方块七"})) {
    c.practice_face_revealed = true;
    add(K::reveal_practice_card);
    if (audio) add(K::cue, "card_flip");
  }
  if (in_practice_memory(c) && audio && has_any(text, {"在纸上记了一次", "低头记结果"})) add(K::cue, "pen_write");
  if (staging == "P05A" && has_any(text, {"同侧", "起身"})) set_flag("mu_beside", true, c.mu_beside);
  if (staging == "P05A" && has(text, "错开")) {
    // Must come before set_flag, which turns papers_spread on; the sound then belongs to the first
    // spreading only.
    if (audio && !c.papers_spread) add(K::cue, "paper_turn");
    set_flag("papers_spread", true, c.papers_spread);
  }
  // Comes before the arrival row, which turns zheng_standing on, so the arrival line itself leaves
  // the flag set. A later line spoken by 郑绮 clears it, unless that line matches the arrival row as
  // well.
  if (staging == "P05B" && c.zheng_standing && speaker == "郑绮") set_flag("zheng_standing", false, c.zheng_standing);
  if (staging == "P05B" && has_any(text, {"回座", "回到自己的座位"})) set_flag("mu_beside", false, c.mu_beside);
  if (staging == "P05B" && has(text, "郑绮") && has_any(text, {"钥匙", "到场", "进来", "落座", "带"})) {
    set_flag("zheng_arrived", true, c.zheng_arrived);
    set_flag("zheng_standing", true, c.zheng_standing);
  }
  if (staging == "P06") {
    if (text == "唐若衡安静了一会儿，拿起自己的手机。") {
      add(K::call_status, "自己的手机");
    } else if (has(text, "唐若衡拨给韩屿。")) {
      add(K::call_status, "韩屿\n未接通");
    }
    if (has(text, "把手机放回手边")) add(K::call_status, "");
    if (has_any(text, {"收碗", "饭后"})) set_flag("meal_finished", true, c.meal_finished);
  }
  if (staging == "P11") {
    if (audio && has(text, "将文件夹推回唐若衡这边")) add(K::cue, "folder_slide");
    if (has(text, "通知原截图拉近")) add(K::notice_show);
    if (has(text, "后面指路那条也写着已送达")) add(K::notice_corner_show);
    if (has(text, "视线从刚才露出")) add(K::notice_hide_and_glance);
  }
  return out;
}

// Has no audio test, so the name comes back for silent lines too; it is empty when no phrase
// matches.
std::string completed_cue_for(const std::string& staging_step, const std::string& text) {
  if (staging_step == "P05B" && has(text, "把钥匙放进")) return "keys_in_tray";
  if (staging_step == "P06" && has(text, "收碗")) return "dishes_light";
  return {};
}

}  // namespace yt::game
