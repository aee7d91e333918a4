#pragma once
// The game's own voice variants for the synthesiser: the installed ones it started from, without
// their echo (the game's rooms give the voices their space), with softer formants and a little
// breath, so that voiced sounds buzz less.
#include <string_view>
#include <vector>

namespace yt::voices {

struct VoiceVariant {
  std::string_view name;        // the file name, as in "cmn+<name>"
  std::string_view definition;  // the variant file's text
};

const std::vector<VoiceVariant>& game_voice_variants();

// The definition of the variant a voice name such as "cmn+yt_tang" selects, when it is one of
// the game's own; empty otherwise.
std::string_view game_variant_definition(std::string_view voice);

}  // namespace yt::voices
