#pragma once
// `yetan --demo audio`: the audio engine alone. Plays a short generated chime through the
// device (or the WAV file given) and ends when it has finished.
#include <string>

#include "engine/platform/app.h"

namespace yt::game {

int run_audio_demo(App& app, const std::string& wav_path = {});

}  // namespace yt::game
