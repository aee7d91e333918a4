#include "engine/render/render_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/trigonometric.hpp>

#include "engine/render/mesh_lod.h"
#include "engine/scene/offscreen_view.h"

namespace yt {

glm::vec3 srgb_to_linear(Color c) {
  auto f = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return {f(c.r), f(c.g), f(c.b)};
}

namespace {

// Average screen area of a triangle (over the whole surface) at or under which a surface is
// lit per vertex. Diffuse light and the broad highlight of a rough surface change slowly over
// a finely divided surface, whose normals turn by a few degrees from corner to corner (a
// closed surface of n triangles: about sqrt(4 pi / n) radians), so such a surface is lit at
// its corners over larger triangles than a coarse one or a sharp highlight allow.
constexpr float kDensePixelsPerTriangle = 64.0f;
constexpr float kDensePixelsPerTriangleBroadLight = 256.0f;
constexpr size_t kFinelyDividedTriangles = 256;

bool box_outside_planes(const Aabb& box, const std::array<Plane, 6>& planes) {
  for (const Plane& p : planes) {
    // The corner furthest along -normal (most inside); if even it is outside, all are.
    glm::vec3 v = box.position;
    for (int a = 0; a < 3; ++a)
      if (p.normal[a] < 0) v[a] += box.size[a];
    if (p.distance(v) > 0) return true;
  }
  return false;
}

float distance_to_box(glm::vec3 p, const Aabb& box) {
  const glm::vec3 q = glm::clamp(p, box.position, box.end());
  return glm::length(q - p);
}

void hash_mix(std::uint64_t* h, const void* data, size_t n) {
  const auto* b = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) *h = (*h ^ b[i]) * 1099511628211ull;
}

bool casts_with(const Material* m) {
  if (!m) return true;
  if (auto* s = dynamic_cast<const StandardMaterial*>(m)) return s->transparency != Transparency::alpha;
  if (auto* s = dynamic_cast<const ShaderMaterial*>(m)) return s->transparency != Transparency::alpha;
  return true;
}

// Levels of detail keep positions and normals only: a material that maps a texture, paints
// vertex colours or runs the game's own shader would show the simplified surface.
bool needs_full_detail(const Material* m) {
  if (!m) return false;
  if (auto* s = dynamic_cast<const StandardMaterial*>(m)) return s->has_albedo_texture() || s->vertex_color_as_albedo;
  return true;
}

// A highlight that per-vertex lighting would blur or lose: a glossy surface, or any highlight
// on a textured one (its per-vertex variant carries no highlight).
bool sharp_highlight(const Material* m) {
  auto* s = dynamic_cast<const StandardMaterial*>(m);
  if (!s || s->shading == Shading::unshaded || s->specular <= 0 || s->roughness >= 0.98f) return false;
  return s->roughness < 0.5f || s->has_albedo_texture();
}

bool material_transparent(const Material* m) {
  if (auto* s = dynamic_cast<const StandardMaterial*>(m)) return s->transparency == Transparency::alpha;
  if (auto* s = dynamic_cast<const ShaderMaterial*>(m)) return s->transparency == Transparency::alpha;
  return false;
}

struct Walker {
  const Camera3D& camera;
  RenderList& out;
  const ImageSizeFn& image_size;
  std::array<Plane, 6> planes;
  glm::mat4 camera_transform;
  glm::vec3 camera_forward;
  float focal_px = 1.0f;  // pixels per unit of (size / depth)
  bool caster_bounds_set = false;

  void add_caster(ShadowCaster c) {
    out.caster_bounds = caster_bounds_set ? out.caster_bounds.merged(c.world_box) : c.world_box;
    caster_bounds_set = true;
    hash_mix(&out.caster_signature, &c.model, sizeof(c.model));
    // Shadow maps hold the casters' geometry only, so a room built again alike (new meshes of
    // the same numbers) keeps its shadows, and a mesh edited in place changes them. Quads are
    // not drawn into shadow maps.
    const std::uint64_t geometry = c.mesh ? c.mesh->content_hash() : 0;
    hash_mix(&out.caster_signature, &geometry, sizeof(geometry));
    hash_mix(&out.caster_signature, &c.surface, sizeof(c.surface));
    out.casters.push_back(std::move(c));
  }

  void add_light(Light3D& l) {
    if (static_cast<int>(out.lights.size()) >= kMaxLightsPerView || l.energy <= 0) return;
    LightItem item;
    item.node = &l;
    const glm::mat4& g = l.global_transform();
    item.position = glm::vec3(g[3]);
    item.direction = -glm::normalize(glm::vec3(g[2]));
    item.color = srgb_to_linear(l.color) * l.energy;
    item.shadow = l.shadow;
    item.shadow_bias = l.shadow_bias;
    item.shadow_normal_bias = l.shadow_normal_bias;
    if (auto* o = dynamic_cast<OmniLight3D*>(&l)) {
      item.kind = LightItem::Kind::omni;
      item.range = o->range;
      item.attenuation = o->attenuation;
    } else if (auto* s = dynamic_cast<SpotLight3D*>(&l)) {
      item.kind = LightItem::Kind::spot;
      item.range = s->range;
      item.attenuation = s->attenuation;
      item.spot_cos = std::cos(glm::radians(std::clamp(s->angle_degrees, 0.0f, 89.9f)));
      item.spot_attenuation = s->angle_attenuation;
    } else {
      item.kind = LightItem::Kind::directional;
    }
    out.lights.push_back(item);
  }

  void add_geometry(GeometryInstance3D& g) {
    ++out.stats.instances;
    if (auto* m = dynamic_cast<MeshInstance3D*>(&g)) {
      add_mesh(*m);
      return;
    }
    auto* q = dynamic_cast<SpriteBase3D*>(&g);
    if (!q) return;
    DrawItem item;
    item.node = &g;
    float w = 0, h = 0;
    if (auto* s = dynamic_cast<Sprite3D*>(q)) {
      item.kind = DrawItem::Kind::sprite;
      glm::ivec2 size = s->image ? glm::ivec2(s->image->width, s->image->height) : s->texture_size;
      if (!s->image && size.x <= 0 && !s->texture.empty() && image_size) {
        size = image_size(s->texture);
        s->texture_size = size;
      }
      if (size.x <= 0 || size.y <= 0) return;
      const glm::vec4 r = s->shown_rect();
      w = r.z;
      h = r.w;
      item.uv_rect = {r.x / size.x, r.y / size.y, r.z / size.x, r.w / size.y};
    } else if (auto* l = dynamic_cast<Label3D*>(q)) {
      item.kind = DrawItem::Kind::label;
      auto img = l->text_image();
      if (!img || img->empty()) return;
      w = static_cast<float>(img->width);
      h = static_cast<float>(img->height);
    }
    if (w <= 0 || h <= 0) return;
    if (q->look.flip_h) {
      item.uv_rect.x += item.uv_rect.z;
      item.uv_rect.z = -item.uv_rect.z;
    }
    if (q->look.flip_v) {
      item.uv_rect.y += item.uv_rect.w;
      item.uv_rect.w = -item.uv_rect.w;
    }
    item.model = quad_model_matrix(*q, w, h, camera_transform);
    const Aabb box = Aabb{glm::vec3(0), glm::vec3(1, 1, 0)}.transformed(item.model);
    item.transparent = q->look.alpha_cut == AlphaCut::disabled && q->look.transparent;
    if (g.cast_shadow && !item.transparent && q->look.billboard == Billboard::disabled) {
      ShadowCaster c;
      c.node = &g;
      c.quad = item;
      c.model = item.model;
      c.world_box = box;
      add_caster(std::move(c));
    }
    if (box_outside_planes(box, planes)) {
      ++out.stats.culled;
      return;
    }
    item.depth = glm::dot(box.center() - out.camera_position, camera_forward);
    if (q->look.shaded) pick_lights(box, &item);
    (item.transparent ? out.transparent : out.opaque).push_back(item);
  }

  void add_mesh(MeshInstance3D& m) {
    if (!m.mesh || m.mesh->surfaces.empty()) return;
    const glm::mat4& model = m.global_transform();
    const Aabb box = m.mesh->aabb().transformed(model);
    if (m.cast_shadow) {
      for (size_t i = 0; i < m.mesh->surfaces.size(); ++i) {
        const Material* mat = m.active_material(i).get();
        if (!casts_with(mat)) continue;
        ShadowCaster c;
        c.mesh = m.mesh.get();
        c.surface = i;
        c.material = mat;
        c.node = &m;
        c.model = model;
        c.world_box = box;
        add_caster(std::move(c));
      }
    }
    if (box_outside_planes(box, planes)) {
      ++out.stats.culled;
      return;
    }
    DrawItem base;
    base.kind = DrawItem::Kind::mesh;
    base.node = &m;
    base.mesh = m.mesh.get();
    base.model = model;
    base.depth = glm::dot(box.center() - out.camera_position, camera_forward);
    pick_lights(box, &base);
    const float radius = glm::length(box.size) * 0.5f;
    base.lod_distance = base.depth - radius;
    base.lod_scale = max_axis_scale(model);
    // Screen area of the mesh's bounding sphere, to tell dense meshes: those whose triangles
    // cover few pixels on average (half as many for the half that faces the eye). Lit per
    // vertex, such a surface looks the same as lit per pixel, while each pixel costs a small
    // part of the per-pixel lighting.
    const float radius_px = radius / std::max(base.depth, 0.05f) * focal_px;
    const float area_px = 3.14159f * radius_px * radius_px;
    base.screen_area = area_px;
    for (size_t i = 0; i < m.mesh->surfaces.size(); ++i) {
      DrawItem item = base;
      item.surface = i;
      const size_t triangles = m.mesh->surfaces[i].triangle_count();
      const bool broad_light = triangles >= kFinelyDividedTriangles && !sharp_highlight(m.active_material(i).get());
      const float per_triangle = broad_light ? kDensePixelsPerTriangleBroadLight : kDensePixelsPerTriangle;
      item.dense = static_cast<float>(triangles) > area_px / per_triangle;
      // Every pass of a surface draws the same triangles, or the blended ones fight the depth.
      int passes = 0;
      for (const Material* mat = m.active_material(i).get(); passes == 0 || mat; ++passes) {
        item.full_detail = item.full_detail || needs_full_detail(mat);
        if (!mat || passes > 8) break;
        mat = mat->next_pass.get();
      }
      // A material and each of its next passes are drawn in order, the passes blended.
      int pass = 0;
      for (const Material* mat = m.active_material(i).get(); pass == 0 || mat; ++pass) {
        item.material = mat;
        item.transparent = pass > 0 || material_transparent(mat);
        (item.transparent ? out.transparent : out.opaque).push_back(item);
        if (!mat || pass > 8) break;
        mat = mat->next_pass.get();
      }
    }
  }

  void pick_lights(const Aabb& box, DrawItem* item) {
    struct Candidate {
      float weight;
      int index;
    };
    Candidate c[kMaxLightsPerView];
    int n = 0;
    for (int i = 0; i < static_cast<int>(out.lights.size()); ++i) {
      const LightItem& l = out.lights[i];
      float weight = 1e9f;  // directional lights always win a place
      if (l.kind != LightItem::Kind::directional) {
        const float d = distance_to_box(l.position, box);
        if (d >= l.range) continue;
        const glm::vec3 col = l.color;
        weight = (col.r + col.g + col.b) * (1.0f - d / l.range);
      }
      c[n++] = {weight, i};
    }
    if (n > kMaxLightsPerObject) {
      std::partial_sort(c, c + kMaxLightsPerObject, c + n,
                        [](const Candidate& a, const Candidate& b) { return a.weight > b.weight; });
      n = kMaxLightsPerObject;
    }
    item->light_count = n;
    for (int i = 0; i < n; ++i) item->lights[i] = static_cast<std::uint8_t>(c[i].index);
  }
};

// Pre-order walk over the visible 3D nodes under `node` (itself included), not entering
// hidden subtrees or nested off-screen views.
template <class Fn>
void walk(Node& node, const Fn& fn, bool top = true) {
  if (auto* n3 = dynamic_cast<Node3D*>(&node)) {
    if (!n3->visible()) return;
    fn(*n3);
  } else if (!top && dynamic_cast<OffscreenView*>(&node)) {
    return;
  }
  for (const auto& c : node.children()) walk(*c, fn, false);
}

}  // namespace

glm::mat4 quad_model_matrix(const SpriteBase3D& quad, float w, float h, const glm::mat4& camera_transform) {
  const Aabb box = quad_local_box(quad.look, w, h);
  glm::mat4 local(1.0f);
  local[0][0] = box.size.x;
  local[1][1] = box.size.y;
  local[3] = glm::vec4(box.position.x, box.position.y, 0, 1);
  glm::mat4 g = quad.global_transform();
  if (quad.look.billboard != Billboard::disabled) {
    const glm::vec3 s(glm::length(glm::vec3(g[0])), glm::length(glm::vec3(g[1])), glm::length(glm::vec3(g[2])));
    glm::vec3 x, y, z;
    if (quad.look.billboard == Billboard::enabled) {
      x = glm::vec3(camera_transform[0]);
      y = glm::vec3(camera_transform[1]);
      z = glm::vec3(camera_transform[2]);
    } else {
      // Turn about the world's up axis only, facing the camera's position.
      glm::vec3 to = glm::vec3(camera_transform[3]) - glm::vec3(g[3]);
      to.y = 0;
      z = glm::length(to) > 1e-6f ? glm::normalize(to) : glm::vec3(0, 0, 1);
      y = glm::vec3(0, 1, 0);
      x = glm::cross(y, z);
    }
    g[0] = glm::vec4(x * s.x, 0);
    g[1] = glm::vec4(y * s.y, 0);
    g[2] = glm::vec4(z * s.z, 0);
  }
  return g * local;
}

void build_render_list(Node& root, const Camera3D& camera, RenderList* out, const ImageSizeFn& image_size) {
  out->lights.clear();
  out->opaque.clear();
  out->transparent.clear();
  out->casters.clear();
  out->caster_bounds = Aabb{};
  out->caster_signature = 1469598103934665603ull;
  out->has_environment = false;
  out->environment = Environment{};
  out->stats = RenderStats{};
  out->view = camera.view_matrix();
  out->projection = camera.projection_matrix();
  const glm::mat4 ct = camera.camera_transform();
  out->camera_position = glm::vec3(ct[3]);
  out->view_height = camera.viewport_size.y;

  Walker w{camera, *out, image_size, camera.frustum_planes(), ct, -glm::vec3(ct[2])};
  w.focal_px = out->projection[1][1] * camera.viewport_size.y * 0.5f;
  if (auto* r3 = dynamic_cast<Node3D*>(&root); r3 && !r3->visible()) return;  // shows nothing
  // Lights first, so that every object can choose among all of them.
  walk(root, [&](Node3D& n) {
    if (auto* l = dynamic_cast<Light3D*>(&n)) w.add_light(*l);
  });
  walk(root, [&](Node3D& n) {
    if (auto* g = dynamic_cast<GeometryInstance3D*>(&n)) {
      w.add_geometry(*g);
    } else if (auto* e = dynamic_cast<WorldEnvironment*>(&n); e && !out->has_environment) {
      out->environment = e->environment;
      out->has_environment = true;
    }
  });

  std::stable_sort(out->opaque.begin(), out->opaque.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
  std::stable_sort(out->transparent.begin(), out->transparent.end(), [](const DrawItem& a, const DrawItem& b) {
    const int pa = a.material ? a.material->render_priority : 0;
    const int pb = b.material ? b.material->render_priority : 0;
    if (pa != pb) return pa < pb;
    return a.depth > b.depth;
  });
  out->stats.draws = static_cast<int>(out->opaque.size() + out->transparent.size());
}

}  // namespace yt
