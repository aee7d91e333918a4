#pragma once
// One voice per speaker: which synthesiser voice, how high, how fast, how loud, its tone.
#include <string>
#include <string_view>

#include "tools/voices/voice_finish.h"

namespace yt::voices {

struct VoiceSetting {
  std::string voice = "cmn";  // synthesiser voice name with its variant, e.g. "cmn+f2"
  int rate = 280;             // words per minute as the synthesiser counts them
  int pitch = 50;             // 0..100, 50 is the voice's own base
  int range = 50;             // 0..100, how far the pitch moves
  double gain_db = 0.0;       // added to the dialogue loudness
  VoiceFinish finish;         // the tone of the finished recordings
  std::string describe() const;  // stable text of every field, part of the cache key
};

// When a line is said: tonight in the study, in a memory of their twenties, or in the two
// memories of their teens (the practice room and the watch shop).
enum class Era { present, memory, youth };

// The setting for a speaker as the story writes it. The player's inner voice is his own voice,
// flatter, a little slower and softer; off-screen voices get voices of their own; a speaker
// nobody cast still gets a stable voice chosen from its name.
VoiceSetting voice_for_speaker(std::string_view speaker);
// The same voice, younger: a little higher and quicker in the past, more so in the teens. The
// player's inner voice is tonight's whatever it remembers.
VoiceSetting voice_for_speaker(std::string_view speaker, Era era);

// The part of a speaker before "（": the actor it names.
std::string speaker_actor_name(std::string_view speaker);
bool is_inner_speaker(std::string_view speaker);
bool is_offscreen_speaker(std::string_view speaker);
bool is_stage_direction(std::string_view speaker);

}  // namespace yt::voices
