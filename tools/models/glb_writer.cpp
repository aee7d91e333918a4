/*
 * Builds a glTF scene in memory from a model's parts and saves it as one binary file, or loads
 * such a file and lists its node names. The geometry of all parts goes into a single shared
 * buffer, described by views and accessors that meshes refer to by index. Nodes are created in
 * part order under one root, and only then linked, because the links depend on that numbering. The
 * implementation macro makes this the translation unit that holds tinygltf's function bodies, so
 * defining it in a second one would clash at link time.
 */
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <tiny_gltf.h>
#pragma GCC diagnostic pop

#include "tools/models/glb_writer.h"

#include <cmath>
#include <cstring>

namespace yt::models {

namespace {

double srgb_to_linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// glTF base colour factors are linear while the hex text is sRGB, so the three channels are
// converted; alpha is already linear and passes through. Text that isn't six characters long, such
// as one with a leading #, gives magenta.
std::vector<double> base_colour(const std::string& hex, float alpha) {
  unsigned v = 0xff00ff;
  if (hex.size() == 6) v = static_cast<unsigned>(std::stoul(hex, nullptr, 16));
  return {srgb_to_linear(((v >> 16) & 255) / 255.0), srgb_to_linear(((v >> 8) & 255) / 255.0),
          srgb_to_linear((v & 255) / 255.0), alpha};
}

// Appends to the model's first buffer, which must exist before view is called. Both methods return
// the index of the entry they added, the form in which glTF objects refer to each other.
struct BufferWriter {
  tinygltf::Model& gltf;

  int view(const void* data, size_t bytes, int target) {
    auto& buffer = gltf.buffers[0].data;
    while (buffer.size() % 4) buffer.push_back(0);
    // Taken after the padding, so the data starts on a multiple of 4 as floats and 32-bit indices
    // require: a buffer of 10 bytes grows to 12 first.
    const size_t offset = buffer.size();
    buffer.resize(offset + bytes);
    std::memcpy(buffer.data() + offset, data, bytes);
    tinygltf::BufferView v;
    v.buffer = 0;
    v.byteOffset = offset;
    v.byteLength = bytes;
    v.target = target;
    gltf.bufferViews.push_back(v);
    return static_cast<int>(gltf.bufferViews.size() - 1);
  }

  // Bounds may be left empty; glTF demands them for positions, so that call passes them.
  int accessor(int view_index, int component, int type, size_t count, std::vector<double> min = {},
               std::vector<double> max = {}) {
    tinygltf::Accessor a;
    a.bufferView = view_index;
    a.componentType = component;
    a.type = type;
    a.count = count;
    a.minValues = std::move(min);
    a.maxValues = std::move(max);
    gltf.accessors.push_back(a);
    return static_cast<int>(gltf.accessors.size() - 1);
  }
};

int add_mesh(tinygltf::Model& gltf, const Part& part) {
  BufferWriter w{gltf};
  tinygltf::Primitive prim;
  prim.mode = TINYGLTF_MODE_TRIANGLES;
  Vec3 lo, hi;
  bounds(part.mesh, &lo, &hi);
  // Vectors are copied as raw memory, so Vec3 has to stay three packed floats to match the
  // accessor type.
  const int pos_view = w.view(part.mesh.positions.data(), part.mesh.positions.size() * sizeof(Vec3), TINYGLTF_TARGET_ARRAY_BUFFER);
  prim.attributes["POSITION"] = w.accessor(pos_view, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3,
                                           part.mesh.positions.size(), {lo.x, lo.y, lo.z}, {hi.x, hi.y, hi.z});
  const int nrm_view = w.view(part.mesh.normals.data(), part.mesh.normals.size() * sizeof(Vec3), TINYGLTF_TARGET_ARRAY_BUFFER);
  prim.attributes["NORMAL"] = w.accessor(nrm_view, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, part.mesh.normals.size());
  if (!part.mesh.uvs.empty()) {
    const int uv_view = w.view(part.mesh.uvs.data(), part.mesh.uvs.size() * sizeof(float) * 2, TINYGLTF_TARGET_ARRAY_BUFFER);
    prim.attributes["TEXCOORD_0"] = w.accessor(uv_view, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, part.mesh.uvs.size());
  }
  const int idx_view = w.view(part.mesh.indices.data(), part.mesh.indices.size() * sizeof(std::uint32_t),
                              TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
  prim.indices = w.accessor(idx_view, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, part.mesh.indices.size());

  tinygltf::Material mat;
  mat.name = part.name + "_" + part.colour;
  mat.pbrMetallicRoughness.baseColorFactor = base_colour(part.colour, part.alpha);
  mat.pbrMetallicRoughness.metallicFactor = part.metallic;
  mat.pbrMetallicRoughness.roughnessFactor = part.roughness;
  // The default mode is opaque and ignores alpha, so a see-through part has to ask for blending.
  if (part.alpha < 1.0f) mat.alphaMode = "BLEND";
  gltf.materials.push_back(mat);
  prim.material = static_cast<int>(gltf.materials.size() - 1);

  tinygltf::Mesh mesh;
  mesh.name = part.name;
  mesh.primitives.push_back(prim);
  gltf.meshes.push_back(mesh);
  return static_cast<int>(gltf.meshes.size() - 1);
}

}  // namespace

bool write_glb(const Model& model, const std::filesystem::path& file, std::string* error) {
  tinygltf::Model gltf;
  gltf.asset.version = "2.0";
  gltf.asset.generator = "yetan models";
  // The shared buffer has to be in place before the first add_mesh.
  gltf.buffers.emplace_back();
  tinygltf::Node root;
  root.name = model.root;
  gltf.nodes.push_back(root);
  // Node 0 is the root; part i becomes node i + 1.
  for (const Part& part : model.parts) {
    tinygltf::Node node;
    node.name = part.name;
    if (part.translation.x != 0 || part.translation.y != 0 || part.translation.z != 0)
      node.translation = {part.translation.x, part.translation.y, part.translation.z};
    // A part without geometry keeps the default mesh index of -1 and serves as a plain group node.
    if (!part.mesh.empty()) node.mesh = add_mesh(gltf, part);
    gltf.nodes.push_back(node);
  }
  // A second pass, so a part may name a parent that comes later in the list. A negative parent
  // hangs it on the root; parent 2 means node 3.
  for (size_t i = 0; i < model.parts.size(); ++i) {
    const int parent = model.parts[i].parent < 0 ? 0 : model.parts[i].parent + 1;
    gltf.nodes[parent].children.push_back(static_cast<int>(i + 1));
  }
  tinygltf::Scene scene;
  scene.name = model.root;
  scene.nodes.push_back(0);
  gltf.scenes.push_back(scene);
  gltf.defaultScene = 0;

  std::error_code ec;
  // The error code keeps this from throwing; a folder that couldn't be made shows up as a failed
  // write below.
  std::filesystem::create_directories(file.parent_path(), ec);
  tinygltf::TinyGLTF writer;
  // The flags mean images not embedded, buffers embedded, no pretty printing, binary output.
  if (!writer.WriteGltfSceneToFile(&gltf, file.string(), false, true, false, true)) {
    *error = "cannot write " + file.string();
    return false;
  }
  return true;
}

bool read_node_names(const std::filesystem::path& file, std::vector<std::string>* names, std::string* error) {
  tinygltf::Model gltf;
  tinygltf::TinyGLTF loader;
  std::string err, warn;
  if (!loader.LoadBinaryFromFile(&gltf, &err, &warn, file.string())) {
    *error = file.string() + ": " + err;
    return false;
  }
  // Cleared only after a successful load, so a failure leaves the caller's list as it was.
  names->clear();
  for (const auto& n : gltf.nodes) names->push_back(n.name);
  return true;
}

}  // namespace yt::models
