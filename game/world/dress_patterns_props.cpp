/*
 * Adds a see-through detail pass to the small props by swapping their standard materials for
 * copies that carry it. Each known prop is resolved to its visual model and walked with a role
 * number, which filters the parts and is handed to the shader. Marks on the meshes keep a part
 * from being patterned twice, and the finished audit, stored on the room, turns a repeated call
 * into a lookup.
 */
#include "game/world/dress_patterns_props.h"

#include <algorithm>
#include <cctype>

#include <glm/geometric.hpp>

#include "engine/scene/visual_instance.h"
#include "game/world/shader_cache.h"
#include "game/world/world.h"

namespace yt::game::PropPatterns {
namespace {

// The cast to unsigned char matters, since std::tolower is undefined for negative values, which
// plain char can give for non-ASCII bytes.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Searches from the start again after each removal, so a word formed by joining the remains goes
// too. `word` must not be empty, or the loop would never end.
void erase_all(std::string* s, const std::string& word) {
  for (size_t at; (at = s->find(word)) != std::string::npos;) s->erase(at, word.size());
}

// The values are passed to the shader as its "role" parameter, so they must agree with the numbers
// it tests.
enum Role { cup = 0, controller = 1, console = 2, headphones = 3, phone = 4, leather = 5, keys = 6, watch = 7, tin = 8 };

// Carries the shader and the growing audit through one run of apply. It holds the world by
// reference and must not outlive it.
class Patterner {
 public:
  Patterner(Room& world, std::shared_ptr<Shader> shader) : world_(world), shader_(std::move(shader)) {}

  // Patterns `model` (when it is a mesh) and every eligible mesh below it.
  void walk(Node* model, int role) {
    if (!model) return;
    model->visit([&](Node& n) {
      auto* mesh = dynamic_cast<MeshInstance3D*>(&n);
      if (!mesh) return;
      // Parts are judged by their path below the model, the model itself by its name, so names
      // higher up in the scene cannot exclude anything.
      const std::string below = &n == model ? n.name() : n.path_from(model);
      const bool phone_shell = role == phone && lower(below).find("phoneshell") != std::string::npos;
      // Hidden meshes and excluded parts are passed over without an entry in the audit.
      if (!mesh->is_visible_in_tree() || excluded_part(below, role, phone_shell)) return;
      // Small controller parts are left plain, measured by the diagonal of their box: 0.04 on each
      // side gives about 0.069 and is skipped, 0.06 x 0.05 x 0.03 gives about 0.084 and is kept.
      if (role == controller && mesh->mesh && glm::length(mesh->local_aabb().size) < 0.08f) return;
      pattern(*mesh, role);
    });
  }
  void pattern(MeshInstance3D& mesh, int role) {
    // The first role to reach a mesh wins, because the mark makes later walks leave it alone.
    if (mesh.meta("prop_patterns_v1").as_bool() || !mesh.mesh) return;
    int patched = 0;
    if (mesh.material_override) {
      // The comma joins two steps under the `if`: the patched copy is installed and counted only
      // when patch returned one.
      if (auto m = patch(mesh.material_override, mesh, role)) mesh.material_override = m, ++patched;
    } else {
      for (size_t s = 0; s < mesh.surface_count(); ++s)
        if (auto m = patch(mesh.active_material(s), mesh, role)) mesh.set_surface_override(s, m), ++patched;
    }
    const std::string path = mesh.path_from(&world_);
    if (patched > 0) {
      mesh.set_meta("prop_patterns_v1", true);
      hits_.emplace_back(VariantDict{{"path", path}, {"role", role}, {"materials", patched}});
      cloned_ += patched;
    } else {
      skips_.emplace_back(VariantDict{{"path", path}, {"reason", "custom shader/emissive material preserved"}});
    }
  }
  void skip_target(const std::string& target, const std::string& reason) {
    skips_.emplace_back(VariantDict{{"target", target}, {"reason", reason}});
  }
  // The two "changed" entries are constants, as the pass touches nothing but materials and
  // metadata.
  Variant audit() const {
    return VariantDict{{"ok", true},
                       {"scene", world_.scene_id},
                       {"hits", hits_},
                       {"skips", skips_},
                       {"materials_cloned", cloned_},
                       {"mesh_geometry_changed", false},
                       {"interaction_changed", false}};
  }

 private:
  // Returns a copy of `material` with the overlay as its next pass, or null when it is not a
  // standard material, is emissive, or no shader was loaded. A chain M -> N becomes copy of M ->
  // overlay -> N, and M itself stays unchanged for other meshes that use it.
  std::shared_ptr<Material> patch(const std::shared_ptr<Material>& material, const MeshInstance3D& mesh, int role) {
    auto standard = std::dynamic_pointer_cast<StandardMaterial>(material);
    if (!standard || standard->emission_enabled || !shader_) return nullptr;
    auto copy = std::static_pointer_cast<StandardMaterial>(standard->duplicate());
    auto overlay = std::make_shared<ShaderMaterial>();
    overlay->name = "PropPatternsV1";
    overlay->shader = shader_;
    overlay->cull = standard->cull;
    overlay->shading = standard->shading;
    overlay->transparency = Transparency::alpha;
    overlay->filter = Filter::nearest;
    overlay->repeat = true;
    const Aabb box = mesh.local_aabb();
    // The overlay is given the base material's colour, texture, UV and surface values, so the
    // shader can work from the same look as the pass below it.
    overlay->set_param("role", role);
    overlay->set_param("box_center", box.center());
    overlay->set_param("box_size", box.size);
    overlay->set_param("albedo_color", standard->albedo);
    // An image held in memory takes precedence over a texture path.
    if (standard->albedo_image) overlay->images["albedo_map"] = standard->albedo_image;
    else if (!standard->albedo_texture.empty()) overlay->set_param("albedo_map", standard->albedo_texture);
    overlay->set_param("use_albedo_map", standard->has_albedo_texture());
    // Packed as scale in xy and offset in zw.
    overlay->set_param("albedo_uv", glm::vec4(standard->uv_scale.x, standard->uv_scale.y, standard->uv_offset.x,
                                              standard->uv_offset.y));
    overlay->set_param("use_vertex_color", standard->vertex_color_as_albedo);
    overlay->set_param("prop_roughness", standard->roughness);
    overlay->set_param("prop_metallic", standard->metallic);
    overlay->set_param("prop_specular", standard->specular);
    overlay->next_pass = standard->next_pass;  // any pass the material had follows the overlay
    copy->next_pass = overlay;
    return copy;
  }

  Room& world_;
  std::shared_ptr<Shader> shader_;
  VariantArray hits_, skips_;
  int cloned_ = 0;
};

Node* prop(Room& world, const std::string& id) {
  auto it = world.props.find(id);
  return it == world.props.end() ? nullptr : it->second;
}

}  // namespace

// Phrases such as "noscreen" are removed before the word test, since they contain "screen" yet
// mean the opposite: "Body_NoScreen" shrinks to "body_" and is patterned, while "Body/Screen" is
// excluded. For a phone shell the word "screen" is dropped altogether, though "button" or "label"
// still excludes it. Words match anywhere in the path, so a parent's name excludes the meshes
// below it.
bool excluded_part(const std::string& path, int role, bool phone_shell) {
  std::string p = lower(path);
  for (const char* word : {"noscreen", "no_screen", "withoutscreen", "without_screen"}) erase_all(&p, word);
  if (phone_shell) erase_all(&p, "screen");
  for (const char* word : {"screen", "display", "button", "label", "card", "cash", "money", "hourhand", "minutehand"})
    if (p.find(word) != std::string::npos) return true;
  return role == leather && (p.find("lining") != std::string::npos || p.find("pocket") != std::string::npos);
}

Variant apply(Room& world) {
  // Without a room there is nowhere to keep the audit; a repeated call then walks again and relies
  // on the marks of the meshes.
  if (world.room && world.room->has_meta("prop_patterns_v1")) return world.room->meta("prop_patterns_v1");
  Patterner patterner(world, world.shaders().file(SHADER));
  // Finds the named model inside a prop. The fallback to the whole prop is used for the cup and
  // controller; the others are left out if their model is absent, and walk ignores the null.
  auto visual = [&](const char* id, const char* descendant, bool fall_back_to_prop) -> Node* {
    Node* p = prop(world, id);
    if (!p) return nullptr;
    if (Node* d = p->find_child(descendant)) return d;
    return fall_back_to_prop ? p : nullptr;
  };
  patterner.walk(visual("cup", "CupV4Visual", true), cup);
  if (Node* c = prop(world, "controller")) {
    if (c->meta("drawn_in_actor_sprite").as_bool()) patterner.skip_target("controller", "controller is in locked actor sprite");
    else patterner.walk(visual("controller", "ControllerV1Visual", true), controller);
  }
  patterner.walk(visual("headphones", "HeadphonesV1Visual", false), headphones);
  patterner.walk(visual("phone", "PhoneShellV3Visual", false), phone);
  patterner.walk(visual("wallet", "WalletV1Closed", false), leather);
  patterner.walk(visual("keys", "KeysV1Visual", false), keys);
  if (Node* cards = prop(world, "cards"))
    for (const auto& [part, name] : {std::pair{"Body", "Body"}, {"LidPivot/Lid", "Lid"}}) {
      // Walking starts at the part itself, so the prop id "cards" does not enter the tested path,
      // where "card" would exclude it.
      Node* n = cards->get_node(part);
      patterner.walk(n ? n : cards->find_child(name), tin);
    }
  patterner.walk(visual("watch", "QuartzWatchV3", false), watch);
  if (Node* scene = world.memory_scene) {
    patterner.walk(scene->get_node("Geometry/PlayerWallet/WalletV1Open"), leather);
    patterner.walk(scene->get_node("Geometry/S04Foreground/ConsoleBase"), console);
    if (world.scene_id == "S03") {
      // Nodes are gathered first and patterned afterwards, watches before straps, so a strap lying
      // inside a watch model keeps the watch role.
      std::vector<Node*> watches, straps;
      scene->visit([&](Node& n) {
        if (n.name() == "QuartzWatchV3") watches.push_back(&n);
        if (n.name() == "PlainStrap") straps.push_back(&n);
      });
      for (Node* w : watches) patterner.walk(w, watch);
      for (Node* s : straps) patterner.walk(s, leather);
    }
  }
  const Variant audit = patterner.audit();
  if (world.room) world.room->set_meta("prop_patterns_v1", audit);
  return audit;
}

}  // namespace yt::game::PropPatterns
