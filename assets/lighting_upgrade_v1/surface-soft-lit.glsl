// Soft-lit room surface: the tiled texture of the unlit surface, but half of its colour now
// comes from the lights and 85 % stays as a floor of its own, so the room catches the lamps
// without losing its palette.
uniform sampler2D surface_map;
uniform vec4 base_color;
uniform float mean_luma = 0.5;
uniform float mean_luma_srgb = 0.5;
uniform float repeat_metres = 1.0;
uniform float strength = 1.0;
uniform bool use_vertex_color = false;

void fragment() {
  vec3 n = abs(WORLD_NORMAL);
  vec3 surface_world = WORLD_POSITION;
  vec3 p = surface_world / repeat_metres;
  vec2 uv = n.y > max(n.x, n.z) ? p.xz : (n.x > n.z ? p.zy : p.xy);
  vec3 texel = texture(surface_map, fract(uv)).rgb;
  float mean_value = mean_luma;
  vec3 modulation = mix(vec3(1.0), texel / max(mean_value, 0.001), strength);
  vec3 colour = base_color.rgb * modulation;
  if (use_vertex_color) colour *= COLOR.rgb;
  ALBEDO = colour * 0.5;
  EMISSION = colour * 0.85;
}
