#pragma once
// Laying the separately spoken pieces of a line on one timeline: the recording the game plays
// and the caption cues that reveal each piece while it is being said.
#include <string>
#include <vector>

#include "tools/voices/pcm_speech.h"

namespace yt::voices {

struct CaptionCue {
  std::string text;
  double start = 0.0;       // the piece comes on screen with its first character
  double reveal_end = 0.0;  // every character is visible
  double end = 0.0;         // the piece leaves the screen
};

struct CharacterTime {
  std::size_t character = 0;  // code point index in the whole line
  double seconds = 0.0;       // when the voice starts saying it
};

// One piece as the synthesiser said it alone.
struct SpokenPiece {
  std::string text;
  Pcm samples;                         // the whole synthesis, silence included
  SampleSpan speech;                   // where the voice is inside it (empty: nothing said)
  std::vector<std::size_t> mark_characters;  // code point index inside the piece ...
  std::vector<std::size_t> mark_samples;     // ... and the sample where it is said
};

struct VoiceClip {
  Pcm samples;
  int sample_rate = 0;
  std::vector<CaptionCue> cues;
  std::vector<CharacterTime> characters;
  double duration() const { return sample_rate > 0 ? static_cast<double>(samples.size()) / sample_rate : 0.0; }
};

struct TimelineSettings {
  double lead_in = 0.06;       // silence before the first piece
  double tail = 0.22;          // silence after the last
  double edge_margin = 0.015;  // kept around each piece's voice, so no consonant is cut
  double sentence_gap = 0.12;  // the bubble clears this long before a new sentence
};

// The pause to leave after `piece_text` when the full line gave `measured` seconds there:
// never shorter than the punctuation asks for (comma, full stop, ellipsis) at this rate.
double pause_after(const std::string& piece_text, double measured, int rate);

// Pieces with no voice of their own (a lone dash, stray punctuation) give their text to a
// neighbour so that every cue is heard; joined, the texts are unchanged.
std::vector<SpokenPiece> merge_silent_pieces(std::vector<SpokenPiece> pieces);

// Joins the voiced parts of the pieces with the given pauses (one fewer than pieces) into one
// recording, and times a cue for each piece. Pieces must all have voice.
VoiceClip lay_out_pieces(const std::vector<SpokenPiece>& pieces, const std::vector<double>& pauses, int sample_rate,
                         const TimelineSettings& settings = {});

}  // namespace yt::voices
