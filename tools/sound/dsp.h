#pragma once
// Filters and a room reverb, written for the game's own synthesiser.
#include <array>
#include <cstddef>
#include <vector>

#include "tools/sound/sound_buffer.h"

namespace yt::sound {

class OnePole {
 public:
  explicit OnePole(double cutoff_hz = 1000.0) { set_cutoff(cutoff_hz); }
  void set_cutoff(double cutoff_hz);
  float lowpass(float x) { return state_ += coefficient_ * (x - state_); }
  float highpass(float x) { return x - lowpass(x); }

 private:
  float coefficient_ = 0.0f;
  float state_ = 0.0f;
};

// A second-order section with the usual audio-cookbook responses.
class Biquad {
 public:
  static Biquad lowpass(double cutoff_hz, double q = 0.707);
  static Biquad highpass(double cutoff_hz, double q = 0.707);
  static Biquad bandpass(double centre_hz, double q);
  float process(float x);

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

void lowpass_in_place(std::vector<float>& signal, double cutoff_hz);
void highpass_in_place(std::vector<float>& signal, double cutoff_hz);
void bandpass_in_place(std::vector<float>& signal, double centre_hz, double q);

struct ReverbSettings {
  double room = 0.78;     // 0..1, how long the tail is
  double damping = 0.45;  // 0..1, how quickly highs die in the tail
  double wet = 0.28;
  double dry = 1.0;
  double width = 1.0;
};

// Parallel damped combs into series all-passes, per channel with a small stereo offset.
class Reverb {
 public:
  explicit Reverb(const ReverbSettings& settings);
  void process(Stereo& buffer);

 private:
  struct Comb {
    std::vector<float> line;
    std::size_t at = 0;
    float store = 0.0f;
  };
  struct AllPass {
    std::vector<float> line;
    std::size_t at = 0;
  };
  float comb(Comb& c, float x);
  static float allpass(AllPass& a, float x);

  ReverbSettings settings_;
  std::array<Comb, 8> combs_left_, combs_right_;
  std::array<AllPass, 4> allpasses_left_, allpasses_right_;
};

// Reverb for a loop: the loop is played through three times and the last pass kept, so the
// tail of the loop's end is already ringing at its head and the seam cannot be heard.
void reverb_loop(Stereo& loop, const ReverbSettings& settings);
// Reverb for a one-shot sound, whose buffer grows by `tail_seconds` for the decay.
void reverb_one_shot(Stereo& sound, const ReverbSettings& settings, double tail_seconds);

}  // namespace yt::sound
