#pragma once
// Every sound the game's audio manifest lists: its id, file, bus, level and whether it loops,
// with the recipe that makes it.
#include <functional>
#include <string>
#include <vector>

#include "tools/sound/sound_buffer.h"

namespace yt::sound {

struct SoundRecipe {
  std::string id;
  std::string file;  // relative to assets/audio/
  std::string bus;   // "Music", "Ambience", "SFX", or "AuditionOnly" for sounds the game does not play
  double gain_db = 0.0;
  bool loop = false;
  std::function<Stereo()> render;
};

const std::vector<SoundRecipe>& sound_catalog();

}  // namespace yt::sound
