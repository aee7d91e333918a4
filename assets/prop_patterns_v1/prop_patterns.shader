// Painted detail over a small prop, drawn as a see-through pass after its own material: rings
// and diamonds on a cup, grip grooves, vent slots, cloth ribs, stitching and leather grain,
// strap ridges, small screw heads with a cross slot. Everything is placed in the model's own
// space from its local box, so no geometry changes.
uniform int role = 0;
uniform vec3 box_center = vec3(0.0);
uniform vec3 box_size = vec3(1.0);
uniform vec4 albedo_color = vec4(1.0);
uniform sampler2D albedo_map;
uniform bool use_albedo_map = false;
uniform vec4 albedo_uv = vec4(1.0, 1.0, 0.0, 0.0);
uniform bool use_vertex_color = false;
uniform float prop_roughness = 1.0;
uniform float prop_metallic = 0.0;
uniform float prop_specular = 0.5;

// The model's scale along its own axes, so that screws keep their size in metres however the
// model is scaled.
vec3 model_scale() {
  return vec3(length(MODEL_MATRIX[0].xyz), length(MODEL_MATRIX[1].xyz), length(MODEL_MATRIX[2].xyz));
}

// Screw heads at 76 % and 53 % of the half extents of the face plane, measured in metres;
// x mask, y factor.
vec2 screws(vec3 local, vec3 n) {
  vec3 scale = model_scale();
  vec3 half_size = box_size * 0.5 * scale;
  vec3 at = (local - box_center) * scale;
  vec2 q = at.xy;
  vec2 h = half_size.xy;
  if (abs(n.y) > 0.55) { q = at.xz; h = half_size.xz; }
  else if (abs(n.x) > 0.55) { q = at.zy; h = half_size.zy; }
  vec2 spot = vec2(sign(q.x) * 0.76 * h.x, sign(q.y) * 0.53 * h.y);
  vec2 d = floor((q - spot) / 0.0008 + 0.5) * 0.0008;
  float radius = clamp(0.045 * 2.0 * min(h.x, h.y), 0.0018, 0.004);
  if (length(d) >= radius) return vec2(0.0, 1.0);
  if (abs(d.x) < 0.0008 || abs(d.y) < 0.0008) return vec2(1.0, 0.52);
  return vec2(1.0, 1.50);
}

float band(float x, float c, float w) { return abs(x - c) < w ? 1.0 : 0.0; }

void fragment() {
  vec3 p = (VERTEX - box_center) / max(box_size * 0.5, vec3(0.00001));
  vec3 n = normalize(NORMAL);
  float h = p.y * 0.5 + 0.5;
  vec4 base = albedo_color;
  if (use_albedo_map) base *= texture(albedo_map, UV * albedo_uv.xy + albedo_uv.zw);
  if (use_vertex_color) base *= COLOR;
  float mask = 0.0;
  float factor = 1.55;
  vec2 horizontal = normalize(vec2(p.x, p.z) + vec2(0.00001));
  float outward = dot(normalize(vec2(n.x, n.z) + vec2(0.00001)), horizontal);
  vec2 screw = vec2(0.0, 1.0);
  if (role == 0) {
    if (abs(n.y) < 0.65 && outward > 0.35 && h > 0.13 && h < 0.83) {
      float rings = max(band(h, 0.27, 0.04), band(h, 0.70, 0.04));
      float turns = atan(p.z, p.x) / 6.2831853 + 0.5;
      float diamond = 2.0 * abs(fract(6.0 * turns) - 0.5) + abs(h - 0.48) / 0.15 < 0.58 ? 1.0 : 0.0;
      mask = max(rings, diamond);
    }
  } else if (role == 1) {
    if (abs(n.y) < 0.58 && abs(p.x) > 0.58 && p.z > -0.15 && p.y < 0.0) {
      mask = max(band(p.z, 0.28, 0.075), band(p.z, 0.67, 0.075));
      screw = screws(VERTEX, n);
    }
  } else if (role == 2) {
    factor = 0.58;
    if (n.z < -0.55 || abs(n.x) > 0.60) {
      mask = (fract(7.0 * p.x + 5.0 * p.z) >= 0.70 && abs(p.y) <= 0.58) ? 1.0 : 0.0;
      screw = screws(VERTEX, n);
    }
  } else if (role == 3) {
    factor = 1.85;
    bool back = p.y < 0.12 && abs(p.x) > 0.22 && n.z < -0.55;
    float ex = (abs(p.x) - 0.48) / 0.17;
    float ey = (p.y + 0.46) / 0.25;
    bool front = n.z > 0.55 && p.z < 0.72 && ex * ex + ey * ey < 1.0;
    if (back || front) mask = fract(13.0 * p.y) >= 0.62 ? 1.0 : 0.0;
    if (back) screw = screws(VERTEX, n);
  } else if (role == 4) {
    float edge = max(abs(p.x), abs(p.z));
    if (n.y < -0.55 || (n.y > 0.75 && edge > 0.94)) {
      mask = (edge > 0.82 && edge < 0.94) ? 1.0 : 0.0;
      if (fract(5.0 * (p.x + p.z)) >= 0.76) mask = max(mask, 0.65);
      screw = screws(VERTEX, n);
    }
  } else if (role == 5) {
    factor = 1.60;
    if (base.r < 0.5 && base.g < 0.5 && base.b < 0.5) {
      float edge = max(abs(p.x), abs(p.z));
      if (edge > 0.77 && edge < 0.92 && fract(14.0 * (p.x + p.z)) >= 0.40) mask = 1.0;
      else if (fract(11.0 * p.x) >= 0.80 && fract(12.0 * p.z) >= 0.80) mask = 0.55;
    }
  } else if (role == 6) {
    factor = 1.32;
    if (abs(n.y) > 0.55) mask = fract(3.0 * (p.x + p.z)) >= 0.73 ? 1.0 : 0.0;
  } else if (role == 7) {
    if (VERTEX.y - box_center.y < -0.010 && abs(VERTEX.z - box_center.z) > 0.018)
      mask = fract(13.0 * p.z) >= 0.72 ? 1.0 : 0.0;
  } else if (role == 8) {
    if (abs(n.y) < 0.55 && outward > 0.20) {
      mask = abs(p.y) < 0.065 ? 1.0 : 0.0;
      screw = screws(VERTEX, n);
    }
  }
  if (screw.x > 0.5) {
    mask = 1.0;
    factor = screw.y;
  }
  if (mask < 0.01 || base.a < 0.5) discard;
  ALBEDO = clamp(base.rgb * factor, 0.0, 1.0);
  ROUGHNESS = prop_roughness;
  METALLIC = prop_metallic;
  SPECULAR = prop_specular;
  ALPHA = base.a * mask * 0.88;
}
