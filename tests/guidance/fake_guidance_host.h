/*
 * Lets guidance tests run without a game: a test edits the public fields, and the overrides answer
 * from them at the next call. Typed captions and clear requests flow back into fields the test can
 * check. A small set of guidance lines is supplied to go with it.
 */
#pragma once
// A stand-in game for the guidance: a plain state record the test changes, a screen with one
// friend, and an inner caption that records what it was asked to type.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/control.h"
#include "game/guidance/player_guidance.h"

namespace yt::game::test {

struct FakeGuidanceHost : GuidanceHost {
  GuidanceView view;
  GuidanceScreen screen;
  std::map<std::string, Rect2> speech;               // actor -> head rectangle
  std::map<std::string, std::vector<Rect2>> bands;   // actor -> body bands
  std::vector<std::string> cannot_speak;
  Rect2 eye{0, 0, 1280, 800};
  Control root{"Root"};
  std::string caption;     // what the inner caption shows
  std::string caption_key;
  // When true, type_thought refuses and clear_thought leaves the caption alone.
  bool story_owns_caption = false;
  // Counts requests, including those that changed nothing because the story owned the caption.
  int clears = 0;

  FakeGuidanceHost() {
    view.scene = "S00";
    view.step = "P01";
    view.checkpoint = "{}";
    // One speaker appears twice, so code that reads the history meets a duplicate.
    view.study_history_speakers = {"韩暮", "唐若衡", "韩暮"};
    screen.size = {1280, 800};
    speech["韩暮"] = Rect2(600, 150, 80, 90);
    bands["韩暮"] = {Rect2(590, 140, 100, 110), Rect2(540, 250, 200, 150)};
    // This is a copy. A test that moves the friend must change speech, bands and this list
    // separately.
    screen.figure_bands = bands["韩暮"];
  }

  GuidanceView guidance_view() override { return view; }
  GuidanceScreen guidance_screen() override { return screen; }
  // Presence follows the head rectangle: erasing an actor from speech makes them absent.
  bool actor_present(const std::string& a) override { return speech.count(a) != 0; }
  bool actor_can_speak(const std::string& a) override {
    for (const auto& c : cannot_speak)
      if (c == a) return false;
    return true;
  }
  std::optional<Rect2> actor_speech_rect(const std::string& a) override {
    auto it = speech.find(a);
    if (it == speech.end()) return std::nullopt;
    return it->second;
  }
  // An unknown actor gets an empty list, and the lookup adds that empty entry to the map.
  std::vector<Rect2> actor_bands(const std::string& a) override { return bands[a]; }
  bool inside_eye_view(glm::vec2 p) override { return eye.has_point(p); }
  Node3D* actor_figure(const std::string&) override { return nullptr; }
  Control& interface_root() override { return root; }
  bool type_thought(const std::string& text, const std::string& key) override {
    // A refusal leaves the earlier caption and key as they were.
    if (text.empty() || story_owns_caption) return false;
    caption = text;
    caption_key = key;
    return true;
  }
  void clear_thought() override {
    ++clears;
    if (!story_owns_caption) caption.clear();
  }
  AudioEngine* audio() override { return nullptr; }
  const SpeakingMouth* mouth_frames() override { return nullptr; }
};

// Guidance lines as the game's file has them, small.
inline GuidanceLines sample_lines() {
  GuidanceLines l;
  l.operations = {{"inspect", "x"}, {"continue", "按空格继续。"}, {"read_phone", "读手机。"},
                  {"read_photo", "看照片。"}, {"read_document", "读文件。"}, {"return", "回书房。"},
                  {"return_nested", "回练牌。"}, {"respond", "回应。"}};
  // Each phase pairs a thought with a key into operations, so "nested_memory_return" shows the
  // "return_nested" tip.
  l.shared_phases = {{"dialogue_waiting_continue", {"他们在等。", "continue"}},
                     {"nested_memory_return", {"回练牌那天吧。", "return_nested"}},
                     {"memory_finished_return", {"回书房去。", "return"}},
                     {"response_ready", {"我想明白了。", "respond"}},
                     {"current_step_object", {"桌上还有东西。", "inspect"}}};
  l.step_thoughts = {{"P01", "手边这只杯子。"}, {"P02", "那张合照。"}};
  // S00 also names a candidate who is not on the fake's default screen, and S01 one who has no
  // lines below.
  l.scene_candidates = {{"S00", {"韩暮", "郑绮"}}, {"S01", {"苏晴", "韩暮"}}, {"S05", {"韩暮"}}};
  // Each line is an id, a text and a use; hm_04 is the one not marked "any".
  l.npc_lines = {{"韩暮", {{"hm_01", "不急。", "any"}, {"hm_02", "你在找什么？", "any"}, {"hm_04", "我去倒杯水。", "safe_chat_only"}}},
                 {"郑绮", {{"zq_01", "看看桌上。", "any"}}}};
  return l;
}

}  // namespace yt::game::test
