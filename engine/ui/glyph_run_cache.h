#pragma once
// Lines of text kept as one picture each. The software rasteriser pays about a thousand
// instructions of setup and binning for every triangle on the thread that submits, so a line
// drawn glyph by glyph (two triangles a glyph) costs far more than the same line as one quad.
// A run's glyph bitmaps are composed once, at the strike size, into a run atlas; drawing it
// again is a lookup. The picture is exactly the glyphs' own pixels: the same texels land on
// the same screen pixels at any whole scale.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/font.h"

namespace yt {

// Where a composed run sits in the run atlas and where it goes relative to the pen's start on
// the baseline, in strike pixels (`left` to the right of the pen, `top` below the baseline:
// negative for ink above it). An empty run has no ink (spaces only).
struct GlyphRun {
  int atlas_x = 0;
  int atlas_y = 0;
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  bool empty() const { return width <= 0 || height <= 0; }
};

class GlyphRunCache : public LazyTexture {
 public:
  explicit GlyphRunCache(int atlas_width = 2048, int atlas_height = 256, int atlas_max_height = 2048);

  // The run of `text` in `font`, composed on first use. Null when it cannot be kept: wider than
  // the atlas, or the atlas filled up since the last submission (it starts over after the
  // next one); the caller then draws glyph by glyph.
  const GlyphRun* find_or_add(const Font& font, std::u32string_view text);
  // Drops every run (the font's glyphs changed).
  void clear();
  size_t size() const { return count_; }

  // The atlas texture, brought up to date. Once it has been handed out full, the next run
  // asked for empties the atlas first: every list drawn so far has been submitted by then.
  GLuint gl_texture() const override;
  const GlyphAtlas& atlas() const { return atlas_; }

 private:
  struct Entry {
    std::u32string text;
    GlyphRun run;
  };
  GlyphAtlas atlas_;
  std::unordered_map<std::uint64_t, std::vector<Entry>> entries_;  // by hash of the text
  size_t count_ = 0;
  bool full_ = false;
  mutable bool start_over_ = false;
  std::vector<std::uint8_t> scratch_;
};

}  // namespace yt
