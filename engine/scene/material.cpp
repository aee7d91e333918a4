/*
 * Builds a StandardMaterial that differs from its defaults only in colour and roughness.
 */
#include "engine/scene/material.h"

namespace yt {

std::shared_ptr<StandardMaterial> make_color_material(Color albedo, float roughness) {
  auto m = std::make_shared<StandardMaterial>();
  m->albedo = albedo;
  m->roughness = roughness;
  return m;
}

}  // namespace yt
