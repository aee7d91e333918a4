/*
 * Builds GLSL source text for surfaces, shadow casters and baked light, mostly from a mask of
 * feature bits. The mask becomes a block of macros, first the features themselves and then what
 * follows from them, such as which values pass between the stages. Shared functions and a stage
 * body come after it, and their conditional parts pick the lighting path: at the vertices, per
 * pixel or from an atlas. A game's own shader is first split into globals and two function bodies,
 * which are then set into fixed wrappers. Both stages of a surface program need the same mask.
 */
#include "engine/render/shaders3d.h"

#include <algorithm>
#include <cctype>

namespace yt::shaders3d {

namespace {

// The stage inputs and outputs a variant needs, derived from its features: the software
// rasteriser sets up and interpolates every varying of every triangle, used or not.
int shadow_slot_count(std::uint32_t f) {
  // Gives 0 to 4. Two planar slots and one cube slot give 3, too many for the single blend factor
  // of vertex tone.
  return ((f & kShadow2D0) ? 1 : 0) + ((f & kShadow2D1) ? 1 : 0) + ((f & kShadowCube0) ? 1 : 0) + ((f & kShadowCube1) ? 1 : 0);
}

// Works out how the two stages divide the work. A custom shader is kept off the per-vertex paths
// because its colour and normal are known only after its own functions have run.
std::string derived_defines(std::uint32_t f, bool custom) {
  const bool lit = f & kLit;
  const bool per_vertex = lit && (f & kVertexLighting) && !custom;
  const int cube_slots = ((f & kShadowCube0) ? 1 : 0) + ((f & kShadowCube1) ? 1 : 0);
  // The vertex gives the final colours with the shadowed light blocked and passing, the pixel
  // only mixes them by its shadow.
  const bool vertex_tone = !custom && vertex_gives_final_colour(f);
  std::string d;
  if (per_vertex) d += "#define PER_VERTEX_LIGHT\n";
  if (vertex_tone) d += "#define VERTEX_TONE\n";
  d += "#define SHADOW_SLOTS " + std::to_string(shadow_slot_count(f)) + "\n";
  // Which of the four shadow slots (planar 0 and 1, cube 0 and 1) the surface takes shadows from.
  auto taken = [f](Feature bit) { return (f & bit) ? "1.0" : "0.0"; };
  // With planar slot 0 and cube slot 1 this is vec4(1.0, 0.0, 0.0, 1.0). The vertex stage adds the
  // light of a slot marked 0.0 to the unshadowed light, so a surface that takes no shadow there is
  // still lit.
  d += std::string("#define SLOTS_TAKEN vec4(") + taken(kShadow2D0) + ", " + taken(kShadow2D1) + ", " + taken(kShadowCube0) +
       ", " + taken(kShadowCube1) + ")\n";
  // A standard surface with baked light reads nothing of its points but their atlas place.
  const bool baked_colour = !custom && (f & kBakedLight);
  // World position and normal are needed for per-pixel light and for cube shadows, whose distance
  // is not linear across a triangle. Planar shadows get by without them: kLit, kVertexLighting and
  // kShadow2D0 define nothing here, and adding kShadowCube0 does.
  if (custom || (lit && !per_vertex && !baked_colour) || (per_vertex && cube_slots > 0)) d += "#define WORLD_VARYINGS\n";
  if (custom || (f & kTexture)) d += "#define UV_VARYING\n";
  if (custom || ((f & kVertexColor) && !vertex_tone)) d += "#define COLOR_VARYING\n";
  if (custom) d += "#define CUSTOM_SHADER\n";
  return d;
}

std::string defines(std::uint32_t f, bool custom = false) {
  std::string d = "#version 330 core\n";
  // LIGHT_COUNT is the total, not the number of omni lights: with 4 lights, 1 directional and 1
  // spot, the loops cover index 0, then 1 and 2, then 3. The field could hold 15, but the light
  // arrays in the shader have 8 places. Directional plus spot must not exceed the total, or one
  // light would be read as two kinds.
  d += "#define LIGHT_COUNT " + std::to_string((f >> kLightCountShift) & 15u) + "\n";
  d += "#define DIRECTIONAL_COUNT " + std::to_string((f >> kDirectionalCountShift) & 15u) + "\n";
  d += "#define SPOT_COUNT " + std::to_string((f >> kSpotCountShift) & 15u) + "\n";
  const struct {
    Feature bit;
    const char* name;
  } names[] = {{kLit, "LIT"},
               {kTexture, "TEXTURE"},
               {kVertexColor, "VERTEX_COLOR"},
               {kAlphaScissor, "ALPHA_SCISSOR"},
               {kEmission, "EMISSION"},
               {kEmissionTexture, "EMISSION_TEXTURE"},
               {kShadow2D0, "SHADOW2D_0"},
               {kShadow2D1, "SHADOW2D_1"},
               {kShadowCube0, "SHADOWCUBE_0"},
               {kShadowCube1, "SHADOWCUBE_1"},
               {kSpecular, "SPECULAR"},
               {kToneReinhard, "TONE_REINHARD"},
               {kToneFilmic, "TONE_FILMIC"},
               {kToneAces, "TONE_ACES"},
               {kVertexLighting, "VERTEX_LIGHTING"},
               {kBakedLight, "BAKED_LIGHT"}};
  for (const auto& n : names)
    if (f & n.bit) d += std::string("#define ") + n.name + "\n";
  return d + derived_defines(f, custom);
}

// Tone mapping and sRGB encoding, shared by the fragment stage and by vertices that give
// final colours.
const char* const kColorFunctions = R"(
uniform float u_exposure;
uniform float u_white_factor;  // of the view's white point, worked out once (see tone_white_factor)

vec3 tone_map(vec3 c) {
  c *= u_exposure;
#if defined(TONE_REINHARD)
  c = c * (1.0 + c * u_white_factor) / (1.0 + c);
#elif defined(TONE_FILMIC)
  const float A = 0.22, B = 0.30, C = 0.10, D = 0.20, E = 0.01, F = 0.30;
  vec3 x = max(c, vec3(0.0)) * 2.0;
  vec3 curve = ((x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F)) - E / F;
  c = curve * u_white_factor;
#elif defined(TONE_ACES)
  c = (c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14);
#endif
  return clamp(c, 0.0, 1.0);
}

// sRGB encoding from three square roots (within a third of a step of 8-bit output of the
// exact curve); cheaper than pow per channel on a software rasteriser.
vec3 linear_to_srgb(vec3 c) {
  vec3 s1 = sqrt(c);
  vec3 s2 = sqrt(s1);
  vec3 s3 = sqrt(s2);
  vec3 curve = 0.585122381 * s1 + 0.783140355 * s2 - 0.368262736 * s3;
  return mix(c * 12.92, curve, step(0.0031308, c));
}
)";

// The object's lights (LIGHT_COUNT of them, a compile-time count so that every loop is
// unrolled and every access direct) come ordered by kind: DIRECTIONAL_COUNT directional ones,
// then the omni lights, then SPOT_COUNT spot lights, so that each computes only what its
// kind needs. A directional light's "position" is the unit direction toward it.
const char* const kLightFunctions = R"(
uniform vec4 u_light_position[8];   // xyz: position (omni, spot) or the direction toward it (directional)
uniform vec4 u_light_direction[8];  // xyz where a spot shines, w cos of its cone
uniform vec4 u_light_color[8];      // rgb, w 1 / range (0: endless)
uniform vec4 u_light_params[8];     // x attenuation, y 1 / width of the cone's soft edge, w 1: unshadowed
uniform vec4 u_light_shadow[8];     // which shadow slot darkens the light: one of four set, or none
#define POINT_END (LIGHT_COUNT - SPOT_COUNT)

// Toward point light i from p (unit, in l) and how much of it arrives: a smooth window to
// zero at the range over an inverse-square-like falloff; no pow, which costs a logarithm and
// an exponential per light and pixel.
float point_falloff(int i, vec3 p, out vec3 l) {
  vec3 to_light = u_light_position[i].xyz - p;
  float dist = length(to_light);
  l = to_light / max(dist, 0.0001);
  float r = min(dist * u_light_color[i].w, 1.0);
  float r2 = r * r;
  float window = 1.0 - r2 * r2;
  return window * window / (1.0 + u_light_params[i].x * dist * dist);
}

// The soft edge of spot light i's cone, for the direction l toward it.
float cone_falloff(int i, vec3 l) {
  float edge = clamp((dot(-l, u_light_direction[i].xyz) - u_light_direction[i].w) * u_light_params[i].y, 0.0, 1.0);
  return edge * edge * (3.0 - 2.0 * edge);
}
)";

// Where a point of a surface lies in its light atlas (see light_atlas.h): the tile of its face
// (by the local normal's main axis and sign) and of its side, the two other axes across it.
// Every triangle of such a surface lies on one face, so the vertices work it out and the
// pixels get it interpolated.
const char* const kAtlasFunctions = R"(
uniform vec4 u_atlas_tiles[12];  // x, y, width, height in texels
uniform vec3 u_atlas_box_min;
uniform vec3 u_atlas_box_size;
uniform vec2 u_atlas_size;

vec2 atlas_uv(vec3 p, vec3 n, int side) {
  vec3 a = abs(n);
  vec3 q = (p - u_atlas_box_min) / max(u_atlas_box_size, vec3(1e-6));
  int face;
  vec2 across;
  if (a.x >= a.y && a.x >= a.z) {
    face = n.x > 0.0 ? 0 : 1;
    across = q.zy;
  } else if (a.y >= a.z) {
    face = n.y > 0.0 ? 2 : 3;
    across = q.xz;
  } else {
    face = n.z > 0.0 ? 4 : 5;
    across = q.xy;
  }
  vec4 tile = u_atlas_tiles[face + 6 * side];
  return (tile.xy + across * tile.zw) / u_atlas_size;
}
)";

// Computes the position and whatever the variant asks of the vertex. With per-vertex light, an
// unshadowed light adds to irradiance and a shadowed one to the slot its pick vector names, so
// that the pixel can darken that part alone. In shade_vertex, light_vertex has to run first, as it
// fills the sums the rest reads. The normal is made unit length before that, since the normal
// matrix may scale it. For highlights, a roughness of 0.5 has the fourth power 0.0625 and so gives
// a shininess of 30.
const char* const kSurfaceVertexBody = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;

uniform mat4 u_model;
uniform mat4 u_view_projection;
uniform mat3 u_normal_matrix;
uniform vec4 u_uv_transform;  // scale xy, offset zw
// Every pass of a surface must land on the same depth, whatever else its variant computes:
// the blended next passes are drawn over it with a depth test of less or equal.
invariant gl_Position;

#ifdef WORLD_VARYINGS
out vec3 v_world;
out vec3 v_normal;
#endif
#ifdef UV_VARYING
out vec2 v_uv;
#endif
#ifdef COLOR_VARYING
out vec4 v_color;
#endif
#ifdef BAKED_LIGHT
out vec2 v_atlas_front;
out vec2 v_atlas_back;
#endif

vec3 srgb_to_linear(vec3 c) {
  return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c));
}

#ifdef PER_VERTEX_LIGHT
uniform vec3 u_ambient;
uniform mat4 u_shadow_matrix[2];
uniform vec2 u_shadow_offsets[2];
uniform float u_lod_error;
// Light that reaches the vertex: unshadowed lights summed, shadowed ones kept apart per
// shadow slot so that the fragment can apply its shadow lookup to them alone.
vec3 irradiance;
vec3 slot_light[4];
#if defined(VERTEX_TONE) && defined(SPECULAR)
// Highlights reflected toward the eye, kept apart the same way. Only broad highlights are
// lit here (rough surfaces): they change over a triangle as slowly as the diffuse light.
uniform vec3 u_camera_position;
uniform float u_roughness;
uniform float u_specular;
vec3 highlight;
vec3 slot_highlight[4];
vec3 eye_dir;
float shininess;
#endif

void add_vertex_light(int i, vec3 n, vec3 l, float falloff) {
  float ndl = max(dot(n, l), 0.0);
  vec3 c = u_light_color[i].rgb * (ndl * falloff);
  vec4 pick = u_light_shadow[i];
  irradiance += c * u_light_params[i].w;
  slot_light[0] += c * pick.x;
  slot_light[1] += c * pick.y;
  slot_light[2] += c * pick.z;
  slot_light[3] += c * pick.w;
#if defined(VERTEX_TONE) && defined(SPECULAR)
  vec3 h = normalize(l + eye_dir);
  vec3 s = c * (pow(max(dot(n, h), 0.0), shininess) * (shininess + 8.0) / 25.13);
  highlight += s * u_light_params[i].w;
  slot_highlight[0] += s * pick.x;
  slot_highlight[1] += s * pick.y;
  slot_highlight[2] += s * pick.z;
  slot_highlight[3] += s * pick.w;
#endif
}

void light_vertex(vec3 p, vec3 n) {
  irradiance = u_ambient;
  for (int k = 0; k < 4; ++k) slot_light[k] = vec3(0.0);
#if defined(VERTEX_TONE) && defined(SPECULAR)
  highlight = vec3(0.0);
  for (int k = 0; k < 4; ++k) slot_highlight[k] = vec3(0.0);
  eye_dir = normalize(u_camera_position - p);
  shininess = 2.0 / max(u_roughness * u_roughness * u_roughness * u_roughness, 0.002) - 2.0;
#endif
  for (int i = 0; i < DIRECTIONAL_COUNT; ++i) add_vertex_light(i, n, u_light_position[i].xyz, 1.0);
  for (int i = DIRECTIONAL_COUNT; i < POINT_END; ++i) {
    vec3 l;
    float falloff = point_falloff(i, p, l);
    add_vertex_light(i, n, l, falloff);
  }
  for (int i = POINT_END; i < LIGHT_COUNT; ++i) {
    vec3 l;
    float falloff = point_falloff(i, p, l);
    add_vertex_light(i, n, l, falloff * cone_falloff(i, l));
  }
  // A slot this surface takes no shadow from (it does not receive shadows) lets its light pass.
  for (int k = 0; k < 4; ++k) {
    irradiance += slot_light[k] * (1.0 - SLOTS_TAKEN[k]);
#if defined(VERTEX_TONE) && defined(SPECULAR)
    highlight += slot_highlight[k] * (1.0 - SLOTS_TAKEN[k]);
#endif
  }
}

// Where the vertex falls in a planar shadow map, pushed along its normal against acne; the
// projection is linear in the position, so the fragment gets it interpolated.
#ifdef SHADOW2D_0
out vec4 v_shadow_coord0;
#endif
#ifdef SHADOW2D_1
out vec4 v_shadow_coord1;
#endif

#ifdef VERTEX_TONE
uniform vec4 u_albedo;
uniform float u_metallic;
uniform vec3 u_emission;
out vec4 v_dark;  // rgb: the final colour with the shadowed light blocked (sRGB); a: alpha
#if SHADOW_SLOTS > 0
out vec3 v_lit;   // the final colour with it passing
#endif
#else
out vec3 v_irradiance;
#ifdef SHADOW2D_0
out vec3 v_slot_light0;
#endif
#ifdef SHADOW2D_1
out vec3 v_slot_light1;
#endif
#ifdef SHADOWCUBE_0
out vec3 v_slot_light2;
#endif
#ifdef SHADOWCUBE_1
out vec3 v_slot_light3;
#endif
#endif
)" R"(
void shade_vertex(vec3 p, vec3 n) {
  light_vertex(p, n);
#ifdef SHADOW2D_0
  v_shadow_coord0 = u_shadow_matrix[0] * vec4(p + n * (u_shadow_offsets[0].x + u_lod_error), 1.0);
#endif
#ifdef SHADOW2D_1
  v_shadow_coord1 = u_shadow_matrix[1] * vec4(p + n * (u_shadow_offsets[1].x + u_lod_error), 1.0);
#endif
#ifdef VERTEX_TONE
  vec4 albedo = u_albedo;
#ifdef VERTEX_COLOR
  albedo *= vec4(srgb_to_linear(a_color.rgb), a_color.a);
#endif
  vec3 diffuse = albedo.rgb * (1.0 - u_metallic);
  vec3 emission = vec3(0.0);
#ifdef EMISSION
  emission = u_emission;
#endif
#ifdef SPECULAR
  vec3 f0 = mix(vec3(0.04 * u_specular * 2.0), albedo.rgb, u_metallic);
  emission += f0 * highlight;
#endif
  v_dark = vec4(linear_to_srgb(tone_map(diffuse * irradiance + emission)), albedo.a);
#if SHADOW_SLOTS > 0
  vec3 shadowed = slot_light[0] + slot_light[1] + slot_light[2] + slot_light[3];
#ifdef SPECULAR
  emission += f0 * (slot_highlight[0] + slot_highlight[1] + slot_highlight[2] + slot_highlight[3]);
#endif
  v_lit = linear_to_srgb(tone_map(diffuse * (irradiance + shadowed) + emission));
#endif
#else
  v_irradiance = irradiance;
#ifdef SHADOW2D_0
  v_slot_light0 = slot_light[0];
#endif
#ifdef SHADOW2D_1
  v_slot_light1 = slot_light[1];
#endif
#ifdef SHADOWCUBE_0
  v_slot_light2 = slot_light[2];
#endif
#ifdef SHADOWCUBE_1
  v_slot_light3 = slot_light[3];
#endif
#endif
}
#endif

void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  vec3 normal = u_normal_matrix * a_normal;
#ifdef WORLD_VARYINGS
  v_world = world.xyz;
  v_normal = normal;
#endif
#ifdef PER_VERTEX_LIGHT
  shade_vertex(world.xyz, normalize(normal));
#endif
#ifdef BAKED_LIGHT
  v_atlas_front = atlas_uv(a_position, a_normal, 0);
  v_atlas_back = atlas_uv(a_position, a_normal, 1);
#endif
#ifdef UV_VARYING
  v_uv = a_uv * u_uv_transform.xy + u_uv_transform.zw;
#endif
#ifdef COLOR_VARYING
#ifdef VERTEX_COLOR
  v_color = vec4(srgb_to_linear(a_color.rgb), a_color.a);
#else
  v_color = vec4(1.0);
#endif
#endif
  gl_Position = u_view_projection * world;
}
)";

// Holds the lighting shared by the standard, custom and baking shaders, each of which appends its
// own main. In light_surface a shadow value of 1.0 means lit, and a slot that is not compiled in
// stays at 1.0, so its light passes. A cube lookup compares distance over range, the measure the
// distance shader stores, less 0.002. Its normal offset grows with distance: at 0.01 per metre and
// 5 metres it is 0.05. When baking, v_world is a plain global that main must set before calling
// light_surface.
const char* const kSurfaceFragmentBody = R"(
#if defined(LIGHT_BAKE)
vec3 v_world;  // the point of the texel being baked
#elif defined(WORLD_VARYINGS)
in vec3 v_world;
in vec3 v_normal;
#endif
#ifdef UV_VARYING
in vec2 v_uv;
#endif
#ifdef COLOR_VARYING
in vec4 v_color;
#endif
out vec4 frag_color;
#ifdef PER_VERTEX_LIGHT
#ifdef SHADOW2D_0
in vec4 v_shadow_coord0;
#endif
#ifdef SHADOW2D_1
in vec4 v_shadow_coord1;
#endif
#ifdef VERTEX_TONE
in vec4 v_dark;
#if SHADOW_SLOTS > 0
in vec3 v_lit;
#endif
#else
in vec3 v_irradiance;
#ifdef SHADOW2D_0
in vec3 v_slot_light0;
#endif
#ifdef SHADOW2D_1
in vec3 v_slot_light1;
#endif
#ifdef SHADOWCUBE_0
in vec3 v_slot_light2;
#endif
#ifdef SHADOWCUBE_1
in vec3 v_slot_light3;
#endif
#endif
#endif

uniform vec4 u_albedo;  // linear
uniform sampler2D u_texture;
uniform float u_alpha_scissor;
uniform vec3 u_emission;  // linear, times energy
uniform vec3 u_ambient;   // linear, times energy
uniform vec3 u_camera_position;
uniform float u_roughness;
uniform float u_metallic;
uniform float u_specular;
uniform float u_double_sided;

uniform mat4 u_shadow_matrix[2];
uniform vec2 u_shadow_offsets[2];   // x normal offset in metres, y unused
// How far the level of detail drawn lies inside the full surface (metres): the shadow maps
// hold other levels, so the lookups step out by that much more, or a coarse level would sit
// in its own shadow.
uniform float u_lod_error;
uniform vec4 u_cube_light[2];       // xyz light position, w range
uniform float u_cube_texel[2];      // normal offset per metre of distance
#ifdef SHADOW2D_0
uniform sampler2DShadow u_shadow2d_0;
#endif
#ifdef SHADOW2D_1
uniform sampler2DShadow u_shadow2d_1;
#endif
#ifdef SHADOWCUBE_0
uniform samplerCubeShadow u_shadowcube_0;
#endif
#ifdef SHADOWCUBE_1
uniform samplerCubeShadow u_shadowcube_1;
#endif

// The shadow at a point's shadow-map coordinate (before the perspective divide): 1 lit, 0 dark.
float shadow_2d_at(sampler2DShadow map, vec4 c) {
  vec3 s = c.xyz / c.w;
  if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
  return texture(map, s);
}

float shadow_2d(sampler2DShadow map, int slot, vec3 p, vec3 n) {
  return shadow_2d_at(map, u_shadow_matrix[slot] * vec4(p + n * (u_shadow_offsets[slot].x + u_lod_error), 1.0));
}

float shadow_cube(samplerCubeShadow map, int slot, vec3 p, vec3 n) {
  vec3 d = p - u_cube_light[slot].xyz;
  float dist = length(d);
  vec3 q = p + n * (u_cube_texel[slot] * dist + u_lod_error) - u_cube_light[slot].xyz;
  return texture(map, vec4(q, length(q) / u_cube_light[slot].w - 0.002));
}

#ifdef BAKED_LIGHT
uniform sampler2D u_light_atlas;
in vec2 v_atlas_front;
in vec2 v_atlas_back;
// The light baked for this point of the surface, on the side seen.
vec3 baked_light() {
  return texture(u_light_atlas, (gl_FrontFacing || u_double_sided < 0.5) ? v_atlas_front : v_atlas_back).rgb;
}
#endif

#if defined(LIT) && !defined(PER_VERTEX_LIGHT) && (defined(WORLD_VARYINGS) || defined(LIGHT_BAKE))
vec3 lit_diffuse;
vec3 lit_specular;

// Light i arriving from the unit direction l with the given falloff: its share of the diffuse
// and specular light, through its shadow slot if it has one (picked without indexing).
void add_surface_light(int i, vec3 n, vec3 v, vec3 l, float falloff, vec4 shadow_slot, vec3 diffuse_albedo,
                       float shininess, vec3 f0) {
  falloff *= dot(u_light_shadow[i], shadow_slot) + u_light_params[i].w;
  float ndl = max(dot(n, l), 0.0);
  lit_diffuse += diffuse_albedo * u_light_color[i].rgb * (ndl * falloff);
#ifdef SPECULAR
  vec3 h = normalize(l + v);
  float highlight = pow(max(dot(n, h), 0.0), shininess) * (shininess + 8.0) / 25.13;
  lit_specular += f0 * u_light_color[i].rgb * (highlight * ndl * falloff);
#endif
}

// Ambient plus every light of the object, with shadows, for a surface point of the given
// albedo (linear) and unit normal n, at v_world.
vec3 light_surface(vec3 albedo_rgb, vec3 n, float roughness, float metallic, float specular_amount) {
  vec4 shadow_slot = vec4(1.0);
#ifdef SHADOW2D_0
  shadow_slot[0] = shadow_2d(u_shadow2d_0, 0, v_world, n);
#endif
#ifdef SHADOW2D_1
  shadow_slot[1] = shadow_2d(u_shadow2d_1, 1, v_world, n);
#endif
#ifdef SHADOWCUBE_0
  shadow_slot[2] = shadow_cube(u_shadowcube_0, 0, v_world, n);
#endif
#ifdef SHADOWCUBE_1
  shadow_slot[3] = shadow_cube(u_shadowcube_1, 1, v_world, n);
#endif
  vec3 diffuse_albedo = albedo_rgb * (1.0 - metallic);
#ifdef SPECULAR
  vec3 v = normalize(u_camera_position - v_world);
  float shininess = 2.0 / max(roughness * roughness * roughness * roughness, 0.002) - 2.0;
  vec3 f0 = mix(vec3(0.04 * specular_amount * 2.0), albedo_rgb, metallic);
#else
  vec3 v = vec3(0.0);
  float shininess = 0.0;
  vec3 f0 = vec3(0.0);
#endif
  lit_diffuse = u_ambient * diffuse_albedo;
#ifdef SPECULAR
  lit_specular = vec3(0.0);
#endif
  for (int i = 0; i < DIRECTIONAL_COUNT; ++i)
    add_surface_light(i, n, v, u_light_position[i].xyz, 1.0, shadow_slot, diffuse_albedo, shininess, f0);
  for (int i = DIRECTIONAL_COUNT; i < POINT_END; ++i) {
    vec3 l;
    float falloff = point_falloff(i, v_world, l);
    add_surface_light(i, n, v, l, falloff, shadow_slot, diffuse_albedo, shininess, f0);
  }
  for (int i = POINT_END; i < LIGHT_COUNT; ++i) {
    vec3 l;
    float falloff = point_falloff(i, v_world, l) * cone_falloff(i, l);
    add_surface_light(i, n, v, l, falloff, shadow_slot, diffuse_albedo, shininess, f0);
  }
#ifdef SPECULAR
  return lit_diffuse + lit_specular;
#else
  return lit_diffuse;
#endif
}
#endif

)";

// Holds two main functions, of which one is compiled. With vertex tone the pixel mixes two colours
// that are already encoded: dark 0.2 and lit 0.8 at a shadow value of 0.25 give 0.35. That branch
// reads one shadow map at most, which is enough because vertex_gives_final_colour refuses a second
// slot. In the other, EMISSION_TEXTURE reads the texel, so it needs TEXTURE as well.
const char* const kSurfaceFragmentMain = R"(
#ifdef VERTEX_TONE
void main() {
  float alpha = v_dark.a;
#ifdef ALPHA_SCISSOR
  if (alpha < u_alpha_scissor) discard;
  alpha = 1.0;
#endif
#if SHADOW_SLOTS > 0
  float shadow = 1.0;
#if defined(SHADOW2D_0)
  shadow = shadow_2d_at(u_shadow2d_0, v_shadow_coord0);
#elif defined(SHADOW2D_1)
  shadow = shadow_2d_at(u_shadow2d_1, v_shadow_coord1);
#elif defined(SHADOWCUBE_0)
  shadow = shadow_cube(u_shadowcube_0, 0, v_world, normalize(v_normal));
#elif defined(SHADOWCUBE_1)
  shadow = shadow_cube(u_shadowcube_1, 1, v_world, normalize(v_normal));
#endif
  frag_color = vec4(mix(v_dark.rgb, v_lit, shadow), alpha);
#else
  frag_color = vec4(v_dark.rgb, alpha);
#endif
}
#else
void main() {
  vec4 albedo = u_albedo;
#ifdef VERTEX_COLOR
  albedo *= v_color;
#endif
#ifdef TEXTURE
  vec4 texel = texture(u_texture, v_uv);
  albedo *= texel;
#endif
#ifdef ALPHA_SCISSOR
  if (albedo.a < u_alpha_scissor) discard;
  albedo.a = 1.0;
#endif
  vec3 color;
#if defined(BAKED_LIGHT)
  // Baked whole: the surface's one colour lit, highlights from the eye's place included.
  color = baked_light();
#elif defined(PER_VERTEX_LIGHT)
  vec3 irradiance = v_irradiance;
#ifdef SHADOW2D_0
  irradiance += v_slot_light0 * shadow_2d_at(u_shadow2d_0, v_shadow_coord0);
#endif
#ifdef SHADOW2D_1
  irradiance += v_slot_light1 * shadow_2d_at(u_shadow2d_1, v_shadow_coord1);
#endif
#ifdef SHADOWCUBE_0
  irradiance += v_slot_light2 * shadow_cube(u_shadowcube_0, 0, v_world, normalize(v_normal));
#endif
#ifdef SHADOWCUBE_1
  irradiance += v_slot_light3 * shadow_cube(u_shadowcube_1, 1, v_world, normalize(v_normal));
#endif
  color = albedo.rgb * (1.0 - u_metallic) * irradiance;
#elif defined(LIT)
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing && u_double_sided > 0.5) n = -n;
  color = light_surface(albedo.rgb, n, u_roughness, u_metallic, u_specular);
#else
  color = albedo.rgb;
#endif
#ifdef EMISSION
  vec3 emission = u_emission;
#ifdef EMISSION_TEXTURE
  emission *= texel.rgb;
#endif
  color += emission;
#endif
  frag_color = vec4(linear_to_srgb(tone_map(color)), albedo.a);
}
#endif
)";

// The varying macro becomes an output here and an input in the fragment head, so one globals text
// declares matching values in both stages. The world, uv and colour outputs are declared whatever
// the mask says, in step with derived_defines, which turns on the matching inputs for each custom
// variant.
const char* const kCustomVertexHead = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_view_projection;
uniform mat3 u_normal_matrix;
uniform vec4 u_uv_transform;
uniform float TIME;
invariant gl_Position;  // as the standard surfaces' (a next pass may be either)
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_local;
out vec3 v_local_normal;
vec3 VERTEX;
vec3 NORMAL;
vec2 UV;
vec4 COLOR;
vec3 srgb_to_linear(vec3 c) {
  return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c));
}
#define MODEL_MATRIX u_model
#ifdef BAKED_LIGHT
out vec2 v_atlas_front;
out vec2 v_atlas_back;
#endif
#define varying out
)";

// Derives the outputs after vertex() has run, so that a moved VERTEX or bent NORMAL also changes
// the lighting, the shadow lookups and the place in the light atlas. VERTEX has to stay in local
// space, because the model matrix is applied after the call.
const char* const kCustomVertexMain = R"(
void main() {
  VERTEX = a_position;
  NORMAL = a_normal;
  UV = a_uv * u_uv_transform.xy + u_uv_transform.zw;
  COLOR = vec4(srgb_to_linear(a_color.rgb), a_color.a);
  vertex();
  vec4 world = u_model * vec4(VERTEX, 1.0);
  v_world = world.xyz;
  v_normal = u_normal_matrix * NORMAL;
  v_uv = UV;
  v_color = COLOR;
  v_local = VERTEX;
  v_local_normal = NORMAL;
#ifdef BAKED_LIGHT
  v_atlas_front = atlas_uv(VERTEX, NORMAL, 0);
  v_atlas_back = atlas_uv(VERTEX, NORMAL, 1);
#endif
  gl_Position = u_view_projection * world;
}
)";

// EMISSION and SPECULAR are variables here but also names that defines() can turn into empty
// macros, so a custom variant must be built with kEmission and kSpecular clear, or these
// declarations lose their names. Without SPECULAR the highlight part of light_surface is compiled
// out as well.
const char* const kCustomFragmentHead = R"(
in vec3 v_local;
in vec3 v_local_normal;
uniform mat4 u_model;
#define MODEL_MATRIX u_model
uniform float TIME;
vec3 ALBEDO;
float ALPHA;
vec3 EMISSION;
float ROUGHNESS;
float METALLIC;
float SPECULAR;
vec2 UV;
vec4 COLOR;
vec3 VERTEX;
vec3 NORMAL;
vec3 WORLD_POSITION;
vec3 WORLD_NORMAL;
#define varying in
)";

// Defaults are set before fragment(), so a shader that writes nothing gives a white, opaque
// surface. NORMAL stays the local normal of the mesh, while WORLD_NORMAL is turned round on the
// back of a double-sided surface and is the one light_surface uses. Scissoring waits until after
// the call, when ALPHA is settled.
const char* const kCustomFragmentMain = R"(
void main() {
  UV = v_uv;
  COLOR = v_color;
  VERTEX = v_local;
  NORMAL = normalize(v_local_normal);
  WORLD_POSITION = v_world;
  WORLD_NORMAL = normalize(v_normal);
  if (!gl_FrontFacing && u_double_sided > 0.5) WORLD_NORMAL = -WORLD_NORMAL;
  ALBEDO = vec3(1.0);
  ALPHA = 1.0;
  EMISSION = vec3(0.0);
  ROUGHNESS = u_roughness;
  METALLIC = 0.0;
  SPECULAR = 0.0;
  fragment();
#ifdef ALPHA_SCISSOR
  if (ALPHA < u_alpha_scissor) discard;
  ALPHA = 1.0;
#endif
  vec3 color;
#if defined(BAKED_LIGHT)
  // No highlights on a game shader's surface: its light is the diffuse share alone.
  color = ALBEDO * (1.0 - METALLIC) * baked_light();
#elif defined(LIT)
  color = light_surface(ALBEDO, WORLD_NORMAL, ROUGHNESS, METALLIC, SPECULAR);
#else
  color = ALBEDO;
#endif
  color += EMISSION;
  frag_color = vec4(linear_to_srgb(tone_map(color)), ALPHA);
}
)";

// The body of `void name() { ... }` at top level of `code`, removed from `code`.
bool take_function(std::string* code, const std::string& name, std::string* body, std::string* error) {
  // Checks the tokens after each void in turn; a mismatch falls through to the end of the loop,
  // which moves on past that void. The one failure is a body that does not close.
  size_t pos = 0;
  while ((pos = code->find("void", pos)) != std::string::npos) {
    size_t p = pos + 4;
    // The lambda holds p by reference, so calling it moves the scan itself, at most to the end of
    // the text.
    auto skip = [&] {
      while (p < code->size() && std::isspace(static_cast<unsigned char>((*code)[p]))) ++p;
    };
    // The letters can also end a longer identifier: in avoid or my_void the character before them
    // is a letter or an underscore, and such a hit is passed over.
    const bool word_start = pos == 0 || !(std::isalnum(static_cast<unsigned char>((*code)[pos - 1])) || (*code)[pos - 1] == '_');
    skip();
    // This matches a prefix too, so vertex also matches vertex_offset; the test for an opening
    // parenthesis then rejects it.
    if (word_start && code->compare(p, name.size(), name) == 0) {
      p += name.size();
      skip();
      if (p < code->size() && (*code)[p] == '(') {
        ++p;
        skip();
        // Only an empty parameter list counts, so a helper such as vertex(float x) stays in the
        // globals.
        if (p < code->size() && (*code)[p] == ')') {
          ++p;
          skip();
          if (p < code->size() && (*code)[p] == '{') {
            // Counts braces to find the matching end: for a body with one inner block the depth
            // goes 1, 2, 1, 0 and q stops on the last brace. If the text runs out first, q equals
            // its size.
            int depth = 0;
            size_t q = p;
            for (; q < code->size(); ++q) {
              if ((*code)[q] == '{') ++depth;
              else if ((*code)[q] == '}' && --depth == 0) break;
            }
            if (q >= code->size()) {
              *error = "the body of " + name + "() has no closing brace";
              return false;
            }
            *body = code->substr(p + 1, q - p - 1);
            // The whole span from void to the closing brace goes, since the wrapper writes its own
            // header round the body; left in, the function would be defined twice.
            code->erase(pos, q + 1 - pos);
            return true;
          }
        }
      }
    }
    pos += 4;
  }
  // A function that is not there is no error: its empty body makes the wrapper's call do nothing,
  // so a shader may define just one of the two.
  body->clear();
  return true;
}

}  // namespace

// A texture varies between the corners, so its colour cannot be settled there, and one blend value
// cannot keep two shadows apart. kLit, kVertexLighting and kShadow2D0 pass; adding kShadowCube0
// makes two slots and fails, and the light is then handed to the pixel slot by slot. Custom
// shaders are ruled out in derived_defines, not here.
bool vertex_gives_final_colour(std::uint32_t f) {
  return (f & kLit) && (f & kVertexLighting) && !(f & kTexture) && shadow_slot_count(f) <= 1;
}

// Works on a copy, so that what is left after both functions are taken out becomes the globals of
// both stages. On failure the parts may be half filled, for instance with a vertex body but no new
// globals.
bool split_custom_shader(const std::string& code, CustomShaderParts* out, std::string* error) {
  std::string rest = code;
  if (!take_function(&rest, "vertex", &out->vertex_body, error)) return false;
  if (!take_function(&rest, "fragment", &out->fragment_body, error)) return false;
  out->globals = rest;
  return true;
}

// GLSL needs a name declared before its use, which fixes the order: head, then the caller's
// globals, then vertex(), then the main that calls it. The varying macro is undefined after the
// globals so that it covers them alone.
std::string custom_vertex(std::uint32_t features, const CustomShaderParts& parts) {
  return defines(features, true) + kAtlasFunctions + kCustomVertexHead + "#line 1\n" + parts.globals + "\n#undef varying\nvoid vertex() {" +
         parts.vertex_body + "}\n" + kCustomVertexMain;
}

std::string custom_fragment(std::uint32_t features, const CustomShaderParts& parts) {
  return defines(features, true) + kColorFunctions + kLightFunctions + kSurfaceFragmentBody + kCustomFragmentHead + "#line 1\n" + parts.globals +
         "\n#undef varying\nvoid fragment() {" + parts.fragment_body + "}\n" + kCustomFragmentMain;
}

// The cases are tested in the shader's order, so a mask with two tone bits gets the factor of the
// curve compiled in. For Reinhard a white of 2 gives 0.25, and the shader then maps an exposed
// value of 2 to 2 * (1 + 2 * 0.25) / 3 = 1. White must not be zero in that case, as it is the
// divisor.
float tone_white_factor(std::uint32_t features, float white) {
  if (features & kToneReinhard) return 1.0f / (white * white);
  if (features & kToneFilmic) {
    // The filmic curve at the white point (the same curve as the shader's), inverted.
    const float A = 0.22f, B = 0.30f, C = 0.10f, D = 0.20f, E = 0.01f, F = 0.30f;
    // The floor keeps w above zero, where the curve is 0 and could not be inverted. A white of 1
    // gives w = 11.2, a curve value near 0.867 and a factor near 1.153. The shader doubles its
    // input, so it reaches 1.0 at an exposed value of 5.6.
    const float w = 11.2f * std::max(white, 0.01f);
    return 1.0f / (((w * (A * w + C * B) + D * E) / (w * (A * w + B) + D * F)) - E / F);
  }
  return 1.0f;
}

std::string surface_vertex(std::uint32_t features) {
  return defines(features) + kColorFunctions + kLightFunctions + kAtlasFunctions + kSurfaceVertexBody;
}
// An input here, such as v_lit, must be matched by an output of the vertex stage. The atlas
// functions are left out because the vertices have already worked out the atlas places.
std::string surface_fragment(std::uint32_t features) {
  return defines(features) + kColorFunctions + kLightFunctions + kSurfaceFragmentBody + kSurfaceFragmentMain;
}

// One triangle over the viewport, which is set to the tile being baked and its border.
std::string light_bake_vertex() {
  // The corners come out at (-1, -1), (3, -1) and (-1, 3), which cover the viewport with no seam
  // along a diagonal. The draw has to pass three vertices and no attributes.
  return R"(#version 330 core
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  gl_Position = vec4(p, 0.0, 1.0);
}
)";
}

// Keeps the bits that decide how light reaches the surface. The tone bits can go because the baked
// value stays linear and is tone mapped when the surface is drawn. kLit must be in the mask, or
// light_surface is not compiled. With surface_colour the finished colour is stored, highlights
// included; without it, the light on plain white, which a custom shader multiplies by its ALBEDO.
std::string light_bake_fragment(std::uint32_t features, bool surface_colour) {
  const std::uint32_t kept =
      kLit | kShadow2D0 | kShadow2D1 | kShadowCube0 | kShadowCube1 | (surface_colour ? kSpecular : 0u) | (0xfffu << kLightCountShift);
  // LIGHT_BAKE has to be defined before the surface body, which turns v_world into a global
  // because of it. The face mapping in main must stay the inverse of atlas_uv: face 3 gives axis 1
  // and high 0, so the point lies on the low y side with normal (0, -1, 0), and across runs along
  // x and z. Border texels fall outside 0 to 1: beside a tile 8 wide, the texel to its left has
  // its centre at -0.5 / 8 = -0.0625.
  return defines(features & kept) + "#define LIGHT_BAKE\n" + (surface_colour ? "#define BAKE_SURFACE_COLOUR\n" : "") + kColorFunctions + kLightFunctions + kSurfaceFragmentBody + R"(
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform vec3 u_atlas_box_min;
uniform vec3 u_atlas_box_size;
uniform vec4 u_atlas_tile;  // x, y, width, height in texels
uniform int u_atlas_face;   // +X, -X, +Y, -Y, +Z, -Z
uniform int u_atlas_side;   // 1: the back side, lit along the reversed normal
// The point of the box face under this texel (beyond the face for the border texels, whose
// light continues the face's own), lit with its face's normal.
void main() {
  vec2 across = (gl_FragCoord.xy - u_atlas_tile.xy) / u_atlas_tile.zw;
  int axis = u_atlas_face / 2;
  float high = (u_atlas_face - axis * 2) == 0 ? 1.0 : 0.0;
  vec3 q = axis == 0 ? vec3(high, across.y, across.x) : (axis == 1 ? vec3(across.x, high, across.y) : vec3(across, high));
  vec3 n = vec3(0.0);
  n[axis] = high * 2.0 - 1.0;
  v_world = (u_model * vec4(u_atlas_box_min + q * u_atlas_box_size, 1.0)).xyz;
  vec3 normal = normalize(u_normal_matrix * n);
  if (u_atlas_side == 1) normal = -normal;
#ifdef BAKE_SURFACE_COLOUR
  frag_color = vec4(light_surface(u_albedo.rgb, normal, u_roughness, u_metallic, u_specular), 1.0);
#else
  frag_color = vec4(light_surface(vec3(1.0), normal, 1.0, 0.0, 0.0), 1.0);
#endif
}
)";
}

const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_view_projection;
void main() { gl_Position = u_view_projection * (u_model * vec4(a_position, 1.0)); }
)";

// The rasteriser's own depth is stored as it is, and with no discard a cut-out surface is drawn
// with its full triangles.
const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// Passes the world position on so that the pixel can measure the distance itself; lengths taken at
// the corners and interpolated would be wrong in between.
const char* const kDistanceVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_view_projection;
out vec3 v_world;
void main() {
  vec4 w = u_model * vec4(a_position, 1.0);
  v_world = w.xyz;
  gl_Position = u_view_projection * w;
}
)";

// Replaces the projected depth with the distance to the light as a share of its range: 4 metres at
// a range of 10 is stored as 0.4. shadow_cube divides by a range in the same way, so u_light.w and
// u_cube_light.w have to agree. Beyond the range the clamp holds the value at 1.0.
const char* const kDistanceFragment = R"(#version 330 core
in vec3 v_world;
uniform vec4 u_light;  // xyz position, w range
void main() { gl_FragDepth = clamp(length(v_world - u_light.xyz) / u_light.w, 0.0, 1.0); }
)";

}  // namespace yt::shaders3d
