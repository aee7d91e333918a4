#pragma once
// PCM sound data and the streams that play it. A stream is a cheap value: its samples are
// shared and immutable, its loop settings are its own, so a copy with other loop points costs
// nothing.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yt {

class ResourceRoots;

// Decoded samples, interleaved float in [-1, 1]; one or two channels at the file's rate.
struct PcmData {
  int sample_rate = 0;
  int channels = 0;
  std::int64_t frames = 0;
  std::vector<float> samples;
};

enum class LoopMode { none, forward };

class AudioStream {
 public:
  AudioStream() = default;
  // Takes interleaved samples; null stream (empty()) when the shape is not 1 or 2 channels at
  // a positive rate with whole frames.
  static AudioStream from_samples(std::vector<float> interleaved, int channels, int sample_rate);

  bool empty() const { return !data_ || data_->frames == 0; }
  int sample_rate() const { return data_ ? data_->sample_rate : 0; }
  int channels() const { return data_ ? data_->channels : 0; }
  std::int64_t frames() const { return data_ ? data_->frames : 0; }
  double length() const;  // seconds
  const std::shared_ptr<const PcmData>& data() const { return data_; }

  // Loop points are sample frames of the data. The end is exclusive: playback at frame
  // `loop_end` goes on at `loop_begin`. An end of 0 (or past the data) means the stream's end.
  LoopMode loop_mode() const { return loop_mode_; }
  void set_loop_mode(LoopMode mode) { loop_mode_ = mode; }
  bool loops() const { return loop_mode_ == LoopMode::forward; }
  std::int64_t loop_begin() const { return loop_begin_; }
  std::int64_t loop_end() const { return loop_end_; }
  void set_loop_begin(std::int64_t frame) { loop_begin_ = frame; }
  void set_loop_end(std::int64_t frame) { loop_end_ = frame; }
  // The loop as it will play: end within (begin, frames], begin within [0, end).
  std::int64_t effective_loop_end() const;
  std::int64_t effective_loop_begin() const;

  // A copy sharing the samples, with its own loop settings.
  AudioStream copy() const { return *this; }

 private:
  std::shared_ptr<const PcmData> data_;
  LoopMode loop_mode_ = LoopMode::none;
  std::int64_t loop_begin_ = 0;
  std::int64_t loop_end_ = 0;
};

// Reads a WAV (or any file libsndfile reads: 8/16/24/32-bit integer or float PCM), mono or
// stereo. A forward loop in the file's instrument (smpl) chunk becomes the stream's loop.
// nullopt with *error naming the file and the fault when it cannot be used.
std::optional<AudioStream> load_wav(const std::filesystem::path& path, std::string* error = nullptr);
// The same for a game file ("assets/audio/x.wav"), found in the resource roots; unsafe or
// missing paths are refused with *error naming them.
std::optional<AudioStream> load_wav(const ResourceRoots& roots, std::string_view relative, std::string* error = nullptr);

}  // namespace yt
