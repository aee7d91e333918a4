/*
 * Composes strings of glyph bitmaps into single pictures kept by text. find_or_add measures the
 * ink box, copies the glyphs into scratch_ and places the result in the run atlas. Once that atlas
 * is full, stored runs are still found but new ones give null, until gl_texture() has been called
 * and the next find_or_add clears everything.
 */
#include "engine/ui/glyph_run_cache.h"

#include <algorithm>
#include <functional>

namespace yt {

GlyphRunCache::GlyphRunCache(int atlas_width, int atlas_height, int atlas_max_height)
    : atlas_(atlas_width, atlas_height, atlas_max_height) {}

void GlyphRunCache::clear() {
  entries_.clear();
  count_ = 0;
  atlas_.clear();
  full_ = false;
  start_over_ = false;
}

GLuint GlyphRunCache::gl_texture() const {
  const GLuint id = atlas_.gl_texture();
  if (full_) start_over_ = true;
  return id;
}

const GlyphRun* GlyphRunCache::find_or_add(const Font& font, std::u32string_view text) {
  // Must come before the bucket reference is taken, since clearing destroys the buckets.
  if (start_over_) clear();
  const std::uint64_t key = std::hash<std::u32string_view>{}(text);
  auto& bucket = entries_[key];
  // Different texts can share a hash, so the text itself decides.
  for (const Entry& e : bucket) {
    if (e.text == text) return &e.run;
  }
  if (full_) return nullptr;

  // The ink's box, in strike pixels from the pen's start on the baseline.
  int pen = 0;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool ink = false;
  for (char32_t c : text) {
    const Glyph& g = font.glyph(c);
    if (!g.blank && g.width > 0 && g.height > 0) {
      const int gx = pen + g.left, gy = -g.top;
      if (!ink) {
        x0 = gx, y0 = gy, x1 = gx + g.width, y1 = gy + g.height;
        ink = true;
      } else {
        x0 = std::min(x0, gx), y0 = std::min(y0, gy);
        x1 = std::max(x1, gx + g.width), y1 = std::max(y1, gy + g.height);
      }
    }
    pen += g.advance;
  }
  GlyphRun run;
  if (ink) {
    const int w = x1 - x0, h = y1 - y0;
    // The extra column is the gap add() reserves. full_ stays unset because emptying the atlas
    // would not make it wider.
    if (w + 1 > atlas_.width()) return nullptr;
    scratch_.assign(static_cast<size_t>(w) * h, 0);
    pen = 0;
    const GlyphAtlas& glyphs = font.atlas();
    for (char32_t c : text) {
      // The first pass loaded these glyphs, so no atlas growth moves the rows being read.
      const Glyph& g = font.glyph(c);
      if (!g.blank && g.width > 0 && g.height > 0) {
        const int gx = pen + g.left - x0, gy = -g.top - y0;
        for (int row = 0; row < g.height; ++row) {
          const std::uint8_t* src = glyphs.row(g.atlas_x, g.atlas_y + row);
          std::uint8_t* dst = &scratch_[static_cast<size_t>(gy + row) * w + gx];
          // Neighbouring glyphs may share a pixel: ink wins.
          for (int col = 0; col < g.width; ++col) dst[col] = std::max(dst[col], src[col]);
        }
      }
      pen += g.advance;
    }
    if (!atlas_.add(scratch_.data(), w, h, w, &run.atlas_x, &run.atlas_y)) {
      full_ = true;
      return nullptr;
    }
    run.width = w;
    run.height = h;
    run.left = x0;
    run.top = y0;
  }
  // Runs without ink are stored too, with zero size, which keeps them distinct from null.
  bucket.push_back({std::u32string(text), run});
  ++count_;
  return &bucket.back().run;
}

}  // namespace yt
