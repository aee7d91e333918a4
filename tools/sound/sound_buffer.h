#pragma once
// Stereo sample buffers and the plain operations the synthesiser builds everything from.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace yt::sound {

constexpr int kSampleRate = 48000;

struct Stereo {
  std::vector<float> left;
  std::vector<float> right;

  Stereo() = default;
  explicit Stereo(std::size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}
  std::size_t frames() const { return left.size(); }
  void resize(std::size_t frames) {
    left.resize(frames, 0.0f);
    right.resize(frames, 0.0f);
  }
};

std::size_t seconds_to_frames(double seconds);
double db_to_gain(double db);
double gain_to_db(double gain);

// Adds a mono signal at `at`, panned (-1 left .. 1 right, equal power), growing the buffer
// when it runs past the end.
void mix_mono(Stereo& into, const std::vector<float>& signal, std::size_t at, float gain, float pan);
void mix(Stereo& into, const Stereo& signal, std::size_t at, float gain);

// Turns a buffer rendered past its loop length into a seamless loop: whatever rang on after
// `loop_frames` (note tails, echoes) is added back at the head, then the buffer is cut there.
void wrap_tail(Stereo& buffer, std::size_t loop_frames);

// Scales so that the largest magnitude is `peak_dbfs` (nothing when silent).
void normalize_peak(Stereo& buffer, double peak_dbfs);
// Linear fades in and out at the ends of a one-shot sound.
void fade_ends(Stereo& buffer, std::size_t fade_in, std::size_t fade_out);

double peak_of(const Stereo& buffer);
double rms_of(const Stereo& buffer);

// Interleaved 16-bit samples, rounded and clipped.
std::vector<std::int16_t> to_int16(const Stereo& buffer);

}  // namespace yt::sound
