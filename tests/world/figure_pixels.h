#pragma once
// Figures read back pixel by pixel, for the tests that measure them as drawn: where a pixel of
// a figure quad's image lands in the world, and the image files themselves.
#include <gtest/gtest.h>

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/resources.h"
#include "engine/render/image.h"
#include "engine/scene/sprite3d.h"
#include "game/world/character_visual.h"

namespace yt::test {

// Where `pixel` of the quad's image lands in the world, by the rule that puts a figure's contact
// pixel on its contact point.
inline glm::vec3 figure_pixel_world(const Sprite3D& quad, glm::vec2 pixel) {
  game::FigureEntry e;
  e.region = quad.region;
  e.contact_pixel = pixel;
  e.pixel_size = quad.look.pixel_size;
  e.flip_h = quad.look.flip_h;
  return glm::vec3(quad.global_transform() * glm::vec4(game::contact_offset(e), 1.0f));
}

// A resource image; a failure of the current test naming the file when it cannot be read.
inline Image resource_image(const std::string& path) {
  Image img;
  std::string error;
  const auto file = ResourceRoots::standard().resolve(path, &error);
  if (!file || !load_image(*file, &img, &error)) ADD_FAILURE() << path << ": " << error;
  return img;
}

}  // namespace yt::test
