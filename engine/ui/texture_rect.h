#pragma once
// TextureRect shows a texture (a Texture2D, or a raw GL texture with its size such as the 3D
// view's colour buffer) stretched, kept or fitted into its rectangle; ColorRect fills its
// rectangle with a colour.
#include <memory>

#include "engine/ui/control.h"

namespace yt {

class Texture2D;

enum class StretchMode { scale, tile, keep, keep_centered, keep_aspect, keep_aspect_centered, keep_aspect_covered };
enum class ExpandMode { keep_size, ignore_size };

class TextureRect : public Control {
 public:
  explicit TextureRect(std::string name = {});
  const char* type_name() const override { return "TextureRect"; }
  std::span<const char* const> theme_class_types() const override;

  void set_texture(std::shared_ptr<Texture2D> texture);
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  // A GL texture owned elsewhere; `srgb` when its texels are sRGB-encoded (sampled linear).
  void set_texture_id(unsigned id, glm::ivec2 size, bool srgb = false);
  void clear_texture();
  bool has_texture() const { return texture_ != nullptr || raw_id_ != 0; }
  glm::vec2 texture_size() const;

  StretchMode stretch_mode = StretchMode::scale;
  ExpandMode expand_mode = ExpandMode::keep_size;
  bool flip_h = false;
  bool flip_v = false;

  // Where the texture lands in the control and which part of it shows (uv 0..1).
  void draw_geometry(Rect2* dst, Rect2* uv) const;
  glm::vec2 get_minimum_size() const override;
  void draw(Painter& p) override;

 protected:
  void hash_minimum_size_inputs(FrameHash& h) const override {
    h.add(static_cast<int>(expand_mode));
    h.add(texture_size());
  }

 private:
  std::shared_ptr<Texture2D> texture_;
  unsigned raw_id_ = 0;
  glm::ivec2 raw_size_{0, 0};
  bool raw_srgb_ = false;
};

class ColorRect : public Control {
 public:
  explicit ColorRect(std::string name = {}, Color color = Color(1, 1, 1, 1)) : Control(std::move(name)), color(color) {}
  const char* type_name() const override { return "ColorRect"; }
  std::span<const char* const> theme_class_types() const override;
  Color color;
  void draw(Painter& p) override;
};

}  // namespace yt
