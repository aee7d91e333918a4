#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace yt::audio_detail {

namespace {
constexpr std::uint64_t kOne = std::uint64_t{1} << 32;
constexpr float kInvOne = 1.0f / 4294967296.0f;
}  // namespace

float soft_clip(float x) {
  constexpr float kKnee = 0.9f;
  constexpr float kRoom = 1.0f - kKnee;
  const float a = std::fabs(x);
  if (a <= kKnee) return x;
  if (std::isnan(a)) return 0.0f;  // a broken sample must not poison the device
  const float bent = kKnee + kRoom * std::tanh((a - kKnee) / kRoom);
  return x < 0.0f ? -bent : bent;
}

Mixer::Mixer(int output_rate) : output_rate_(output_rate > 0 ? output_rate : 48000) { bus_gains_.fill(1.0f); }

void Mixer::place(Voice& v, std::int64_t frame, std::uint32_t frac) {
  v.frame = std::max<std::int64_t>(0, frame);
  v.frac = frac;
  if (v.frame >= v.end) {
    if (v.loop && v.end > v.loop_begin) {
      v.frame = v.loop_begin + (v.frame - v.end) % (v.end - v.loop_begin);
    } else {
      v.frame = v.end;  // at the end: the next block reports the natural end
    }
  }
}

void Mixer::start(Voice& v, const MixCommand& c) {
  v.data = c.data;
  v.serial = c.serial;
  v.playing = c.data != nullptr && c.data->frames > 0;
  v.paused = c.flag;
  v.gain = c.gain;
  v.bus = std::clamp(c.bus, 0, kMaxBuses - 1);
  if (!v.playing) return;
  const std::int64_t n = c.data->frames;
  v.step = (static_cast<std::uint64_t>(c.data->sample_rate) << 32) / static_cast<std::uint64_t>(output_rate_);
  if (v.step == 0) v.step = 1;
  v.loop = c.loop;
  if (v.loop) {
    v.end = (c.loop_end <= 0 || c.loop_end > n) ? n : c.loop_end;
    v.loop_begin = std::clamp<std::int64_t>(c.loop_begin, 0, v.end - 1);
  } else {
    v.end = n;
    v.loop_begin = 0;
  }
  place(v, c.frame, c.frac);
  // A fresh start is heard at once at its level; only later changes of level ramp.
  v.current_gain = v.paused ? 0.0f : v.gain * bus_gains_[static_cast<size_t>(v.bus)];
}

void Mixer::apply(const MixCommand& c) {
  if (c.kind == MixCommand::Kind::bus_gain) {
    if (c.index >= 0 && c.index < kMaxBuses) bus_gains_[static_cast<size_t>(c.index)] = c.gain;
    return;
  }
  if (c.index < 0 || c.index >= kMaxVoices) return;
  Voice& v = voices_[static_cast<size_t>(c.index)];
  VoiceReport& r = reports_[static_cast<size_t>(c.index)];
  switch (c.kind) {
    case MixCommand::Kind::start:
      start(v, c);
      break;
    case MixCommand::Kind::stop:
      v.playing = false;
      v.serial = c.serial;
      v.data = nullptr;
      break;
    case MixCommand::Kind::pause:
      v.paused = c.flag;
      if (v.paused) v.current_gain = 0.0f;  // resuming fades in over one block
      break;
    case MixCommand::Kind::seek:
      v.serial = c.serial;
      // The main thread sought a voice it still believed playing. If it ran out just before
      // (its data is kept until a stop), it plays on from there: otherwise it would end with
      // no end ever reported, since the end belonged to the playback before this seek.
      if (v.data) {
        v.playing = true;
        place(v, c.frame, c.frac);
      }
      break;
    case MixCommand::Kind::gain:
      v.gain = c.gain;
      break;
    case MixCommand::Kind::bus:
      v.bus = std::clamp(c.bus, 0, kMaxBuses - 1);
      break;
    case MixCommand::Kind::bus_gain:
      break;
  }
  r.serial = v.serial;
  r.playing = v.playing;
  r.frame = v.frame;
  r.frac = v.frac;
}

void Mixer::finish(Voice& v, int index) {
  v.playing = false;
  v.frame = v.end;
  v.frac = 0;
  reports_[static_cast<size_t>(index)].finished_serial = v.serial;
}

bool Mixer::skip(Voice& v, int count) {
  const std::uint64_t total = static_cast<std::uint64_t>(v.frac) + v.step * static_cast<std::uint64_t>(count);
  const std::int64_t frame = v.frame + static_cast<std::int64_t>(total >> 32);
  const auto frac = static_cast<std::uint32_t>(total & (kOne - 1));
  if (frame >= v.end && !(v.loop && v.end > v.loop_begin)) return false;
  place(v, frame, frac);
  return true;
}

namespace {

// Four-point Catmull-Rom: p1 at t = 0, p2 at t = 1. Smoother than a straight line between two
// samples, so a 22 050 Hz voice mixed at 48 kHz keeps less of the images above its band.
inline float cubic(float p0, float p1, float p2, float p3, float t) {
  return p1 + 0.5f * t * (p2 - p0 + t * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3 + t * (3.0f * (p1 - p2) + p3 - p0)));
}

}  // namespace

void Mixer::mix_voice(Voice& v, int index, float* out, int frames, float target) {
  if (v.frame >= v.end) {  // started or sought to the very end: nothing left to play
    finish(v, index);
    return;
  }
  const float* s = v.data->samples.data();
  const bool stereo = v.data->channels == 2;
  const bool loops = v.loop && v.end > v.loop_begin;
  const bool same_rate = v.step == kOne && v.frac == 0;
  // The frame played after `k`: the next one, the loop's start, or `k` again at the end.
  auto after = [&](std::int64_t k) { return k + 1 < v.end ? k + 1 : (loops ? v.loop_begin : k); };
  float g = v.current_gain;
  const float dg = (target - g) / static_cast<float>(frames);
  for (int i = 0; i < frames; ++i) {
    const std::int64_t f = v.frame;
    float l, r;
    if (same_rate) {
      l = stereo ? s[2 * f] : s[f];
      r = stereo ? s[2 * f + 1] : l;
    } else {
      const std::int64_t i0 = f > 0 ? f - 1 : 0;
      const std::int64_t i2 = after(f);
      const std::int64_t i3 = after(i2);
      const float t = static_cast<float>(v.frac) * kInvOne;
      if (stereo) {
        l = cubic(s[2 * i0], s[2 * f], s[2 * i2], s[2 * i3], t);
        r = cubic(s[2 * i0 + 1], s[2 * f + 1], s[2 * i2 + 1], s[2 * i3 + 1], t);
      } else {
        l = r = cubic(s[i0], s[f], s[i2], s[i3], t);
      }
    }
    g += dg;
    out[2 * i] += l * g;
    out[2 * i + 1] += r * g;

    const std::uint64_t pos = static_cast<std::uint64_t>(v.frac) + v.step;
    v.frame += static_cast<std::int64_t>(pos >> 32);
    v.frac = static_cast<std::uint32_t>(pos & (kOne - 1));
    if (v.frame >= v.end) {
      if (!loops) {
        finish(v, index);
        return;
      }
      v.frame = v.loop_begin + (v.frame - v.end) % (v.end - v.loop_begin);
    }
  }
  v.current_gain = target;
}

void Mixer::render(float* out, int frames) {
  if (frames <= 0) return;
  std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
  for (int i = 0; i < kMaxVoices; ++i) {
    Voice& v = voices_[static_cast<size_t>(i)];
    if (!v.playing || !v.data) continue;
    if (v.paused) continue;
    const float target = v.gain * bus_gains_[static_cast<size_t>(v.bus)];
    if (target == 0.0f && v.current_gain == 0.0f) {
      // Silent (muted bus, zero volume): time still passes for it.
      if (!skip(v, frames)) finish(v, i);
    } else {
      mix_voice(v, i, out, frames, target);
    }
  }
  for (int i = 0; i < 2 * frames; ++i) out[i] = soft_clip(out[i]);
  for (int i = 0; i < kMaxVoices; ++i) {
    const Voice& v = voices_[static_cast<size_t>(i)];
    VoiceReport& r = reports_[static_cast<size_t>(i)];
    r.serial = v.serial;
    r.playing = v.playing;
    r.frame = v.frame;
    r.frac = v.frac;
  }
}

}  // namespace yt::audio_detail
