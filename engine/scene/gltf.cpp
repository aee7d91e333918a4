/*
 * Converts node trees to and from binary glTF (glb). For reading, tinygltf parses the bytes into a
 * model, and Loader turns its nodes into Node3D and MeshInstance3D, converting meshes and
 * materials on first use. For writing, Writer walks the tree and fills a model with one binary
 * buffer, which tinygltf then encodes. Both directions remember what they have converted, so
 * shared meshes and materials stay shared. glTF colour factors and vertex colours are linear while
 * the engine's are sRGB, so each crossing converts them.
 */
#include "engine/scene/gltf.h"

#include <stb/stb_image_write.h>

#include <cmath>
#include <cstring>
#include <map>
#include <sstream>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/render_list.h"
#include "engine/scene/visual_instance.h"

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#include <tiny_gltf.h>
#pragma GCC diagnostic pop

namespace yt {

namespace {

// The standard sRGB curve, with input clamped to 0..1 first: 0.5 becomes about 0.735, and the
// small values up to 0.0031308 use the straight part.
float linear_to_srgb(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
}

// Fewer than three numbers give opaque white. A fourth is taken as alpha without conversion, since
// alpha is not gamma encoded.
Color color_from_linear(const std::vector<double>& f) {
  Color c(1, 1, 1, 1);
  if (f.size() >= 3) c = Color(linear_to_srgb(float(f[0])), linear_to_srgb(float(f[1])), linear_to_srgb(float(f[2])), 1);
  if (f.size() >= 4) c.a = static_cast<float>(f[3]);
  return c;
}

// Decodes embedded images with the engine's decoder into RGBA8.
bool load_image_cb(tinygltf::Image* image, const int, std::string* err, std::string*, int, int,
                   const unsigned char* bytes, int size, void*) {
  // Image here is the engine's type, while the parameter is tinygltf's type of the same name.
  Image decoded;
  std::string e;
  if (!decode_image(bytes, static_cast<size_t>(size), &decoded, &e)) {
    if (err) *err = e;
    return false;
  }
  // Loader::material takes an image only if these fields agree with the pixel count, so they must
  // describe the decoded data and not the source file.
  image->width = decoded.width;
  image->height = decoded.height;
  image->component = 4;
  image->bits = 8;
  image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  image->image = std::move(decoded.rgba);
  return true;
}

// Reads one accessor as floats, `comps` per element; normalised integers become 0..1.
bool read_floats(const tinygltf::Model& m, int accessor, int comps, std::vector<float>* out) {
  // The indices come straight from the file, so each link from accessor to view to buffer is range
  // checked before use. An accessor without a buffer view is refused.
  if (accessor < 0 || accessor >= static_cast<int>(m.accessors.size())) return false;
  const tinygltf::Accessor& a = m.accessors[accessor];
  const int have = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
  if (have <= 0 || a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size())) return false;
  const tinygltf::BufferView& v = m.bufferViews[a.bufferView];
  if (v.buffer < 0 || v.buffer >= static_cast<int>(m.buffers.size())) return false;
  const auto& data = m.buffers[v.buffer].data;
  const int csize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
  if (csize <= 0) return false;
  // A stride of 0 means tightly packed: 12 bytes per element for three floats.
  const size_t stride = v.byteStride ? v.byteStride : static_cast<size_t>(csize * have);
  const size_t start = v.byteOffset + a.byteOffset;
  // The last element needs only its own bytes, not a full stride: three 12-byte elements at stride
  // 16 end at 2 * 16 + 12 = 44, not 48.
  if (a.count > 0 && start + stride * (a.count - 1) + static_cast<size_t>(csize * have) > data.size()) return false;
  // Components that the file does not supply stay 0, and those beyond comps are ignored.
  out->assign(a.count * comps, 0.0f);
  for (size_t i = 0; i < a.count; ++i) {
    const unsigned char* e = data.data() + start + stride * i;
    for (int c = 0; c < comps && c < have; ++c) {
      const unsigned char* p = e + c * csize;
      float f = 0;
      switch (a.componentType) {
        // memcpy, because the data may sit at an address not aligned for a float.
        case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&f, p, 4); break;
        // A request for four components is how vertex colours are read, so it scales integers even
        // without the normalized flag: 255 becomes 1. Other unflagged integers keep their raw
        // value.
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: f = *p / (a.normalized || comps == 4 ? 255.0f : 1.0f); break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          std::uint16_t s;
          std::memcpy(&s, p, 2);
          f = s / (a.normalized || comps == 4 ? 65535.0f : 1.0f);
          break;
        }
        // Signed and 32-bit integer components are not converted. By now the output holds zeros,
        // so callers must go by the return value.
        default: return false;
      }
      (*out)[i * comps + c] = f;
    }
    // Colours stored as RGB get full opacity instead of the 0 they were filled with.
    if (comps == 4 && have == 3) (*out)[i * comps + 3] = 1.0f;
  }
  return true;
}

// Same range checks as read_floats, but for single values, which are widened to 32 bits. A failure
// returns before the output is touched.
bool read_indices(const tinygltf::Model& m, int accessor, std::vector<std::uint32_t>* out) {
  if (accessor < 0 || accessor >= static_cast<int>(m.accessors.size())) return false;
  const tinygltf::Accessor& a = m.accessors[accessor];
  if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size())) return false;
  const tinygltf::BufferView& v = m.bufferViews[a.bufferView];
  if (v.buffer < 0 || v.buffer >= static_cast<int>(m.buffers.size())) return false;
  const auto& data = m.buffers[v.buffer].data;
  const int csize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
  if (csize <= 0) return false;
  const size_t stride = v.byteStride ? v.byteStride : static_cast<size_t>(csize);
  const size_t start = v.byteOffset + a.byteOffset;
  if (a.count > 0 && start + stride * (a.count - 1) + csize > data.size()) return false;
  out->resize(a.count);
  for (size_t i = 0; i < a.count; ++i) {
    const unsigned char* p = data.data() + start + stride * i;
    std::uint32_t value = 0;
    if (csize == 1) value = *p;
    else if (csize == 2) {
      std::uint16_t s;
      std::memcpy(&s, p, 2);
      value = s;
    } else std::memcpy(&value, p, 4);
    (*out)[i] = value;
  }
  return true;
}

// Turns parts of a parsed model into engine objects. It only refers to the model, which must
// outlive it and keep its arrays unchanged; the objects it makes hold their own copies of the
// data. The two vectors are caches with one slot per glTF index, where null means not converted
// yet.
struct Loader {
  const tinygltf::Model& model;
  std::string label;
  std::vector<std::shared_ptr<Material>> materials;
  std::vector<std::shared_ptr<Mesh>> meshes;

  std::shared_ptr<Material> material(int index) {
    // An index of -1 is tinygltf's way of saying that no material is set, and it gives null like
    // one that is out of range.
    if (index < 0 || index >= static_cast<int>(model.materials.size())) return nullptr;
    if (materials.empty()) materials.resize(model.materials.size());
    if (materials[index]) return materials[index];
    const tinygltf::Material& g = model.materials[index];
    auto m = std::make_shared<StandardMaterial>();
    m->name = g.name;
    m->albedo = color_from_linear(g.pbrMetallicRoughness.baseColorFactor);
    m->metallic = static_cast<float>(g.pbrMetallicRoughness.metallicFactor);
    m->roughness = static_cast<float>(g.pbrMetallicRoughness.roughnessFactor);
    // The remaining mode, opaque, keeps the material's default transparency.
    if (g.alphaMode == "MASK") {
      m->transparency = Transparency::alpha_scissor;
      m->alpha_scissor_threshold = static_cast<float>(g.alphaCutoff);
    } else if (g.alphaMode == "BLEND") {
      m->transparency = Transparency::alpha;
    }
    if (g.doubleSided) m->cull = CullMode::none;
    if (g.extensions.count("KHR_materials_unlit")) m->shading = Shading::unshaded;
    const Color e = color_from_linear(g.emissiveFactor);
    // Black means no emission, so the flag stays off and the material keeps its defaults.
    if (e.r > 0 || e.g > 0 || e.b > 0) {
      m->emission_enabled = true;
      m->emission = e.with_alpha(1);
    }
    const int tex = g.pbrMetallicRoughness.baseColorTexture.index;
    if (tex >= 0 && tex < static_cast<int>(model.textures.size())) {
      const tinygltf::Texture& t = model.textures[tex];
      if (t.source >= 0 && t.source < static_cast<int>(model.images.size())) {
        const tinygltf::Image& img = model.images[t.source];
        // Accepts only a fully decoded RGBA8 image; 2 x 2 pixels must come to exactly 16 bytes.
        // Otherwise the material is kept without a picture.
        if (img.width > 0 && img.component == 4 &&
            img.image.size() == static_cast<size_t>(img.width) * img.height * 4) {
          auto out = std::make_shared<Image>();
          out->width = img.width;
          out->height = img.height;
          // Copied and not moved, because another material may use the same glTF image.
          out->rgba = img.image;
          m->albedo_image = out;
        }
      }
      // Only a nearest magnifying filter is carried over; the minifying filter and wrap modes are
      // not read.
      if (t.sampler >= 0 && t.sampler < static_cast<int>(model.samplers.size()) &&
          model.samplers[t.sampler].magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST)
        m->filter = Filter::nearest;
    }
    materials[index] = m;
    return m;
  }

  // Each triangle primitive becomes one surface. The result is stored by index, so nodes that name
  // the same glTF mesh share one Mesh. Primitives that cannot be used are left out one by one,
  // which can leave a mesh with fewer surfaces than the file has primitives, or with none.
  std::shared_ptr<Mesh> mesh(int index) {
    if (index < 0 || index >= static_cast<int>(model.meshes.size())) return nullptr;
    if (meshes.empty()) meshes.resize(model.meshes.size());
    if (meshes[index]) return meshes[index];
    const tinygltf::Mesh& g = model.meshes[index];
    auto out = std::make_shared<Mesh>();
    out->name = g.name;
    for (const tinygltf::Primitive& p : g.primitives) {
      // A mode of -1 means unset, which glTF defines as triangles.
      if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) continue;
      MeshSurface s;
      std::vector<float> f;
      auto pos = p.attributes.find("POSITION");
      // Positions are the one attribute a surface cannot do without. The others are optional and
      // share the buffer f, which read_floats refills each time.
      if (pos == p.attributes.end() || !read_floats(model, pos->second, 3, &f)) continue;
      for (size_t i = 0; i + 2 < f.size(); i += 3) s.positions.push_back({f[i], f[i + 1], f[i + 2]});
      if (auto it = p.attributes.find("NORMAL"); it != p.attributes.end() && read_floats(model, it->second, 3, &f))
        for (size_t i = 0; i + 2 < f.size(); i += 3) s.normals.push_back({f[i], f[i + 1], f[i + 2]});
      if (auto it = p.attributes.find("TEXCOORD_0"); it != p.attributes.end() && read_floats(model, it->second, 2, &f))
        for (size_t i = 0; i + 1 < f.size(); i += 2) s.uvs.push_back({f[i], f[i + 1]});
      if (auto it = p.attributes.find("COLOR_0"); it != p.attributes.end() && read_floats(model, it->second, 4, &f))
        for (size_t i = 0; i + 3 < f.size(); i += 4)
          s.colors.push_back(Color(linear_to_srgb(f[i]), linear_to_srgb(f[i + 1]), linear_to_srgb(f[i + 2]), f[i + 3]));
      // Attributes run in parallel with the positions, one entry per vertex, so a list of another
      // length is dropped whole.
      if (s.normals.size() != s.positions.size()) s.normals.clear();
      if (s.uvs.size() != s.positions.size()) s.uvs.clear();
      if (s.colors.size() != s.positions.size()) s.colors.clear();
      if (p.indices >= 0) {
        read_indices(model, p.indices, &s.indices);
        const size_t n = s.positions.size();
        // Indices that point past the vertices would read outside the arrays: drop them.
        bool bad = false;
        // With 3 vertices the valid indices are 0 to 2, so a single 3 rejects the primitive.
        for (std::uint32_t i : s.indices) bad = bad || i >= n;
        if (bad) {
          log::warn(label + ": mesh " + g.name + " has indices past its vertices; primitive skipped");
          continue;
        }
      }
      s.material = material(p.material);
      // Colours without a material would not be shown, so a default material is made just to
      // display them.
      if (s.colors.size() && !s.material) {
        auto m = std::make_shared<StandardMaterial>();
        m->vertex_color_as_albedo = true;
        s.material = m;
      } else if (s.colors.size()) {
        // The copy matters because the cached material may also serve primitives that have no
        // colours; setting the flag on it would change those as well.
        if (auto* sm = dynamic_cast<StandardMaterial*>(s.material.get())) {
          // glTF multiplies vertex colours in whenever they are present.
          auto copy = std::make_shared<StandardMaterial>(*sm);
          copy->vertex_color_as_albedo = true;
          s.material = copy;
        }
      }
      out->surfaces.push_back(std::move(s));
    }
    meshes[index] = out;
    return out;
  }

  // Builds a node and its subtree. The index is used unchecked, so callers must test its range
  // first, as the child loop below and parse_glb do.
  std::unique_ptr<Node3D> node(int index, int depth) {
    const tinygltf::Node& g = model.nodes[index];
    std::unique_ptr<Node3D> n;
    if (g.mesh >= 0) {
      auto mi = std::make_unique<MeshInstance3D>(g.name, mesh(g.mesh));
      n = std::move(mi);
    } else {
      n = std::make_unique<Node3D>(g.name);
    }
    if (g.matrix.size() == 16) {
      glm::mat4 m;
      // glTF matrices are column-major, as glm's are, so the 16 numbers copy straight across.
      for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(g.matrix[i]);
      n->set_transform(m);
    } else {
      glm::vec3 t(0.0f), s(1.0f);
      glm::quat r(1, 0, 0, 0);
      if (g.translation.size() == 3) t = {float(g.translation[0]), float(g.translation[1]), float(g.translation[2])};
      if (g.scale.size() == 3) s = {float(g.scale[0]), float(g.scale[1]), float(g.scale[2])};
      // glTF stores quaternions as x, y, z, w but glm's constructor takes w first. The file's (0,
      // 0, 0.707, 0.707) is a quarter turn about Z.
      if (g.rotation.size() == 4)
        r = glm::quat(float(g.rotation[3]), float(g.rotation[0]), float(g.rotation[1]), float(g.rotation[2]));
      // Scaling the columns of the rotation applies scale first, then rotation, then translation,
      // which is glTF's order. Normalising keeps a rounded quaternion from adding scale of its
      // own.
      glm::mat4 m = glm::mat4_cast(glm::normalize(r));
      m[0] *= s.x;
      m[1] *= s.y;
      m[2] *= s.z;
      m[3] = glm::vec4(t, 1);
      n->set_transform(m);
    }
    // Bounds the recursion when the file's child lists form a loop, such as 1 to 2 and back to 1.
    // A node at depth 64 is kept, but its children are left out.
    if (depth < 64) {
      for (int c : g.children)
        if (c >= 0 && c < static_cast<int>(model.nodes.size()) && c != index) n->add_child(node(c, depth + 1));
    }
    return n;
  }
};

}  // namespace

// Returns an unnamed node with the scene's top nodes as its children, or null with the error
// filled in. The label is used in messages only, and tinygltf's warnings are not reported.
std::unique_ptr<Node3D> parse_glb(const std::string& bytes, const std::string& label, std::string* error) {
  tinygltf::Model model;
  tinygltf::TinyGLTF loader;
  // The built-in decoder is compiled out by TINYGLTF_NO_STB_IMAGE, so the callback has to be in
  // place before loading.
  loader.SetImageLoader(load_image_cb, nullptr);
  std::string err, warn;
  const bool ok = loader.LoadBinaryFromMemory(&model, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                              static_cast<unsigned int>(bytes.size()));
  if (!ok) {
    if (error) *error = label + ": not a valid glb: " + (err.empty() ? "unreadable" : err);
    return nullptr;
  }
  Loader l{model, label, {}, {}};
  auto root = std::make_unique<Node3D>();
  // A file that names no default scene uses its first one.
  int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
  std::vector<int> roots;
  if (scene < static_cast<int>(model.scenes.size())) {
    roots = model.scenes[scene].nodes;
  } else {
    // No scene: every node that is no other node's child.
    std::vector<bool> child(model.nodes.size(), false);
    for (const auto& n : model.nodes)
      for (int c : n.children)
        if (c >= 0 && c < static_cast<int>(child.size())) child[c] = true;
    for (size_t i = 0; i < child.size(); ++i)
      if (!child[i]) roots.push_back(static_cast<int>(i));
  }
  // Indices in a scene's list are checked here because Loader::node does not do it.
  for (int r : roots)
    if (r >= 0 && r < static_cast<int>(model.nodes.size())) root->add_child(l.node(r, 0));
  return root;
}

// The result is non-null even on failure: the error is logged and an empty node stands in for the
// model. Callers that need to tell the two apart look at the error text, which is cleared on
// success.
std::unique_ptr<Node3D> load_glb(const std::string& path, const ResourceRoots& roots, std::string* error) {
  std::string bytes, e;
  std::unique_ptr<Node3D> out;
  if (!roots.read_text(path, &bytes, &e)) {
    e = path + ": " + e;
  } else {
    out = parse_glb(bytes, path, &e);
  }
  if (!out) {
    log::error("model " + e);
    if (error) *error = e;
    return std::make_unique<Node3D>();
  }
  if (error) error->clear();
  return out;
}

// Depth first, with the node itself before its children; instances that have no mesh are passed
// over.
std::shared_ptr<Mesh> first_mesh(const Node& root) {
  if (auto* m = dynamic_cast<const MeshInstance3D*>(&root); m && m->mesh) return m->mesh;
  for (const auto& c : root.children())
    if (auto found = first_mesh(*c)) return found;
  return nullptr;
}

// --- writing ------------------------------------------------------------------------------

namespace {

// Collects a tree into one tinygltf model. Its methods append to the model's arrays and return the
// new position, which is the index other parts refer to. All binary data goes into buffer 0, which
// must exist before any call that adds data. The two maps use object addresses as keys, so the
// meshes and materials must stay alive until writing ends.
struct Writer {
  tinygltf::Model model;
  std::vector<unsigned char>& bin() { return model.buffers[0].data; }
  std::map<const Material*, int> material_index;
  std::map<const Mesh*, int> mesh_index;

  // glTF wants data aligned to its component size, and 4 covers the floats and 32-bit indices
  // written here: 10 bytes are padded to 12.
  void align() {
    while (bin().size() % 4) bin().push_back(0);
  }

  // Copies the data to the end of the buffer, so the source may be freed afterwards. It must not
  // point into the buffer itself, which can move while growing. A target of 0 is left unset, as
  // for images.
  int add_view(const void* data, size_t size, int target) {
    align();
    tinygltf::BufferView v;
    v.buffer = 0;
    // Taken after the padding and before the insert, so that it is the first byte of this data.
    v.byteOffset = bin().size();
    v.byteLength = size;
    if (target) v.target = target;
    const auto* b = static_cast<const unsigned char*>(data);
    bin().insert(bin().end(), b, b + size);
    model.bufferViews.push_back(v);
    return static_cast<int>(model.bufferViews.size() - 1);
  }

  int add_accessor(const void* data, size_t count, int comps, int type, int component, bool with_bounds,
                   const float* floats = nullptr) {
    // Any component type other than float and unsigned int is taken as two bytes wide; a one-byte
    // type would need a case of its own.
    const size_t csize = component == TINYGLTF_COMPONENT_TYPE_FLOAT || component == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT ? 4 : 2;
    tinygltf::Accessor a;
    a.bufferView = add_view(data, count * comps * csize,
                            type == TINYGLTF_TYPE_SCALAR ? TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER : TINYGLTF_TARGET_ARRAY_BUFFER);
    a.componentType = component;
    a.count = count;
    a.type = type;
    // glTF requires bounds on positions, so that is the call that asks for them. The floats
    // pointer is then the same data seen as floats.
    if (with_bounds && floats && count) {
      a.minValues.assign(comps, 1e30);
      a.maxValues.assign(comps, -1e30);
      for (size_t i = 0; i < count; ++i)
        for (int c = 0; c < comps; ++c) {
          a.minValues[c] = std::min(a.minValues[c], double(floats[i * comps + c]));
          a.maxValues[c] = std::max(a.maxValues[c], double(floats[i * comps + c]));
        }
    }
    model.accessors.push_back(a);
    return static_cast<int>(model.accessors.size() - 1);
  }

  // The way back from color_from_linear, with alpha again passed through unchanged.
  static std::vector<double> linear(Color c, bool alpha) {
    const glm::vec3 l = srgb_to_linear(c);
    std::vector<double> v{l.r, l.g, l.b};
    if (alpha) v.push_back(c.a);
    return v;
  }

  int add_image(const Image& img) {
    std::vector<unsigned char> png;
    // The encoder hands over its output in pieces, so the callback appends each one. Rows are
    // packed, hence the stride of width * 4.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
          auto* out = static_cast<std::vector<unsigned char>*>(ctx);
          const auto* b = static_cast<const unsigned char*>(data);
          out->insert(out->end(), b, b + size);
        },
        &png, img.width, img.height, 4, img.rgba.data(), img.width * 4);
    tinygltf::Image gi;
    gi.mimeType = "image/png";
    gi.bufferView = add_view(png.data(), png.size(), 0);
    model.images.push_back(gi);
    return static_cast<int>(model.images.size() - 1);
  }

  int material(const Material* m, const ResourceRoots* roots) {
    // The index -1 leaves the primitive without a material.
    if (!m) return -1;
    auto it = material_index.find(m);
    if (it != material_index.end()) return it->second;
    tinygltf::Material g;
    g.name = m->name;
    // Other material classes are written with their name alone.
    if (auto* s = dynamic_cast<const StandardMaterial*>(m)) {
      g.pbrMetallicRoughness.baseColorFactor = linear(s->albedo, true);
      g.pbrMetallicRoughness.metallicFactor = s->metallic;
      g.pbrMetallicRoughness.roughnessFactor = s->roughness;
      g.doubleSided = s->cull == CullMode::none;
      if (s->transparency == Transparency::alpha_scissor) {
        g.alphaMode = "MASK";
        g.alphaCutoff = s->alpha_scissor_threshold;
      } else if (s->transparency == Transparency::alpha) {
        g.alphaMode = "BLEND";
      }
      if (s->emission_enabled) {
        // glTF limits emissive factors to 0..1, so energy above 1 is cut to 1. Energy 0.6 is
        // multiplied into the colour and comes back on reading as a darker colour, not as an
        // energy.
        const glm::vec3 e = srgb_to_linear(s->emission) * std::min(s->emission_energy, 1.0f);
        g.emissiveFactor = {e.r, e.g, e.b};
      }
      if (s->shading == Shading::unshaded) {
        g.extensions["KHR_materials_unlit"] = tinygltf::Value(tinygltf::Value::Object());
        // The extension must be listed at the top of the file as well, once however many materials
        // use it.
        if (std::find(model.extensionsUsed.begin(), model.extensionsUsed.end(), "KHR_materials_unlit") ==
            model.extensionsUsed.end())
          model.extensionsUsed.push_back("KHR_materials_unlit");
      }
      std::shared_ptr<const Image> img = s->albedo_image;
      // An image already in memory wins; the path is tried only without one. If that load fails
      // too, the material is written untextured.
      if (!img && !s->albedo_texture.empty() && roots) {
        std::string e;
        if (auto file = roots->resolve(s->albedo_texture, &e)) {
          auto loaded = std::make_shared<Image>();
          if (load_image(*file, loaded.get(), &e)) img = loaded;
        }
      }
      if (img && !img->empty()) {
        tinygltf::Sampler sampler;
        sampler.magFilter = s->filter == Filter::nearest ? TINYGLTF_TEXTURE_FILTER_NEAREST : TINYGLTF_TEXTURE_FILTER_LINEAR;
        sampler.minFilter = sampler.magFilter;
        model.samplers.push_back(sampler);
        tinygltf::Texture t;
        t.source = add_image(*img);
        t.sampler = static_cast<int>(model.samplers.size() - 1);
        model.textures.push_back(t);
        g.pbrMetallicRoughness.baseColorTexture.index = static_cast<int>(model.textures.size() - 1);
      }
    }
    model.materials.push_back(g);
    const int index = static_cast<int>(model.materials.size() - 1);
    material_index[m] = index;
    return index;
  }

  // Needs an instance whose mesh is set, which node() checks. Returns the index of the glTF mesh,
  // with one primitive for each surface that has positions.
  int mesh(const MeshInstance3D& mi) {
    const Mesh& mesh = *mi.mesh;
    // Instance overrides change the look, so an overridden mesh is written on its own.
    const bool overridden = mi.material_override || !mi.surface_overrides.empty();
    if (!overridden) {
      auto it = mesh_index.find(&mesh);
      if (it != mesh_index.end()) return it->second;
    }
    tinygltf::Mesh g;
    g.name = mesh.name;
    for (size_t si = 0; si < mesh.surfaces.size(); ++si) {
      const MeshSurface& s = mesh.surfaces[si];
      // Skipped surfaces shift the primitive numbers, so the material lookup below goes by si and
      // not by the primitive count. It also makes positions[0] valid.
      if (s.positions.empty()) continue;
      tinygltf::Primitive p;
      p.mode = TINYGLTF_MODE_TRIANGLES;
      const float* pos = glm::value_ptr(s.positions[0]);
      p.attributes["POSITION"] =
          add_accessor(pos, s.positions.size(), 3, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT, true, pos);
      // Same rule as in Loader::mesh: an attribute counts only with one entry per vertex.
      if (s.normals.size() == s.positions.size())
        p.attributes["NORMAL"] = add_accessor(glm::value_ptr(s.normals[0]), s.normals.size(), 3, TINYGLTF_TYPE_VEC3,
                                              TINYGLTF_COMPONENT_TYPE_FLOAT, false);
      if (s.uvs.size() == s.positions.size())
        p.attributes["TEXCOORD_0"] = add_accessor(glm::value_ptr(s.uvs[0]), s.uvs.size(), 2, TINYGLTF_TYPE_VEC2,
                                                  TINYGLTF_COMPONENT_TYPE_FLOAT, false);
      if (s.colors.size() == s.positions.size()) {
        // A temporary list is enough, because add_view copies it into the buffer.
        std::vector<float> c;
        for (const Color& col : s.colors) {
          const glm::vec3 l = srgb_to_linear(col);
          c.insert(c.end(), {l.r, l.g, l.b, col.a});
        }
        p.attributes["COLOR_0"] =
            add_accessor(c.data(), s.colors.size(), 4, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_FLOAT, false);
      }
      if (!s.indices.empty())
        p.indices = add_accessor(s.indices.data(), s.indices.size(), 1, TINYGLTF_TYPE_SCALAR,
                                 TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, false);
      // Asked of the instance and not the surface, so that its overrides are written.
      p.material = material(mi.active_material(si).get(), roots);
      g.primitives.push_back(p);
    }
    model.meshes.push_back(g);
    const int index = static_cast<int>(model.meshes.size() - 1);
    // An overridden mesh must stay out of the map, or plain instances of the same Mesh would pick
    // up its materials.
    if (!overridden) mesh_index[&mesh] = index;
    return index;
  }

  // Writes the node before its children, so the first call takes index 0 and a parent comes before
  // its subtree.
  int node(const Node3D& n) {
    tinygltf::Node g;
    g.name = n.name();
    const glm::vec3 t = n.position();
    const glm::vec3 s = n.scale();
    const glm::quat q = glm::quat_cast(basis_from_euler_degrees(n.rotation_degrees()));
    // Values equal to glTF's defaults are left out of the file.
    if (t != glm::vec3(0)) g.translation = {t.x, t.y, t.z};
    if (s != glm::vec3(1)) g.scale = {s.x, s.y, s.z};
    if (n.rotation_degrees() != glm::vec3(0)) g.rotation = {q.x, q.y, q.z, q.w};
    if (auto* mi = dynamic_cast<const MeshInstance3D*>(&n); mi && mi->mesh && !mi->mesh->surfaces.empty())
      g.mesh = mesh(*mi);
    model.nodes.push_back(g);
    const int index = static_cast<int>(model.nodes.size() - 1);
    for (const auto& c : n.children()) {
      // A child that is not a Node3D is skipped together with everything below it.
      if (auto* c3 = dynamic_cast<const Node3D*>(c.get())) {
        const int ci = node(*c3);
        // Indexed afresh after the recursion, because the nested calls grow model.nodes and a
        // reference held across them could dangle.
        model.nodes[index].children.push_back(ci);
      }
    }
    return index;
  }

  // Where material() looks up texture paths. While null, only images already in memory are
  // written.
  const ResourceRoots* roots = nullptr;
};

}  // namespace

std::string glb_bytes(const Node3D& root, std::string* error) {
  Writer w;
  w.roots = &ResourceRoots::standard();
  w.model.asset.version = "2.0";
  w.model.asset.generator = "yetan";
  // Has to come before the walk, since bin() refers to buffers[0].
  w.model.buffers.resize(1);
  tinygltf::Scene scene;
  // The root's own transform is kept as the top node, so the file reproduces the tree.
  scene.nodes.push_back(w.node(root));
  w.model.scenes.push_back(scene);
  w.model.defaultScene = 0;
  w.align();
  // A tree without geometry or images leaves the buffer empty, and it is then left out of the
  // file.
  if (w.bin().empty()) w.model.buffers.clear();
  tinygltf::TinyGLTF gltf;
  std::ostringstream out;
  // The two flags ask for compact JSON and for the binary container.
  if (!gltf.WriteGltfSceneToStream(&w.model, out, false, true)) {
    if (error) *error = "cannot encode glb";
    return {};
  }
  return out.str();
}

bool write_glb(const std::filesystem::path& path, const Node3D& root, std::string* error) {
  std::string e;
  const std::string bytes = glb_bytes(root, &e);
  // Empty bytes are how glb_bytes reports failure, as an encoded glb has at least a header.
  if (bytes.empty()) {
    if (error) *error = path.string() + ": " + e;
    return false;
  }
  if (!write_file_atomic(path, bytes, &e)) {
    if (error) *error = e;
    return false;
  }
  return true;
}

}  // namespace yt
