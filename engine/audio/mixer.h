#pragma once
// The audio thread's side of the engine: a fixed pool of voices reading shared PCM data,
// mixed into 48 kHz-style stereo float blocks. The mixer never allocates or frees; it only
// follows the commands it is handed and reports where each voice stands.
#include <array>
#include <cstdint>

#include "engine/audio/audio_stream.h"

namespace yt::audio_detail {

inline constexpr int kMaxVoices = 256;
inline constexpr int kMaxBuses = 64;

struct MixCommand {
  enum class Kind : std::uint8_t { start, stop, pause, seek, gain, bus, bus_gain };
  Kind kind = Kind::stop;
  int index = 0;             // voice, or bus for bus_gain
  std::uint32_t serial = 0;  // start, stop, seek: the voice's new serial
  const PcmData* data = nullptr;
  std::int64_t frame = 0;  // start, seek
  std::uint32_t frac = 0;  // start, seek: fraction of a frame, in 1/2^32
  bool flag = false;       // start: begins paused; pause: paused or not
  bool loop = false;
  std::int64_t loop_begin = 0;
  std::int64_t loop_end = 0;
  float gain = 1.0f;  // gain, bus_gain, start
  int bus = 0;        // bus, start
};

struct VoiceReport {
  std::uint32_t serial = 0;           // the last start/stop/seek the mixer applied
  std::uint32_t finished_serial = 0;  // serial of the playback that reached its natural end
  std::int64_t frame = 0;
  std::uint32_t frac = 0;
  bool playing = false;
};

// Smooth limit of one sample into (-1, 1): untouched up to the knee, then bent towards 1.
float soft_clip(float x);

class Mixer {
 public:
  explicit Mixer(int output_rate);
  void apply(const MixCommand& command);
  // Mixes `frames` stereo frames into `out` (overwritten, interleaved left/right).
  void render(float* out, int frames);
  const std::array<VoiceReport, kMaxVoices>& reports() const { return reports_; }
  int output_rate() const { return output_rate_; }

 private:
  struct Voice {
    const PcmData* data = nullptr;
    std::int64_t frame = 0;
    std::uint32_t frac = 0;
    std::uint64_t step = 0;  // source frames per output frame, 32.32 fixed point
    bool playing = false;
    bool paused = false;
    bool loop = false;
    std::int64_t loop_begin = 0;
    std::int64_t end = 0;  // loop end when looping, else the data's end
    float gain = 1.0f;
    float current_gain = 0.0f;  // what the last block ended at; ramps towards the target
    int bus = 0;
    std::uint32_t serial = 0;
  };
  void start(Voice& v, const MixCommand& c);
  void place(Voice& v, std::int64_t frame, std::uint32_t frac);
  // Moves the read position on by `count` output frames; false when the voice ended.
  bool skip(Voice& v, int count);
  void mix_voice(Voice& v, int index, float* out, int frames, float target);
  void finish(Voice& v, int index);

  int output_rate_;
  std::array<Voice, kMaxVoices> voices_{};
  std::array<VoiceReport, kMaxVoices> reports_{};
  std::array<float, kMaxBuses> bus_gains_{};
};

}  // namespace yt::audio_detail
