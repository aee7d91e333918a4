#pragma once
// WorldFilter: the coarse retro pixel filter over the world display, on by default and
// switched from the pause menu. The choice is not stored: every start begins filtered.
#include <memory>

#include "engine/core/resources.h"
#include "engine/render/canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/texture_rect.h"

namespace yt::game {

inline constexpr const char* kPixelSuspenseShaderPath = "assets/screen_filter_v1/pixel_suspense.glsl";

struct WorldFilter {
  // The filter material with its three parameters; null (after one error line) when the
  // shader cannot be read.
  static std::shared_ptr<CanvasMaterial> make_material(const ResourceRoots& roots);
  // Adds the toggle "复古粗像素滤镜" to the menu box just above its last entry, wires it to
  // put the filter on the display or take it off, and puts it on at once. The same material
  // serves every toggle.
  static CheckButton* install(TextureRect& world_display, BoxContainer& menu_box, const ResourceRoots& roots);
};

}  // namespace yt::game
