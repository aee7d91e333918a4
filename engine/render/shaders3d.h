#pragma once
// GLSL 330 sources of the 3D renderer. The surface shader is compiled in variants: each
// feature a material or a view needs is a #define, so a fragment never pays for what its
// surface does not use (the software rasteriser runs both sides of a branch).
#include <cstdint>
#include <string>

namespace yt::shaders3d {

enum Feature : std::uint32_t {
  kLit = 1u << 0,
  kTexture = 1u << 1,
  kVertexColor = 1u << 2,
  kAlphaScissor = 1u << 3,
  kEmission = 1u << 4,
  kEmissionTexture = 1u << 5,
  kShadow2D0 = 1u << 6,
  kShadow2D1 = 1u << 7,
  kShadowCube0 = 1u << 8,
  kShadowCube1 = 1u << 9,
  kSpecular = 1u << 10,
  kToneReinhard = 1u << 11,
  kToneFilmic = 1u << 12,
  kToneAces = 1u << 13,
  // Lighting computed per vertex (dense meshes whose triangles cover a few pixels each);
  // only the shadow lookups stay per pixel.
  kVertexLighting = 1u << 14,
  // The light of a still box-shaped surface read from its own light atlas (light_atlas.h)
  // instead of summed per pixel: the light for a game shader's surface, the lit colour for a
  // standard one of a single colour.
  kBakedLight = 1u << 15,
};

// Bits 16..19 of a feature set: the number of lights of the object (0..8).
constexpr std::uint32_t kLightCountShift = 16;
inline std::uint32_t light_count_feature(int n) { return static_cast<std::uint32_t>(n) << kLightCountShift; }
// Bits 20..23 and 24..27: how many of them are directional and spot lights (the lights come
// ordered directional, omni, spot).
constexpr std::uint32_t kDirectionalCountShift = 20;
constexpr std::uint32_t kSpotCountShift = 24;
inline std::uint32_t light_kinds_feature(int directional, int spot) {
  return static_cast<std::uint32_t>(directional) << kDirectionalCountShift | static_cast<std::uint32_t>(spot) << kSpotCountShift;
}

// A variant lit per vertex whose vertices give the final colour (no texture, at most one
// shadowed light): the pixels only mix two colours by their shadow. It can carry highlights;
// the other per-vertex variants cannot.
bool vertex_gives_final_colour(std::uint32_t features);

// What the tone curve of a view needs of its white point, worked out once per view instead of
// per pixel: 1 / white^2 (Reinhard), 1 / filmic(white) (filmic), else 1.
float tone_white_factor(std::uint32_t features, float white);

std::string surface_vertex(std::uint32_t features);
std::string surface_fragment(std::uint32_t features);
// A shader of the game's own (ShaderMaterial): GLSL 330 text with uniforms, helper functions,
// `varying` declarations (passed from the vertex to the fragment stage) and two entry
// points, both optional:
//   void vertex()   { ... }  may change VERTEX, NORMAL (local space), UV and COLOR
//   void fragment() { ... }  reads UV, COLOR (vertex colour, linear), VERTEX and NORMAL
//                            (local), WORLD_POSITION, WORLD_NORMAL, TIME and writes ALBEDO
//                            (linear rgb), ALPHA, EMISSION, ROUGHNESS, METALLIC, SPECULAR
// The surface is then lit like a standard one (unless the material is unshaded).
struct CustomShaderParts {
  std::string globals;
  std::string vertex_body;
  std::string fragment_body;
};
bool split_custom_shader(const std::string& code, CustomShaderParts* out, std::string* error);
std::string custom_vertex(std::uint32_t features, const CustomShaderParts& parts);
std::string custom_fragment(std::uint32_t features, const CustomShaderParts& parts);

// Draws a surface into its light atlas: each texel gets the light (ambient, the object's lights
// and their shadows) at its point of a white surface (`surface_colour` false: a game shader's
// surface, whose pixels multiply it by their own colour), or the lit colour of the surface's
// one material, highlights toward the eye included (true). `features` gives the light counts,
// shadow slots and highlights as for the surface itself.
std::string light_bake_vertex();
std::string light_bake_fragment(std::uint32_t features, bool surface_colour);

// Depth only, for directional and spot shadow maps.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
// Distance to the light over its range, for omni (cube) shadow maps.
extern const char* const kDistanceVertex;
extern const char* const kDistanceFragment;

}  // namespace yt::shaders3d
