#pragma once
// Speaking one line: each caption piece alone, laid on the timeline with the pauses that the
// synthesiser makes when it says the whole line, then finished for the game.
#include <string>
#include <string_view>

#include "tools/voices/caption_timeline.h"
#include "tools/voices/espeak_session.h"

namespace yt::voices {

// The line as the synthesiser said it, laid out at the synthesiser's rate, not yet finished.
// Speech with no voice at all (empty, spaces, punctuation only) gives an empty clip and true.
// False with *error only when the synthesiser fails.
bool speak_line(EspeakSession& session, std::string_view text, const VoiceSetting& setting, VoiceClip* clip,
                std::string* error);

// Finishes a laid-out clip in place (tone, loudness, peaks, the game's rate); the cues are
// unchanged. False with *error when it cannot.
bool finish_clip(VoiceClip& clip, const VoiceSetting& setting, std::string* error);

// The line spoken and finished: the recording the game plays.
bool render_line(EspeakSession& session, std::string_view text, const VoiceSetting& setting, VoiceClip* clip,
                 std::string* error);

}  // namespace yt::voices
