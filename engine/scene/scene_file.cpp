/*
 * Turns scene JSON into a node tree and a node tree back into JSON. For reading, Reader wraps each
 * JSON object in a Fields, which checks value types, notes the keys asked for and throws a
 * LoadError with the exact place; parse_scene() turns that into a null result and a message.
 * Models and textures that cannot be found are only logged, and the load goes on. An absent key
 * leaves the value of the freshly made object in place, and the writer leaves out many values
 * equal to such defaults, so the two halves depend on the same names and defaults.
 */
#include "engine/scene/scene_file.h"

#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/scene/camera3d.h"
#include "engine/scene/collision.h"
#include "engine/scene/gltf.h"
#include "engine/scene/lights.h"
#include "engine/scene/visual_instance.h"

namespace yt {

using nlohmann::json;

// "rooms/hall" becomes "rooms/hall.json", while "rooms/hall.json" stays as it is. The length is
// tested first because the subtraction would wrap around for a path shorter than the ending. The
// comparison is case-sensitive.
std::string scene_file_path(const std::string& path) {
  const std::string ext = ".json";
  if (path.size() >= ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0) return path;
  return path + ext;
}

namespace {

// document() demands this text and scene_to_json() writes it; changing it makes scenes saved
// earlier unreadable.
constexpr const char* kFormat = "yetan-scene";

// Thrown from any depth of reading and caught in parse_scene(). It does not derive from
// std::exception, so a handler for that type would miss it.
struct LoadError {
  std::string message;
};

// Reads the fields of one JSON object and remembers which were read, so that a field nobody
// asked for (a typo, a field of another node type) is reported.
class Fields {
 public:
  // Keeps references to the JSON value and the file name, so both must outlive this object; the
  // path is copied because callers pass temporaries.
  Fields(const json& j, std::string path, const std::string& file) : j_(j), path_(std::move(path)), file_(file) {
    if (!j_.is_object()) fail(path_, "expected an object");
  }

  // Gives messages like "room.json: /root/children/2/scale: expected an array of 3 numbers". The
  // document itself has an empty path, shown as "/".
  [[noreturn]] void fail(const std::string& at, const std::string& what) const {
    throw LoadError{file_ + ": " + (at.empty() ? "/" : at) + ": " + what};
  }
  std::string at(const std::string& key) const { return path_ + "/" + key; }

  // Asking is what marks a key as read, whatever the caller then does with the value. The pointer
  // leads into the parsed document and lives as long as that does.
  const json* get(const std::string& key) {
    auto it = j_.find(key);
    if (it == j_.end()) return nullptr;
    used_.insert(key);
    return &*it;
  }
  // Does not mark the key as read: a caller must still fetch the field, or finish() reports it as
  // unknown.
  bool has(const std::string& key) const { return j_.contains(key); }

  // An absent key leaves `*out` alone, so whatever the caller put there is the default. The
  // readers below work the same way. A key that is present with null is an error, not an absent
  // one.
  void number(const std::string& key, float* out) {
    if (auto* v = get(key)) {
      if (!v->is_number()) fail(at(key), "expected a number");
      *out = v->get<float>();
    }
  }
  void integer(const std::string& key, int* out) {
    if (auto* v = get(key)) {
      // The parser stores 16.0 as a floating-point number, so it is refused here although its
      // value is whole.
      if (!v->is_number_integer()) fail(at(key), "expected a whole number");
      *out = v->get<int>();
    }
  }
  void boolean(const std::string& key, bool* out) {
    if (auto* v = get(key)) {
      if (!v->is_boolean()) fail(at(key), "expected true or false");
      *out = v->get<bool>();
    }
  }
  void string(const std::string& key, std::string* out) {
    if (auto* v = get(key)) {
      if (!v->is_string()) fail(at(key), "expected a text");
      *out = v->get<std::string>();
    }
  }
  // `out` must have room for N floats in a row; the vector readers pass the address of their first
  // component.
  template <int N>
  void numbers(const std::string& key, float* out) {
    if (auto* v = get(key)) {
      // The length has to match exactly, which also keeps the index below in range: the const
      // operator[] does no check of its own.
      if (!v->is_array() || v->size() != N) fail(at(key), "expected an array of " + std::to_string(N) + " numbers");
      for (int i = 0; i < N; ++i) {
        if (!(*v)[i].is_number()) fail(at(key) + "/" + std::to_string(i), "expected a number");
        out[i] = (*v)[i].get<float>();
      }
    }
  }
  void vec3(const std::string& key, glm::vec3* out) { numbers<3>(key, &(*out)[0]); }
  void vec2(const std::string& key, glm::vec2* out) { numbers<2>(key, &(*out)[0]); }
  void color(const std::string& key, Color* out) {
    if (auto* v = get(key)) {
      if (!v->is_string()) fail(at(key), "expected a colour as hex text like \"ede4ce\"");
      auto c = Color::parse_hex(v->get<std::string>());
      if (!c) fail(at(key), "expected a colour as hex text like \"ede4ce\"");
      *out = *c;
    }
  }
  // Only a match returns. A value that is not a text and a text that is not in the list both fall
  // through to the error, which lists the accepted names, such as "nearest, linear".
  template <class E>
  void choice(const std::string& key, E* out, std::initializer_list<std::pair<const char*, E>> options) {
    if (auto* v = get(key)) {
      std::string names;
      if (v->is_string()) {
        for (const auto& [name, value] : options) {
          if (*v == name) {
            *out = value;
            return;
          }
        }
      }
      for (const auto& o : options) names += std::string(names.empty() ? "" : ", ") + o.first;
      fail(at(key), "expected one of " + names);
    }
  }
  // Call it after the last field has been asked for; a key fetched later would be reported as
  // unknown.
  void finish() const {
    for (auto it = j_.begin(); it != j_.end(); ++it)
      if (!used_.count(it.key())) fail(at(it.key()), "unknown field");
  }

 private:
  const json& j_;
  std::string path_;
  const std::string& file_;
  // Filled by get() alone; reading a key twice does no harm.
  std::set<std::string> used_;
};

std::shared_ptr<StandardMaterial> placeholder_material() {
  auto m = std::make_shared<StandardMaterial>();
  m->albedo = Color(1, 0, 1);
  m->shading = Shading::unshaded;
  m->name = "MissingResource";
  return m;
}

// Builds the nodes of one document and of the scenes it instances: document() calls node(), which
// calls itself for children and instance() for another file, which leads back to document().
class Reader {
 public:
  Reader(const ResourceRoots& roots, const SceneLoadOptions& options) : roots_(roots), options_(options) {}

  // `depth` counts how many files were entered through instancing, 0 for the outermost, and not
  // how deep a node sits in its tree.
  std::unique_ptr<Node> document(const std::string& text, const std::string& file, int depth) {
    json j;
    try {
      j = json::parse(text);
    } catch (const json::parse_error& e) {
      // Converted here because this is where the name of the file being parsed is known, which may
      // be an instanced one.
      throw LoadError{file + ": not valid JSON: " + e.what()};
    }
    Fields doc(j, "", file);
    std::string format;
    doc.string("format", &format);
    // A missing format leaves the text empty and a missing version leaves 0, so absence fails the
    // same tests as a wrong value.
    if (format != kFormat) doc.fail("/format", std::string("expected \"") + kFormat + "\"");
    int version = 0;
    doc.integer("version", &version);
    if (version != 1) doc.fail("/version", "expected 1");
    const json* root = doc.get("root");
    if (!root) doc.fail("/root", "missing: the scene's root node");
    // Runs before the root is built, so a misspelt top-level field is reported before any error
    // inside the tree.
    doc.finish();
    return node(*root, "/root", file, depth);
  }

 private:
  std::unique_ptr<Node> instance(const std::string& path, const std::string& at, const std::string& file, int depth) {
    // Without the limit a scene that instances itself would recurse until the stack ran out. With
    // a limit of 2, the outermost scene may instance a second and that one a third, but the third
    // may not instance another.
    if (depth >= options_.max_instance_depth)
      throw LoadError{file + ": " + at + ": scenes instance each other too deeply (a cycle?)"};
    const std::string target = scene_file_path(path);
    std::string text, e;
    if (!roots_.read_text(target, &text, &e)) throw LoadError{file + ": " + at + ": cannot instance " + target + ": " + e};
    // Passing `target` as the file name makes errors inside the instance name that file, with
    // paths counted from its own root.
    return document(text, target, depth + 1);
  }

  // node_json() writes type_name() as the type, so a node can be read back only if that name is
  // listed here. The match is exact, including case.
  std::unique_ptr<Node> make(const std::string& type, Fields& f, const std::string& file) {
    if (type == "Node") return std::make_unique<Node>();
    if (type == "Node3D") return std::make_unique<Node3D>();
    if (type == "MeshInstance3D") return std::make_unique<MeshInstance3D>();
    if (type == "StaticBody3D") return std::make_unique<StaticBody3D>();
    if (type == "CollisionShape3D") return std::make_unique<CollisionShape3D>();
    if (type == "OmniLight3D") return std::make_unique<OmniLight3D>();
    if (type == "SpotLight3D") return std::make_unique<SpotLight3D>();
    if (type == "DirectionalLight3D") return std::make_unique<DirectionalLight3D>();
    if (type == "WorldEnvironment") return std::make_unique<WorldEnvironment>();
    if (type == "Camera3D") return std::make_unique<Camera3D>();
    if (type == "Sprite3D") return std::make_unique<Sprite3D>();
    if (type == "Label3D") return std::make_unique<Label3D>();
    (void)file;
    f.fail(f.at("type"), "unknown node type \"" + type + "\"");
  }

  // The order matters: the node is made first, then its common fields are applied over what it
  // already holds, then the fields of its type, and the children come last. For an instance this
  // means that fields given here override those of the instanced scene's root.
  std::unique_ptr<Node> node(const json& j, const std::string& path, const std::string& file, int depth) {
    Fields f(j, path, file);
    std::unique_ptr<Node> n;
    std::string inst;
    f.string("instance", &inst);
    // An empty "instance" counts as absent, and "type" is then required.
    if (!inst.empty()) {
      if (f.has("type")) f.fail(f.at("type"), "an instance takes its type from the instanced scene");
      n = instance(inst, f.at("instance"), file, depth);
    } else {
      std::string type;
      f.string("type", &type);
      if (type.empty()) f.fail(f.at("type"), "missing: the node type (or \"instance\")");
      n = make(type, f, file);
    }
    // Starts from the present name, so an instance without "name" keeps the name of the instanced
    // root.
    std::string name = n->name();
    f.string("name", &name);
    n->set_name(name);
    if (const json* meta = f.get("metadata")) {
      if (!meta->is_object()) f.fail(f.at("metadata"), "expected an object");
      for (auto it = meta->begin(); it != meta->end(); ++it) n->set_meta(it.key(), Variant::from_json(*it));
    }
    if (const json* groups = f.get("groups")) {
      if (!groups->is_array()) f.fail(f.at("groups"), "expected an array of texts");
      for (size_t i = 0; i < groups->size(); ++i) {
        if (!(*groups)[i].is_string()) f.fail(f.at("groups") + "/" + std::to_string(i), "expected a text");
        n->add_to_group((*groups)[i].get<std::string>());
      }
    }
    if (auto* n3 = dynamic_cast<Node3D*>(n.get())) {
      // Read into locals that start at the present values, so an instance that gives only
      // "position" keeps the rotation and scale of its own scene. The setters must be used because
      // they mark the cached matrices as stale.
      glm::vec3 p = n3->position(), r = n3->rotation_degrees(), s = n3->scale();
      f.vec3("position", &p);
      f.vec3("rotation_degrees", &r);
      f.vec3("scale", &s);
      n3->set_position(p);
      n3->set_rotation_degrees(r);
      n3->set_scale(s);
      bool visible = n3->visible();
      f.boolean("visible", &visible);
      n3->set_visible(visible);
      // The model's nodes are added here, ahead of the nodes listed in "children".
      std::string model;
      f.string("model", &model);
      if (!model.empty()) add_model(*n3, model, f.at("model"), file);
    }
    // Fetched before finish() so that the key counts as known, but built only afterwards, so an
    // error in this node's own fields is reported before any in its descendants.
    const json* children = f.get("children");
    if (inst.empty()) typed_fields(*n, f, file);  // an instance takes only the common fields
    f.finish();
    if (children) {
      if (!children->is_array()) f.fail(f.at("children"), "expected an array of nodes");
      // The children of an instance are added to those it brought along. They get the same
      // `depth`, since nesting inside one file is not instancing.
      for (size_t i = 0; i < children->size(); ++i)
        n->add_child(node((*children)[i], f.at("children") + "/" + std::to_string(i), file, depth));
    }
    return n;
  }

  // Moves the top nodes of the model under `parent`; the loaded root itself is dropped, and so is
  // anything set on it. The loop takes child 0 until none is left, because each removal shifts the
  // rest.
  void add_model(Node3D& parent, const std::string& model, const std::string& at, const std::string& file) {
    std::string e;
    auto loaded = load_glb(model, roots_, &e);
    // The error text decides here, not the returned pointer.
    if (!e.empty()) {
      log::error(file + ": " + at + ": model " + model + " could not load; a magenta box stands in");
      auto* box = add_box(parent, {0, 0, 0}, {0.2f, 0.2f, 0.2f}, placeholder_material(), "MissingModel");
      // Metadata is written by node_json(), so the path of the missing model is still there after
      // a save.
      box->set_meta("missing_model", model);
      return;
    }
    while (loaded->child_count() > 0) parent.add_child(loaded->remove_child(loaded->child(0)));
  }

  // The tests for GeometryInstance3D and SpriteBase3D stand outside the else-if chain, so a node
  // can match one of them as well as a branch of the chain. Fields that belong to another type are
  // never asked for, and finish() then rejects them.
  void typed_fields(Node& n, Fields& f, const std::string& file) {
    if (auto* g = dynamic_cast<GeometryInstance3D*>(&n)) f.boolean("cast_shadow", &g->cast_shadow);
    if (auto* m = dynamic_cast<MeshInstance3D*>(&n)) {
      if (const json* mesh = f.get("mesh")) m->mesh = read_mesh(*mesh, f.at("mesh"), file);
      // Goes into the instance's override, so the materials of the mesh stay as they are.
      if (const json* mat = f.get("material")) m->material_override = read_material(*mat, f.at("material"), file);
    } else if (auto* s = dynamic_cast<CollisionShape3D*>(&n)) {
      f.boolean("disabled", &s->disabled);
      if (const json* shape = f.get("shape")) {
        Fields sf(*shape, f.at("shape"), file);
        // A shape without "type" is a box.
        CollisionShapeData::Kind kind = CollisionShapeData::Kind::box;
        sf.choice<CollisionShapeData::Kind>("type", &kind, {{"box", CollisionShapeData::Kind::box},
                                                            {"sphere", CollisionShapeData::Kind::sphere},
                                                            {"cylinder", CollisionShapeData::Kind::cylinder}});
        s->shape.kind = kind;
        // All three measures are accepted whatever the kind, though node_json() writes only those
        // it lists for that kind.
        sf.vec3("size", &s->shape.size);
        sf.number("radius", &s->shape.radius);
        sf.number("height", &s->shape.height);
        sf.finish();
      }
    } else if (auto* b = dynamic_cast<CollisionObject3D*>(&n)) {
      // Fields reads whole numbers into an int, so the mask goes through one and back; an absent
      // field leaves it unchanged.
      int layer = static_cast<int>(b->collision_layer);
      f.integer("collision_layer", &layer);
      b->collision_layer = static_cast<std::uint32_t>(layer);
    } else if (auto* l = dynamic_cast<Light3D*>(&n)) {
      f.color("color", &l->color);
      f.number("energy", &l->energy);
      f.boolean("shadow", &l->shadow);
      f.number("shadow_bias", &l->shadow_bias);
      f.number("shadow_normal_bias", &l->shadow_normal_bias);
      // The fields common to all lights are read above; what follows depends on the kind of light.
      if (auto* o = dynamic_cast<OmniLight3D*>(l)) {
        f.number("range", &o->range);
        f.number("attenuation", &o->attenuation);
      } else if (auto* sp = dynamic_cast<SpotLight3D*>(l)) {
        f.number("range", &sp->range);
        f.number("attenuation", &sp->attenuation);
        f.number("angle_degrees", &sp->angle_degrees);
        f.number("angle_attenuation", &sp->angle_attenuation);
      } else if (auto* d = dynamic_cast<DirectionalLight3D*>(l)) {
        f.number("shadow_max_distance", &d->shadow_max_distance);
      }
    } else if (auto* e = dynamic_cast<WorldEnvironment*>(&n)) {
      Environment& env = e->environment;
      f.color("background", &env.background);
      f.color("ambient_color", &env.ambient);
      f.number("ambient_energy", &env.ambient_energy);
      f.choice<ToneMap>("tonemap", &env.tonemap, {{"linear", ToneMap::linear},
                                                  {"reinhard", ToneMap::reinhard},
                                                  {"filmic", ToneMap::filmic},
                                                  {"aces", ToneMap::aces}});
      f.number("exposure", &env.exposure);
      f.number("white", &env.white);
    } else if (auto* c = dynamic_cast<Camera3D*>(&n)) {
      f.number("fov_degrees", &c->fov_degrees);
      f.number("near", &c->near);
      f.number("far", &c->far);
    }
    // Sprites and labels share the look of their quad, so it is read once here before the two are
    // told apart.
    if (auto* q = dynamic_cast<SpriteBase3D*>(&n)) {
      quad_look(q->look, f);
      if (auto* s = dynamic_cast<Sprite3D*>(q)) {
        f.string("texture", &s->texture);
        // Only logs a missing file; the node keeps the path.
        if (!s->texture.empty()) check_texture(s->texture, f.at("texture"), file);
        // Presence alone switches the region on, even if its four numbers are all zero. numbers()
        // then marks the key as read, which has() does not.
        if (f.has("region")) {
          f.numbers<4>("region", &s->region[0]);
          s->region_enabled = true;
        }
      } else if (auto* l = dynamic_cast<Label3D*>(q)) {
        // Label values go through getters and setters, so each is read into a local that starts at
        // the present value; an absent key sets the same value again.
        std::string text = l->text();
        f.string("text", &text);
        l->set_text(text);
        int size = l->font_size(), outline = l->outline_size();
        f.integer("font_size", &size);
        f.integer("outline_size", &outline);
        l->set_font_size(size);
        l->set_outline_size(outline);
        Color c = l->color(), oc = l->outline_color();
        f.color("color", &c);
        f.color("outline_color", &oc);
        l->set_color(c);
        l->set_outline_color(oc);
        // The font comes from the load options and not from the file, so every label of one load
        // gets the same one, and node_json() does not write it.
        l->font = options_.font;
      }
    }
  }

  // Each name here needs its counterpart in quad_json(), which writes the same fields.
  static void quad_look(QuadLook& look, Fields& f) {
    f.number("pixel_size", &look.pixel_size);
    f.boolean("centered", &look.centered);
    f.vec2("offset", &look.offset);
    f.boolean("flip_h", &look.flip_h);
    f.boolean("flip_v", &look.flip_v);
    f.color("modulate", &look.modulate);
    f.choice<Billboard>("billboard", &look.billboard,
                        {{"disabled", Billboard::disabled}, {"enabled", Billboard::enabled}, {"fixed_y", Billboard::fixed_y}});
    f.choice<AlphaCut>("alpha_cut", &look.alpha_cut,
                       {{"disabled", AlphaCut::disabled}, {"discard", AlphaCut::discard}, {"opaque_prepass", AlphaCut::opaque_prepass}});
    f.number("alpha_scissor_threshold", &look.alpha_scissor_threshold);
    f.boolean("shaded", &look.shaded);
    f.boolean("double_sided", &look.double_sided);
    f.boolean("no_depth_test", &look.no_depth_test);
    f.boolean("transparent", &look.transparent);
    f.choice<Filter>("filter", &look.filter, {{"nearest", Filter::nearest}, {"linear", Filter::linear}});
  }

  // Only the success of the lookup is used; the resolved result is thrown away. A missing texture
  // is no reason to refuse the scene.
  void check_texture(const std::string& path, const std::string& at, const std::string& file) {
    std::string e;
    if (!roots_.resolve(path, &e)) log::error(file + ": " + at + ": texture " + path + " is missing; it shows magenta");
  }

  // Tries "model", then "array", then "primitive". Each way calls finish() with only its own keys
  // asked for, so mixing them is an error: next to "model", a "primitive" is an unknown field.
  std::shared_ptr<Mesh> read_mesh(const json& j, const std::string& path, const std::string& file) {
    Fields f(j, path, file);
    std::string model;
    f.string("model", &model);
    if (!model.empty()) {
      std::string node_name;
      f.string("node", &node_name);
      f.finish();
      std::string e;
      auto loaded = load_glb(model, roots_, &e);
      std::shared_ptr<Mesh> mesh;
      if (e.empty()) {
        const Node* from = loaded.get();
        if (!node_name.empty()) from = loaded->find_child(node_name);
        if (from) mesh = first_mesh(*from);
      }
      if (!mesh) {
        log::error(file + ": " + path + ": no mesh in model " + model + (node_name.empty() ? "" : " node " + node_name) +
                   "; a magenta box stands in");
        mesh = make_box_mesh({0.2f, 0.2f, 0.2f});
        // Surface 0 exists because the box maker gives exactly one surface.
        mesh->surfaces[0].material = placeholder_material();
        return mesh;
      }
      // mesh_json() writes this path back as "model". The shared pointer keeps the mesh alive
      // after the loaded nodes are destroyed on return.
      mesh->source = model;
      return mesh;
    }
    if (const json* arrays = f.get("array")) {
      // Closes the outer object only; read_array_mesh() checks the inner one with a Fields of its
      // own.
      f.finish();
      return read_array_mesh(*arrays, path + "/array", file);
    }
    PrimitiveShape p;
    f.choice<PrimitiveShape::Kind>("primitive", &p.kind, {{"box", PrimitiveShape::Kind::box},
                                                          {"cylinder", PrimitiveShape::Kind::cylinder},
                                                          {"sphere", PrimitiveShape::Kind::sphere},
                                                          {"quad", PrimitiveShape::Kind::quad},
                                                          {"plane", PrimitiveShape::Kind::plane}});
    // "none" is not among the names above, so it can only remain when "primitive" is absent.
    if (p.kind == PrimitiveShape::Kind::none) f.fail(path, "expected \"primitive\", \"model\" or \"array\"");
    if (p.kind == PrimitiveShape::Kind::quad || p.kind == PrimitiveShape::Kind::plane) {
      glm::vec2 size(1.0f);
      f.vec2("size", &size);
      // The two numbers go to the axes the shape lies in: [4, 6] becomes (4, 6, 0) for a quad and
      // (4, 0, 6) for a plane. mesh_json() picks the same two out again.
      p.size = p.kind == PrimitiveShape::Kind::quad ? glm::vec3(size, 0) : glm::vec3(size.x, 0, size.y);
    } else {
      f.vec3("size", &p.size);
    }
    // -1 stands for "not given". "radius" fills all three radii first and the two cylinder ends
    // may then override it: radius 0.5 with top_radius 0.2 gives a cylinder 0.5 wide at the bottom
    // and 0.2 at the top, measured from the axis.
    float radius = -1;
    f.number("radius", &radius);
    if (radius >= 0) p.radius = p.top_radius = p.bottom_radius = radius;
    f.number("top_radius", &p.top_radius);
    f.number("bottom_radius", &p.bottom_radius);
    f.number("height", &p.height);
    // When absent, the 16 segments and 8 rings of PrimitiveShape stay.
    f.integer("radial_segments", &p.radial_segments);
    f.integer("rings", &p.rings);
    f.finish();
    // Three segments are the fewest that enclose an area. Both limits are tested for every kind,
    // even if the field was not given.
    if (p.radial_segments < 3 || p.radial_segments > 256) f.fail(path + "/radial_segments", "expected 3 to 256");
    if (p.rings < 1 || p.rings > 256) f.fail(path + "/rings", "expected 1 to 256");
    return make_primitive_mesh(p);
  }

  // Builds a mesh with one surface and no material. Its primitive kind stays none and its source
  // empty, so mesh_json() writes it back as arrays.
  std::shared_ptr<Mesh> read_array_mesh(const json& j, const std::string& path, const std::string& file) {
    Fields f(j, path, file);
    MeshSurface s;
    // Reads `comps` numbers per vertex and hands them to `push`. `comps` may be at most 3, the
    // size of the buffer. Errors count single numbers, not vertices: a bad y of vertex 2 in
    // "positions" is reported at index 2 * 3 + 1 = 7.
    auto floats = [&](const char* key, int comps, auto push) {
      if (const json* v = f.get(key)) {
        if (!v->is_array() || v->size() % comps) f.fail(f.at(key), "expected a flat array of numbers, " + std::to_string(comps) + " per vertex");
        for (size_t i = 0; i < v->size(); i += comps) {
          float x[3] = {};
          for (int c = 0; c < comps; ++c) {
            if (!(*v)[i + c].is_number()) f.fail(f.at(key) + "/" + std::to_string(i + c), "expected a number");
            x[c] = (*v)[i + c].get<float>();
          }
          push(x);
        }
      }
    };
    // Positions come first because the index check below compares with their count.
    floats("positions", 3, [&](float* x) { s.positions.push_back({x[0], x[1], x[2]}); });
    floats("normals", 3, [&](float* x) { s.normals.push_back({x[0], x[1], x[2]}); });
    floats("uvs", 2, [&](float* x) { s.uvs.push_back({x[0], x[1]}); });
    if (const json* c = f.get("colors")) {
      if (!c->is_array()) f.fail(f.at("colors"), "expected an array of hex colours");
      for (size_t i = 0; i < c->size(); ++i) {
        // An entry that is not a text becomes an empty optional, so it gets the same error as an
        // unreadable colour.
        auto col = (*c)[i].is_string() ? Color::parse_hex((*c)[i].get<std::string>()) : std::nullopt;
        if (!col) f.fail(f.at("colors") + "/" + std::to_string(i), "expected a colour as hex text");
        s.colors.push_back(*col);
      }
    }
    if (const json* idx = f.get("indices")) {
      if (!idx->is_array()) f.fail(f.at("indices"), "expected an array of vertex numbers");
      for (size_t i = 0; i < idx->size(); ++i) {
        const json& v = (*idx)[i];
        // Negative and fractional numbers fail the first test. The comparison is done in 64 bits
        // before the value is narrowed, so 4294967296 is refused instead of wrapping to 0. With 4
        // positions the valid indices are 0 to 3.
        if (!v.is_number_unsigned() || v.get<std::uint64_t>() >= s.positions.size())
          f.fail(f.at("indices") + "/" + std::to_string(i), "expected a vertex number below " + std::to_string(s.positions.size()));
        s.indices.push_back(v.get<std::uint32_t>());
      }
      if (s.indices.size() % 3) f.fail(f.at("indices"), "expected whole triangles (a multiple of 3)");
    } else if (s.positions.size() % 3) {
      // Without indices each three positions in a row form a triangle, so a remainder would leave
      // one incomplete.
      f.fail(f.at("positions"), "expected whole triangles (a multiple of 3 vertices) without indices");
    }
    f.finish();
    // Each optional list must be empty or hold one entry per position. This is tested before the
    // surface is moved into the mesh, which empties `s`.
    const size_t n = s.positions.size();
    if (!s.normals.empty() && s.normals.size() != n) f.fail(f.at("normals"), "expected one per position");
    if (!s.uvs.empty() && s.uvs.size() != n) f.fail(f.at("uvs"), "expected one per position");
    if (!s.colors.empty() && s.colors.size() != n) f.fail(f.at("colors"), "expected one per position");
    auto mesh = std::make_shared<Mesh>();
    mesh->surfaces.push_back(std::move(s));
    return mesh;
  }

  // The new StandardMaterial supplies the value of each field not given, and material_json()
  // leaves out fields by comparing with the same defaults. A changed default therefore also
  // changes how scenes already saved look.
  std::shared_ptr<Material> read_material(const json& j, const std::string& path, const std::string& file) {
    Fields f(j, path, file);
    auto m = std::make_shared<StandardMaterial>();
    f.string("name", &m->name);
    f.color("albedo", &m->albedo);
    f.string("albedo_texture", &m->albedo_texture);
    // As for sprites, a missing texture is logged and the path kept.
    if (!m->albedo_texture.empty()) check_texture(m->albedo_texture, f.at("albedo_texture"), file);
    f.choice<Filter>("filter", &m->filter, {{"nearest", Filter::nearest}, {"linear", Filter::linear}});
    f.boolean("repeat", &m->repeat);
    f.vec3("uv_scale", &m->uv_scale);
    f.vec3("uv_offset", &m->uv_offset);
    f.boolean("vertex_color", &m->vertex_color_as_albedo);
    f.choice<Shading>("shading", &m->shading, {{"lit", Shading::lit}, {"unshaded", Shading::unshaded}});
    f.choice<Transparency>("transparency", &m->transparency,
                           {{"opaque", Transparency::opaque}, {"alpha_scissor", Transparency::alpha_scissor}, {"alpha", Transparency::alpha}});
    f.number("alpha_scissor_threshold", &m->alpha_scissor_threshold);
    f.choice<CullMode>("cull", &m->cull, {{"back", CullMode::back}, {"none", CullMode::none}, {"front", CullMode::front}});
    f.boolean("no_depth_test", &m->no_depth_test);
    f.boolean("receive_shadows", &m->receive_shadows);
    f.number("roughness", &m->roughness);
    f.number("metallic", &m->metallic);
    f.number("specular", &m->specular);
    // Giving a colour is what switches emission on, even when the colour is black. The energy
    // alone does not.
    if (f.has("emission")) {
      f.color("emission", &m->emission);
      m->emission_enabled = true;
    }
    f.number("emission_energy", &m->emission_energy);
    f.boolean("emission_uses_albedo_texture", &m->emission_uses_albedo_texture);
    f.integer("render_priority", &m->render_priority);
    f.finish();
    return m;
  }

  // References, so both must outlive the reader; parse_scene() uses it only within its own call.
  const ResourceRoots& roots_;
  const SceneLoadOptions& options_;
};

}  // namespace

// Gives the whole tree or null. On failure the exception unwinds through the owning pointers and
// frees the nodes built so far. `error` may be null; otherwise it is cleared on success and set on
// failure. `label` only serves to name the text in messages.
std::unique_ptr<Node> parse_scene(const std::string& text, const std::string& label, const ResourceRoots& roots,
                                  std::string* error, const SceneLoadOptions& options) {
  try {
    Reader reader(roots, options);
    auto root = reader.document(text, label, 0);
    if (error) error->clear();
    return root;
  } catch (const LoadError& e) {
    if (error) *error = e.message;
    return nullptr;
  } catch (const json::exception& e) {
    // Catches what the JSON library throws apart from the parse errors that document() converts.
    // Only the outermost label is known here, even if the cause lies in an instanced scene.
    if (error) *error = label + ": " + e.what();
    return nullptr;
  }
}

// Completes the path with ".json" and passes that as the label, so messages name the file that was
// really opened.
std::unique_ptr<Node> load_scene(const std::string& path, const ResourceRoots& roots, std::string* error,
                                 const SceneLoadOptions& options) {
  const std::string file = scene_file_path(path);
  std::string text, e;
  if (!roots.read_text(file, &text, &e)) {
    if (error) *error = file + ": " + e;
    return nullptr;
  }
  return parse_scene(text, file, roots, error, options);
}

// --- writing ------------------------------------------------------------------------------

namespace {

json vec(glm::vec3 v) { return json::array({v.x, v.y, v.z}); }
json vec2j(glm::vec2 v) { return json::array({v.x, v.y}); }

// Two values are told apart: whatever is not the first gets the second name. A third enumerator
// would be written under the wrong name.
const char* shading_name(Shading s) { return s == Shading::lit ? "lit" : "unshaded"; }
const char* filter_name(Filter f) { return f == Filter::nearest ? "nearest" : "linear"; }

// Compares with a fresh StandardMaterial and writes only what differs, since read_material()
// starts from the same object.
json material_json(const StandardMaterial& m) {
  const StandardMaterial d;
  json j = json::object();
  if (!m.name.empty()) j["name"] = m.name;
  // Color has its equality test negated here. Alpha is asked for only when it is below 1, as in
  // the other places that pass this flag.
  if (!(m.albedo == d.albedo)) j["albedo"] = m.albedo.to_hex(m.albedo.a < 1);
  if (!m.albedo_texture.empty()) j["albedo_texture"] = m.albedo_texture;
  if (m.filter != d.filter) j["filter"] = filter_name(m.filter);
  if (m.repeat != d.repeat) j["repeat"] = m.repeat;
  if (m.uv_scale != d.uv_scale) j["uv_scale"] = vec(m.uv_scale);
  if (m.uv_offset != d.uv_offset) j["uv_offset"] = vec(m.uv_offset);
  // Fields written as a fixed true or false are not compared with `d`: they rely on the default
  // being the opposite. If that default changed, the other value would be lost on saving.
  if (m.vertex_color_as_albedo) j["vertex_color"] = true;
  if (m.shading != d.shading) j["shading"] = shading_name(m.shading);
  // "opaque" has no name in this line, so it relies on opaque being the default; "cull" relies on
  // "back" in the same way.
  if (m.transparency != d.transparency)
    j["transparency"] = m.transparency == Transparency::alpha ? "alpha" : "alpha_scissor";
  if (m.alpha_scissor_threshold != d.alpha_scissor_threshold) j["alpha_scissor_threshold"] = m.alpha_scissor_threshold;
  if (m.cull != d.cull) j["cull"] = m.cull == CullMode::none ? "none" : "front";
  if (m.no_depth_test) j["no_depth_test"] = true;
  if (!m.receive_shadows) j["receive_shadows"] = false;
  if (m.roughness != d.roughness) j["roughness"] = m.roughness;
  if (m.metallic != d.metallic) j["metallic"] = m.metallic;
  if (m.specular != d.specular) j["specular"] = m.specular;
  // Written whenever emission is on, whatever the colour, because the presence of the key is what
  // switches it on when read.
  if (m.emission_enabled) j["emission"] = m.emission.to_hex();
  if (m.emission_energy != d.emission_energy) j["emission_energy"] = m.emission_energy;
  if (m.emission_uses_albedo_texture) j["emission_uses_albedo_texture"] = true;
  if (m.render_priority) j["render_priority"] = m.render_priority;
  return j;
}

// The counterpart of read_mesh(). A primitive is written as its parameters and a model mesh as its
// path, so edits to their surfaces are not saved; only a mesh with neither is written out as
// arrays.
json mesh_json(const Mesh& mesh) {
  const PrimitiveShape& p = mesh.primitive;
  json j = json::object();
  switch (p.kind) {
    // A brace list made up of pairs that start with a text becomes a JSON object, here and in the
    // returns below.
    case PrimitiveShape::Kind::box: j = {{"primitive", "box"}, {"size", vec(p.size)}}; return j;
    case PrimitiveShape::Kind::cylinder:
      return {{"primitive", "cylinder"}, {"top_radius", p.top_radius}, {"bottom_radius", p.bottom_radius},
              {"height", p.height}, {"radial_segments", p.radial_segments}, {"rings", p.rings}};
    case PrimitiveShape::Kind::sphere:
      return {{"primitive", "sphere"}, {"radius", p.radius}, {"height", p.height},
              {"radial_segments", p.radial_segments}, {"rings", p.rings}};
    case PrimitiveShape::Kind::quad: return {{"primitive", "quad"}, {"size", json::array({p.size.x, p.size.y})}};
    case PrimitiveShape::Kind::plane: return {{"primitive", "plane"}, {"size", json::array({p.size.x, p.size.z})}};
    case PrimitiveShape::Kind::none: break;
  }
  if (!mesh.source.empty()) return {{"model", mesh.source}};
  // One surface as arrays (more surfaces cannot be authored; the first one is kept).
  json a = json::object();
  if (!mesh.surfaces.empty()) {
    const MeshSurface& s = mesh.surfaces[0];
    json pos = json::array(), nor = json::array(), uv = json::array(), col = json::array();
    // insert() appends the components as separate numbers, so two positions give one flat array of
    // six, the form read_array_mesh() expects.
    for (auto v : s.positions) pos.insert(pos.end(), {v.x, v.y, v.z});
    for (auto v : s.normals) nor.insert(nor.end(), {v.x, v.y, v.z});
    for (auto v : s.uvs) uv.insert(uv.end(), {v.x, v.y});
    for (const auto& c : s.colors) col.push_back(c.to_hex(c.a < 1));
    a["positions"] = pos;
    // Empty lists are left out, which the reader turns into empty lists again.
    if (!s.normals.empty()) a["normals"] = nor;
    if (!s.uvs.empty()) a["uvs"] = uv;
    if (!s.colors.empty()) a["colors"] = col;
    if (!s.indices.empty()) a["indices"] = s.indices;
  }
  return {{"array", a}};
}

// Adds its fields to the node's own object, where quad_look() looks for them, and not to a nested
// one.
void quad_json(const QuadLook& l, json& j) {
  const QuadLook d;
  if (l.pixel_size != d.pixel_size) j["pixel_size"] = l.pixel_size;
  if (l.centered != d.centered) j["centered"] = l.centered;
  if (l.offset != d.offset) j["offset"] = vec2j(l.offset);
  if (l.flip_h) j["flip_h"] = true;
  if (l.flip_v) j["flip_v"] = true;
  if (!(l.modulate == d.modulate)) j["modulate"] = l.modulate.to_hex(l.modulate.a < 1);
  // Relies on "disabled" being the default, as it has no name here; the same goes for "alpha_cut"
  // below.
  if (l.billboard != d.billboard) j["billboard"] = l.billboard == Billboard::enabled ? "enabled" : "fixed_y";
  if (l.alpha_cut != d.alpha_cut) j["alpha_cut"] = l.alpha_cut == AlphaCut::discard ? "discard" : "opaque_prepass";
  if (l.alpha_scissor_threshold != d.alpha_scissor_threshold) j["alpha_scissor_threshold"] = l.alpha_scissor_threshold;
  if (l.shaded) j["shaded"] = true;
  if (!l.double_sided) j["double_sided"] = false;
  if (l.no_depth_test) j["no_depth_test"] = true;
  if (!l.transparent) j["transparent"] = false;
  j["filter"] = filter_name(l.filter);
}

// Writes a node and, through recursion, all below it. Neither "instance" nor "model" is written on
// a node, so nodes that came from an instanced scene or a model are saved as ordinary children.
json node_json(const Node& n) {
  json j = json::object();
  j["type"] = n.type_name();
  if (!n.name().empty()) j["name"] = n.name();
  if (!n.metadata().empty()) {
    json meta = json::object();
    for (const auto& [k, v] : n.metadata()) meta[k] = v.to_json();
    j["metadata"] = meta;
  }
  // Copied into a vector of texts, which the library turns into a JSON array.
  if (!n.groups().empty()) j["groups"] = std::vector<std::string>(n.groups().begin(), n.groups().end());
  if (auto* n3 = dynamic_cast<const Node3D*>(&n)) {
    // These are the values a new Node3D starts with, so leaving them out loses nothing.
    if (n3->position() != glm::vec3(0)) j["position"] = vec(n3->position());
    if (n3->rotation_degrees() != glm::vec3(0)) j["rotation_degrees"] = vec(n3->rotation_degrees());
    if (n3->scale() != glm::vec3(1)) j["scale"] = vec(n3->scale());
    if (!n3->visible()) j["visible"] = false;
  }
  if (auto* g = dynamic_cast<const GeometryInstance3D*>(&n); g && !g->cast_shadow) j["cast_shadow"] = false;
  if (auto* m = dynamic_cast<const MeshInstance3D*>(&n)) {
    if (m->mesh) j["mesh"] = mesh_json(*m->mesh);
    // The cast gives null both for no override and for a material of another class; neither is
    // written.
    if (auto* sm = dynamic_cast<const StandardMaterial*>(m->material_override.get())) j["material"] = material_json(*sm);
  } else if (auto* s = dynamic_cast<const CollisionShape3D*>(&n)) {
    const CollisionShapeData& d = s->shape;
    switch (d.kind) {
      case CollisionShapeData::Kind::box: j["shape"] = {{"type", "box"}, {"size", vec(d.size)}}; break;
      case CollisionShapeData::Kind::sphere: j["shape"] = {{"type", "sphere"}, {"radius", d.radius}}; break;
      case CollisionShapeData::Kind::cylinder:
        j["shape"] = {{"type", "cylinder"}, {"radius", d.radius}, {"height", d.height}};
        break;
    }
    if (s->disabled) j["disabled"] = true;
  } else if (auto* b = dynamic_cast<const CollisionObject3D*>(&n)) {
    // Relies on a new body being on layer 1.
    if (b->collision_layer != 1) j["collision_layer"] = b->collision_layer;
  } else if (auto* l = dynamic_cast<const Light3D*>(&n)) {
    // Most light values are written even when they equal the defaults, so a later change of those
    // defaults does not alter saved scenes.
    j["color"] = l->color.to_hex();
    j["energy"] = l->energy;
    if (l->shadow) j["shadow"] = true;
    j["shadow_bias"] = l->shadow_bias;
    j["shadow_normal_bias"] = l->shadow_normal_bias;
    if (auto* o = dynamic_cast<const OmniLight3D*>(l)) {
      j["range"] = o->range;
      j["attenuation"] = o->attenuation;
    } else if (auto* sp = dynamic_cast<const SpotLight3D*>(l)) {
      j["range"] = sp->range;
      j["attenuation"] = sp->attenuation;
      j["angle_degrees"] = sp->angle_degrees;
      j["angle_attenuation"] = sp->angle_attenuation;
    } else if (auto* d = dynamic_cast<const DirectionalLight3D*>(l); d && d->shadow_max_distance > 0) {
      j["shadow_max_distance"] = d->shadow_max_distance;
    }
  } else if (auto* e = dynamic_cast<const WorldEnvironment*>(&n)) {
    const Environment& env = e->environment;
    // Indexed by the enum's value, so the order must follow the declaration of ToneMap. A new tone
    // map needs an entry here and in typed_fields(), or the lookup reads past the end.
    static const char* const tones[] = {"linear", "reinhard", "filmic", "aces"};
    j["background"] = env.background.to_hex();
    j["ambient_color"] = env.ambient.to_hex();
    j["ambient_energy"] = env.ambient_energy;
    j["tonemap"] = tones[static_cast<int>(env.tonemap)];
    j["exposure"] = env.exposure;
    j["white"] = env.white;
  } else if (auto* c = dynamic_cast<const Camera3D*>(&n)) {
    j["fov_degrees"] = c->fov_degrees;
    j["near"] = c->near;
    j["far"] = c->far;
  }
  if (auto* q = dynamic_cast<const SpriteBase3D*>(&n)) {
    quad_json(q->look, j);
    if (auto* s = dynamic_cast<const Sprite3D*>(q)) {
      if (!s->texture.empty()) j["texture"] = s->texture;
      // Written only when enabled, because the reader takes the presence of "region" as the
      // switch.
      if (s->region_enabled) j["region"] = json::array({s->region.x, s->region.y, s->region.z, s->region.w});
    } else if (auto* l = dynamic_cast<const Label3D*>(q)) {
      j["text"] = l->text();
      j["font_size"] = l->font_size();
      j["color"] = l->color().to_hex(l->color().a < 1);
      if (l->outline_size()) j["outline_size"] = l->outline_size();
      j["outline_color"] = l->outline_color().to_hex(l->outline_color().a < 1);
    }
  }
  if (n.child_count()) {
    json children = json::array();
    // Written in child order, which the reader follows when it adds them.
    for (const auto& c : n.children()) children.push_back(node_json(*c));
    j["children"] = children;
  }
  return j;
}

}  // namespace

// The version must be the one document() accepts. The library keeps object keys sorted, so the
// order of assignments above has no effect on the output.
json scene_to_json(const Node& root) { return {{"format", kFormat}, {"version", 1}, {"root", node_json(root)}}; }

// The whole text is built before the write starts. dump() throws on text that is not valid UTF-8,
// and in that case the file has not been touched.
bool save_scene(const std::filesystem::path& path, const Node& root, std::string* error) {
  return write_file_atomic(path, scene_to_json(root).dump(2) + "\n", error);
}

}  // namespace yt
