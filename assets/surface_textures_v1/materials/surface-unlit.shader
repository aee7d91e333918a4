// The unshaded variant of the tiled surface texture (the material draws it without lights):
// world-space tiles of `repeat_metres`, each texel divided by the texture mean so the surface
// keeps its authored colour on average.
uniform sampler2D surface_map;
uniform vec3 base_color = vec3(1.0);
uniform float mean_luma = 0.5;
uniform float mean_luma_srgb = 0.5;
uniform float repeat_metres = 1.0;
uniform float strength = 1.0;
uniform bool use_vertex_color = false;

vec2 surface_plane(vec3 p, vec3 n) {
  vec3 a = abs(n);
  if (a.y >= a.x && a.y >= a.z) return p.xz;
  if (a.x >= a.z) return vec2(p.z, -p.y);
  return vec2(p.x, -p.y);
}

void vertex() {
}

void fragment() {
  vec3 surface_world = WORLD_POSITION;
  vec3 p = surface_world / repeat_metres;
  vec3 texel = texture(surface_map, surface_plane(p, WORLD_NORMAL)).rgb;
  float mean_value = mean_luma;
  vec3 modulation = mix(vec3(1.0),texel/max(mean_value,0.001),strength);
  vec3 tint = base_color;
  if (use_vertex_color) tint *= COLOR.rgb;
  ALBEDO = clamp(tint * modulation, 0.0, 1.0);
}
