#pragma once
// Speaking one line: each caption piece alone, laid on the timeline with the pauses that the
// synthesiser makes when it says the whole line, then levelled to the game's dialogue loudness.
#include <string>
#include <string_view>

#include "tools/voices/caption_timeline.h"
#include "tools/voices/espeak_session.h"

namespace yt::voices {

// Speech with no voice at all (empty, spaces, punctuation only) gives an empty clip and true.
// False with *error only when the synthesiser fails.
bool render_line(EspeakSession& session, std::string_view text, const VoiceSetting& setting, VoiceClip* clip,
                 std::string* error);

}  // namespace yt::voices
