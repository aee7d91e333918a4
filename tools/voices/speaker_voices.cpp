#include "tools/voices/speaker_voices.h"

#include <array>
#include <cstdint>

#include "tools/voices/stable_hash.h"
#include "tools/voices/voice_variants.h"

namespace yt::voices {
namespace {

struct Cast {
  std::string_view speaker;
  VoiceSetting setting;
};

// The tones of the finished recordings: where the rumble cut sits, a lift where a low voice
// needs presence or a dip where a bright one is hard (the formant synthesiser's 3 kHz band),
// and how much of its buzzing top is taken away.
constexpr VoiceFinish kMaleTone{70.0, 2200.0, 1.0, 4500.0, -5.0, 8500.0};
constexpr VoiceFinish kDeepTone{60.0, 2200.0, 1.0, 4000.0, -5.0, 8000.0};
constexpr VoiceFinish kInnerTone{70.0, 2500.0, -1.0, 3800.0, -6.0, 7500.0};
constexpr VoiceFinish kLightTone{90.0, 3000.0, -1.0, 5000.0, -5.0, 9000.0};
constexpr VoiceFinish kFemaleTone{120.0, 3200.0, -1.5, 4500.0, -6.0, 9000.0};

// Low and dry for the player, the lowest and most measured for 韩暮, light and quick for 韩屿,
// warm and bright for 苏晴, crisp and quick for 郑绮.
const std::array<Cast, 7>& cast_list() {
  static const std::array<Cast, 7> kCast = {{
      {"唐若衡", {"cmn+yt_tang", 268, 40, 34, 0.0, kMaleTone}},
      {"唐若衡（心声）", {"cmn+yt_tang", 250, 38, 20, -3.0, kInnerTone}},
      {"韩暮", {"cmn+yt_hanmu", 258, 30, 30, 0.0, kDeepTone}},
      {"韩屿", {"cmn+yt_hanyu", 292, 56, 56, 0.0, kLightTone}},
      {"苏晴", {"cmn+yt_suqing", 286, 54, 62, 0.0, kFemaleTone}},
      {"郑绮", {"cmn+yt_zhengqi", 306, 46, 44, 0.0, kFemaleTone}},
      {"店主（画外）", {"cmn+yt_shopkeeper", 252, 42, 38, 0.0, kMaleTone}},
  }};
  return kCast;
}

// Voices for speakers outside the cast; none of them is a cast member's variant.
VoiceSetting fallback_voice(std::string_view speaker, bool offscreen) {
  static const std::array<VoiceSetting, 4> kOffscreen = {{
      {"cmn+yt_extra_m1", 262, 44, 40, 0.0, kMaleTone},
      {"cmn+yt_extra_f1", 276, 50, 48, 0.0, kFemaleTone},
      {"cmn+yt_extra_m2", 270, 36, 36, 0.0, kMaleTone},
      {"cmn+yt_extra_f2", 280, 58, 52, 0.0, kFemaleTone},
  }};
  const std::uint64_t hash = stable_hash(speaker);
  VoiceSetting setting = kOffscreen[hash % kOffscreen.size()];
  if (!offscreen) setting.pitch += 4;  // an uncast on-screen speaker: same pool, nudged apart
  return setting;
}

}  // namespace

std::string VoiceSetting::describe() const {
  return voice + "|rate=" + std::to_string(rate) + "|pitch=" + std::to_string(pitch) +
         "|range=" + std::to_string(range) + "|gain=" + std::to_string(gain_db) + "|" + finish.describe() +
         "|variant=" + hex16(stable_hash(game_variant_definition(voice)));
}

VoiceSetting voice_for_speaker(std::string_view speaker) {
  for (const auto& member : cast_list()) {
    if (member.speaker == speaker) return member.setting;
  }
  // Any other inner speaker is the player thinking.
  if (is_inner_speaker(speaker)) return cast_list()[1].setting;
  return fallback_voice(speaker, is_offscreen_speaker(speaker));
}

VoiceSetting voice_for_speaker(std::string_view speaker, Era era) {
  VoiceSetting setting = voice_for_speaker(speaker);
  if (era == Era::present || is_inner_speaker(speaker) || is_offscreen_speaker(speaker)) return setting;
  const auto actor = speaker_actor_name(speaker);
  struct Shift {
    std::string_view actor;
    int pitch_memory, pitch_youth;
    double rate_memory, rate_youth;
  };
  static constexpr Shift kShifts[] = {
      {"唐若衡", 3, 6, 1.05, 1.08},
      {"韩屿", 2, 7, 1.02, 1.06},
      {"韩暮", 2, 5, 1.04, 1.06},  // more energy then: the elder brother, not tired yet
      {"郑绮", 2, 4, 1.0, 1.02},
  };
  for (const auto& shift : kShifts) {
    if (shift.actor != actor) continue;
    const bool young = era == Era::youth;
    setting.pitch += young ? shift.pitch_youth : shift.pitch_memory;
    setting.rate = static_cast<int>(setting.rate * (young ? shift.rate_youth : shift.rate_memory) + 0.5);
  }
  return setting;
}

std::string speaker_actor_name(std::string_view speaker) {
  const auto cut = speaker.find("（");
  return std::string(cut == std::string_view::npos ? speaker : speaker.substr(0, cut));
}

bool is_inner_speaker(std::string_view speaker) { return speaker.find("心声") != std::string_view::npos; }
bool is_offscreen_speaker(std::string_view speaker) { return speaker.find("画外") != std::string_view::npos; }
bool is_stage_direction(std::string_view speaker) { return speaker == "演出"; }

}  // namespace yt::voices
