/*
 * Turns text into samples and character marks through espeak-ng. The constructor starts the
 * library in synchronous mode and registers one callback. speak() selects the voice, then hands
 * its output Speech to the library as user data, and the callback fills it during synthesis. Voice
 * and parameters are global library state, so speak() sets them again for every text.
 */
#include "tools/voices/espeak_session.h"

#include <espeak-ng/speak_lib.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace yt::voices {
namespace {

int collect_samples(short* wave, int count, espeak_EVENT* events) {
  for (espeak_EVENT* event = events; event != nullptr && event->type != espeakEVENT_LIST_TERMINATED; ++event) {
    auto* speech = static_cast<Speech*>(event->user_data);
    if (speech == nullptr) continue;
    // Positions count from 1 and marks from 0, so position 1 becomes character 0; position 0 would
    // wrap round in the unsigned index.
    if (event->type == espeakEVENT_WORD && event->text_position > 0) {
      speech->marks.push_back({static_cast<std::size_t>(event->text_position - 1),
                               static_cast<std::size_t>(std::max(0, event->sample))});
    }
  }
  if (wave != nullptr && count > 0 && events != nullptr && events->user_data != nullptr) {
    auto* speech = static_cast<Speech*>(events->user_data);
    speech->samples.insert(speech->samples.end(), wave, wave + count);
  }
  return 0;  // go on synthesising
}

}  // namespace

EspeakSession::EspeakSession(const std::filesystem::path& data_parent) {
  const std::string parent = data_parent.string();
  sample_rate_ = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, parent.empty() ? nullptr : parent.c_str(), 0);
  if (sample_rate_ <= 0) throw std::runtime_error("the speech synthesiser could not start (is espeak-ng-data installed?)");
  espeak_SetSynthCallback(collect_samples);
  const char* data = nullptr;
  espeak_Info(&data);
  if (data != nullptr) data_folder_ = data;
}

EspeakSession::~EspeakSession() { espeak_Terminate(); }

bool EspeakSession::speak(std::string_view text, const VoiceSetting& setting, Speech* out, std::string* error) {
  *out = Speech{};
  const auto plus = setting.voice.find('+');
  std::error_code ec;
  // For a voice named "base+variant", the part after the plus must exist under voices/!v. The
  // check is skipped when the library reported no data folder.
  if (plus != std::string::npos && !data_folder_.empty() &&
      !std::filesystem::exists(data_folder_ / "voices" / "!v" / setting.voice.substr(plus + 1), ec)) {
    if (error) *error = "voice variant \"" + setting.voice.substr(plus + 1) + "\" is not in " + data_folder_.string();
    return false;
  }
  if (espeak_SetVoiceByName(setting.voice.c_str()) != EE_OK) {
    if (error) *error = "voice \"" + setting.voice + "\" is not available";
    return false;
  }
  espeak_SetParameter(espeakRATE, setting.rate, 0);
  espeak_SetParameter(espeakPITCH, setting.pitch, 0);
  espeak_SetParameter(espeakRANGE, setting.range, 0);
  espeak_SetParameter(espeakVOLUME, 100, 0);
  if (text.empty()) return true;
  const std::string terminated(text);
  // The size counts the closing null byte, which a string_view does not guarantee, hence the copy.
  // The last argument comes back to collect_samples as user_data.
  const auto status = espeak_Synth(terminated.c_str(), terminated.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                                   nullptr, out);
  espeak_Synchronize();
  if (status != EE_OK) {
    if (error) *error = "the synthesiser refused the text";
    return false;
  }
  return true;
}

}  // namespace yt::voices
