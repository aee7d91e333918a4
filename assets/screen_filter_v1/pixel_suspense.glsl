// The retro screen filter over the world display: the picture is resampled in coarse square
// blocks of block_size window pixels, a small ordered dither is added, and each colour
// channel is reduced to color_levels steps.
uniform float block_size;
uniform float color_levels;
uniform float dither_strength;

// The 4 by 4 ordered-dither threshold of a cell, in 0..1, by arithmetic (no table lookup).
float bayer2(vec2 cell) {
  cell = floor(cell);
  return fract(cell.x * 0.5 + cell.y * cell.y * 0.75);
}
float bayer4(vec2 cell) { return bayer2(cell * 0.5) * 0.25 + bayer2(cell) + 0.03125; }

vec4 fragment(vec4 color, vec2 uv) {
  float block = max(block_size, 1.0);
  vec2 cell = floor(v_screen / block);
  vec2 centre = (cell + 0.5) * block;
  // Texture coordinates per window pixel, so the block centre can be sampled exactly.
  float sx = dFdx(v_screen.x);
  float sy = dFdy(v_screen.y);
  vec2 duv_dx = abs(sx) > 1e-4 ? dFdx(uv) / sx : vec2(0.0);
  vec2 duv_dy = abs(sy) > 1e-4 ? dFdy(uv) / sy : vec2(0.0);
  vec2 sample_uv = uv + duv_dx * (centre.x - v_screen.x) + duv_dy * (centre.y - v_screen.y);
  vec4 c = texel(sample_uv) * v_color;
  float levels = max(color_levels, 2.0) - 1.0;
  vec3 dithered = c.rgb + (bayer4(cell) - 0.5) * dither_strength;
  vec3 reduced = floor(clamp(dithered, 0.0, 1.0) * levels + 0.5) / levels;
  return vec4(reduced, c.a);
}
