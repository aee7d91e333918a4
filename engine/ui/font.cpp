/*
 * Turns font files into two-tone glyph bitmaps packed in one growing image, and answers pen
 * advances and line heights from the same data. Font::load opens the first face and fixes the
 * strike size, ascent and descent; add_fallback appends a face and drops what was cached. glyph()
 * looks a code point up in an index table and, on a miss, load_glyph asks the faces in order,
 * renders the bitmap and stores it through GlyphAtlas::add. All that works in CPU memory;
 * gl_texture() later uploads the changed rows, or the whole image after growth or a context
 * switch, and needs a current GL context.
 */
#include "engine/ui/font.h"

#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"
#include "engine/ui/glyph_run_cache.h"

namespace yt {

// ---------------------------------------------------------------------------------------------
// Atlas

GlyphAtlas::GlyphAtlas(int width, int height, int max_height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      max_height_(std::max(height_, max_height)),
      pixels_(static_cast<size_t>(width_) * height_, 0) {}

// Resets the shelf cursor alone, so positions handed out before are void once new bitmaps land on
// them. height_ stays as grown, and a pending dirty range is kept for the next upload.
void GlyphAtlas::clear() {
  shelf_x_ = shelf_y_ = shelf_h_ = 0;
}

GlyphAtlas::~GlyphAtlas() {
  // Only the context that made the texture may delete it; a dead context took it along.
  if (texture_ && SDL_GL_GetCurrentContext() == texture_context_) glDeleteTextures(1, &texture_);
}

// Fills the current shelf from left to right and opens a new one below it when the row runs out.
// *x and *y are written on success only.
bool GlyphAtlas::add(const std::uint8_t* pixels, int width, int height, int pitch, int* x, int* y) {
  const int w = width + 1, h = height + 1;  // one pixel of gap keeps neighbours from bleeding
  if (w > width_) return false;
  if (shelf_x_ + w > width_) {
    shelf_y_ += shelf_h_;
    shelf_x_ = 0;
    shelf_h_ = 0;
  }
  if (shelf_y_ + h > height_) {
    // Grow downward; rows already placed keep their coordinates.
    int grown = height_;
    while (shelf_y_ + h > grown && grown < max_height_) grown = std::min(grown * 2, max_height_);
    if (shelf_y_ + h > grown) return false;
    // The width never changes, so growth just appends zeroed rows: with 256 rows and a cap of
    // 2048, a bitmap ending at row 300 gives 512. The new height also makes gl_texture() build a
    // new texture.
    height_ = grown;
    pixels_.resize(static_cast<size_t>(width_) * height_, 0);
  }
  *x = shelf_x_;
  *y = shelf_y_;
  for (int row = 0; row < height; ++row) {
    std::memcpy(&pixels_[static_cast<size_t>(shelf_y_ + row) * width_ + shelf_x_], pixels + row * pitch,
                static_cast<size_t>(width));
  }
  // An empty range is replaced, not merged: taking the minimum with its resting value of 0 would
  // upload everything from the top row down.
  if (dirty_bottom_ <= dirty_top_) {
    dirty_top_ = shelf_y_;
    dirty_bottom_ = shelf_y_ + height;
  } else {
    dirty_top_ = std::min(dirty_top_, shelf_y_);
    dirty_bottom_ = std::max(dirty_bottom_, shelf_y_ + height);
  }
  shelf_x_ += w;
  shelf_h_ = std::max(shelf_h_, h);
  return true;
}

GLuint GlyphAtlas::gl_texture() const {
  void* context = SDL_GL_GetCurrentContext();
  if (!texture_ || texture_height_ != height_ || context != texture_context_) {
    // A texture name means nothing in another context, where the same number may belong to
    // something else, so it is deleted only in its own.
    if (texture_ && context == texture_context_) glDeleteTextures(1, &texture_);
    glGenTextures(1, &texture_);
    texture_context_ = context;
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows are tightly packed bytes; the default alignment of 4 would skew them whenever the width
    // is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width_, height_, 0, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    texture_height_ = height_;
    dirty_top_ = dirty_bottom_ = 0;
    return texture_;
  }
  // Sends full-width rows, so the source needs no row length setting.
  if (dirty_bottom_ > dirty_top_) {
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirty_top_, width_, dirty_bottom_ - dirty_top_, GL_RED, GL_UNSIGNED_BYTE,
                    &pixels_[static_cast<size_t>(dirty_top_) * width_]);
    dirty_top_ = dirty_bottom_ = 0;
  }
  return texture_;
}

// ---------------------------------------------------------------------------------------------
// Font

struct Font::FaceHandle {
  FT_Face face = nullptr;
  ~FaceHandle() {
    if (face) FT_Done_Face(face);
  }
};

// Faces belong to the library and must be closed first; left to member destruction, they would be
// closed after it is gone.
Font::~Font() {
  faces_.clear();
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

std::shared_ptr<Font> Font::load(const std::filesystem::path& path, std::string* error) {
  std::shared_ptr<Font> font(new Font());
  font->runs_ = std::make_unique<GlyphRunCache>();
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) {
    if (error) *error = "FreeType could not start";
    return nullptr;
  }
  // Stored before open_face so that the destructor releases the library if that fails.
  font->library_ = lib;
  if (!font->open_face(path, error)) return nullptr;
  FT_Face face = font->faces_.front()->face;
  // The line box is the face's own height. The baseline sits below the tallest ideograph
  // (the 12-px song's reach one pixel above its stated ascent), so nothing is cut at the top.
  const int height = static_cast<int>(face->size->metrics.height >> 6);
  int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
  for (char32_t probe : {U'国', U'谁', U'H'}) {
    const FT_UInt index = FT_Get_Char_Index(face, probe);
    // Index 0 is the missing-glyph box, which must not raise the ascent.
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) continue;
    ascent = std::max(ascent, face->glyph->bitmap_top);
  }
  font->ascent_ = std::max(1, ascent);
  // Ascent and descent together fill the line box: a height of 12 with an ascent of 11 leaves 1.
  // An ascent taller than the box gives 0.
  font->descent_ = std::max(0, std::max(height, font->base_size_) - font->ascent_);
  font->bmp_index_.assign(0x10000, -1);
  return font;
}

std::shared_ptr<Font> Font::load_resource(std::string_view relative, const ResourceRoots& roots, std::string* error) {
  auto path = roots.resolve(relative, error);
  if (!path) return nullptr;
  return load(*path, error);
}

// Appends the face to faces_ only once it has a usable size; on failure the handle closes whatever
// was opened.
bool Font::open_face(const std::filesystem::path& path, std::string* error) {
  auto handle = std::make_unique<FaceHandle>();
  if (FT_New_Face(static_cast<FT_Library>(library_), path.c_str(), 0, &handle->face) != 0) {
    handle->face = nullptr;
    if (error) *error = "font " + path.string() + ": not a font FreeType can read";
    return false;
  }
  FT_Face face = handle->face;
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);  // keeps the face's own map when it has none
  // A bitmap font is used at its own strike; a scalable one is set to 12 px.
  int size = 12;
  if (face->num_fixed_sizes > 0) size = face->available_sizes[0].height;
  // The first face alone sets the base size; scalable fallbacks are then sized to match it.
  if (faces_.empty()) base_size_ = std::max(1, size);
  FT_Error e = 0;
  if (face->num_fixed_sizes > 0) {
    e = FT_Select_Size(face, 0);
  } else {
    e = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(base_size_));
  }
  if (e != 0) {
    if (error) *error = "font " + path.string() + ": no usable size";
    return false;
  }
  faces_.push_back(std::move(handle));
  return true;
}

// References obtained from glyph() and runs from the run cache are invalid after this succeeds.
bool Font::add_fallback(const std::filesystem::path& path, std::string* error) {
  if (!open_face(path, error)) return false;
  // Glyphs the earlier faces lacked may exist now: look every code point up again.
  bmp_index_.assign(0x10000, -1);
  astral_index_.clear();
  glyphs_.clear();
  runs_->clear();
  return true;
}

int Font::scale_for(int size) const {
  if (size <= 0) return 1;
  // Adding half the strike rounds to the nearest factor: with a strike of 12, size 17 gives 1 and
  // 18 gives 2.
  return std::max(1, (size + base_size_ / 2) / base_size_);
}

bool Font::has_glyph(char32_t code) const {
  for (const auto& f : faces_) {
    if (FT_Get_Char_Index(f->face, code) != 0) return true;
  }
  return false;
}

const Glyph& Font::glyph(char32_t code) const {
  if (code < 0x10000) {
    const std::int32_t i = bmp_index_[code];
    if (i >= 0) return glyphs_[static_cast<size_t>(i)];
  } else {
    auto it = astral_index_.find(code);
    if (it != astral_index_.end()) return glyphs_[static_cast<size_t>(it->second)];
  }
  return load_glyph(code);
}

// Caches its result whatever happens, so a glyph that fails to render stays blank and is not tried
// again on each lookup.
const Glyph& Font::load_glyph(char32_t code) const {
  Glyph g;
  FT_Face face = nullptr;
  FT_UInt index = 0;
  for (const auto& f : faces_) {
    index = FT_Get_Char_Index(f->face, code);
    if (index != 0) {
      face = f->face;
      break;
    }
  }
  if (code == U'\t') {
    // May load the space first, which appends to glyphs_; the tab's own entry is still local here.
    g.advance = glyph(U' ').advance * 4;
  } else if (code == U'\n' || code == U'\r' || code == 0x200B || code == 0xFEFF) {
    g.advance = 0;  // breaks and zero-width marks take no room
  } else {
    if (!face) face = faces_.front()->face;  // index 0: the face's missing-glyph box
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
      const FT_GlyphSlot slot = face->glyph;
      // Advances come in 1/64 pixels; adding 32 rounds to the nearest whole one.
      g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
      const FT_Bitmap& bm = slot->bitmap;
      std::vector<std::uint8_t> pixels(static_cast<size_t>(bm.width) * bm.rows, 0);
      bool any = false;
      for (unsigned y = 0; y < bm.rows; ++y) {
        // The pitch can be negative, so the product must be signed.
        const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
        for (unsigned x = 0; x < bm.width; ++x) {
          bool on = false;
          if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
            // Eight pixels share a byte, leftmost in the high bit: x = 10 reads byte 1 with mask
            // 0x20.
            on = (row[x >> 3] & (0x80 >> (x & 7))) != 0;
          } else {
            on = row[x] >= 128;  // a grey bitmap is thresholded: the look stays two-tone
          }
          if (on) {
            pixels[static_cast<size_t>(y) * bm.width + x] = 255;
            any = true;
          }
        }
      }
      if (any) {
        int ax = 0, ay = 0;
        if (atlas_.add(pixels.data(), static_cast<int>(bm.width), static_cast<int>(bm.rows),
                       static_cast<int>(bm.width), &ax, &ay)) {
          g.blank = false;
          g.left = slot->bitmap_left;
          g.top = slot->bitmap_top;
          g.width = static_cast<int>(bm.width);
          g.height = static_cast<int>(bm.rows);
          g.atlas_x = ax;
          g.atlas_y = ay;
        } else {
          log::warn("glyph atlas full: a glyph draws blank");
        }
      }
    }
  }
  glyphs_.push_back(g);
  const auto i = static_cast<std::int32_t>(glyphs_.size() - 1);
  if (code < 0x10000) {
    bmp_index_[code] = i;
  } else {
    astral_index_[code] = i;
  }
  return glyphs_.back();
}

}  // namespace yt
