#pragma once
// Renders every sound of the catalog into <out>/assets/audio/ and writes the manifest there,
// with the measurements of the files as written.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/sound/sound_catalog.h"
#include "tools/sound/sound_file.h"

namespace yt::sound {

struct MeasuredSound {
  const SoundRecipe* recipe = nullptr;
  SoundMeasure measure;
  bool written = false;
  std::string error;
};

// The manifest the game reads: tracks with file, loop, bus and gain; the measurements under
// qa.wav_decode_peak_nonempty_and_loop_boundary, whose `frames` is where each loop ends.
nlohmann::ordered_json manifest_json(const std::vector<MeasuredSound>& sounds);

// Renders `recipes` on `parallel` threads; false when any sound could not be written.
bool generate_sound(const std::vector<SoundRecipe>& recipes, const std::filesystem::path& out_root, unsigned parallel);

}  // namespace yt::sound
