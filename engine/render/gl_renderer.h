#pragma once
// Forward renderer on OpenGL 3.3 core. One pass per view: opaque surfaces front to back, then
// blended ones back to front; up to 8 lights per object, baked for still box-shaped surfaces; shadow maps for up to two
// directional or spot lights and two omni lights per view, drawn again only when a caster
// or a shadowed light changed. Output is tone mapped and sRGB encoded into an RGBA8 target.
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/resources.h"
#include "engine/render/gl_handles.h"
#include "engine/render/renderer3d.h"
#include "engine/render/texture.h"

namespace yt {

class GlRenderer : public Renderer3D {
 public:
  // Needs a current GL 3.3 context for its whole life.
  explicit GlRenderer(const ResourceRoots& roots = ResourceRoots::standard());
  ~GlRenderer() override;

  void render(OffscreenView& view) override;
  ViewTexture view_texture(const OffscreenView& view) const override;
  // Texture of a resource path, through the renderer's cache (placeholder when missing).
  std::shared_ptr<Texture2D> texture(const std::string& path);
  // Still box-shaped surfaces of the game's own lit shaders read their light from an atlas
  // baked once (light_atlas.h) instead of summing their lights per pixel; on by default.
  void set_baked_light(bool on);
  // The shader programs linked and kept (the renderer frees those of shaders that are gone).
  size_t kept_programs() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace yt

namespace yt {
// Reads a view's colour texture back into an image (top row first), for tests and captures.
Image read_view_image(const ViewTexture& texture);
}  // namespace yt
