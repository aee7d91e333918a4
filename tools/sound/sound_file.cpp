/*
 * Writes a stereo buffer to a WAV file through libsndfile and reads files back to measure level
 * and loop continuity. Writing goes to a temporary name first and is renamed into place only after
 * all frames are stored. Measuring decodes the whole file into memory, then gathers peak, RMS and
 * the jumps between neighbouring frames, which loop_seam_clean turns into a verdict on the loop
 * point. Failures return false and fill the error string when one is given.
 */
#include "tools/sound/sound_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <system_error>
#include <vector>

namespace yt::sound {
namespace {

struct SndfileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

}  // namespace

bool write_sound(const std::filesystem::path& path, const Stereo& sound, bool loop, std::string* error) {
  std::error_code ec;
  // An error here is not reported by itself: if the folder is missing, sf_open below fails and
  // reports that.
  std::filesystem::create_directories(path.parent_path(), ec);
  // The temporary file sits in the same folder as the target, so the rename stays on one
  // filesystem and a failed write leaves an existing target untouched.
  const auto temporary = std::filesystem::path(path.string() + ".tmp");
  SF_INFO info{};
  info.samplerate = kSampleRate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  {
    // The handle lives in its own block so that the file is closed, and its header completed,
    // before the rename.
    SndfileHandle file(sf_open(temporary.c_str(), SFM_WRITE, &info));
    if (!file) {
      if (error) *error = temporary.string() + ": " + sf_strerror(nullptr);
      return false;
    }
    if (loop) {
      // The loop spans the whole sound, and a count of 0 means it repeats without end. It is set
      // before the samples are written.
      SF_INSTRUMENT instrument{};
      instrument.basenote = 60;
      instrument.velocity_hi = 127;
      instrument.key_hi = 127;
      instrument.loop_count = 1;
      instrument.loops[0].mode = SF_LOOP_FORWARD;
      instrument.loops[0].start = 0;
      instrument.loops[0].end = static_cast<unsigned int>(sound.frames());
      instrument.loops[0].count = 0;
      sf_command(file.get(), SFC_SET_INSTRUMENT, &instrument, sizeof(instrument));
    }
    const auto samples = to_int16(sound);
    const auto frames = static_cast<sf_count_t>(sound.frames());
    // Counted in frames, not single values: one frame is a left and right pair.
    if (sf_writef_short(file.get(), samples.data(), frames) != frames) {
      if (error) *error = temporary.string() + ": " + sf_strerror(file.get());
      return false;
    }
  }
  std::filesystem::rename(temporary, path, ec);
  if (ec && error) *error = path.string() + ": " + ec.message();
  return !ec;
}

bool measure_sound(const std::filesystem::path& path, SoundMeasure* measure, std::string* error) {
  SF_INFO info{};
  SndfileHandle file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file) {
    if (error) *error = path.string() + ": " + sf_strerror(nullptr);
    return false;
  }
  std::vector<float> samples(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
  if (sf_readf_float(file.get(), samples.data(), info.frames) != info.frames) {
    if (error) *error = path.string() + ": shorter than its header says";
    return false;
  }
  *measure = SoundMeasure{};
  // The result is filled only after a full read, so a false return leaves the caller's measure as
  // it was.
  measure->frames = info.frames;
  measure->sample_rate = info.samplerate;
  measure->channels = info.channels;
  double peak = 0.0, sum = 0.0;
  for (float s : samples) {
    peak = std::max(peak, static_cast<double>(std::fabs(s)));
    sum += static_cast<double>(s) * s;
  }
  measure->peak_dbfs = peak > 0.0 ? 20.0 * std::log10(peak) : -200.0;
  const double rms = samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
  measure->rms_dbfs = rms > 0.0 ? 20.0 * std::log10(rms) : -200.0;
  measure->nonempty = info.frames > 0 && peak > 0.0;
  const auto channels = static_cast<std::size_t>(info.channels);
  const auto frames = static_cast<std::size_t>(info.frames);
  // Steps are taken within one channel, hence the stride of channels; the largest over the
  // channels is kept. A file of fewer than two frames has no steps and leaves them at 0.
  for (std::size_t c = 0; c < channels && frames > 1; ++c) {
    for (std::size_t i = 1; i < frames; ++i) {
      measure->largest_step =
          std::max(measure->largest_step, static_cast<double>(std::fabs(samples[i * channels + c] - samples[(i - 1) * channels + c])));
    }
    measure->boundary_step = std::max(
        measure->boundary_step, static_cast<double>(std::fabs(samples[c] - samples[(frames - 1) * channels + c])));
    // Half the length at most, so the windows at the head and tail of a short file do not cross.
    const std::size_t around = std::min(static_cast<std::size_t>(kSeamNeighbourhood), frames / 2);
    for (std::size_t k = 1; k < around; ++k) {
      // In 48000 frames, k = 1 compares frames 0 and 1 at the head, and 47998 and 47999 at the
      // tail. The jump across the seam itself is left out, or it would raise its own limit.
      const std::size_t head = k, tail = frames - k;  // steps just after the seam, and just before it
      const double after = std::fabs(samples[head * channels + c] - samples[(head - 1) * channels + c]);
      const double before = std::fabs(samples[tail * channels + c] - samples[(tail - 1) * channels + c]);
      measure->seam_neighbourhood_step = std::max({measure->seam_neighbourhood_step, after, before});
    }
  }
  return true;
}

bool loop_seam_clean(const SoundMeasure& measure) {
  // Neighbouring steps of 0.01 allow a jump of 0.015; below about 0.0027 the fixed floor of 0.004
  // takes over.
  return measure.boundary_step <= std::max(0.004, 1.5 * measure.seam_neighbourhood_step);
}

}  // namespace yt::sound
