#include "tools/voices/voice_render.h"

#include <cstdlib>

#include "tools/voices/line_pieces.h"
#include "tools/voices/voice_finish.h"

namespace yt::voices {
namespace {

// Dialogue loudness before the speaker's own gain, and the ceiling no sample passes.
constexpr double kDialogueLufs = -20.0;
constexpr double kCeilingDbfs = -1.5;

// The synthesiser draws on the C library's random numbers for its noise; seeding before every
// call keeps a line's bytes the same however many lines came before it in the process.
bool speak_seeded(EspeakSession& session, std::string_view text, const VoiceSetting& setting, Speech* speech,
                  std::string* error) {
  std::srand(20260817u);
  return session.speak(text, setting, speech, error);
}

SpokenPiece to_piece(std::string text, Speech speech, int sample_rate) {
  SpokenPiece piece;
  piece.text = std::move(text);
  piece.speech = find_speech(speech.samples, sample_rate);
  for (const auto& mark : speech.marks) {
    piece.mark_characters.push_back(mark.character);
    piece.mark_samples.push_back(mark.sample);
  }
  piece.samples = std::move(speech.samples);
  return piece;
}

// Where each piece begins in the whole line, in code points.
std::vector<std::size_t> piece_starts(const std::vector<SpokenPiece>& pieces) {
  std::vector<std::size_t> starts;
  std::size_t at = 0;
  for (const auto& piece : pieces) {
    starts.push_back(at);
    at += utf8_characters(piece.text).size();
  }
  return starts;
}

// The pause the synthesiser leaves before the word that starts each later piece.
std::vector<double> measured_pauses(const Speech& whole, const std::vector<SpokenPiece>& pieces, int sample_rate) {
  std::vector<double> pauses;
  const auto starts = piece_starts(pieces);
  for (std::size_t k = 1; k < pieces.size(); ++k) {
    double measured = 0.0;
    for (const auto& mark : whole.marks) {
      if (mark.character < starts[k]) continue;
      const auto before = static_cast<std::size_t>(0.25 * sample_rate);
      const auto from = mark.sample > before ? mark.sample - before : 0;
      const auto quiet = longest_pause_near(whole.samples, sample_rate, from, mark.sample + sample_rate / 20);
      measured = static_cast<double>(quiet) / sample_rate;
      break;
    }
    pauses.push_back(measured);
  }
  return pauses;
}

}  // namespace

bool finish_clip(VoiceClip& clip, const VoiceSetting& setting, std::string* error) {
  if (clip.samples.empty()) return true;
  FinishTarget target;
  target.loudness_lufs = kDialogueLufs + setting.gain_db;
  target.ceiling_dbfs = kCeilingDbfs;
  Pcm finished;
  if (!finish_recording(clip.samples, clip.sample_rate, setting.finish, target, &finished, error)) return false;
  // Cue and character times are in seconds: the new rate leaves them as they are.
  clip.samples = std::move(finished);
  clip.sample_rate = target.sample_rate;
  return true;
}

bool speak_line(EspeakSession& session, std::string_view text, const VoiceSetting& setting, VoiceClip* clip,
                std::string* error) {
  const int rate = session.sample_rate();
  *clip = VoiceClip{};
  clip->sample_rate = rate;

  Speech whole;
  if (!speak_seeded(session, text, setting, &whole, error)) return false;

  std::vector<SpokenPiece> pieces;
  for (auto& piece_text : split_line(text)) {
    Speech speech;
    if (!speak_seeded(session, piece_text, setting, &speech, error)) return false;
    pieces.push_back(to_piece(std::move(piece_text), std::move(speech), rate));
  }
  pieces = merge_silent_pieces(std::move(pieces));
  if (pieces.empty()) return true;  // nothing to say

  auto pauses = measured_pauses(whole, pieces, rate);
  for (std::size_t k = 0; k < pauses.size(); ++k) pauses[k] = pause_after(pieces[k].text, pauses[k], setting.rate);
  *clip = lay_out_pieces(pieces, pauses, rate);
  return true;
}

bool render_line(EspeakSession& session, std::string_view text, const VoiceSetting& setting, VoiceClip* clip,
                 std::string* error) {
  return speak_line(session, text, setting, clip, error) && finish_clip(*clip, setting, error);
}

}  // namespace yt::voices
