#include "game/demo/audio_demo.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_player.h"

namespace yt::game {

namespace {

// Three rising notes with soft attacks and decays, then a held fifth: 48 kHz stereo, the
// right channel a little quieter so the two sides can be told apart.
AudioStream make_chime() {
  constexpr int kRate = 48000;
  const double notes[] = {523.25, 659.25, 783.99};
  const double note_seconds = 0.3;
  const double tail_seconds = 0.6;
  const auto total = static_cast<size_t>((3 * note_seconds + tail_seconds) * kRate);
  std::vector<float> samples(total * 2, 0.0f);
  auto add_tone = [&](double freq, double start, double seconds, float amp) {
    const auto from = static_cast<size_t>(start * kRate);
    const auto count = static_cast<size_t>(seconds * kRate);
    for (size_t i = 0; i < count && from + i < total; ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double attack = std::min(1.0, t / 0.01);
      const double decay = std::exp(-3.0 * t / seconds);
      const auto v = static_cast<float>(amp * attack * decay * std::sin(2.0 * M_PI * freq * t));
      samples[2 * (from + i)] += v;
      samples[2 * (from + i) + 1] += 0.8f * v;
    }
  };
  for (int n = 0; n < 3; ++n) add_tone(notes[n], n * note_seconds, note_seconds + 0.2, 0.35f);
  add_tone(notes[0], 3 * note_seconds, tail_seconds, 0.25f);
  add_tone(notes[2], 3 * note_seconds, tail_seconds, 0.25f);
  return AudioStream::from_samples(std::move(samples), 2, kRate);
}

}  // namespace

int run_audio_demo(App& app, const std::string& wav_path) {
  // With a fixed step (tests, screenshots) playback follows the game clock, not the device.
  AudioEngineOptions options;
  if (app.options().fixed_dt > 0.0) options.device = AudioEngineOptions::Device::null;
  AudioEngine audio(options);
  audio.add_bus("SFX");
  AudioPlayer chime(audio, "SFX", "Chime");
  if (wav_path.empty()) {
    chime.set_stream(make_chime());
  } else {
    std::string error;
    auto stream = load_wav(wav_path, &error);
    if (!stream) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    std::printf("audio demo: %s: %d Hz, %d channel(s), %lld frames%s\n", wav_path.c_str(), stream->sample_rate(),
                stream->channels(), static_cast<long long>(stream->frames()), stream->loops() ? ", loops" : "");
    stream->set_loop_mode(LoopMode::none);  // play a loop once through, so the demo ends
    chime.set_stream(*stream);
  }
  chime.set_volume_db(-3.0f);
  double since_end = -1.0;  // seconds since the chime ended; let the device drain its buffer
  auto on_end = chime.finished.connect([&] { since_end = 0.0; });
  std::printf("audio demo: %s, %.3f s\n", audio.device_name().c_str(), chime.stream_length());
  chime.play();
  return app.run(
      [&](double dt) {
        audio.update(dt);
        if (since_end >= 0.0) {
          since_end += dt;
          if (since_end > 0.25) app.quit(0);
        }
      },
      [&] {
        // A bar across the window fills with the playback position.
        const double p = chime.playing() ? chime.playback_position() / chime.stream_length() : 1.0;
        const int w = app.drawable_width();
        const int h = app.drawable_height();
        glClearColor(0.06f, 0.08f, 0.11f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(w / 10, h / 2 - h / 40, w * 8 / 10, h / 20);
        glClearColor(0.16f, 0.2f, 0.24f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glScissor(w / 10, h / 2 - h / 40, static_cast<int>(w * 0.8 * p), h / 20);
        glClearColor(0.85f, 0.72f, 0.45f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
      });
}

}  // namespace yt::game
