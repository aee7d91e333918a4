#pragma once
// The pixel font: FreeType faces holding one bitmap strike each (the 12-px CJK song and its
// fallback marks). Glyphs are rendered once, without antialiasing or hinting, into a glyph
// atlas at the strike size; larger sizes draw the same bitmaps scaled by a whole factor, so
// every glyph stays crisp. Measuring needs no GL; only the atlas texture does.
#include <epoxy/gl.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/resources.h"
#include "engine/render/canvas.h"
#include "engine/render/gl_handles.h"

namespace yt {

class GlyphRunCache;

// One glyph at the strike size: its pen advance, the bitmap's offset from the pen position on
// the baseline (left, and top above the baseline), its size and its place in the atlas.
struct Glyph {
  int advance = 0;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int atlas_x = 0;
  int atlas_y = 0;
  bool blank = true;  // nothing to draw (spaces)
};

// Glyph bitmaps of one font, one byte of coverage per pixel (0 or 255), packed in shelves.
class GlyphAtlas : public LazyTexture {
 public:
  // Starts `height` rows tall and doubles downward as shelves fill, up to `max_height`.
  explicit GlyphAtlas(int width = 1024, int height = 1024, int max_height = 4096);
  ~GlyphAtlas() override;
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;
  // Copies a bitmap in; false when the atlas is full (the glyph then draws as blank).
  bool add(const std::uint8_t* pixels, int width, int height, int pitch, int* x, int* y);
  int width() const { return width_; }
  int height() const { return height_; }
  std::uint8_t at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  const std::uint8_t* row(int x, int y) const { return &pixels_[static_cast<size_t>(y) * width_ + x]; }
  // Forgets every placed bitmap: new ones go over them from the top (the texture stays).
  void clear();
  // The GL texture (GL_R8, nearest), created and brought up to date on demand. A font outlives
  // GL contexts (tests open several): a texture is remade in each new context.
  GLuint gl_texture() const override;

 private:
  int width_ = 1024;
  int height_ = 1024;
  int max_height_ = 4096;
  std::vector<std::uint8_t> pixels_;
  int shelf_x_ = 0, shelf_y_ = 0, shelf_h_ = 0;
  mutable GLuint texture_ = 0;
  mutable void* texture_context_ = nullptr;  // the SDL GL context the texture belongs to
  mutable int dirty_top_ = 0, dirty_bottom_ = 0;
  mutable int texture_height_ = 0;
};

class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Loads a font file; null with *error naming the file when it cannot be read as a font.
  static std::shared_ptr<Font> load(const std::filesystem::path& path, std::string* error);
  static std::shared_ptr<Font> load_resource(std::string_view relative, const ResourceRoots& roots,
                                             std::string* error);
  // Adds a face consulted, in order, for code points the faces before it lack.
  bool add_fallback(const std::filesystem::path& path, std::string* error);
  size_t face_count() const { return faces_.size(); }

  // The design size of the strike (12 for the pixel font).
  int base_size() const { return base_size_; }
  // The whole factor a size draws at: the nearest multiple of the strike size, at least 1.
  int scale_for(int size) const;
  int ascent(int size) const { return ascent_ * scale_for(size); }
  int descent(int size) const { return descent_ * scale_for(size); }
  int line_height(int size) const { return (ascent_ + descent_) * scale_for(size); }

  // The glyph for a code point at strike size, loaded on first use. Code points no face has
  // give the first face's missing-glyph box.
  const Glyph& glyph(char32_t code) const;
  int advance(char32_t code, int size) const { return glyph(code).advance * scale_for(size); }
  bool has_glyph(char32_t code) const;  // in any face, without the missing-glyph box

  const GlyphAtlas& atlas() const { return atlas_; }
  // Whole runs of this font's text composed once each, drawn as one quad (glyph_run_cache.h).
  GlyphRunCache& runs() const { return *runs_; }

 private:
  Font() = default;
  struct FaceHandle;
  const Glyph& load_glyph(char32_t code) const;
  bool open_face(const std::filesystem::path& path, std::string* error);

  void* library_ = nullptr;  // FT_Library
  std::vector<std::unique_ptr<FaceHandle>> faces_;
  int base_size_ = 12;
  int ascent_ = 10;
  int descent_ = 2;
  mutable GlyphAtlas atlas_;
  std::unique_ptr<GlyphRunCache> runs_;
  mutable std::deque<Glyph> glyphs_;  // a deque: references stay valid as glyphs load
  mutable std::vector<std::int32_t> bmp_index_;  // code point -> index into glyphs_, -1 not loaded
  mutable std::unordered_map<char32_t, std::int32_t> astral_index_;
};

}  // namespace yt
