#pragma once
// Image quads in the world: painted figures, photos and 3D text. Both draw a rectangle of
// pixel_size metres per image pixel in their local XY plane, facing +Z.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/image.h"
#include "engine/scene/material.h"
#include "engine/scene/visual_instance.h"

namespace yt {

enum class Billboard { disabled, enabled, fixed_y };
enum class AlphaCut { disabled, discard, opaque_prepass };

// Settings shared by sprites and labels.
struct QuadLook {
  float pixel_size = 0.01f;
  bool centered = true;
  glm::vec2 offset{0.0f};  // pixels
  bool flip_h = false;
  bool flip_v = false;
  Color modulate{1, 1, 1, 1};
  Billboard billboard = Billboard::disabled;
  AlphaCut alpha_cut = AlphaCut::disabled;
  float alpha_scissor_threshold = 0.5f;
  bool shaded = false;
  bool double_sided = true;
  bool no_depth_test = false;
  bool transparent = true;  // alpha blending when alpha_cut is disabled
  Filter filter = Filter::linear;
};

// The quad's corners in local space for an image part of `w` by `h` pixels.
Aabb quad_local_box(const QuadLook& look, float w, float h);

class SpriteBase3D : public GeometryInstance3D {
 public:
  using GeometryInstance3D::GeometryInstance3D;
  QuadLook look;
};

class Sprite3D : public SpriteBase3D {
 public:
  using SpriteBase3D::SpriteBase3D;
  const char* type_name() const override { return "Sprite3D"; }

  // A resource path loaded through the texture cache, or an image made in code (wins).
  std::string texture;
  std::shared_ptr<const Image> image;
  // Size of the image in pixels, known once loaded (the renderer fills it for paths).
  glm::ivec2 texture_size{0, 0};
  bool region_enabled = false;
  glm::vec4 region{0, 0, 0, 0};  // x, y, width, height in pixels

  // The image rectangle shown: the region when enabled, else the whole image.
  glm::vec4 shown_rect() const;
  Aabb local_aabb() const override;
};

// Renders text to an image; the game plugs in its pixel font. The image is white-on-clear or
// already coloured, and `pixels_per_unit` lets a source give finer bitmaps than one pixel per
// font pixel (the label divides by it).
struct TextImageRequest {
  std::string text;
  int font_size = 32;
  Color color{1, 1, 1, 1};
  int outline_size = 0;
  Color outline_color{0, 0, 0, 1};
  int line_spacing = 0;
  enum class Align { left, center, right } align = Align::center;
  bool operator==(const TextImageRequest&) const = default;
};

class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  virtual Image render_text(const TextImageRequest& request) = 0;
};

class Label3D : public SpriteBase3D {
 public:
  explicit Label3D(std::string name = {});
  const char* type_name() const override { return "Label3D"; }

  const std::string& text() const { return request_.text; }
  void set_text(std::string text) { request_.text = std::move(text); }
  int font_size() const { return request_.font_size; }
  void set_font_size(int size) { request_.font_size = size; }
  Color color() const { return request_.color; }
  void set_color(Color c) { request_.color = c; }
  int outline_size() const { return request_.outline_size; }
  void set_outline_size(int s) { request_.outline_size = s; }
  Color outline_color() const { return request_.outline_color; }
  void set_outline_color(Color c) { request_.outline_color = c; }
  void set_align(TextImageRequest::Align a) { request_.align = a; }
  const TextImageRequest& request() const { return request_; }

  std::shared_ptr<GlyphSource> font;

  // The text image for the current settings; rendered again only after they changed. Null
  // without a font or text.
  std::shared_ptr<const Image> text_image() const;
  Aabb local_aabb() const override;

 private:
  TextImageRequest request_;
  mutable TextImageRequest cached_request_;
  mutable const GlyphSource* cached_font_ = nullptr;
  mutable std::shared_ptr<const Image> cached_image_;
};

}  // namespace yt
