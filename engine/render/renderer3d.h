#pragma once
// The 3D renderer's interface: draw an off-screen view's world from its camera into the
// view's target. GlRenderer draws with OpenGL; NullRenderer does all the CPU work (walk,
// culling, ordering) and no drawing, for tests that need no pixels.
#include <epoxy/gl.h>

#include "engine/render/mesh_lod.h"
#include "engine/render/render_list.h"
#include "engine/scene/offscreen_view.h"

namespace yt {

// The colour texture of a view: RGBA8 holding sRGB-encoded colour, top row last (GL order).
struct ViewTexture {
  GLuint id = 0;
  int width = 0;
  int height = 0;
};

class Renderer3D {
 public:
  virtual ~Renderer3D() = default;
  // Draws `view` (skipped when it has no camera or update_every_frame is off).
  virtual void render(OffscreenView& view) = 0;
  virtual ViewTexture view_texture(const OffscreenView& view) const = 0;
  // Shadow maps are drawn once and kept while no shadow caster or shadowed light moves;
  // this forces them to be drawn again on the next frame.
  void mark_shadows_dirty() { shadows_dirty_ = true; }
  const RenderStats& stats() const { return list_.stats; }
  const RenderList& last_list() const { return list_; }

 protected:
  // Camera of a view: its chosen camera, else the first camera in its world.
  static Camera3D* view_camera(OffscreenView& view);
  RenderList list_;
  bool shadows_dirty_ = true;
};

// The level a mesh draw of `list` is drawn at, among its surface's `levels` (not empty).
LodLevel draw_level(const DrawItem& item, std::span<const LodLevel> levels, const RenderList& list);

class NullRenderer : public Renderer3D {
 public:
  void render(OffscreenView& view) override;
  ViewTexture view_texture(const OffscreenView&) const override { return {}; }

 private:
  LodTable lods_;
  int frames_since_purge_ = 0;
};

}  // namespace yt
