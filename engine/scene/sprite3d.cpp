/*
 * Turns image sizes in pixels into flat boxes in local space, for sprites from the shown rectangle
 * and for labels from the rendered text. Both go through one function, so centring, offset and y
 * direction agree. Asking a label for its box can therefore render its text.
 */
#include "engine/scene/sprite3d.h"

namespace yt {

Aabb quad_local_box(const QuadLook& look, float w, float h) {
  glm::vec2 lo = look.offset;
  if (look.centered) lo -= glm::vec2(w, h) * 0.5f;
  // Offsets are in image pixels with y downward on the image, upward in the world.
  const glm::vec2 min_px(lo.x, -lo.y - h);
  // Lowest corner, then extent: a centred 20 by 10 image with offset y 3 and pixel_size 0.01
  // starts at y -0.08 and is 0.1 high.
  return Aabb{glm::vec3(min_px * look.pixel_size, 0.0f), glm::vec3(w * look.pixel_size, h * look.pixel_size, 0.0f)};
}

glm::vec4 Sprite3D::shown_rect() const {
  glm::ivec2 size = texture_size;
  if (image) size = {image->width, image->height};
  if (region_enabled) return region;
  return {0, 0, static_cast<float>(size.x), static_cast<float>(size.y)};
}

Aabb Sprite3D::local_aabb() const {
  const glm::vec4 r = shown_rect();
  return quad_local_box(look, r.z, r.w);
}

Label3D::Label3D(std::string name) : SpriteBase3D(std::move(name)) {
  look.pixel_size = 0.005f;
  look.filter = Filter::nearest;
}

std::shared_ptr<const Image> Label3D::text_image() const {
  if (!font || request_.text.empty()) return nullptr;
  // The key is the request by value plus the font's address.
  if (!cached_image_ || cached_font_ != font.get() || !(cached_request_ == request_)) {
    cached_image_ = std::make_shared<const Image>(font->render_text(request_));
    cached_request_ = request_;
    cached_font_ = font.get();
  }
  return cached_image_;
}

Aabb Label3D::local_aabb() const {
  auto img = text_image();
  if (!img) return Aabb{};
  return quad_local_box(look, static_cast<float>(img->width), static_cast<float>(img->height));
}

}  // namespace yt
