#pragma once
// The hand-off between the main thread and the audio thread. The main thread queues commands
// and collects reports under a short lock; the audio thread only ever try-locks, so it never
// waits on the main thread: when the lock is busy it mixes on with what it has and picks the
// commands up one block later.
#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/mixer.h"

namespace yt::audio_detail {

class MixExchange {
 public:
  explicit MixExchange(int output_rate);

  // Main thread.
  void push(const MixCommand& command);
  std::uint64_t pushed() const { return pushed_; }
  // Copies the newest reports; returns how many commands the mixer had applied by then.
  std::uint64_t collect(std::array<VoiceReport, kMaxVoices>* out);

  // Audio thread (or the main thread when there is no device).
  void render(float* out, int frames);

 private:
  std::mutex mutex_;
  // Guarded by mutex_.
  std::vector<MixCommand> inbox_;
  std::array<VoiceReport, kMaxVoices> published_{};
  std::uint64_t published_applied_ = 0;
  // Main thread only.
  std::uint64_t pushed_ = 0;
  // Audio thread only.
  Mixer mixer_;
  std::vector<MixCommand> work_;
  std::uint64_t applied_ = 0;
};

}  // namespace yt::audio_detail
