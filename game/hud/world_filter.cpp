/*
 * Builds the filter material and ties it to a menu toggle. If the shader cannot be read the toggle
 * is still added, but both of its states then leave the display without a material.
 */
#include "game/hud/world_filter.h"

#include "engine/core/log.h"
#include "game/hud/hud_styles.h"

namespace yt::game {

std::shared_ptr<CanvasMaterial> WorldFilter::make_material(const ResourceRoots& roots) {
  std::string source, error;
  if (!roots.read_text(kPixelSuspenseShaderPath, &source, &error)) {
    log::error("screen filter: " + error + "; the world shows unfiltered");
    return nullptr;
  }
  // The filter gives each block one colour, so it runs once per block.
  auto material = std::make_shared<CanvasMaterial>(std::make_shared<CanvasShader>(source, "block_size"));
  material->set_param("block_size", 3.0f);
  material->set_param("color_levels", 12.0f);
  material->set_param("dither_strength", 0.06f);
  return material;
}

CheckButton* WorldFilter::install(TextureRect& world_display, BoxContainer& menu_box, const ResourceRoots& roots) {
  std::shared_ptr<CanvasMaterial> material = make_material(roots);
  auto* toggle = menu_box.add<CheckButton>("PixelSuspenseToggle", "复古粗像素滤镜");
  toggle->toggle_mode = true;
  toggle->set_pressed_no_signal(true);
  toggle->custom_minimum_size.y = 48;
  // The new toggle is last at this point, so index count - 2 puts it just before the former last
  // entry.
  if (menu_box.child_count() >= 2) menu_box.move_child(toggle, menu_box.child_count() - 2);
  Control* display = &world_display;
  // The handler shares ownership of the material but holds the display as a plain pointer, so the
  // display must outlive the connection.
  keep_connection(*toggle, toggle->toggled.connect([display, material](bool on) {
    display->material = on ? material : nullptr;
  }));
  world_display.material = material;
  return toggle;
}

}  // namespace yt::game
