/*
 * Draws the 3D content of an off-screen view into a texture with OpenGL and keeps what later
 * frames can reuse: meshes, textures, linked programs, shadow maps, light atlases and the finished
 * picture. render() drives a frame in a fixed order: build the render list, refresh shadow maps,
 * fill the view-wide values, prepare the draws, and compare a hash of everything with the last
 * picture. On a mismatch it bakes, draws opaque and then blended items, and restores GL state.
 * Impl holds the caches and the per-frame state that prepare(), bake() and draw_item() read, so
 * these work only once render() has filled it.
 */
#include "engine/render/gl_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <regex>
#include <set>
#include <tuple>
#include <type_traits>
#include <variant>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/frame_hash.h"
#include "engine/render/light_atlas.h"
#include "engine/render/mesh_lod.h"
#include "engine/render/shaders3d.h"

namespace yt {

namespace {

using namespace shaders3d;

// The GPU copy of one Mesh, kept in Impl::meshes under the mesh's address. A freed address can
// come back with a different mesh, so `owner` and `version` let gpu_mesh tell whether the buffers
// still belong to what lives there now.
struct GpuMesh {
  std::weak_ptr<const Mesh> owner;
  std::uint64_t version = 0;
  struct Surface {
    gl::VertexArray vao;
    gl::Buffer vertices;
    gl::Buffer indices;
    // Indices of level 0, or vertices when the surface has no index buffer. prepare() drops a
    // surface whose count is 0.
    GLsizei count = 0;
    bool indexed = false;
    // Index ranges of the full surface (level 0) and its simplified levels; one level over
    // the whole vertex list for surfaces drawn without indices.
    std::vector<LodLevel> levels;
    // The levels' facing clusters (indexed surfaces that share their vertices).
    std::vector<FacingCluster> clusters;
    // Every triangle lies flat on a face of `box` (local), so its light can be baked.
    bool box_faces = false;
    Aabb box;
  };
  std::vector<Surface> surfaces;
};

// One interleaved vertex of 12 + 12 + 8 + 4 = 36 bytes, feeding attributes 0 to 3 as
// upload_surface declares them. Offsets follow the struct through offsetof, but a changed element
// type or component count also needs its glVertexAttribPointer call changed.
struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
  std::uint8_t color[4];
};

// Clamps before scaling, so bright colours saturate instead of wrapping round: 0.5 gives 127.5,
// rounded to 128, and 1.7 gives 255.
std::uint8_t to_byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Builds the vertex and index arrays on the CPU, then a vertex array with its buffers. A surface
// with a normal for each position keeps its vertices, and gets simplified levels and facing
// clusters if it shares them; other surfaces are unrolled into flat-shaded triangles. Needs a
// current GL context and leaves no vertex array bound.
GpuMesh::Surface upload_surface(const MeshSurface& s) {
  GpuMesh::Surface out;
  std::vector<Vertex> verts;
  std::vector<std::uint32_t> idx;
  // Missing texture coordinates become 0 and missing colours white, so shorter arrays are
  // accepted. The position is read without a check: callers pass only indices below
  // s.positions.size().
  auto vertex = [&](size_t i, glm::vec3 n) {
    Vertex v{};
    const glm::vec3 p = s.positions[i];
    v.position[0] = p.x;
    v.position[1] = p.y;
    v.position[2] = p.z;
    v.normal[0] = n.x;
    v.normal[1] = n.y;
    v.normal[2] = n.z;
    const glm::vec2 uv = i < s.uvs.size() ? s.uvs[i] : glm::vec2(0);
    v.uv[0] = uv.x;
    v.uv[1] = uv.y;
    const Color c = i < s.colors.size() ? s.colors[i] : Color(1, 1, 1, 1);
    v.color[0] = to_byte(c.r);
    v.color[1] = to_byte(c.g);
    v.color[2] = to_byte(c.b);
    v.color[3] = to_byte(c.a);
    return v;
  };
  // A normal list of any other length than the positions counts as no normals at all, and the
  // surface is shaded flat.
  const bool has_normals = s.normals.size() == s.positions.size();
  if (has_normals) {
    verts.reserve(s.positions.size());
    for (size_t i = 0; i < s.positions.size(); ++i) verts.push_back(vertex(i, s.normals[i]));
    if (surface_shares_vertices(s)) {
      LodOptions options;
      options.facing_clusters = true;
      // The levels and clusters are ranges into lods.indices, which replaces the mesh's own index
      // list. All three must come from the same result, or draws would read the wrong triangles.
      SurfaceLods lods = build_surface_lods(s.positions, s.indices, options);
      idx = std::move(lods.indices);
      out.levels = std::move(lods.levels);
      out.clusters = std::move(lods.clusters);
    }
    out.indexed = !s.indices.empty();
  } else {
    // No normals: every triangle gets its own flat normal, so vertices are not shared.
    const size_t n = s.indices.empty() ? s.positions.size() : s.indices.size();
    // The bound drops an incomplete triangle at the end: with n = 8 the loop runs for t = 0 and 3
    // and leaves the last two entries out.
    for (size_t t = 0; t + 2 < n; t += 3) {
      size_t k[3];
      bool ok = true;
      for (int j = 0; j < 3; ++j) {
        k[j] = s.indices.empty() ? t + j : s.indices[t + j];
        ok = ok && k[j] < s.positions.size();
      }
      // One index outside the positions drops its whole triangle; the neighbouring triangles stay
      // as they are.
      if (!ok) continue;
      glm::vec3 fn = glm::cross(s.positions[k[1]] - s.positions[k[0]], s.positions[k[2]] - s.positions[k[0]]);
      // A triangle without area has a zero cross product, and normalising that would give NaN. It
      // gets an upward normal instead.
      fn = glm::length(fn) > 0 ? glm::normalize(fn) : glm::vec3(0, 1, 0);
      for (int j = 0; j < 3; ++j) verts.push_back(vertex(k[j], fn));
    }
    out.indexed = false;
  }
  out.box_faces = lies_on_box_faces(s, &out.box);
  out.count = static_cast<GLsizei>(out.indexed ? out.levels[0].count : verts.size());
  // Level selection then works the same for geometry without indices: there is one level to
  // choose, with no error.
  if (!out.indexed) out.levels = {LodLevel{0, static_cast<std::uint32_t>(out.count), 0.0f}};
  out.vao = gl::make_vertex_array();
  out.vertices = gl::make_buffer();
  glBindVertexArray(out.vao.id());
  // glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at the moment of the call,
  // so this bind has to come before the attribute setup.
  glBindBuffer(GL_ARRAY_BUFFER, out.vertices.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  // GL_TRUE maps the bytes back to 0..1, undoing to_byte: 255 reaches the shader as 1.0.
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
  if (out.indexed) {
    out.indices = gl::make_buffer();
    // The element buffer binding is stored in the vertex array, so it is made while that array is
    // bound. Draws then need to bind only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, out.indices.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
  }
  // Unbound at once, so that an element buffer bound later for another surface does not replace
  // the one recorded here.
  glBindVertexArray(0);
  return out;
}

// A linked program with the locations of the uniforms the renderer may set. A variant that lacks
// one has -1 there, which glUniform calls ignore, so the upload code can serve the variants
// without asking which uniforms each has.
struct SurfaceProgram {
  gl::Program program;
  GLint model, view_projection, normal_matrix, uv_transform;
  GLint albedo, texture, alpha_scissor, emission, ambient, camera_position, roughness, metallic, specular;
  GLint exposure, white_factor, double_sided, lod_error;
  GLint light_position, light_direction, light_color, light_params, light_shadow;
  GLint shadow_matrix, shadow_offsets, cube_light, cube_texel;
  GLint shadow2d[2], shadowcube[2];
  GLint atlas_tiles, atlas_box_min, atlas_box_size, atlas_size, atlas_side, atlas_tile, atlas_face, light_atlas;
  // Stays -1 unless a game shader uses the TIME uniform. From 0 up, hash_draw refuses to keep the
  // picture, since it changes with each frame.
  GLint time = -1;
  // A shader of the game's own that leaves positions and normals as they are: its light can
  // be baked (the light of a point depends on nothing it computes).
  bool bakeable = false;
  // The Impl::frame whose view-wide uniforms this program holds. render() raises the counter
  // before drawing, so the first frame is 1 and 0 means nothing was uploaded yet.
  std::uint64_t frame_uploaded = 0;
  // Shader materials: where each named parameter goes, and sampler units by name.
  std::map<std::string, GLint> param_locations;
  // Holds those entries of param_locations that are 2D samplers and were given a texture unit by
  // link(); set_params binds a texture for them instead of setting a value.
  std::map<std::string, int> sampler_units;
  std::map<std::string, GLenum> param_types;
  // Tells custom_program whether the address in its key still stands for the shader this was
  // compiled from, and purge() when the program can go.
  std::weak_ptr<const Shader> shader;
};

// A depth texture with its framebuffer, and the values the surface shader needs to look it up.
// Directional and spot lights use the planar kind, filled by render_planar with `matrix`; omni
// lights use the cube kind, filled by render_cube with `cube_light`.
struct ShadowMap {
  enum class Kind { none, planar, cube };
  Kind kind = Kind::none;
  gl::Texture texture;
  gl::Framebuffer fbo;
  int size = 0;
  glm::mat4 matrix{1.0f};  // world -> [0,1] shadow texture space (planar)
  // The light's position in xyz and its range in w, as render_cube sets them.
  glm::vec4 cube_light{0.0f};
  float normal_offset = 0;  // metres (planar) or metres per metre of distance (cube)
};

// The light atlas of one surface of a still mesh (light_atlas.h), kept per view, whose shadow
// maps it reads.
struct LightBake {
  std::uint64_t key = 0;  // of everything the atlas was baked from
  bool baked = false;
  // The frame that last chose this atlas for a draw. purge() drops atlases by it, and adopt_bake
  // uses it to tell abandoned atlases from those in use.
  std::uint64_t last_used = 0;
  LightAtlasLayout layout;
  Aabb box;
  // The size the texture was allocated with. choose_bake may change `layout` later, and bake()
  // allocates anew when the two differ.
  glm::ivec2 texture_size{0};
  gl::Texture texture;
  gl::Framebuffer fbo;
};

// What a view keeps between frames: its picture and depth buffer, up to two planar and two cube
// shadow maps, and its light atlases. It is stored under the view's address, and `lifetime` tells
// a new view at a reused address from the old one.
struct ViewTarget {
  std::weak_ptr<const void> lifetime;
  gl::Framebuffer fbo;
  gl::Texture color;
  gl::Renderbuffer depth;
  glm::ivec2 size{0};
  ShadowMap planar[2];
  ShadowMap cube[2];
  // The signature and generation the shadow maps were last drawn at; both must match for render()
  // to use the maps again. The generation starts at 0 here and at 1 in Impl, so a new target draws
  // its maps on its first frame.
  std::uint64_t shadow_signature = 0;
  std::uint64_t shadow_generation = 0;
  // The picture in `color`: the hash of everything that made it, kept to skip drawing it again.
  bool picture_valid = false;
  std::uint64_t picture_hash = 0;
  // Counts that belong to the kept picture, reported again in the statistics of a frame that draws
  // nothing.
  std::uint64_t picture_triangles = 0;
  std::uint64_t picture_triangles_turned_away = 0;
  // By mesh instance, surface and material: each pass of a surface bakes what its own shader
  // needs (its light or its lit colour). A room built again has new instances; they take over
  // the atlases of the old ones baked from the same everything (adopt_bake).
  std::map<std::tuple<const void*, size_t, const void*>, LightBake> bakes;
};

struct ImageTexture {
  std::weak_ptr<const Image> owner;
  std::unique_ptr<Texture2D> texture;
};

// The drawing state of one surface: shader features and fixed-function settings.
struct SurfaceLook {
  std::uint32_t features = kLit;
  glm::vec4 albedo{1.0f};  // linear
  glm::vec3 emission{0.0f};
  float alpha_scissor = 0.5f;
  float roughness = 1.0f, metallic = 0.0f, specular = 0.5f;
  CullMode cull = CullMode::back;
  bool depth_test = true;
  bool blend = false;
  Filter filter = Filter::linear;
  bool repeat = true;
  // 0 means no texture; draw_item then binds the white one.
  GLuint texture = 0;
  // Scale in xy and offset in zw, so the default leaves texture coordinates as they are.
  glm::vec4 uv_transform{1, 1, 0, 0};
  // Set for shader materials only. It points at the item's own material, so a look must not
  // outlive the render list it was made from.
  const ShaderMaterial* custom = nullptr;
};

// One draw, ready to submit: its look, shader variant and uploaded geometry.
struct PreparedDraw {
  // The pointers here are borrowed: from the render list, the mesh and program caches, and the
  // target's bakes. They hold for the frame because purge() runs before the first draw is prepared
  // and adopt_bake erases no atlas already chosen in this frame.
  const DrawItem* item = nullptr;
  SurfaceLook look;
  std::uint32_t features = 0;
  SurfaceProgram* program = nullptr;
  const GpuMesh::Surface* surface = nullptr;
  LodLevel level;  // the index range drawn
  // The object's lights (indices into the view's), ordered directional, omni, spot as the
  // shader variant expects them.
  std::array<std::uint8_t, kMaxLightsPerObject> lights{};
  int light_count = 0;
  // Drawn with its baked light: the atlas, whether it is baked anew this frame, and the
  // features (lights and shadows) it is baked with.
  LightBake* bake = nullptr;
  bool bake_now = false;
  std::uint64_t bake_key = 0;
  std::uint32_t bake_features = 0;
};

// The lights of a draw ordered by kind, and how many of each kind lead.
struct LightOrder {
  // Omni lights are not counted, as they are the rest: an item with 4 lights, 2 of them
  // directional and 1 spot, has 1 omni light.
  int directional = 0;
  int spot = 0;
};
// Goes through the item's lights once per kind, so lights of one kind keep their order. If lights
// 4, 0, 2, 1 are spot, directional, omni, directional, `out` becomes 0, 1, 2, 4 with 2 directional
// and 1 spot. The item's light_count must not exceed kMaxLightsPerObject, the size of `out`.
LightOrder order_lights_by_kind(const DrawItem& item, const std::vector<LightItem>& view_lights,
                                std::array<std::uint8_t, kMaxLightsPerObject>* out) {
  LightOrder order;
  int n = 0;
  for (LightItem::Kind kind : {LightItem::Kind::directional, LightItem::Kind::omni, LightItem::Kind::spot}) {
    for (int i = 0; i < item.light_count; ++i) {
      if (view_lights[item.lights[i]].kind != kind) continue;
      (*out)[n++] = item.lights[i];
      if (kind == LightItem::Kind::directional) ++order.directional;
      if (kind == LightItem::Kind::spot) ++order.spot;
    }
  }
  return order;
}

}  // namespace

// The renderer's caches, GL objects and per-frame state. Caches keyed by an object's address also
// hold a weak pointer to it, because an address alone cannot tell an object from its successor.
// init() must run before the first frame.
struct GlRenderer::Impl {
  explicit Impl(const ResourceRoots& roots) : textures(roots) {}

  TextureCache textures;
  // purge() leaves these alone, so a texture loaded by path stays for the life of the renderer.
  std::unordered_map<std::string, std::shared_ptr<Texture2D>> texture_by_path;
  std::unordered_map<const Image*, ImageTexture> image_textures;
  std::unordered_map<const Mesh*, GpuMesh> meshes;
  std::map<std::uint32_t, std::unique_ptr<SurfaceProgram>> programs;
  std::map<std::pair<const Shader*, std::uint32_t>, std::unique_ptr<SurfaceProgram>> custom_programs;
  std::map<std::uint32_t, std::unique_ptr<SurfaceProgram>> bake_programs;
  bool bake_light = true;
  std::set<const Shader*> reported_shaders;
  std::map<const OffscreenView*, std::unique_ptr<ViewTarget>> targets;
  gl::Program depth_program, distance_program;
  GLint depth_model = -1, depth_vp = -1, dist_model = -1, dist_vp = -1, dist_light = -1;
  gl::Sampler samplers[4];  // [nearest/linear][clamp/repeat]
  std::shared_ptr<Mesh> unit_quad;
  gl::Texture white;
  gl::VertexArray bake_vao;  // bakes draw without vertex data
  // Raised once for each view that render() draws or keeps, so two views add two per round. Each
  // view's pass thus has its own number, which makes frame_uploaded send a shared program the
  // camera and lights of the view being drawn.
  std::uint64_t frame = 0;
  // Raised when shadows_dirty_ is set; a target holding an older number draws its shadow maps
  // again.
  std::uint64_t shadow_generation = 1;
  // Raised by every upload of a texture, a mesh or a view target: a picture drawn after one
  // may differ even when every id and pointer it uses is the same as before.
  std::uint64_t uploads = 0;
  std::vector<PreparedDraw> prepared;
  int frames_since_purge = 0;
  static constexpr std::uint32_t kTrianglesPerSubmission = 6000;
  // Texels of a light atlas: near the eye about as fine as the shadow maps' edges there, so
  // the baked light looks like the light summed per pixel; coarser with distance, as the
  // pixels and the shadow maps' texels are (steps of a half octave, up to four times as big).
  static constexpr float kBakeTexelMetres = 0.008f;
  static constexpr float kBakeTexelDistance = 2.0f;  // metres to which the finest texels reach
  static constexpr int kBakeMaxSide = 2048;
  // The last of units 0 to 15, the sixteen GL 3.3 guarantees a fragment shader. Unit 0 holds the
  // surface texture, 1 and 2 the planar maps, 3 and 4 the cube maps, which leaves 5 to 14 for up
  // to ten samplers of a game shader.
  static constexpr int kLightAtlasUnit = 15;
  // Smaller surfaces are lit per pixel: their few pixels cost less than a bake (each one
  // switches the rasteriser to its own target).
  static constexpr float kBakeMinPixels = 3000.0f;
  std::uint32_t unflushed_triangles = 0;
  // The index ranges of the draw being made, kept between draws.
  std::vector<IndexRange> ranges;
  std::vector<GLsizei> range_counts;
  std::vector<const void*> range_offsets;

  // Per-frame view data.
  glm::mat4 view_projection{1.0f};
  // Feature bits common to the view's draws, the shadow maps in use and the tone mapping;
  // prepare() merges them into each item's own.
  std::uint32_t view_features = 0;
  glm::vec3 ambient{0.0f};
  // Four floats per light of the view in each array, so light i starts at i * 4. fill_light_data
  // writes them, and upload_lights and bake_key read them.
  std::vector<float> light_position, light_direction, light_color, light_params, light_shadow;
  std::vector<int> slots;  // shadow slot of each light of the view (-1: none)
  // Set while render() works on a view and null outside it; choose_bake and upload_view_uniforms
  // reach the shadow maps and atlases through it.
  ViewTarget* target = nullptr;

  // Creates the shadow programs, samplers, unit quad and white texture that the frames rely on. A
  // shadow shader that does not compile is logged and does not stop the renderer from starting.
  void init() {
    std::string error;
    depth_program = gl::make_program(kDepthVertex, kDepthFragment, &error);
    if (!depth_program) log::error("shadow shader: " + error);
    distance_program = gl::make_program(kDistanceVertex, kDistanceFragment, &error);
    if (!distance_program) log::error("omni shadow shader: " + error);
    depth_model = glGetUniformLocation(depth_program.id(), "u_model");
    depth_vp = glGetUniformLocation(depth_program.id(), "u_view_projection");
    dist_model = glGetUniformLocation(distance_program.id(), "u_model");
    dist_vp = glGetUniformLocation(distance_program.id(), "u_view_projection");
    dist_light = glGetUniformLocation(distance_program.id(), "u_light");
    // The index is made of two bits, 2 for linear and 1 for repeat, and sampler() computes the
    // same sum: 3 is linear and repeating, 0 nearest and clamped.
    for (int i = 0; i < 4; ++i) {
      samplers[i] = gl::make_sampler();
      const GLint f = (i & 2) ? GL_LINEAR : GL_NEAREST;
      const GLint w = (i & 1) ? GL_REPEAT : GL_CLAMP_TO_EDGE;
      glSamplerParameteri(samplers[i].id(), GL_TEXTURE_MIN_FILTER, f);
      glSamplerParameteri(samplers[i].id(), GL_TEXTURE_MAG_FILTER, f);
      glSamplerParameteri(samplers[i].id(), GL_TEXTURE_WRAP_S, w);
      glSamplerParameteri(samplers[i].id(), GL_TEXTURE_WRAP_T, w);
    }
    // A unit square in XY from (0,0) to (1,1); v runs downward like image rows.
    unit_quad = std::make_shared<Mesh>();
    MeshSurface s;
    s.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    s.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    s.uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    // Both triangles run counter-clockwise seen from +Z, in agreement with the normals and the
    // glFrontFace(GL_CCW) of render(). Turned round, quads with back-face culling would vanish
    // when seen from the front.
    s.indices = {0, 1, 2, 0, 2, 3};
    unit_quad->surfaces.push_back(std::move(s));
    // A core-profile context refuses to draw with no vertex array bound, even when the shader
    // reads no attributes, so bakes bind this empty one.
    bake_vao = gl::make_vertex_array();
    white = gl::make_texture();
    const std::uint8_t px[4] = {255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, white.id());
    // There is a single mip level and no filter is set, while GL's default minifying filter
    // expects mipmaps. The texture is therefore sampled through a sampler object, as draw_item and
    // set_params arrange.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glBindTexture(GL_TEXTURE_2D, 0);
  }

  GLuint sampler(Filter f, bool repeat) const {
    return samplers[(f == Filter::linear ? 2 : 0) + (repeat ? 1 : 0)].id();
  }

  // Raises `uploads` on the first load only. The counter is part of the picture's hash, so raising
  // it on each lookup would keep any picture from being used again.
  std::shared_ptr<Texture2D> path_texture(const std::string& path) {
    auto it = texture_by_path.find(path);
    if (it != texture_by_path.end()) return it->second;
    auto tex = textures.get(path, TextureFilter::linear);
    texture_by_path[path] = tex;
    ++uploads;
    return tex;
  }

  // Returns 0 for a null or empty image. Otherwise it uploads on first use, or when the address
  // has passed to another image. Only identity is compared, so pixels edited in place are not
  // uploaded again; a changed picture needs a new Image.
  GLuint image_texture(const std::shared_ptr<const Image>& img) {
    if (!img || img->empty()) return 0;
    auto& entry = image_textures[img.get()];
    if (!entry.texture || entry.owner.expired() || entry.owner.lock() != img) {
      entry.owner = img;
      entry.texture = std::make_unique<Texture2D>(*img, TextureFilter::linear);
      ++uploads;
    }
    return entry.texture->id();
  }

  // Returns the uploaded surfaces, building them all again when the mesh's version, its surface
  // count or the owner at its address differs. With a null owner the ownership test is left out. A
  // rebuild replaces the surfaces, so pointers to the old ones end there; the entry itself keeps
  // its address as the map grows.
  GpuMesh& gpu_mesh(const Mesh& mesh, const std::shared_ptr<Mesh>& owner) {
    GpuMesh& g = meshes[&mesh];
    const bool stale = owner ? g.owner.lock() != owner : false;
    if (g.version != mesh.version() || stale || g.surfaces.size() != mesh.surfaces.size()) {
      g.surfaces.clear();
      for (const auto& s : mesh.surfaces) g.surfaces.push_back(upload_surface(s));
      g.version = mesh.version();
      if (owner) g.owner = owner;
      ++uploads;
    }
    return g;
  }

  // Drops cache entries whose object is gone. render() calls it once in 60 frames and before
  // preparing, as prepared draws point into these caches. A mesh uploaded without an owner counts
  // as expired and is uploaded again at its next use; unit_quad is drawn that way and is spared by
  // name.
  void purge() {
    for (auto it = meshes.begin(); it != meshes.end();) {
      if (it->first != unit_quad.get() && it->second.owner.expired()) it = meshes.erase(it);
      else ++it;
    }
    for (auto it = image_textures.begin(); it != image_textures.end();) {
      if (it->second.owner.expired()) it = image_textures.erase(it);
      else ++it;
    }
    for (auto it = targets.begin(); it != targets.end();) {
      if (it->second->lifetime.expired()) {
        it = targets.erase(it);
        continue;
      }
      // Atlases of surfaces no longer drawn (a rebuilt room) go after a second.
      auto& bakes = it->second->bakes;
      for (auto b = bakes.begin(); b != bakes.end();) {
        // An atlas last used in frame 100 survives a purge in frame 160 and goes with one from
        // frame 161 on.
        if (b->second.last_used + 60 < frame) b = bakes.erase(b);
        else ++b;
      }
      ++it;
    }
    // Rooms are built anew with shaders of their own: a program of a shader that is gone
    // would otherwise be kept, compiled code and all, for the life of the renderer.
    for (auto it = custom_programs.begin(); it != custom_programs.end();) {
      if (it->second && it->second->shader.expired()) it = custom_programs.erase(it);
      else ++it;
    }
  }

  // A failed link is stored as null too: it is logged once per feature set, and prepare() then
  // skips such items instead of compiling again in each frame.
  SurfaceProgram* program(std::uint32_t features) {
    auto it = programs.find(features);
    if (it != programs.end()) return it->second.get();
    std::string error;
    auto p = link(surface_vertex(features), surface_fragment(features), &error);
    if (!p) log::error("surface shader: " + error);
    auto* raw = p.get();
    programs[features] = std::move(p);
    return raw;
  }

  // The program of a shader material; null (logged once) when its code does not compile.
  SurfaceProgram* custom_program(const ShaderMaterial& m, std::uint32_t features) {
    const Shader* shader = m.shader.get();
    auto key = std::make_pair(shader, features);
    auto it = custom_programs.find(key);
    if (it != custom_programs.end()) {
      if (!it->second) return nullptr;
      // The key holds a bare address, so a hit counts only if the program's shader is still this
      // very object. Otherwise the code below links anew and replaces the entry.
      if (!it->second->shader.expired() && it->second->shader.lock() == m.shader) return it->second.get();
    }
    std::string error;
    CustomShaderParts parts;
    std::unique_ptr<SurfaceProgram> p;
    // link() runs only if the split succeeded. Either failure leaves p null with its message in
    // `error`, so one branch below reports both.
    if (split_custom_shader(shader->code, &parts, &error))
      p = link(custom_vertex(features, parts), custom_fragment(features, parts), &error);
    if (!p) {
      // A shader is compiled once per feature set, as lights and shadows vary; the set of reported
      // shaders keeps the same mistake from being logged for each of them.
      if (reported_shaders.insert(shader).second)
        log::error("shader " + (shader->name.empty() ? std::string("(unnamed)") : shader->name) + ": " + error);
    } else {
      p->shader = m.shader;
      p->time = glGetUniformLocation(p->program.id(), "TIME");
      p->bakeable = keeps_geometry(parts);
    }
    auto* raw = p.get();
    custom_programs[key] = std::move(p);
    return raw;
  }

  // Whether a game shader's vertex stage leaves the position and normal and its fragment stage
  // the world normal as they come: then the light of its pixels is that of the surface's own
  // points, which a bake can work out.
  static bool keeps_geometry(const CustomShaderParts& parts) {
    // Matches writes and lets reads pass: `VERTEX.y += 0.1` and `NORMAL = n` are found, while
    // `NORMAL == n` is not, because the character after the equals sign must not be another one.
    // The regexes are static, so they are built once.
    static const std::regex vertex_write(R"(\b(VERTEX|NORMAL)\b(\.[xyzrgba]+)?\s*[-+*/]?=[^=])");
    static const std::regex normal_write(R"(\bWORLD_NORMAL\b(\.[xyzrgba]+)?\s*[-+*/]?=[^=])");
    return !std::regex_search(parts.vertex_body, vertex_write) && !std::regex_search(parts.fragment_body, normal_write);
  }

  // The program that bakes light atlases for surfaces with these lights and shadows: their
  // light (a game shader's surfaces) or their lit colour (standard ones).
  SurfaceProgram* bake_program(std::uint32_t features, bool surface_colour) {
    // Keys the program by the bits that matter to a bake, so that surfaces differing in other
    // features share it; bit 31 sets lit colour apart from plain light. light_bake_fragment
    // receives all the features, so a further bit it came to depend on would have to join `kept`,
    // or two different shaders would share one entry.
    const std::uint32_t kept = kLit | kShadowBits | kLightBits | (surface_colour ? kSpecular : 0u);
    const std::uint32_t key = (features & kept) | (surface_colour ? 1u << 31 : 0u);
    auto it = bake_programs.find(key);
    if (it != bake_programs.end()) return it->second.get();
    std::string error;
    auto p = link(light_bake_vertex(), light_bake_fragment(features, surface_colour), &error);
    if (!p) log::error("light bake shader: " + error);
    auto* raw = p.get();
    bake_programs[key] = std::move(p);
    return raw;
  }

  // Links a program, looks up its uniforms and assigns its sampler units, which the program
  // remembers from then on. Returns null with the message in *error on failure. It leaves the new
  // program current, so it must not run between draws that rely on draw_item's current_program;
  // prepare() links what the frame needs beforehand.
  std::unique_ptr<SurfaceProgram> link(const std::string& vs, const std::string& fs, std::string* error) {
    auto p = std::make_unique<SurfaceProgram>();
    p->program = gl::make_program(vs, fs, error);
    if (!p->program) return nullptr;
    const GLuint id = p->program.id();
    auto u = [&](const char* name) { return glGetUniformLocation(id, name); };
    p->model = u("u_model");
    p->view_projection = u("u_view_projection");
    p->normal_matrix = u("u_normal_matrix");
    p->uv_transform = u("u_uv_transform");
    p->albedo = u("u_albedo");
    p->texture = u("u_texture");
    p->alpha_scissor = u("u_alpha_scissor");
    p->emission = u("u_emission");
    p->ambient = u("u_ambient");
    p->camera_position = u("u_camera_position");
    p->roughness = u("u_roughness");
    p->metallic = u("u_metallic");
    p->specular = u("u_specular");
    p->exposure = u("u_exposure");
    p->white_factor = u("u_white_factor");
    p->double_sided = u("u_double_sided");
    p->lod_error = u("u_lod_error");
    p->light_position = u("u_light_position");
    p->light_direction = u("u_light_direction");
    p->light_color = u("u_light_color");
    p->light_params = u("u_light_params");
    p->light_shadow = u("u_light_shadow");
    p->shadow_matrix = u("u_shadow_matrix");
    p->shadow_offsets = u("u_shadow_offsets");
    p->cube_light = u("u_cube_light");
    p->cube_texel = u("u_cube_texel");
    p->shadow2d[0] = u("u_shadow2d_0");
    p->shadow2d[1] = u("u_shadow2d_1");
    p->shadowcube[0] = u("u_shadowcube_0");
    p->shadowcube[1] = u("u_shadowcube_1");
    p->atlas_tiles = u("u_atlas_tiles");
    p->atlas_box_min = u("u_atlas_box_min");
    p->atlas_box_size = u("u_atlas_box_size");
    p->atlas_size = u("u_atlas_size");
    p->atlas_side = u("u_atlas_side");
    p->atlas_tile = u("u_atlas_tile");
    p->atlas_face = u("u_atlas_face");
    p->light_atlas = u("u_light_atlas");
    glUseProgram(id);
    glUniform1i(p->light_atlas, kLightAtlasUnit);
    glUniform1i(p->texture, 0);
    // Planar maps go to units 1 and 2, cube maps to 3 and 4, the units render() binds them to.
    // They must stay apart: GL rejects a draw in which samplers of different types point at the
    // same unit.
    for (int i = 0; i < 2; ++i) {
      glUniform1i(p->shadow2d[i], 1 + i);
      glUniform1i(p->shadowcube[i], 3 + i);
    }
    // Samplers of a game shader get units from 5 on, in the order the program lists them (the
    // last unit is the light atlas's).
    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    int unit = 5;
    for (GLint i = 0; i < count; ++i) {
      char name[128];
      GLint size = 0;
      GLenum type = 0;
      glGetActiveUniform(id, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
      const std::string n(name);
      // The `u_` prefix is the engine's own. A uniform of a game shader named that way is not
      // recorded, and so gets no value from the material's parameters.
      if (n.rfind("u_", 0) == 0) continue;
      const GLint loc = glGetUniformLocation(id, name);
      p->param_locations[n] = loc;
      p->param_types[n] = type;
      if (type == GL_SAMPLER_2D && unit < kLightAtlasUnit) {
        glUniform1i(loc, unit);
        p->sampler_units[n] = unit++;
      }
    }
    return p;
  }

  // Returns the view's target, starting afresh for a new view at a known address and reallocating
  // the picture and depth buffer when the size changed. Shadow maps and atlases survive a resize,
  // as they do not depend on it. An allocation leaves the target's framebuffer bound.
  ViewTarget& view_target(const OffscreenView& view) {
    auto& t = targets[&view];
    if (!t || t->lifetime.expired() || t->lifetime.lock() != view.lifetime().lock()) {
      t = std::make_unique<ViewTarget>();
      t->lifetime = view.lifetime();
    }
    if (t->size != view.size()) {
      // GL may give the new objects the names of deleted ones, and the new texture is empty.
      // Counting an upload makes the picture's hash differ, so the empty texture is not taken for
      // a finished picture.
      ++uploads;
      t->size = view.size();
      t->fbo = gl::make_framebuffer();
      t->color = gl::make_texture();
      t->depth = gl::make_renderbuffer();
      glBindTexture(GL_TEXTURE_2D, t->color.id());
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->size.x, t->size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glBindTexture(GL_TEXTURE_2D, 0);
      glBindRenderbuffer(GL_RENDERBUFFER, t->depth.id());
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t->size.x, t->size.y);
      glBindRenderbuffer(GL_RENDERBUFFER, 0);
      glBindFramebuffer(GL_FRAMEBUFFER, t->fbo.id());
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->color.id(), 0);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->depth.id());
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) log::error("off-screen view target is incomplete");
    }
    return *t;
  }

  // --- shadows ------------------------------------------------------------------------------

  static void ensure_map(ShadowMap& m, ShadowMap::Kind kind, int size) {
    // Keeps the map when kind and size fit. Planar slots change size when a directional light, at
    // 2048 texels, gives way to a spot light at 1024, and are then allocated anew.
    if (m.kind == kind && m.size == size) return;
    m.kind = kind;
    m.size = size;
    m.texture = gl::make_texture();
    m.fbo = gl::make_framebuffer();
    const GLenum target = kind == ShadowMap::Kind::cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    glBindTexture(target, m.texture.id());
    if (kind == ShadowMap::Kind::cube) {
      for (int f = 0; f < 6; ++f)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
      glTexParameteri(target, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    }
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a lookup returns the result of the depth test, and linear filtering
    // blends the results of neighbouring texels into a softer edge. A sampler object would
    // override this setting, which is why render() binds sampler 0 to the shadow units.
    glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(target, 0);
  }

  // Draws the level of a surface whose back faces are culled without its clusters that face
  // away from the eye; returns the indices drawn. Only under a transform that keeps angles
  // and turns no face inside out (a cone of normals stays a cone).
  std::uint32_t draw_facing(const GpuMesh::Surface& s, const LodLevel& level, CullMode cull, const glm::mat4& model,
                            glm::vec3 eye) {
    if (cull != CullMode::back || level.cluster_count == 0 || !s.indexed || !keeps_angles(model)) {
      draw_level_of(s, level);
      return level.count;
    }
    // The clusters are stored in the mesh's own space, so the eye is moved there once instead of
    // moving every cluster out. For a mesh shifted by (5, 0, 0), an eye at (7, 0, 0) is tested as
    // (2, 0, 0).
    const glm::vec3 eye_local = glm::vec3(glm::inverse(model) * glm::vec4(eye, 1.0f));
    facing_ranges(std::span(s.clusters).subspan(level.first_cluster, level.cluster_count), eye_local, &ranges);
    range_counts.clear();
    range_offsets.clear();
    std::uint32_t drawn = 0;
    for (const IndexRange& r : ranges) {
      range_counts.push_back(static_cast<GLsizei>(r.count));
      // GL wants the offset in bytes, cast to a pointer: a range starting at index 300 begins at
      // byte 1200.
      range_offsets.push_back(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(r.first) * sizeof(std::uint32_t)));
      drawn += r.count;
    }
    // Every cluster faces away. Returning 0 lets the caller count the whole level as turned away.
    if (ranges.empty()) return 0;
    glBindVertexArray(s.vao.id());
    glMultiDrawElements(GL_TRIANGLES, range_counts.data(), GL_UNSIGNED_INT, range_offsets.data(),
                        static_cast<GLsizei>(ranges.size()));
    return drawn;
  }

  // True for a rotation with one positive scale on all axes. Scale (2, 2, 2) passes; (2, 2, 3)
  // fails, as the difference of 1 exceeds the tolerance of 0.003; the mirror (-1, 1, 1) fails on
  // its determinant. The dot products grow with the square of the scale, hence their tolerance is
  // multiplied by x.
  static bool keeps_angles(const glm::mat4& m) {
    const glm::mat3 a(m);
    const float x = glm::length(a[0]), y = glm::length(a[1]), z = glm::length(a[2]);
    const float tolerance = 1e-3f * std::max({x, y, z});
    const float skew = std::max({std::abs(glm::dot(a[0], a[1])), std::abs(glm::dot(a[1], a[2])), std::abs(glm::dot(a[0], a[2]))});
    return std::abs(x - y) <= tolerance && std::abs(y - z) <= tolerance && skew <= tolerance * x &&
           glm::determinant(a) > 0.0f;
  }

  // Draws one level whole. `first` counts indices for an indexed surface and vertices for any
  // other, as upload_surface set it.
  static void draw_level_of(const GpuMesh::Surface& s, const LodLevel& level) {
    glBindVertexArray(s.vao.id());
    if (s.indexed)
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(level.count), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<std::uintptr_t>(level.first) * sizeof(std::uint32_t)));
    else glDrawArrays(GL_TRIANGLES, static_cast<GLint>(level.first), static_cast<GLsizei>(level.count));
  }

  // The casters into a shadow map `size` texels wide drawn with `projection`; each at the
  // coarsest level within a texel, its distance taken along `axis` from `eye` (perspective maps).
  void draw_casters(const RenderList& list, GLint model_loc, const glm::mat4& projection, int size, glm::vec3 eye,
                    glm::vec3 axis) {
    for (const ShadowCaster& c : list.casters) {
      if (!c.mesh) continue;
      auto* mi = dynamic_cast<MeshInstance3D*>(c.node);
      GpuMesh& g = gpu_mesh(*c.mesh, mi ? mi->mesh : nullptr);
      if (c.surface >= g.surfaces.size()) continue;
      const auto& s = g.surfaces[c.surface];
      // The distance along the axis to the near side of a sphere around the box: a centre 10 m
      // ahead and a box diagonal of 4 m give 8 m. Judging a caster by its nearest part errs toward
      // the finer level.
      const float distance = glm::dot(c.world_box.center() - eye, axis) - glm::length(c.world_box.size) * 0.5f;
      const size_t level = choose_lod(s.levels, max_axis_scale(c.model), distance, projection, static_cast<float>(size));
      glUniformMatrix4fv(model_loc, 1, GL_FALSE, glm::value_ptr(c.model));
      draw_level_of(s, s.levels[level]);
    }
  }

  // Draws the depth map of a directional or spot light and sets the matrix and normal offset used
  // to look it up. Relies on render() having turned on depth testing, depth writes and polygon
  // offset, and leaves the map's framebuffer and viewport in place.
  void render_planar(ShadowMap& m, const LightItem& l, const RenderList& list) {
    const bool directional = l.kind == LightItem::Kind::directional;
    ensure_map(m, ShadowMap::Kind::planar, directional ? 2048 : 1024);
    glm::mat4 view, proj;
    const Aabb& b = list.caster_bounds;
    if (directional) {
      const glm::vec3 centre = b.center();
      // Half the diagonal reaches from the centre to the corners of the casters' bounds: 6 x 8 x 0
      // m gives 5.01 m. The extra centimetre keeps the projection from collapsing when the bounds
      // have no size.
      float radius = glm::length(b.size) * 0.5f + 0.01f;
      if (auto* d = dynamic_cast<const DirectionalLight3D*>(l.node); d && d->shadow_max_distance > 0)
        radius = std::min(radius, d->shadow_max_distance);
      // lookAt needs an up vector that is not parallel to the view direction, so a light shining
      // almost straight up or down uses Z instead of Y.
      const glm::vec3 up = std::abs(l.direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
      // The eye stands two radii behind the centre. The sphere then covers depths from one to
      // three radii, inside the near plane at 0.01 and the far plane at four radii.
      view = glm::lookAt(centre - l.direction * radius * 2.0f, centre, up);
      proj = glm::ortho(-radius, radius, -radius, radius, 0.01f, radius * 4.0f);
      // The width of one texel in metres, enlarged by the light's bias: a radius of 5.12 m over
      // 2048 texels gives 5 mm. Tying the offset to the texel suits it to the map's resolution.
      m.normal_offset = (2.0f * radius / m.size) * (1.0f + l.shadow_normal_bias);
    } else {
      auto* s = dynamic_cast<const SpotLight3D*>(l.node);
      const float angle = s ? std::clamp(s->angle_degrees, 1.0f, 89.0f) : 45.0f;
      const glm::vec3 up = std::abs(l.direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
      view = glm::lookAt(l.position, l.position + l.direction, up);
      // The angle runs from the axis to the cone's edge, so it is doubled for the field of view;
      // two more degrees leave a margin around the cone. 45 degrees thus make a view of 92.
      proj = glm::perspective(glm::radians(angle * 2.0f + 2.0f), 1.0f, 0.05f, std::max(l.range, 0.1f));
      // Texel size grows with distance; use it at a typical 2 m.
      m.normal_offset = (2.0f * 2.0f * std::tan(glm::radians(angle)) / m.size) * (1.0f + l.shadow_normal_bias);
    }
    const glm::mat4 vp = proj * view;
    // Takes clip coordinates from -1..1 to the 0..1 of texture lookups, depth included. The scale
    // applies first and then the shift: -1 becomes -0.5, then 0.
    const glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    m.matrix = bias * vp;
    glBindFramebuffer(GL_FRAMEBUFFER, m.fbo.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m.texture.id(), 0);
    // The framebuffer has depth only. With a colour buffer still selected for drawing or reading,
    // GL 3.3 would call it incomplete and draw nothing.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glViewport(0, 0, m.size, m.size);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(depth_program.id());
    glUniformMatrix4fv(depth_vp, 1, GL_FALSE, glm::value_ptr(vp));
    draw_casters(list, depth_model, proj, m.size, l.position, l.direction);
  }

  // Draws the casters once for each of the cube's six faces and records the light's position and
  // range for the lookup. Like render_planar it relies on the state render() sets for the shadow
  // pass.
  void render_cube(ShadowMap& m, const LightItem& l, const RenderList& list) {
    ensure_map(m, ShadowMap::Kind::cube, 512);
    const float range = std::max(l.range, 0.1f);
    m.cube_light = glm::vec4(l.position, range);
    // A 90 degree face is 2 m wide at a distance of 1 m, so one of 512 texels spans about 3.9 mm
    // for each metre from the light. The offset therefore has to be multiplied by the distance
    // when used.
    m.normal_offset = (2.0f / m.size) * (1.0f + l.shadow_normal_bias);
    // A near plane of 5 cm keeps thin fittings around the bulb (a pole, a socket) out of the map.
    const glm::mat4 proj = glm::perspective(glm::radians(90.0f), 1.0f, 0.05f, range);
    const glm::vec3 dirs[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // GL fixes how each cube face is oriented, and these up vectors follow that layout. Others
    // would turn or mirror a face against the direction it is looked up with.
    const glm::vec3 ups[6] = {{0, -1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {0, -1, 0}, {0, -1, 0}};
    glBindFramebuffer(GL_FRAMEBUFFER, m.fbo.id());
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glViewport(0, 0, m.size, m.size);
    glUseProgram(distance_program.id());
    glUniform4fv(dist_light, 1, glm::value_ptr(m.cube_light));
    for (int f = 0; f < 6; ++f) {
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, m.texture.id(), 0);
      glClear(GL_DEPTH_BUFFER_BIT);
      const glm::mat4 vp = proj * glm::lookAt(l.position, l.position + dirs[f], ups[f]);
      glUniformMatrix4fv(dist_vp, 1, GL_FALSE, glm::value_ptr(vp));
      draw_casters(list, dist_model, proj, m.size, l.position, dirs[f]);
    }
  }

  // Chooses the shadowed lights (two planar, two omni) and returns each light's slot.
  void assign_shadow_slots(const RenderList& list, std::vector<int>* slots, int planar_light[2], int cube_light[2]) {
    // Slots 0 and 1 stand for the planar maps, 2 and 3 for the cube maps. Lights are served in
    // list order, and a third one of either sort keeps -1. With all shadowed, the lights omni,
    // directional, omni, omni get slots 2, 0, 3, -1, planar_light becomes 1, -1 and cube_light 0,
    // 2.
    slots->assign(list.lights.size(), -1);
    planar_light[0] = planar_light[1] = cube_light[0] = cube_light[1] = -1;
    int np = 0, nc = 0;
    for (size_t i = 0; i < list.lights.size(); ++i) {
      const LightItem& l = list.lights[i];
      if (!l.shadow) continue;
      if (l.kind == LightItem::Kind::omni) {
        if (nc < 2) {
          cube_light[nc] = static_cast<int>(i);
          (*slots)[i] = 2 + nc++;
        }
      } else if (np < 2) {
        planar_light[np] = static_cast<int>(i);
        (*slots)[i] = np++;
      }
    }
  }

  // Folds the chosen lights byte by byte into the casters' signature; render() redraws the maps
  // when the result changes. A light's colour is left out, since it does not alter a depth map, so
  // a flickering lamp costs no shadow pass.
  std::uint64_t shadow_signature(const RenderList& list, const int planar[2], const int cube[2]) const {
    std::uint64_t h = list.caster_signature;
    auto mix = [&](const void* p, size_t n) {
      const auto* b = static_cast<const unsigned char*>(p);
      for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    for (int i = 0; i < 2; ++i) {
      for (int idx : {planar[i], cube[i]}) {
        // An empty slot mixes in its -1, so a light that loses its slot changes the signature as
        // well.
        if (idx < 0) {
          mix(&idx, sizeof idx);
          continue;
        }
        const LightItem& l = list.lights[idx];
        mix(&l.position, sizeof l.position);
        mix(&l.direction, sizeof l.direction);
        mix(&l.range, sizeof l.range);
        mix(&l.shadow_normal_bias, sizeof l.shadow_normal_bias);
        const float angle = l.spot_cos;
        mix(&angle, sizeof angle);
      }
    }
    return h;
  }

  // --- surfaces -----------------------------------------------------------------------------

  SurfaceLook look_of(const DrawItem& item) {
    SurfaceLook s;
    if (item.kind != DrawItem::Kind::mesh) {
      // The cast is unchecked: an item that is not a mesh must carry a node derived from
      // SpriteBase3D, and its kind tells below whether that is a Sprite3D or a Label3D.
      auto* q = static_cast<SpriteBase3D*>(item.node);
      const QuadLook& look = q->look;
      s.features = look.shaded ? static_cast<std::uint32_t>(kLit) : 0u;
      // Material colours are authored in sRGB and lit in linear space, so they are converted here,
      // once. Alpha is a coverage and is left alone.
      const glm::vec3 mod = srgb_to_linear(look.modulate);
      s.albedo = glm::vec4(mod, look.modulate.a);
      if (look.alpha_cut != AlphaCut::disabled) {
        s.features |= kAlphaScissor;
        s.alpha_scissor = look.alpha_scissor_threshold;
      }
      s.blend = item.transparent;
      s.cull = look.double_sided ? CullMode::none : CullMode::back;
      s.depth_test = !look.no_depth_test;
      s.filter = look.filter;
      // Clamped, so that filtering at a quad's border does not blend in the opposite edge of the
      // image.
      s.repeat = false;
      s.specular = 0;
      if (item.kind == DrawItem::Kind::sprite) {
        auto* sp = static_cast<Sprite3D*>(q);
        s.texture = sp->image ? image_texture(sp->image) : (sp->texture.empty() ? 0 : path_texture(sp->texture)->id());
      } else {
        s.texture = image_texture(static_cast<Label3D*>(q)->text_image());
      }
      if (s.texture) s.features |= kTexture;
      // uv_rect has its corner in xy and its size in zw, while uv_transform wants the scale first:
      // the rectangle (0, 0.5, 0.25, 0.5) becomes (0.25, 0.5, 0, 0.5).
      s.uv_transform = glm::vec4(item.uv_rect.z, item.uv_rect.w, item.uv_rect.x, item.uv_rect.y);
      return s;
    }
    // A null or unknown material, or a shader material without a shader, matches neither branch
    // and keeps the defaults of SurfaceLook: lit, white and with back faces culled.
    const Material* m = item.material;
    if (auto* sm = dynamic_cast<const StandardMaterial*>(m)) {
      s.features = sm->shading == Shading::lit ? static_cast<std::uint32_t>(kLit) : 0u;
      s.albedo = glm::vec4(srgb_to_linear(sm->albedo), sm->albedo.a);
      if (sm->vertex_color_as_albedo) s.features |= kVertexColor;
      if (sm->albedo_image) s.texture = image_texture(sm->albedo_image);
      else if (!sm->albedo_texture.empty()) s.texture = path_texture(sm->albedo_texture)->id();
      if (s.texture) s.features |= kTexture;
      if (sm->transparency == Transparency::alpha_scissor) {
        s.features |= kAlphaScissor;
        s.alpha_scissor = sm->alpha_scissor_threshold;
      }
      if (sm->emission_enabled) {
        s.features |= kEmission;
        s.emission = srgb_to_linear(sm->emission) * sm->emission_energy;
        // Has to come after the texture was chosen above; before that s.texture is still 0 and the
        // flag would not be set.
        if (sm->emission_uses_albedo_texture && s.texture) s.features |= kEmissionTexture;
      }
      s.roughness = sm->roughness;
      s.metallic = sm->metallic;
      s.specular = sm->specular;
      s.cull = sm->cull;
      s.depth_test = !sm->no_depth_test;
      s.blend = item.transparent;
      s.filter = sm->filter;
      s.repeat = sm->repeat;
      s.uv_transform = glm::vec4(sm->uv_scale.x, sm->uv_scale.y, sm->uv_offset.x, sm->uv_offset.y);
    } else if (auto* sh = dynamic_cast<const ShaderMaterial*>(m); sh && sh->shader) {
      s.custom = sh;
      s.features = sh->shading == Shading::lit ? static_cast<std::uint32_t>(kLit) : 0u;
      if (sh->transparency == Transparency::alpha_scissor) {
        s.features |= kAlphaScissor;
        s.alpha_scissor = sh->alpha_scissor_threshold;
      }
      s.roughness = sh->roughness;
      s.specular = 0;
      s.cull = sh->cull;
      s.blend = item.transparent;
      s.filter = sh->filter;
      s.repeat = sh->repeat;
    }
    // Covers items that got the default look. render() draws what is marked transparent in the
    // blended pass, and the look should say the same.
    if (item.transparent && !s.blend) s.blend = true;
    return s;
  }

  // Walks the parameters the linked program has, so a value in the material that the shader does
  // not use is ignored. The program must be current. Samplers get a texture and a sampler object
  // on their unit; other parameters are set according to the type held by the variant.
  void set_params(SurfaceProgram& p, const ShaderMaterial& m, const SurfaceLook& look) {
    for (const auto& [name, loc] : p.param_locations) {
      if (loc < 0) continue;
      auto unit = p.sampler_units.find(name);
      if (unit != p.sampler_units.end()) {
        // A sampler with neither an image nor a path reads white. An image set on the material is
        // preferred to a path under the same name.
        GLuint tex = white.id();
        if (auto img = m.images.find(name); img != m.images.end()) {
          if (GLuint t = image_texture(img->second)) tex = t;
        } else if (auto* path = m.param(name); path && std::holds_alternative<std::string>(*path)) {
          tex = path_texture(std::get<std::string>(*path))->id();
        }
        glActiveTexture(GL_TEXTURE0 + unit->second);
        glBindTexture(GL_TEXTURE_2D, tex);
        glBindSampler(static_cast<GLuint>(unit->second), sampler(look.filter, look.repeat));
        continue;
      }
      const ShaderParam* v = m.param(name);
      if (!v) continue;
      if (auto* f = std::get_if<float>(v)) glUniform1f(loc, *f);
      else if (auto* i = std::get_if<int>(v)) glUniform1i(loc, *i);
      else if (auto* b = std::get_if<bool>(v)) glUniform1i(loc, *b ? 1 : 0);
      else if (auto* v2 = std::get_if<glm::vec2>(v)) glUniform2fv(loc, 1, glm::value_ptr(*v2));
      else if (auto* v3 = std::get_if<glm::vec3>(v)) glUniform3fv(loc, 1, glm::value_ptr(*v3));
      else if (auto* v4 = std::get_if<glm::vec4>(v)) glUniform4fv(loc, 1, glm::value_ptr(*v4));
      else if (auto* c = std::get_if<Color>(v)) {
        const glm::vec3 l = srgb_to_linear(*c);
        // The uniform's declared type decides here: glUniform4f on a vec3 is a GL error and would
        // leave the old value in place.
        if (p.param_types[name] == GL_FLOAT_VEC3) glUniform3f(loc, l.r, l.g, l.b);
        else glUniform4f(loc, l.r, l.g, l.b, c->a);
      }
    }
  }

  // Sends what the view's draws have in common. Callers compare frame_uploaded with `frame` first,
  // so each program gets this once per frame however many items it draws. glUniform writes to the
  // current program, so `p` must be in use.
  void upload_view_uniforms(SurfaceProgram& p, const RenderList& list) {
    glUniformMatrix4fv(p.view_projection, 1, GL_FALSE, glm::value_ptr(view_projection));
    glUniform3fv(p.ambient, 1, glm::value_ptr(ambient));
    glUniform3fv(p.camera_position, 1, glm::value_ptr(list.camera_position));
    glUniform1f(p.exposure, list.environment.exposure);
    glUniform1f(p.white_factor, tone_white_factor(view_features, list.environment.white));
    if (target) {
      glm::mat4 mats[2] = {target->planar[0].matrix, target->planar[1].matrix};
      glUniformMatrix4fv(p.shadow_matrix, 2, GL_FALSE, glm::value_ptr(mats[0]));
      // Two vec2 values, one per planar map: the normal offset goes in x, and y is 0.
      const float offsets[4] = {target->planar[0].normal_offset, 0, target->planar[1].normal_offset, 0};
      glUniform2fv(p.shadow_offsets, 2, offsets);
      const glm::vec4 cl[2] = {target->cube[0].cube_light, target->cube[1].cube_light};
      glUniform4fv(p.cube_light, 2, glm::value_ptr(cl[0]));
      const float ct[2] = {target->cube[0].normal_offset, target->cube[1].normal_offset};
      glUniform1fv(p.cube_texel, 2, ct);
    }
    p.frame_uploaded = frame;
  }

  // The per-view light arrays the surface shader reads, indexed like list.lights.
  void fill_light_data(const RenderList& list) {
    // Works from `slots`, which assign_shadow_slots must have filled from this same list. The
    // arrays are sized anew for each view, so no light of an earlier one remains.
    const size_t n = list.lights.size();
    light_position.assign(n * 4, 0);
    light_direction.assign(n * 4, 0);
    light_color.assign(n * 4, 0);
    light_params.assign(n * 4, 0);
    light_shadow.assign(n * 4, 0);
    for (size_t i = 0; i < n; ++i) {
      const LightItem& l = list.lights[i];
      // Directional lights give the direction toward them for a position (see the surface
      // shader); their falloff and cone fields go unused, as the cone of omni lights.
      const bool directional = l.kind == LightItem::Kind::directional;
      const bool spot = l.kind == LightItem::Kind::spot;
      const glm::vec3 p = directional ? -l.direction : l.position;
      // -2 lies below the cosine of any angle, so a comparison with the cone cannot cut off an
      // omni or directional light.
      const float cone = spot ? l.spot_cos : -2.0f;
      const float soft = spot ? std::clamp(l.spot_attenuation, 0.05f, 1.0f) : 1.0f;
      // The inverse width of the cone's soft edge, measured in cosines: spot_cos 0.5 gives 1 / 0.5
      // = 2 with a softness of 1, and 4 with a softness of 0.5. The lower bound avoids a division
      // by zero for a cone of no width.
      const float inv_edge = 1.0f / std::max((1.0f - cone) * soft, 0.0001f);
      const float pos[4] = {p.x, p.y, p.z, directional ? 0.0f : 1.0f};
      const float dir[4] = {l.direction.x, l.direction.y, l.direction.z, cone};
      const float col[4] = {l.color.r, l.color.g, l.color.b, directional ? 0.0f : 1.0f / std::max(l.range, 0.001f)};
      const float par[4] = {directional ? 0.0f : l.attenuation, inv_edge, static_cast<float>(slots[i]),
                            slots[i] < 0 ? 1.0f : 0.0f};
      // Marks the light's shadow slot with a single 1 among four floats: slot 2 sets the third. A
      // light without a slot has four zeros here and a 1 in the last field of light_params
      // instead.
      if (slots[i] >= 0 && slots[i] < 4) light_shadow[i * 4 + static_cast<size_t>(slots[i])] = 1.0f;
      std::memcpy(&light_position[i * 4], pos, sizeof pos);
      std::memcpy(&light_direction[i * 4], dir, sizeof dir);
      std::memcpy(&light_color[i * 4], col, sizeof col);
      std::memcpy(&light_params[i * 4], par, sizeof par);
    }
  }

  // Everything a draw needs before it touches GL state: the look, the shader variant, the
  // uploaded geometry. False when the item draws nothing.
  bool prepare(const DrawItem& item, const RenderList& list, PreparedDraw* out) {
    out->item = &item;
    SurfaceLook& look = out->look;
    look = look_of(item);
    std::uint32_t features = look.features | view_features;
    // An unlit surface reads no shadow map. Without these bits it keeps the same program whatever
    // shadows the view has.
    if (!(features & kLit)) features &= ~(kShadow2D0 | kShadow2D1 | kShadowCube0 | kShadowCube1);
    // Highlights are compiled in only where they can show; a fully rough surface, or one with
    // specular 0, gets the cheaper variant.
    if ((features & kLit) && look.specular > 0 && look.roughness < 0.98f) features |= kSpecular;
    if (features & kLit) {
      const LightOrder order = order_lights_by_kind(item, list.lights, &out->lights);
      out->light_count = item.light_count;
      features |= light_count_feature(item.light_count) | light_kinds_feature(order.directional, order.spot);
    }
    if (item.kind == DrawItem::Kind::mesh) {
      if (auto* sm = dynamic_cast<const StandardMaterial*>(item.material); sm && !sm->receive_shadows)
        features &= ~(kShadow2D0 | kShadow2D1 | kShadowCube0 | kShadowCube1);
    }
    if ((features & kLit) && item.dense && !look.custom) {
      features |= kVertexLighting;
      if (!vertex_gives_final_colour(features)) features &= ~kSpecular;
    }
    SurfaceProgram* p = nullptr;
    if (look.custom) {
      features &= ~static_cast<std::uint32_t>(kSpecular);
      p = custom_program(*look.custom, features);
      if (!p) {
        // A shader that does not compile shows as magenta instead of stopping the frame.
        look.custom = nullptr;
        look.features = 0;
        look.albedo = glm::vec4(1, 0, 1, 1);
        features &= ~(static_cast<std::uint32_t>(kLit) | kShadow2D0 | kShadow2D1 | kShadowCube0 | kShadowCube1 | kAlphaScissor);
      }
    }
    if (!p) p = program(features);
    if (!p) return false;
    out->features = features;
    out->program = p;

    const GpuMesh::Surface* surface = nullptr;
    if (item.kind == DrawItem::Kind::mesh) {
      auto* mi = static_cast<MeshInstance3D*>(item.node);
      GpuMesh& g = gpu_mesh(*item.mesh, mi->mesh);
      if (item.surface >= g.surfaces.size()) return false;
      surface = &g.surfaces[item.surface];
    } else {
      surface = &gpu_mesh(*unit_quad, nullptr).surfaces[0];
    }
    if (surface->count == 0) return false;
    out->surface = surface;
    out->level = item.kind == DrawItem::Kind::mesh ? draw_level(item, surface->levels, list) : surface->levels[0];
    if (out->level.count == 0) return false;
    if (look.custom) touch_param_textures(*look.custom);
    // Comes last because choose_bake replaces the features and program settled above. Baking needs
    // a lit mesh with flat box faces, at least one light, enough pixels on screen, and a look
    // whose light follows from the surface's own points. If any of these fails, the draw stays lit
    // per pixel.
    const bool bakeable = look.custom ? p->bakeable : single_broad_colour(features, look);
    if (bake_light && bakeable && (features & kLit) && item.kind == DrawItem::Kind::mesh && surface->box_faces &&
        out->light_count > 0 && item.screen_area >= kBakeMinPixels)
      choose_bake(item, list, out);
    return true;
  }

  // A standard surface of one colour (no texture, no vertex colours) lit per pixel, whose
  // highlights, if any, are broad enough for the atlas's texels.
  static bool single_broad_colour(std::uint32_t features, const SurfaceLook& look) {
    if (features & (kTexture | kVertexColor | kVertexLighting)) return false;
    return !(features & kSpecular) || look.roughness >= 0.5f;
  }

  static constexpr std::uint32_t kShadowBits = kShadow2D0 | kShadow2D1 | kShadowCube0 | kShadowCube1;
  static constexpr std::uint32_t kLightBits = 0xfffu << kLightCountShift;

  // Everything the light of a surface's points depends on.
  std::uint64_t bake_key(const PreparedDraw& d, const RenderList& list) const {
    const DrawItem& item = *d.item;
    FrameHash h;
    // By content, not by address: a room built again alike finds its surfaces' atlases.
    h.add(item.mesh->content_hash());
    h.add(static_cast<std::uint64_t>(item.surface));
    h.add(d.look.custom != nullptr);
    h.add(static_cast<unsigned>(d.features));
    h.add(item.model);
    h.add(d.look.cull == CullMode::none);
    h.add(static_cast<unsigned>(d.features & (kShadowBits | kLightBits)));
    for (int i = 0; i < d.light_count; ++i) {
      // Hashes the lights' values rather than their indices, which can shift when some other light
      // enters or leaves the view.
      const size_t li = d.lights[i] * 4u;
      for (const auto* v : {&light_position, &light_direction, &light_color, &light_params, &light_shadow}) h.add(&(*v)[li], 4);
    }
    h.add(ambient);
    // Which sides of its faces the eye can see, and so which are baked.
    h.add(list.camera_position);
    // For a game shader the atlas holds light alone, so its colours do not matter here. A standard
    // surface has its lit colour baked, and each value that shapes that colour belongs in the key.
    if (!d.look.custom) {
      h.add(d.look.albedo);
      h.add(d.look.roughness);
      h.add(d.look.metallic);
      h.add(d.look.specular);
      h.add(static_cast<unsigned>(d.features & kSpecular));
    }
    // render() brings the signature and generation up to date before it prepares draws, so the key
    // describes the shadow maps the bake will actually read.
    if ((d.features & kShadowBits) && target) {
      h.add(target->shadow_signature);
      h.add(target->shadow_generation);
      for (int i = 0; i < 2; ++i) {
        h.add(target->planar[i].texture.id());
        h.add(target->planar[i].matrix);
        h.add(target->planar[i].normal_offset);
        h.add(target->cube[i].texture.id());
        h.add(target->cube[i].cube_light);
        h.add(target->cube[i].normal_offset);
      }
    }
    return h.value();
  }

  // Draws a surface with its baked light, baked anew whenever anything its light depends on
  // changed: the picture of a scene never depends on what came before it.
  void choose_bake(const DrawItem& item, const RenderList& list, PreparedDraw* out) {
    if (!target) return;
    // The eye's position is part of the key, so a camera that moves has its visible surfaces baked
    // anew, while one that stands still in an unchanged scene bakes nothing.
    const std::uint64_t key = bake_key(*out, list);
    LightBake& b = target->bakes[{static_cast<const void*>(item.node), item.surface, static_cast<const void*>(item.material)}];
    // Marked before the search below. An atlas carrying the current frame's number is not taken
    // over by another surface, so the pointer stored in out->bake stays good until the draw.
    b.last_used = frame;
    bool current = b.baked && b.key == key;
    if (!current) current = adopt_bake(key, &b);
    if (!current) {
      const glm::mat3 m(item.model);
      // The world length of each local axis, which lets the atlas be laid out with texels measured
      // in world metres even when the mesh is stretched.
      const glm::vec3 scale(glm::length(m[0]), glm::length(m[1]), glm::length(m[2]));
      std::array<bool, 2 * kLightAtlasFaces> seen{};
      const int sides = out->look.cull == CullMode::none ? 2 : 1;
      for (int side = 0; side < sides; ++side)
        for (int face = 0; face < kLightAtlasFaces; ++face)
          seen[side * kLightAtlasFaces + face] = face_side_seen(out->surface->box, item.model, face, side, list.camera_position);
      const LightAtlasLayout layout =
          layout_light_atlas(out->surface->box, scale, seen, bake_texel(item, *out->surface, list), kBakeMaxSide);
      // A layout of width 0 holds nothing to bake into. Like the other early returns, this one
      // leaves the features and program untouched, and the surface is lit per pixel.
      if (layout.size.x == 0) return;
      if (!bake_program(out->features, !out->look.custom)) return;
      // The layout is stored now and the pixels follow in bake(), which also updates the key.
      // Until then the old key stays, so a second draw of the same surface in this frame also asks
      // for the bake and lays it out alike.
      b.layout = layout;
      b.box = out->surface->box;
    }
    // The drawing program reads the atlas and needs no light, shadow or highlight code. The
    // features as they were go into bake_features, because the bake still has to compute all of
    // that.
    const std::uint32_t baked_features = (out->features & ~(kShadowBits | kLightBits | kSpecular)) | kBakedLight;
    SurfaceProgram* p = out->look.custom ? custom_program(*out->look.custom, baked_features) : program(baked_features);
    if (!p) return;
    out->bake = &b;
    out->bake_now = !current;
    out->bake_key = key;
    out->bake_features = out->features;
    out->features = baked_features;
    out->program = p;
  }

  // A surface new to this view (its room was built again) takes over the atlas of one no
  // longer drawn that was baked from the same everything: nothing is baked again for what a
  // rebuild left as it was.
  bool adopt_bake(std::uint64_t key, LightBake* into) {
    // Equal keys mean equal light, whichever node the atlas was made for. The move hands over
    // texture and framebuffer without copying pixels. Erasing ends the iterator, hence the
    // immediate return; `into` lives in another entry of the map and stays valid.
    for (auto it = target->bakes.begin(); it != target->bakes.end(); ++it) {
      LightBake& from = it->second;
      if (&from == into || !from.baked || from.key != key || from.last_used >= frame) continue;
      *into = std::move(from);
      into->last_used = frame;
      target->bakes.erase(it);
      return true;
    }
    return false;
  }

  // The texel size for a surface at its distance from the eye.
  static float bake_texel(const DrawItem& item, const GpuMesh::Surface& surface, const RenderList& list) {
    // Measures from the eye to the nearest point of the world box, 0 when inside it. Up to 2 m a
    // texel is 8 mm; 3 m is one step, about 11 mm; 4 m is two steps, 16 mm; from 8 m on it stays
    // at 32 mm. Rounding down to steps keeps the texel size from changing with each small move.
    const Aabb world = surface.box.transformed(item.model);
    const float distance = glm::length(glm::clamp(list.camera_position, world.position, world.end()) - list.camera_position);
    const float octaves = std::log2(std::max(distance, kBakeTexelDistance) / kBakeTexelDistance);
    const float steps = std::min(std::floor(octaves * 2.0f), 4.0f);
    return kBakeTexelMetres * std::exp2(steps * 0.5f);
  }

  // Whether the eye at `eye` may see side `side` of face `face` of a surface's local `box`
  // (within a centimetre of its plane, both sides count as seen): only those are baked.
  static bool face_side_seen(const Aabb& box, const glm::mat4& model, int face, int side, glm::vec3 eye) {
    // Faces come in pairs per axis with the high one first: face 3 is axis 1, the low side, with
    // the normal (0, -1, 0).
    const int axis = face / 2;
    const bool high = face % 2 == 0;
    glm::vec3 point = box.position, normal(0.0f);
    point[axis] += high ? box.size[axis] : 0.0f;
    normal[axis] = high ? 1.0f : -1.0f;
    const glm::vec3 world_point = glm::vec3(model * glm::vec4(point, 1.0f));
    // The inverse transpose keeps the normal perpendicular to the face when the model is stretched
    // unevenly. The dot product below is then the eye's distance from the plane, in metres.
    const glm::vec3 world_normal = glm::normalize(glm::transpose(glm::inverse(glm::mat3(model))) * normal);
    const float ahead = glm::dot(eye - world_point, world_normal);
    return side == 0 ? ahead > -0.01f : ahead < 0.01f;
  }

  // The light of a surface into its atlas (the view's shadow maps bound).
  void bake(const PreparedDraw& d, const RenderList& list, RenderStats* stats) {
    // Fills one surface's atlas by drawing into each tile that has a size. Binds its own
    // framebuffer, viewport and program, so it runs before the view's target is set up.
    LightBake& b = *d.bake;
    if (b.baked && b.key == d.bake_key) return;  // a second pass of the same surface
    // Comes from the cache: choose_bake has linked it already, and asked for no bake when that
    // failed.
    SurfaceProgram* p = bake_program(d.bake_features, !d.look.custom);
    if (!b.texture || b.layout.size != b.texture_size) {
      b.texture = gl::make_texture();
      b.fbo = gl::make_framebuffer();
      b.texture_size = b.layout.size;
      // Binds on whichever unit is active. render() has left unit 4 active, where a cube map sits
      // on a different target, so the shadow maps stay bound for the bake.
      glBindTexture(GL_TEXTURE_2D, b.texture.id());
      // Half floats hold light brighter than 1, which an 8-bit format would cut off.
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, b.layout.size.x, b.layout.size.y, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
      glBindTexture(GL_TEXTURE_2D, 0);
      glBindFramebuffer(GL_FRAMEBUFFER, b.fbo.id());
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, b.texture.id(), 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, b.fbo.id());
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glViewport(0, 0, b.layout.size.x, b.layout.size.y);
    // The atlas framebuffer has no depth buffer, and nothing in it faces a camera. draw_item sets
    // both states again for each of its draws.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(p->program.id());
    if (p->frame_uploaded != frame) upload_view_uniforms(*p, list);
    glUniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(d.item->model));
    const glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(d.item->model)));
    glUniformMatrix3fv(p->normal_matrix, 1, GL_FALSE, glm::value_ptr(normal_matrix));
    glUniform1f(p->lod_error, 0.0f);
    upload_lights(*p, d);
    if (!d.look.custom) {
      glUniform4fv(p->albedo, 1, glm::value_ptr(d.look.albedo));
      glUniform1f(p->roughness, d.look.roughness);
      glUniform1f(p->metallic, d.look.metallic);
      glUniform1f(p->specular, d.look.specular);
    }
    glUniform3fv(p->atlas_box_min, 1, glm::value_ptr(b.box.position));
    glUniform3fv(p->atlas_box_size, 1, glm::value_ptr(b.box.size));
    glBindVertexArray(bake_vao.id());
    const int sides = d.look.cull == CullMode::none ? 2 : 1;
    for (int side = 0; side < sides; ++side) {
      glUniform1i(p->atlas_side, side);
      for (int face = 0; face < kLightAtlasFaces; ++face) {
        const glm::vec4 tile = b.layout.tiles[side * kLightAtlasFaces + face];
        if (tile.z == 0) continue;  // a side the eye cannot see
        glUniform4fv(p->atlas_tile, 1, glm::value_ptr(tile));
        glUniform1i(p->atlas_face, face);
        // The tile and its border.
        glViewport(static_cast<GLint>(tile.x) - 1, static_cast<GLint>(tile.y) - 1, static_cast<GLsizei>(tile.z) + 2,
                   static_cast<GLsizei>(tile.w) + 2);
        // Three vertices without data. Clipping to the viewport confines the triangle to the tile
        // and one texel around it: a tile at (10, 20) of 64 x 32 gets the viewport (9, 19, 66,
        // 34). The border gives linear filtering at a tile's edge something of its own to blend
        // with.
        glDrawArrays(GL_TRIANGLES, 0, 3);
      }
    }
    // Set only after the drawing, so another draw sharing this atlas finds the key matching and
    // returns at the top of bake().
    b.baked = true;
    b.key = d.bake_key;
    ++stats->light_bakes;
  }

  // Where the pixels of a baked surface find their light.
  void upload_atlas(const SurfaceProgram& p, const LightBake& b) {
    // Reads both sides of all faces from the address of the first tile, so the tiles must lie one
    // behind another in the layout.
    glUniform4fv(p.atlas_tiles, 2 * kLightAtlasFaces, glm::value_ptr(b.layout.tiles[0]));
    glUniform3fv(p.atlas_box_min, 1, glm::value_ptr(b.box.position));
    glUniform3fv(p.atlas_box_size, 1, glm::value_ptr(b.box.size));
    glUniform2f(p.atlas_size, static_cast<float>(b.layout.size.x), static_cast<float>(b.layout.size.y));
  }

  // The lights of a draw, in the order its shader variant expects them.
  void upload_lights(const SurfaceProgram& p, const PreparedDraw& d) {
    const int n = d.light_count;
    if (n <= 0) return;
    float pos[4 * kMaxLightsPerObject], dir[4 * kMaxLightsPerObject], col[4 * kMaxLightsPerObject],
        par[4 * kMaxLightsPerObject], sha[4 * kMaxLightsPerObject];
    // Gathers the draw's lights out of the view arrays, 4 floats or 16 bytes each. With d.lights
    // holding 5 and 2, the floats 20..23 and 8..11 become elements 0 and 1 of each uniform array;
    // the shader does not see the view's own numbering.
    for (int i = 0; i < n; ++i) {
      const size_t li = d.lights[i] * 4u;
      std::memcpy(&pos[i * 4], &light_position[li], 16);
      std::memcpy(&dir[i * 4], &light_direction[li], 16);
      std::memcpy(&col[i * 4], &light_color[li], 16);
      std::memcpy(&par[i * 4], &light_params[li], 16);
      std::memcpy(&sha[i * 4], &light_shadow[li], 16);
    }
    glUniform4fv(p.light_position, n, pos);
    glUniform4fv(p.light_direction, n, dir);
    glUniform4fv(p.light_color, n, col);
    glUniform4fv(p.light_params, n, par);
    glUniform4fv(p.light_shadow, n, sha);
  }

  // Uploads the images a shader material samples, so that the frame's hash sees them.
  void touch_param_textures(const ShaderMaterial& m) {
    for (const auto& entry : m.images) image_texture(entry.second);
  }

  // Feeds what a prepared draw sends to GL into `h`; false when its picture can never be kept
  // (a shader that reads the clock).
  bool hash_draw(const PreparedDraw& d, FrameHash* h) {
    const DrawItem& item = *d.item;
    const SurfaceLook& look = d.look;
    // What draw_item sends to GL has to be fed in here or in hash_view: a value left out could
    // change while the old picture stays on screen. Ids and addresses may be reused for new
    // content, which `uploads` accounts for.
    h->add(static_cast<int>(item.kind));
    h->add(item.transparent);
    h->add(item.model);
    h->add(d.light_count);
    for (int i = 0; i < d.light_count; ++i) h->add(static_cast<int>(d.lights[i]));
    h->add(static_cast<const void*>(d.program));
    h->add(d.features);
    h->add(d.surface->vao.id());
    h->add(static_cast<int>(d.level.first));
    h->add(static_cast<int>(d.level.count));
    h->add(look.albedo);
    h->add(look.emission);
    h->add(look.alpha_scissor);
    h->add(look.roughness);
    h->add(look.metallic);
    h->add(look.specular);
    h->add(static_cast<int>(look.cull));
    h->add(look.depth_test);
    h->add(look.blend);
    h->add(static_cast<int>(look.filter));
    h->add(look.repeat);
    h->add(look.texture);
    h->add(look.uv_transform);
    h->add(static_cast<const void*>(look.custom));
    h->add(d.bake != nullptr);
    h->add(d.bake_key);
    if (!look.custom) return true;
    if (d.program->time >= 0) return false;
    const ShaderMaterial& m = *look.custom;
    for (const auto& [name, loc] : d.program->param_locations) {
      // The name goes in too, so that the same value moved from one parameter to another gives a
      // different hash.
      h->add(std::string_view(name));
      if (auto img = m.images.find(name); img != m.images.end()) {
        h->add(static_cast<const void*>(img->second.get()));
        continue;
      }
      const ShaderParam* v = m.param(name);
      if (!v) continue;
      // The variant's index separates values of different types that could hash alike, such as the
      // integer 1 and true.
      h->add(static_cast<int>(v->index()));
      std::visit(
          [h](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, Color>) h->add(glm::vec4(value.r, value.g, value.b, value.a));
            else if constexpr (std::is_same_v<T, std::string>) h->add(std::string_view(value));
            else h->add(value);
          },
          *v);
    }
    return true;
  }

  // The view-wide inputs of the shaded pass: target, camera, environment, lights, shadows.
  void hash_view(const RenderList& list, const ViewTarget& t, FrameHash* h) const {
    h->add(t.fbo.id());
    h->add(t.size.x);
    h->add(t.size.y);
    h->add(t.shadow_signature);
    h->add(t.shadow_generation);
    for (int i = 0; i < 2; ++i) {
      h->add(t.planar[i].texture.id());
      h->add(t.planar[i].matrix);
      h->add(t.planar[i].normal_offset);
      h->add(t.cube[i].texture.id());
      h->add(t.cube[i].cube_light);
      h->add(t.cube[i].normal_offset);
    }
    // Must be read after the draws were prepared, since preparing them is what uploads meshes and
    // images; read earlier, it would miss the uploads of this very frame.
    h->add(uploads);
    h->add(view_projection);
    h->add(list.camera_position);
    h->add(ambient);
    h->add(view_features);
    h->add(list.environment.exposure);
    h->add(list.environment.white);
    const Color bg = list.environment.background;
    h->add(glm::vec4(bg.r, bg.g, bg.b, bg.a));
    for (const auto* v : {&light_position, &light_direction, &light_color, &light_params, &light_shadow})
      h->add(v->data(), v->size());
  }

  // Submits one prepared draw: program, uniforms, textures, culling and depth test, then the
  // geometry. *current_program saves switching to a program already in use and is right only while
  // nothing else changes it. The framebuffer, blending and depth mask are the caller's to set.
  void draw_item(const PreparedDraw& d, const RenderList& list, GLuint* current_program, RenderStats* stats) {
    const DrawItem& item = *d.item;
    const SurfaceLook& look = d.look;
    const std::uint32_t features = d.features;
    SurfaceProgram* p = d.program;
    const GpuMesh::Surface* surface = d.surface;
    if (*current_program != p->program.id()) {
      glUseProgram(p->program.id());
      *current_program = p->program.id();
    }
    if (p->frame_uploaded != frame) upload_view_uniforms(*p, list);
    glUniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(item.model));
    // Normals need the inverse transpose of the model's rotation and scale; the plain matrix would
    // tilt them off the surface when the axes are scaled differently.
    const glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(p->normal_matrix, 1, GL_FALSE, glm::value_ptr(normal_matrix));
    glUniform4fv(p->uv_transform, 1, glm::value_ptr(look.uv_transform));
    glUniform4fv(p->albedo, 1, glm::value_ptr(look.albedo));
    if (features & kAlphaScissor) glUniform1f(p->alpha_scissor, look.alpha_scissor);
    if (features & kEmission) glUniform3fv(p->emission, 1, glm::value_ptr(look.emission));
    if (features & kLit) {
      glUniform1f(p->roughness, look.roughness);
      glUniform1f(p->metallic, look.metallic);
      glUniform1f(p->specular, look.specular);
      glUniform1f(p->double_sided, look.cull == CullMode::none ? 1.0f : 0.0f);
      glUniform1f(p->lod_error, d.level.error * item.lod_scale);
      // A baked draw runs a variant without lights and needs only to know where in the atlas its
      // light lies.
      if (d.bake) {
        upload_atlas(*p, *d.bake);
        ++stats->baked_surfaces;
      } else {
        upload_lights(*p, d);
      }
    }
    if (look.custom) {
      glUniform1f(p->roughness, look.roughness);
      // Counts frames as sixtieths of a second, so frame 90 gives 1.5. No clock is read, so the
      // same sequence of frames gives the same pictures.
      if (p->time >= 0) glUniform1f(p->time, static_cast<float>(frame) / 60.0f);
      set_params(*p, *look.custom, look);
    }
    // After the shader's own textures: loading one binds it to the active unit.
    if (d.bake) {
      glActiveTexture(GL_TEXTURE0 + kLightAtlasUnit);
      glBindTexture(GL_TEXTURE_2D, d.bake->texture.id());
      glBindSampler(kLightAtlasUnit, sampler(Filter::linear, false));
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, look.texture ? look.texture : white.id());
    glBindSampler(0, sampler(look.filter, look.repeat));

    if (look.cull == CullMode::none) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(look.cull == CullMode::back ? GL_BACK : GL_FRONT);
    }
    if (look.depth_test) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    const std::uint32_t drawn = draw_facing(*surface, d.level, look.cull, item.model, list.camera_position);
    // `triangles` counts the whole level, the second figure the part skipped for facing away: a
    // level of 900 indices with 600 drawn adds 300 and 100.
    stats->triangles += d.level.count / 3;
    stats->triangles_turned_away += (d.level.count - drawn) / 3;
    // Hand the triangles so far to the driver every few thousand: a software rasteriser then
    // fills them on its threads while the next ones are shaded and binned, instead of starting
    // only when the frame ends (a GPU driver merely submits a little earlier).
    unflushed_triangles += drawn / 3;
    if (unflushed_triangles >= kTrianglesPerSubmission) {
      glFlush();
      unflushed_triangles = 0;
    }
  }
};

// Needs a current GL context, as init() creates GL objects straight away.
GlRenderer::GlRenderer(const ResourceRoots& roots) : impl_(std::make_unique<Impl>(roots)) { impl_->init(); }

// Defined here, where Impl is a complete type, as unique_ptr needs it to delete one. The handles
// inside delete their GL objects, so the context must still be current.
GlRenderer::~GlRenderer() = default;

std::shared_ptr<Texture2D> GlRenderer::texture(const std::string& path) { return impl_->path_texture(path); }

// Takes effect with the next render(). Whether a draw uses an atlas is part of the picture's hash,
// so no kept picture has to be dropped here.
void GlRenderer::set_baked_light(bool on) { impl_->bake_light = on; }

// Empty for a view not rendered yet, or for a new view at the address of a dead one. The renderer
// keeps ownership of the texture, and a resize replaces it, so callers should ask again rather
// than store the id.
ViewTexture GlRenderer::view_texture(const OffscreenView& view) const {
  auto it = impl_->targets.find(&view);
  if (it == impl_->targets.end() || it->second->lifetime.lock() != view.lifetime().lock()) return {};
  return {it->second->color.id(), it->second->size.x, it->second->size.y};
}

// Counts cache entries, which include the null ones of shaders that failed. Programs for light
// bakes are not part of the sum.
size_t GlRenderer::kept_programs() const { return impl_->programs.size() + impl_->custom_programs.size(); }

// Renders one frame of a view into its own target, or keeps the picture that is there. A view
// without a camera, or with update_every_frame off, is left as it is. Both ways out after that
// restore the caller's framebuffer and viewport.
void GlRenderer::render(OffscreenView& view) {
  Impl& d = *impl_;
  Camera3D* camera = view_camera(view);
  if (!camera || !view.update_every_frame) return;
  ++d.frame;
  if (++d.frames_since_purge >= 60) {
    d.purge();
    d.frames_since_purge = 0;
  }
  if (shadows_dirty_) {
    // The first view to be rendered clears the flag for all of them. The raised number lets each
    // other target notice in its own turn that its maps are out of date.
    ++d.shadow_generation;
    shadows_dirty_ = false;
  }
  camera->viewport_size = glm::vec2(view.size());
  build_render_list(view, *camera, &list_, [&d](const std::string& path) {
    auto t = d.path_texture(path);
    return glm::ivec2(t->width(), t->height());
  });
  RenderList& list = list_;

  // Read before view_target and the shadow passes, which bind framebuffers of their own and would
  // hide the caller's.
  GLint old_fbo = 0, old_viewport[4] = {};
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &old_fbo);
  glGetIntegerv(GL_VIEWPORT, old_viewport);

  ViewTarget& target = d.view_target(view);
  d.target = &target;

  // Shadows: drawn only when something that shapes them changed.
  int planar[2], cube[2];
  d.assign_shadow_slots(list, &d.slots, planar, cube);
  const std::uint64_t signature = d.shadow_signature(list, planar, cube);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  if (signature != target.shadow_signature || target.shadow_generation != d.shadow_generation) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, so that a surface does not shadow
    // itself through rounding. Culling is off so that open or thin meshes cast a shadow from
    // either side.
    glPolygonOffset(2.0f, 4.0f);
    glDisable(GL_CULL_FACE);
    for (int i = 0; i < 2; ++i) {
      if (planar[i] >= 0) {
        d.render_planar(target.planar[i], list.lights[planar[i]], list);
        ++list.stats.shadow_maps_rendered;
      }
      if (cube[i] >= 0) {
        d.render_cube(target.cube[i], list.lights[cube[i]], list);
        ++list.stats.shadow_maps_rendered;
      }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    target.shadow_signature = signature;
    target.shadow_generation = d.shadow_generation;
  }
  d.view_features = 0;
  const std::uint32_t planar_bits[2] = {kShadow2D0, kShadow2D1};
  const std::uint32_t cube_bits[2] = {kShadowCube0, kShadowCube1};
  for (int i = 0; i < 2; ++i) {
    if (planar[i] >= 0) d.view_features |= planar_bits[i];
    if (cube[i] >= 0) d.view_features |= cube_bits[i];
  }
  switch (list.environment.tonemap) {
    case ToneMap::linear: break;
    case ToneMap::reinhard: d.view_features |= kToneReinhard; break;
    case ToneMap::filmic: d.view_features |= kToneFilmic; break;
    case ToneMap::aces: d.view_features |= kToneAces; break;
  }
  // Needs d.slots from above. It and the two assignments after it must come before prepare(),
  // because choosing a bake hashes the light arrays and the ambient light.
  d.fill_light_data(list);
  d.ambient = srgb_to_linear(list.environment.ambient) * list.environment.ambient_energy;
  d.view_projection = list.projection * list.view;

  // Every draw prepared first; when the picture they make is the one already in the target
  // (nothing moved, nothing changed), it is kept and the frame costs no GPU work.
  d.prepared.clear();
  d.prepared.reserve(list.opaque.size() + list.transparent.size());
  // Opaque items go first; the two drawing loops below split the prepared list at opaque_count and
  // rely on this order.
  for (const auto* items : {&list.opaque, &list.transparent}) {
    for (const DrawItem& item : *items) {
      PreparedDraw p;
      if (d.prepare(item, list, &p)) d.prepared.push_back(p);
    }
  }
  // Counted from the prepared draws and not from the list's length, since prepare() leaves out
  // items that draw nothing.
  const size_t opaque_count = [&] {
    size_t n = 0;
    for (const PreparedDraw& p : d.prepared) n += p.item->transparent ? 0 : 1;
    return n;
  }();
  FrameHash hash;
  d.hash_view(list, target, &hash);
  bool keepable = true;
  // hash_draw stands before the &&, so it runs for the remaining draws even after one of them has
  // ruled out keeping the picture.
  for (const PreparedDraw& p : d.prepared) keepable = d.hash_draw(p, &hash) && keepable;
  if (keepable && target.picture_valid && target.picture_hash == hash.value()) {
    list.stats.triangles = target.picture_triangles;
    list.stats.triangles_turned_away = target.picture_triangles_turned_away;
    list.stats.picture_kept = true;
    // Nothing of the picture was drawn, but shadow maps may have been, and linking a program makes
    // it current. The state is therefore put back on this path as well.
    glUseProgram(0);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(old_fbo));
    glViewport(old_viewport[0], old_viewport[1], old_viewport[2], old_viewport[3]);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    d.target = nullptr;
    return;
  }

  for (int i = 0; i < 2; ++i) {
    glActiveTexture(GL_TEXTURE1 + i);
    // An empty slot binds 0, so a map left from an earlier frame or view does not stay on the
    // unit.
    glBindTexture(GL_TEXTURE_2D, planar[i] >= 0 ? target.planar[i].texture.id() : 0);
    glBindSampler(1 + i, 0);
    glActiveTexture(GL_TEXTURE3 + i);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube[i] >= 0 ? target.cube[i].texture.id() : 0);
    glBindSampler(3 + i, 0);
  }

  // Bakes read the shadow maps just bound, so they come after them. They come before the target is
  // bound because each one switches to a framebuffer and viewport of its own.
  for (const PreparedDraw& p : d.prepared)
    if (p.bake_now) d.bake(p, list, &list.stats);

  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo.id());
  glDrawBuffer(GL_COLOR_ATTACHMENT0);
  glViewport(0, 0, target.size.x, target.size.y);
  const Color bg = list.environment.background;
  glClearColor(bg.r, bg.g, bg.b, 1.0f);
  // glClear obeys the depth mask: with writes off, the depth buffer would keep the last frame's
  // values.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Accepting equal depths lets a second pass over the same surface draw on top of the first.
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CCW);

  GLuint current = 0;
  for (size_t i = 0; i < opaque_count; ++i) d.draw_item(d.prepared[i], list, &current, &list.stats);
  if (opaque_count < d.prepared.size()) {
    glEnable(GL_BLEND);
    // Colour is weighted by alpha, while the alpha channel uses GL_ONE so that the target stays
    // opaque: 0.5 over 1 gives 0.5 + 1 * (1 - 0.5) = 1. Depth writes are off for these draws, so a
    // blended surface does not hide one behind it that is drawn later.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (size_t i = opaque_count; i < d.prepared.size(); ++i) d.draw_item(d.prepared[i], list, &current, &list.stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  // A picture that cannot be kept marks the target invalid, so the next frame draws even if its
  // hash came out equal.
  target.picture_valid = keepable;
  target.picture_hash = hash.value();
  target.picture_triangles = list.stats.triangles;
  target.picture_triangles_turned_away = list.stats.triangles_turned_away;

  // Leave the defaults the interface drawing expects.
  glBindVertexArray(0);
  glUseProgram(0);
  glBindSampler(0, 0);
  glActiveTexture(GL_TEXTURE0 + Impl::kLightAtlasUnit);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindSampler(Impl::kLightAtlasUnit, 0);
  // Counts down so that unit 0 is the one left active at the end.
  for (int i = 4; i >= 0; --i) {
    glActiveTexture(GL_TEXTURE0 + i);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(old_fbo));
  glViewport(old_viewport[0], old_viewport[1], old_viewport[2], old_viewport[3]);
  d.target = nullptr;
}

}  // namespace yt

namespace yt {

// Copies a view's texture into an Image, for instance to save it. An id of 0 or a size that is not
// positive gives an empty image. glGetTexImage waits until the GPU has finished the picture, so
// this stalls the frame.
Image read_view_image(const ViewTexture& texture) {
  Image img;
  if (!texture.id || texture.width <= 0 || texture.height <= 0) return img;
  img.width = texture.width;
  img.height = texture.height;
  std::vector<std::uint8_t> raw(static_cast<size_t>(img.width) * img.height * 4);
  glBindTexture(GL_TEXTURE_2D, texture.id);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  img.rgba.resize(raw.size());
  const size_t row = static_cast<size_t>(img.width) * 4;
  // GL's first row is the bottom of the picture and the Image's is the top, so rows are copied in
  // reverse: with a height of 3, rows 0, 1, 2 come from 2, 1, 0.
  for (int y = 0; y < img.height; ++y)
    std::memcpy(&img.rgba[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(img.height - 1 - y) * row], row);
  return img;
}

}  // namespace yt
