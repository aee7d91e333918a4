#include "engine/audio/mix_exchange.h"

namespace yt::audio_detail {

MixExchange::MixExchange(int output_rate) : mixer_(output_rate) {
  inbox_.reserve(1024);
  work_.reserve(1024);
}

void MixExchange::push(const MixCommand& command) {
  std::lock_guard lock(mutex_);
  inbox_.push_back(command);
  ++pushed_;
}

std::uint64_t MixExchange::collect(std::array<VoiceReport, kMaxVoices>* out) {
  std::lock_guard lock(mutex_);
  *out = published_;
  return published_applied_;
}

void MixExchange::render(float* out, int frames) {
  if (mutex_.try_lock()) {
    // Swapping hands the main thread our empty buffer with its capacity: nothing is freed or
    // allocated here.
    inbox_.swap(work_);
    mutex_.unlock();
  }
  for (const MixCommand& c : work_) mixer_.apply(c);
  applied_ += work_.size();
  work_.clear();
  mixer_.render(out, frames);
  if (mutex_.try_lock()) {
    published_ = mixer_.reports();
    published_applied_ = applied_;
    mutex_.unlock();
  }
}

}  // namespace yt::audio_detail
