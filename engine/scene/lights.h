#pragma once
// Lights and the environment of a 3D world. Colours are sRGB as authored; energies multiply
// them. Lights shine along their -Z axis (directional and spot).
#include "engine/math/color.h"
#include "engine/scene/node3d.h"

namespace yt {

class Light3D : public Node3D {
 public:
  using Node3D::Node3D;
  const char* type_name() const override { return "Light3D"; }

  Color color{1, 1, 1, 1};
  float energy = 1.0f;
  bool shadow = false;
  float shadow_bias = 0.04f;
  float shadow_normal_bias = 0.6f;
};

class DirectionalLight3D : public Light3D {
 public:
  using Light3D::Light3D;
  const char* type_name() const override { return "DirectionalLight3D"; }
  // Half size of the square area its shadow map covers around the shadow casters' centre;
  // 0 fits the map to every caster in the world.
  float shadow_max_distance = 0.0f;
};

class OmniLight3D : public Light3D {
 public:
  using Light3D::Light3D;
  const char* type_name() const override { return "OmniLight3D"; }
  float range = 5.0f;
  float attenuation = 1.0f;  // falloff exponent over distance
};

class SpotLight3D : public Light3D {
 public:
  using Light3D::Light3D;
  const char* type_name() const override { return "SpotLight3D"; }
  float range = 5.0f;
  float attenuation = 1.0f;
  float angle_degrees = 45.0f;  // half angle of the cone
  float angle_attenuation = 1.0f;
};

enum class ToneMap { linear, reinhard, filmic, aces };

struct Environment {
  Color background{0, 0, 0, 1};
  Color ambient{0, 0, 0, 1};
  float ambient_energy = 0.0f;
  ToneMap tonemap = ToneMap::linear;
  float exposure = 1.0f;
  float white = 1.0f;  // white point of the filmic curves
};

// The environment of the world it sits in; the first visible one found wins.
class WorldEnvironment : public Node3D {
 public:
  using Node3D::Node3D;
  const char* type_name() const override { return "WorldEnvironment"; }
  Environment environment;
};

}  // namespace yt
