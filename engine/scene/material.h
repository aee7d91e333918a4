#pragma once
// Surface materials. A StandardMaterial covers the look of almost everything in the game
// (flat colours, textures, cut-outs, glass, emitters); a ShaderMaterial carries a shader of
// the game's own with named parameters. Materials are shared through shared_ptr: changing
// one changes every surface that uses it, duplicate() makes an independent copy.
#include <map>
#include <memory>
#include <string>
#include <variant>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/math/color.h"
#include "engine/render/image.h"

namespace yt {

enum class Shading { lit, unshaded };
enum class Transparency { opaque, alpha_scissor, alpha };
enum class CullMode { back, none, front };
enum class Filter { nearest, linear };

class Material {
 public:
  virtual ~Material() = default;
  virtual const char* class_name() const = 0;
  virtual std::shared_ptr<Material> duplicate() const = 0;

  std::string name;  // resource name, e.g. the glTF material name
  // Drawn again over the same surface after this one (overlays such as print or patterns).
  std::shared_ptr<Material> next_pass;
  int render_priority = 0;
};

class StandardMaterial : public Material {
 public:
  const char* class_name() const override { return "StandardMaterial3D"; }
  std::shared_ptr<Material> duplicate() const override { return std::make_shared<StandardMaterial>(*this); }

  Color albedo{1, 1, 1, 1};  // sRGB, as authored
  // Albedo texture: a resource path (loaded through the texture cache) or an image made in
  // code. The image wins when both are set.
  std::string albedo_texture;
  std::shared_ptr<const Image> albedo_image;
  Filter filter = Filter::linear;
  bool repeat = true;  // texture wrap
  glm::vec3 uv_scale{1.0f};
  glm::vec3 uv_offset{0.0f};
  bool vertex_color_as_albedo = false;

  Shading shading = Shading::lit;
  Transparency transparency = Transparency::opaque;
  float alpha_scissor_threshold = 0.5f;
  CullMode cull = CullMode::back;
  bool no_depth_test = false;
  bool receive_shadows = true;

  float roughness = 1.0f;
  float metallic = 0.0f;
  float specular = 0.5f;  // 0 turns highlights off

  bool emission_enabled = false;
  Color emission{0, 0, 0, 1};
  float emission_energy = 1.0f;
  // Emission is multiplied by the albedo texture (a surface that glows in its own pattern).
  bool emission_uses_albedo_texture = false;

  bool has_albedo_texture() const { return albedo_image || !albedo_texture.empty(); }
  bool is_transparent() const { return transparency == Transparency::alpha; }
};

// A shader written for the game: GLSL 330 text with its own uniforms and the entry points
// `void vertex()` and `void fragment()`; what they may read and write is described with
// CustomShaderParts in engine/render/shaders3d.h. This is only the data.
struct Shader {
  std::string name;
  std::string code;
};

using ShaderParam = std::variant<float, int, bool, glm::vec2, glm::vec3, glm::vec4, Color, std::string>;

class ShaderMaterial : public Material {
 public:
  const char* class_name() const override { return "ShaderMaterial"; }
  std::shared_ptr<Material> duplicate() const override { return std::make_shared<ShaderMaterial>(*this); }

  std::shared_ptr<Shader> shader;
  // Values of the shader's uniforms by name: floats, ints, bools, vectors and colours (a
  // Color is passed as linear rgb plus alpha); a std::string names a texture resource path
  // for a sampler2D uniform.
  std::map<std::string, ShaderParam> params;
  std::map<std::string, std::shared_ptr<const Image>> images;  // sampler uniforms made in code
  Shading shading = Shading::lit;
  Transparency transparency = Transparency::opaque;
  float alpha_scissor_threshold = 0.5f;
  CullMode cull = CullMode::back;
  Filter filter = Filter::linear;  // for every sampler of the shader
  bool repeat = true;
  float roughness = 1.0f;  // ROUGHNESS starts at this

  void set_param(const std::string& key, ShaderParam value) { params[key] = std::move(value); }
  const ShaderParam* param(const std::string& key) const {
    auto it = params.find(key);
    return it == params.end() ? nullptr : &it->second;
  }
};

// A flat lit material of one colour.
std::shared_ptr<StandardMaterial> make_color_material(Color albedo, float roughness = 1.0f);

}  // namespace yt
