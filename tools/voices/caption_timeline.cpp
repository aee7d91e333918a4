/*
 * Joins separately spoken pieces into one clip and works out when each caption appears, is fully
 * revealed and goes away. Pieces without speech are first merged into their neighbours by
 * merge_silent_pieces, and pause_after suggests the silence after a piece from its punctuation.
 * lay_out_pieces then appends trimmed audio and pauses, reading each time from the number of
 * samples already placed, so the captions follow the audio exactly. Cue ends are settled last,
 * since they depend on the start of the next cue.
 */
#include "tools/voices/caption_timeline.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "tools/voices/line_pieces.h"

namespace yt::voices {
namespace {

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Removes whole UTF-8 marks from the end until none is left, so that 好。」” is judged by its 。 and
// not by the quotes. The result is a view into the caller's text and must not outlive it.
std::string_view strip_closing_marks(std::string_view text) {
  for (bool again = true; again;) {
    again = false;
    for (std::string_view mark : {"”", "’", "」", "』", " "}) {
      if (ends_with(text, mark)) {
        text.remove_suffix(mark.size());
        again = true;
      }
    }
  }
  return text;
}

bool ends_sentence(std::string_view text) {
  const auto core = strip_closing_marks(text);
  return ends_with(core, "。") || ends_with(core, "？") || ends_with(core, "！") || ends_with(core, "…");
}

std::size_t seconds_to_samples(double seconds, int sample_rate) {
  return static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * sample_rate));
}

}  // namespace

double pause_after(const std::string& piece_text, double measured, int rate) {
  const auto core = strip_closing_marks(piece_text);
  double least = 0.10;
  if (ends_with(core, "…")) {
    least = 0.42;
  } else if (ends_with(core, "。") || ends_with(core, "？") || ends_with(core, "！")) {
    least = 0.30;
  } else if (ends_with(core, "，") || ends_with(core, "；") || ends_with(core, "：") || ends_with(core, "、")) {
    least = 0.15;
  }
  // The minimum shrinks as the rate grows: a full stop asks for 0.30 s at 280 and 0.60 s at 140.
  // Rates under 80 count as 80, and an ellipsis there would reach 1.47 s but is cut to 1.2 s. A
  // longer measured pause wins, up to the same limit.
  least *= 280.0 / std::max(80, rate);
  return std::clamp(std::max(least, measured), 0.0, 1.2);
}

// Keeps text that has no audio of its own on screen with a voiced piece: it joins the piece before
// it, or the first voiced one when nothing precedes it. If no piece has speech, the result is
// empty.
std::vector<SpokenPiece> merge_silent_pieces(std::vector<SpokenPiece> pieces) {
  std::vector<SpokenPiece> merged;
  std::string pending_front;  // silent text that comes before the first voiced piece
  for (auto& piece : pieces) {
    if (piece.speech.empty()) {
      if (merged.empty()) {
        pending_front += piece.text;
      } else {
        merged.back().text += piece.text;
      }
      continue;
    }
    if (!pending_front.empty()) {
      // Text put in front moves the characters along, so two leading characters turn mark 0 into
      // mark 2. The shift counts characters, not bytes.
      const auto shift = utf8_characters(pending_front).size();
      for (auto& character : piece.mark_characters) character += shift;
      piece.text = pending_front + piece.text;
      pending_front.clear();
    }
    merged.push_back(std::move(piece));
  }
  return merged;
}

VoiceClip lay_out_pieces(const std::vector<SpokenPiece>& pieces, const std::vector<double>& pauses, int sample_rate,
                         const TimelineSettings& settings) {
  VoiceClip clip;
  clip.sample_rate = sample_rate;
  // Returns before the lead-in is added, so the clip has no samples and no cues.
  if (pieces.empty() || sample_rate <= 0) return clip;
  const std::size_t margin = seconds_to_samples(settings.edge_margin, sample_rate);
  clip.samples.assign(seconds_to_samples(settings.lead_in, sample_rate), 0);

  std::size_t character_base = 0;
  std::vector<double> speech_ends;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    const auto& piece = pieces[k];
    // Keeps up to one margin of sound on either side of the speech, or less where the recording
    // ends sooner.
    const std::size_t from = piece.speech.begin > margin ? piece.speech.begin - margin : 0;
    const std::size_t to = std::min(piece.samples.size(), piece.speech.end + margin);
    Pcm voiced(piece.samples.begin() + static_cast<std::ptrdiff_t>(from),
               piece.samples.begin() + static_cast<std::ptrdiff_t>(std::max(from, to)));
    fade_edges(voiced, margin / 2);

    const std::size_t offset = clip.samples.size();
    // Skips the margin kept before the speech. At 22050 Hz, with 2205 samples placed and 441 kept
    // in front, the caption starts at 2646 / 22050 = 0.12 s.
    const double start = static_cast<double>(offset + (piece.speech.begin - from)) / sample_rate;
    const double speech_end = static_cast<double>(offset + (piece.speech.end - from)) / sample_rate;
    clip.samples.insert(clip.samples.end(), voiced.begin(), voiced.end());

    // Characters come on screen as they are said; the last one is in view a little before the
    // voice has finished it.
    const auto length = std::max<std::size_t>(1, utf8_characters(piece.text).size());
    const double spoken = speech_end - start;
    // One character is revealed by half of the spoken time, two by 75 % and ten by 95 %.
    const double reveal_end = start + spoken * std::max(0.5, 1.0 - 0.5 / static_cast<double>(length));
    clip.cues.push_back({piece.text, start, reveal_end, speech_end});
    speech_ends.push_back(speech_end);

    for (std::size_t m = 0; m < piece.mark_characters.size() && m < piece.mark_samples.size(); ++m) {
      // A mark outside the kept audio moves to its nearest edge, so its time stays within this
      // piece.
      const auto at = std::clamp(piece.mark_samples[m], from, std::max(from, to));
      clip.characters.push_back({character_base + piece.mark_characters[m],
                                 static_cast<double>(offset + (at - from)) / sample_rate});
    }
    // Advanced only after the marks are stored, because their positions count from the start of
    // the whole clip.
    character_base += utf8_characters(piece.text).size();

    if (k + 1 < pieces.size()) {
      const double pause = k < pauses.size() ? pauses[k] : 0.0;
      clip.samples.insert(clip.samples.end(), seconds_to_samples(pause, sample_rate), 0);
    }
  }
  clip.samples.insert(clip.samples.end(), seconds_to_samples(settings.tail, sample_rate), 0);

  // A piece stays up through the pause after it; before a new sentence the bubble clears briefly.
  for (std::size_t k = 0; k + 1 < clip.cues.size(); ++k) {
    const double next = clip.cues[k + 1].start;
    const double pause = next - speech_ends[k];
    // At most half the silence, so with speech ending at 2.6 s and the next caption at 3.0 s this
    // one stays until at least 2.8 s.
    const double gap = ends_sentence(clip.cues[k].text) ? std::min(settings.sentence_gap, pause / 2.0) : 0.0;
    clip.cues[k].end = std::max(clip.cues[k].reveal_end, next - gap);
  }
  // Each piece added a cue and the list was not empty, so back() exists. This comes after the tail
  // is appended so that the last caption stays up through it.
  clip.cues.back().end = std::max(clip.cues.back().reveal_end, clip.duration());
  return clip;
}

}  // namespace yt::voices
