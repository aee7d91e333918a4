// The eye aperture over the world display: the world darkens towards the rim of an ellipse
// and is masked outside it, on the same coarse pixel grid as the hit test. In memories the
// rim reaches further in (the display itself takes a warm tint).
uniform vec2 aperture_radius;
uniform vec2 pixel_grid;
uniform float memory_amount;
uniform vec2 view_origin;  // the eye view's rectangle in interface pixels: it may be drawn in parts
uniform vec2 view_size;

vec4 fragment(vec4 color, vec2 part_uv) {
  vec2 uv = (v_screen - view_origin) / max(view_size, vec2(1.0));
  vec2 cell = (floor(uv * pixel_grid) + 0.5) / pixel_grid;
  float d = length((cell - vec2(0.5)) / aperture_radius);
  float rim_start = mix(0.86, 0.72, memory_amount);
  float rim = smoothstep(rim_start, 1.008, d) * mix(0.55, 0.75, memory_amount);
  float outside = step(1.008, d);
  return vec4(0.0, 0.0, 0.0, max(rim, outside) * color.a);
}
