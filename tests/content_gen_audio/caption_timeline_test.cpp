// Laying separately spoken pieces on one line's timeline.
#include "tools/voices/caption_timeline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace yt::voices {
namespace {

constexpr int kRate = 22050;

// A piece as a synthesiser would give it: quiet, then a tone for `voiced` seconds, then quiet.
SpokenPiece tone_piece(const std::string& text, double before, double voiced, double after) {
  SpokenPiece piece;
  piece.text = text;
  const auto n_before = static_cast<std::size_t>(before * kRate);
  const auto n_voiced = static_cast<std::size_t>(voiced * kRate);
  piece.samples.assign(n_before, 0);
  for (std::size_t i = 0; i < n_voiced; ++i) {
    piece.samples.push_back(static_cast<std::int16_t>(8000 * std::sin(i * 0.05)));
  }
  piece.samples.resize(piece.samples.size() + static_cast<std::size_t>(after * kRate), 0);
  piece.speech = find_speech(piece.samples, kRate);
  piece.mark_characters = {0};
  piece.mark_samples = {n_before};
  return piece;
}

TEST(CaptionTimeline, CuesFollowTheVoiceInOrderWithoutOverlap) {
  const std::vector<SpokenPiece> pieces = {tone_piece("七年了。", 0.1, 0.8, 0.3), tone_piece("那天晚上的事，", 0.05, 1.2, 0.2),
                                           tone_piece("每个人都只说了一半。", 0.2, 1.6, 0.1)};
  const auto clip = lay_out_pieces(pieces, {0.35, 0.18}, kRate);
  ASSERT_EQ(clip.cues.size(), 3u);
  double last_end = 0.0;
  for (const auto& cue : clip.cues) {
    EXPECT_LE(last_end, cue.start + 1e-9);
    EXPECT_LE(cue.start, cue.reveal_end);
    EXPECT_LE(cue.reveal_end, cue.end);
    last_end = cue.end;
  }
  EXPECT_DOUBLE_EQ(clip.cues.back().end, clip.duration());
  // Each piece is heard for as long as it was said; the pauses sit between them.
  const TimelineSettings defaults;
  // Each piece keeps a short margin of its own quiet around its voice.
  const double margin = defaults.edge_margin;
  EXPECT_NEAR(clip.cues[0].start, defaults.lead_in + margin, 0.006);
  EXPECT_NEAR(clip.cues[1].start - clip.cues[0].start, 0.8 + 0.35 + 2 * margin, 0.011);
  EXPECT_NEAR(clip.cues[2].start - clip.cues[1].start, 1.2 + 0.18 + 2 * margin, 0.011);
  EXPECT_NEAR(clip.duration(), defaults.lead_in + 0.8 + 0.35 + 1.2 + 0.18 + 1.6 + 6 * margin + defaults.tail, 0.02);
  // A new sentence clears the bubble for a moment; after a comma the next piece follows at once.
  EXPECT_LT(clip.cues[0].end, clip.cues[1].start);
  EXPECT_DOUBLE_EQ(clip.cues[1].end, clip.cues[2].start);
  // Character marks land on the joined timeline, counted through the whole line.
  ASSERT_EQ(clip.characters.size(), 3u);
  EXPECT_EQ(clip.characters[1].character, 4u);
  EXPECT_NEAR(clip.characters[1].seconds, clip.cues[1].start, 0.02);
}

TEST(CaptionTimeline, SilentPiecesGiveTheirTextToANeighbour) {
  std::vector<SpokenPiece> pieces = {tone_piece("——", 0.1, 0.0, 0.1), tone_piece("好。", 0.1, 0.5, 0.1),
                                     tone_piece("。。", 0.1, 0.0, 0.1), tone_piece("走吧。", 0.1, 0.5, 0.1)};
  const auto merged = merge_silent_pieces(std::move(pieces));
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_EQ(merged[0].text, "——好。。。");
  EXPECT_EQ(merged[1].text, "走吧。");
  EXPECT_EQ(merged[0].mark_characters[0], 2u);  // shifted past the dash it took in
  EXPECT_TRUE(merge_silent_pieces({tone_piece("……", 0.1, 0.0, 0.1)}).empty());
}

TEST(CaptionTimeline, PausesAreAtLeastWhatThePunctuationAsks) {
  EXPECT_NEAR(pause_after("好，", 0.0, 280), 0.15, 1e-9);
  EXPECT_NEAR(pause_after("好。", 0.0, 280), 0.30, 1e-9);
  EXPECT_NEAR(pause_after("好……", 0.0, 280), 0.42, 1e-9);
  EXPECT_NEAR(pause_after("“好。”", 0.0, 280), 0.30, 1e-9);
  EXPECT_NEAR(pause_after("好，", 0.5, 280), 0.5, 1e-9);   // the synthesiser's own, when longer
  EXPECT_NEAR(pause_after("好，", 9.0, 280), 1.2, 1e-9);   // never a stall
  EXPECT_GT(pause_after("好。", 0.0, 200), pause_after("好。", 0.0, 300));  // slower voice, longer rest
}

TEST(CaptionTimeline, NoPiecesGiveAnEmptyClip) {
  const auto clip = lay_out_pieces({}, {}, kRate);
  EXPECT_TRUE(clip.samples.empty());
  EXPECT_TRUE(clip.cues.empty());
}

}  // namespace
}  // namespace yt::voices
