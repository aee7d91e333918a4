/*
 * Renders recipes on several threads, measures each file after writing it, and brings the audio
 * folder and its manifest in line with the result. Workers fill one slot per recipe; after they
 * have joined, a single thread reports errors, removes leftover files and builds the manifest from
 * the same slots. A failed sound does not stop the others, but it makes the whole run return
 * false.
 */
#include "tools/sound/generate_sound.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <set>
#include <thread>

#include "engine/core/resources.h"

namespace yt::sound {
namespace {

namespace fs = std::filesystem;

// Rounded to a number of decimals, so the manifest prints short numbers.
double rounded(double value, int decimals) {
  // With 3 decimals, 1.23456 becomes 1234.56, then 1235, then 1.235.
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

void remove_stale(const fs::path& audio_root, const std::set<fs::path>& keep) {
  std::error_code ec;
  if (!fs::is_directory(audio_root, ec)) return;
  // Paths are collected first and removed afterwards, because deleting entries during a directory
  // walk leaves it unspecified what the iterator still visits. Only the .wav extension is
  // considered, so the manifest stays.
  std::vector<fs::path> stale;
  for (const auto& entry : fs::recursive_directory_iterator(audio_root, ec)) {
    if (entry.path().extension() == ".wav" && !keep.count(entry.path())) stale.push_back(entry.path());
  }
  for (const auto& path : stale) fs::remove(path, ec);
}

}  // namespace

nlohmann::ordered_json manifest_json(const std::vector<MeasuredSound>& sounds) {
  nlohmann::ordered_json manifest;
  // This reference points into the manifest, and ordered_json stores its members in a vector, so
  // adding another key may move them. The qa member is therefore added only after the last use of
  // tracks.
  auto& tracks = manifest["tracks"] = nlohmann::ordered_json::array();
  nlohmann::ordered_json measurements = nlohmann::ordered_json::array();
  for (const auto& sound : sounds) {
    // A sound that failed has no complete measurement, so it appears in neither list.
    if (!sound.written) continue;
    const auto& recipe = *sound.recipe;
    tracks.push_back({{"id", recipe.id},
                      {"file", recipe.file},
                      {"loop", recipe.loop},
                      {"suggested_bus", recipe.bus},
                      {"suggested_gain_db", recipe.gain_db}});
    const auto& m = sound.measure;
    // One-shots have no seam and count as passed.
    const bool seam_clean = !recipe.loop || loop_seam_clean(m);
    measurements.push_back({{"id", recipe.id},
                            {"file", recipe.file},
                            {"frames", m.frames},
                            {"sample_rate", m.sample_rate},
                            {"channels", m.channels},
                            {"seconds", rounded(static_cast<double>(m.frames) / std::max(1, m.sample_rate), 3)},
                            {"peak_dbfs", rounded(m.peak_dbfs, 2)},
                            {"rms_dbfs", rounded(m.rms_dbfs, 2)},
                            {"nonempty", m.nonempty},
                            {"loop", recipe.loop},
                            {"loop_start", 0},
                            {"boundary_step", rounded(m.boundary_step, 4)},
                            {"largest_step", rounded(m.largest_step, 4)},
                            {"seam_neighbourhood_step", rounded(m.seam_neighbourhood_step, 4)},
                            {"loop_boundary_ok", seam_clean}});
  }
  manifest["qa"] = {{"wav_decode_peak_nonempty_and_loop_boundary", measurements}};
  return manifest;
}

bool generate_sound(const std::vector<SoundRecipe>& recipes, const fs::path& out_root, unsigned parallel) {
  const fs::path audio_root = out_root / "assets" / "audio";
  // Sized before the threads start and not resized later, so each worker can write to its own slot
  // without a lock.
  std::vector<MeasuredSound> sounds(recipes.size());
  std::atomic<std::size_t> next{0};
  auto worker = [&] {
    // The atomic increment hands each index to exactly one worker; a worker that draws an index
    // past the end stops. Render functions may run at the same time and must not share unguarded
    // mutable state.
    for (std::size_t i = next++; i < recipes.size(); i = next++) {
      auto& sound = sounds[i];
      sound.recipe = &recipes[i];
      const auto rendered = recipes[i].render();
      const auto path = audio_root / recipes[i].file;
      // Measuring runs only after a successful write, and a failure in either step leaves written
      // false.
      sound.written = write_sound(path, rendered, recipes[i].loop, &sound.error) &&
                      measure_sound(path, &sound.measure, &sound.error);
    }
  };
  std::vector<std::thread> threads;
  // A count of zero still starts one thread.
  for (unsigned t = 0; t < std::max(1u, parallel); ++t) threads.emplace_back(worker);
  for (auto& thread : threads) thread.join();

  bool ok = true;
  std::set<fs::path> keep;
  for (const auto& sound : sounds) {
    if (!sound.written) {
      std::fprintf(stderr, "sound: error: %s: %s\n", sound.recipe->id.c_str(), sound.error.c_str());
      ok = false;
      continue;
    }
    // Only files written and measured in this run are kept. A silent file stays on disk and in the
    // manifest, although it fails the run.
    keep.insert(audio_root / sound.recipe->file);
    if (!sound.measure.nonempty) {
      std::fprintf(stderr, "sound: error: %s: the file is silent\n", sound.recipe->id.c_str());
      ok = false;
    }
  }
  remove_stale(audio_root, keep);

  const auto text = manifest_json(sounds).dump(1);
  std::string existing, error;
  // An unchanged manifest is left alone, so its modification time does not move.
  if (!(read_file(audio_root / "manifest.json", &existing) && existing == text) &&
      !write_file_atomic(audio_root / "manifest.json", text, &error)) {
    std::fprintf(stderr, "sound: error: %s\n", error.c_str());
    ok = false;
  }
  return ok;
}

}  // namespace yt::sound
