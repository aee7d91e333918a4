// A printed sheet laid over a paper prop as its last drawing pass. The print spans the mesh's
// own box: on the face that looks up (a sheet on a table), or, with `wall_face`, on the face
// that looks forward (a sheet on a wall). Elsewhere it draws nothing.
uniform sampler2D print_texture;
uniform vec3 bounds_min = vec3(0.0);
uniform vec3 bounds_size = vec3(1.0);
uniform bool wall_face = false;
uniform bool side_edges = false;

void fragment() {
  vec3 q = clamp((VERTEX - bounds_min) / max(bounds_size, vec3(0.00001)), 0.0, 1.0);
  vec2 uv = vec2(q.x, q.z);
  bool on_face = NORMAL.y > 0.5;
  if (side_edges) {
    uv = vec2(abs(NORMAL.x) > abs(NORMAL.z) ? q.z : q.x, 1.0 - q.y);
    on_face = abs(NORMAL.y) < 0.5;
  } else if (wall_face) {
    uv = vec2(q.x, 1.0 - q.y);
    on_face = NORMAL.z > 0.5;
  }
  vec4 texel = texture(print_texture, uv);
  ALBEDO = texel.rgb;
  ALPHA = on_face ? texel.a : 0.0;
}
