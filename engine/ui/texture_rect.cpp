/*
 * Two controls that paint their own rectangle, one with a texture and one with a plain colour. The
 * texture comes either from a shared Texture2D or from a raw GL id with a separately given size,
 * and the setters drop one source when the other is set. Drawing asks draw_geometry for a
 * destination rectangle and a uv rectangle, then hands both to the painter. Texture size feeds the
 * minimum size, so the setters compare it before and after a change.
 */
#include "engine/ui/texture_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture.h"
#include "engine/ui/painter.h"

namespace yt {

namespace {
constexpr const char* kTextureRect[] = {"TextureRect", "Control"};
constexpr const char* kColorRect[] = {"ColorRect", "Control"};
}  // namespace

TextureRect::TextureRect(std::string name) : Control(std::move(name)) { mouse_filter = MouseFilter::pass; }

std::span<const char* const> TextureRect::theme_class_types() const { return kTextureRect; }

void TextureRect::set_texture(std::shared_ptr<Texture2D> texture) {
  const glm::vec2 before = texture_size();
  texture_ = std::move(texture);
  raw_id_ = 0;
  // A new texture of the same size leaves the minimum size valid, so no update is requested.
  if (texture_size() != before) update_minimum_size();
}

void TextureRect::set_texture_id(unsigned id, glm::ivec2 size, bool srgb) {
  const glm::vec2 before = texture_size();
  texture_.reset();
  raw_id_ = id;
  raw_size_ = size;
  raw_srgb_ = srgb;
  if (texture_size() != before) update_minimum_size();  // the 3D view comes anew every frame
}

void TextureRect::clear_texture() {
  const glm::vec2 before = texture_size();
  texture_.reset();
  raw_id_ = 0;
  if (texture_size() != before) update_minimum_size();
}

glm::vec2 TextureRect::texture_size() const {
  if (texture_) return {static_cast<float>(texture_->width()), static_cast<float>(texture_->height())};
  if (raw_id_) return {static_cast<float>(raw_size_.x), static_cast<float>(raw_size_.y)};
  return {0, 0};
}

glm::vec2 TextureRect::get_minimum_size() const {
  if (expand_mode == ExpandMode::ignore_size || !has_texture()) return {0, 0};
  return texture_size();
}

void TextureRect::draw_geometry(Rect2* dst, Rect2* uv) const {
  const glm::vec2 ts = texture_size();
  const glm::vec2 s = size();
  *dst = Rect2(0, 0, s.x, s.y);
  *uv = Rect2(0, 0, 1, 1);
  // Guards the divisions by the texture size below; the full-rectangle defaults stand.
  if (ts.x <= 0 || ts.y <= 0) return;
  switch (stretch_mode) {
    case StretchMode::scale:
    case StretchMode::tile:
      break;
    case StretchMode::keep:
      *dst = Rect2(0, 0, ts.x, ts.y);
      break;
    case StretchMode::keep_centered:
      *dst = Rect2(std::floor((s.x - ts.x) * 0.5f), std::floor((s.y - ts.y) * 0.5f), ts.x, ts.y);
      break;
    case StretchMode::keep_aspect:
    case StretchMode::keep_aspect_centered: {
      // The smaller ratio makes the whole texture fit: 200x100 in a 100x100 control gives k = 0.5,
      // a 100x50 picture, at y = 25 when centred.
      const float k = std::min(s.x / ts.x, s.y / ts.y);
      const glm::vec2 d = ts * k;
      const glm::vec2 p = stretch_mode == StretchMode::keep_aspect ? glm::vec2(0.0f) : (s - d) * 0.5f;
      *dst = Rect2(std::floor(p.x), std::floor(p.y), std::round(d.x), std::round(d.y));
      break;
    }
    case StretchMode::keep_aspect_covered: {
      // Fill the control; cut what falls outside from the texture's middle.
      const float k = std::max(s.x / ts.x, s.y / ts.y);
      // The share of the scaled texture that fits in the control: 200x100 in 100x100 gives k = 1
      // and visible = (0.5, 1), so uv starts at x = 0.25 and is half as wide.
      const glm::vec2 visible = s / (ts * k);
      *uv = Rect2((1 - visible.x) * 0.5f, (1 - visible.y) * 0.5f, visible.x, visible.y);
      break;
    }
  }
  // Mirroring starts at the opposite edge with a negative size, so it also works on a cropped uv:
  // x 0.25 with width 0.5 becomes x 0.75 with width -0.5.
  if (flip_h) *uv = Rect2(uv->right(), uv->top(), -uv->size.x, uv->size.y);
  if (flip_v) *uv = Rect2(uv->left(), uv->bottom(), uv->size.x, -uv->size.y);
}

void TextureRect::draw(Painter& p) {
  if (!has_texture()) return;
  Rect2 dst, uv;
  draw_geometry(&dst, &uv);
  if (texture_) {
    p.texture(*texture_, dst, Color(1, 1, 1, 1), uv);
  } else {
    p.texture_id(raw_id_, dst, Color(1, 1, 1, 1), uv, raw_srgb_);
  }
}

std::span<const char* const> ColorRect::theme_class_types() const { return kColorRect; }

void ColorRect::draw(Painter& p) { p.rect(Rect2(0, 0, size().x, size().y), color); }

}  // namespace yt
