/*
 * Builds, dresses and stages the playing cards of the practice memories. Card codes become texture
 * paths and then cut-out materials, which go either on freshly built planes or on the meshes of an
 * authored scene. Staging finds the card set by name under the room, so the set must have been
 * added first; without it the call does nothing. Placement runs in two passes: fixed positions
 * first, then, if a memory scene with a table is present, heights and dealt places taken from that
 * scene and the actors.
 */
#include "game/world/practice_cards.h"

#include <algorithm>

#include "engine/scene/mesh.h"
#include "engine/scene/sprite3d.h"
#include "engine/scene/visual_instance.h"
#include "game/world/distinct_props.h"
#include "game/world/held_props.h"
#include "game/world/memory_visual.h"
#include "game/world/node_helpers.h"
#include "game/world/world.h"

namespace yt::game {
namespace {

// Half of the 0.00035 body is 0.000175, so on a body centred at the card's origin the picture lies
// 0.0001 above the surface and does not flicker against it.
constexpr float kCardFaceHeight = 0.000275f;
// Gap from the table top to the card's origin; less half the body, 0.000175, it leaves 0.000125 of
// air under the card.
constexpr float kAboveTable = 0.0003f;

glm::vec3 deal_point(const std::string& owner) {
  if (owner == "唐若衡") return {0, 0.86f, 0.85f};
  if (owner == "韩暮") return {-1.1f, 0.86f, -0.1f};
  if (owner == "韩屿") return {1.08f, 0.86f, -0.05f};
  if (owner == "郑绮") return {0.52f, 0.86f, -0.47f};
  return {-0.42f, 0.86f, -0.4f};  // 苏晴
}

void dress_card_mesh(MeshInstance3D& mesh, const std::string& code) {
  auto m = CardFaces::material(code);
  mesh.material_override = m;
}

// The highest top of the cabin table in world space; nullopt without the authored table.
std::optional<float> table_height(const Node3D& scene) {
  std::optional<float> top;
  // Hidden parts are measured as well, so the height does not depend on whether the table is
  // currently shown. Either part may be missing; the higher top wins.
  for (const char* path : {"Geometry/Table/Top", "Geometry/Table/TopMiddleColor"})
    if (Node3D* part = node3d_at(&scene, path))
      if (auto box = world_mesh_bounds(*part, false)) top = std::max(top.value_or(box->end().y), box->end().y);
  return top;
}

}  // namespace

const std::map<std::string, std::string>& CardFaces::owner_to_code() {
  static const std::map<std::string, std::string> codes = {
      {"唐若衡", "2-spades"}, {"韩暮", "2-hearts"}, {"韩屿", "2-clubs"}, {"郑绮", "2-diamonds"}, {"苏晴", "joker-small"}};
  return codes;
}

std::string CardFaces::texture(const std::string& code) { return std::string(ROOT) + "/textures/" + code + ".png"; }

std::shared_ptr<StandardMaterial> CardFaces::material(const std::string& code) {
  auto m = std::make_shared<StandardMaterial>();
  m->name = code;
  m->albedo_texture = texture(code);
  m->albedo = Color(1, 1, 1, 1);
  m->filter = Filter::nearest;
  m->repeat = false;
  m->transparency = Transparency::alpha_scissor;
  m->alpha_scissor_threshold = 0.5f;
  m->roughness = 1.0f;
  m->specular = 0.0f;
  return m;
}

VariantDict CardFaces::apply_practice(Node3D& scene) {
  VariantArray applied;
  const std::pair<const char*, const char*> faces[] = {{"FaceSuccess", "5-spades"}, {"FaceFailure", "7-diamonds"}, {"Back", "back"}};
  for (const auto& [name, code] : faces) {
    auto* mesh = dynamic_cast<MeshInstance3D*>(scene.get_node(std::string("Geometry/PracticeCard/") + name));
    // A missing part is skipped and stays out of the report, so the report names just the meshes
    // that were dressed.
    if (!mesh) continue;
    std::shared_ptr<StandardMaterial> m;
    // The base material is duplicated before editing, so other meshes that share it keep their
    // look while this one retains its remaining settings.
    if (auto base = std::dynamic_pointer_cast<StandardMaterial>(mesh->active_material(0)))
      m = std::static_pointer_cast<StandardMaterial>(base->duplicate());
    else
      m = std::make_shared<StandardMaterial>();
    m->albedo_texture = texture(code);
    // The copy may bring along an image from the base material; dropping it leaves the texture
    // path as the picture's source.
    m->albedo_image.reset();
    m->albedo = Color(1, 1, 1, 1);
    m->filter = Filter::nearest;
    m->repeat = false;
    m->transparency = Transparency::alpha_scissor;
    m->alpha_scissor_threshold = 0.5f;
    // An existing whole-mesh override is replaced in its own slot, since a surface override set
    // beneath it would not be the one in effect.
    if (mesh->material_override)
      mesh->material_override = m;
    else
      mesh->set_surface_override(0, m);
    applied.push_back(Variant(std::string(name)));
  }
  VariantDict report;
  report["applied"] = applied;
  report["story_values_changed"] = false;
  return report;
}

Node3D* add_practice_card(Room& world, Node3D& cards, const std::string& step) {
  auto* card = cards.add<Node3D>("PracticeCard");
  card->set_position({-0.45f, 0.01f, 0.7f});
  world.box(card, {0, 0, 0}, {0.22f, 0.015f, 0.3f}, world.flat(Color::hex("dfd3b5")))->set_name("Body");
  world.box(card, {0, 0.01f, 0}, {0.2f, 0.004f, 0.28f}, world.flat(Color::hex("68818a")))->set_name("Back");
  const bool miss = step == "P05B";
  Label3D* face = world.label(card, "Face", {0, 0.15f, 0}, 64, 0.002f, miss ? Color::hex("a05f4e") : Room::INK,
                              miss ? "♦7" : "♠5", true);
  face->set_outline_color(Color::hex("ede4ce"));
  face->set_outline_size(4);
  face->hide();
  return card;
}

Node3D* add_draw_cards(Room& world) {
  auto* set = world.room->add<Node3D>("DrawCards");
  set->hide();
  const auto body = world.flat(Color::hex("dfd3b5"));
  for (const char* owner : DRAW_CARD_OWNERS) {
    auto* card = set->add<Node3D>(owner);
    // Shrinks the 0.18 by 0.25 body to 0.08 by about 0.111. The vertical scale stays 1, so the
    // thin height offsets above keep their values.
    card->set_scale({4.0f / 9.0f, 1.0f, 4.0f / 9.0f});
    card->set_meta("value", std::string(owner) == "苏晴" ? "鬼" : "2");
    world.box(card, {0, 0, 0}, {0.18f, 0.00035f, 0.25f}, body)->set_name("Body");
    auto* back = card->add<MeshInstance3D>("Back", make_plane_mesh({0.17f, 0.24f}));
    back->set_position({0, kCardFaceHeight, 0});
    dress_card_mesh(*back, "back");
    auto* face = card->add<MeshInstance3D>("Face", make_plane_mesh({0.17f, 0.24f}));
    face->set_position({0, kCardFaceHeight, 0});
    // The lookup throws for an unknown owner, so every name in the owner list needs an entry in
    // the code map.
    dress_card_mesh(*face, CardFaces::owner_to_code().at(owner));
  }
  DistinctProps::draw_cards(world, *set);
  return set;
}

void Room::stage_draw_cards(const std::string& phase) {
  Node3D* set = room ? node3d_at(room, "DrawCards") : nullptr;
  if (!set) return;
  set->show();
  set->set_meta("phase", phase);
  const bool shuffle = phase == "shuffle";
  // Counts only the 3D children, so another kind of node in the set leaves no gap in the row or
  // stack.
  int i = 0;
  for (auto& c : set->children()) {
    auto* card = dynamic_cast<Node3D*>(c.get());
    if (!card) continue;
    card->show();
    card->set_rotation_degrees({0, 0, 0});
    if (phase == "dealt")
      card->set_position(deal_point(card->name()));
    else if (shuffle)
      card->set_position({0.91f, 0.86f + 0.007f * i, -0.12f});
    else
      card->set_position({-0.72f + 0.21f * i, 0.86f, -0.28f});
    // Exactly one of the two pictures shows: the back while shuffling, the face in any other
    // phase.
    if (Node3D* back = node3d_at(card, "Back")) back->set_visible(shuffle);
    if (Node3D* face = node3d_at(card, "Face")) face->set_visible(!shuffle);
    ++i;
  }
  MemoryVisual::apply_runtime(*this, "P04");
  if (memory_scene) {
    // The second pass overrides the first in world coordinates. Without a table the fixed
    // positions stand.
    if (std::optional<float> table = table_height(*memory_scene)) {
      i = 0;
      for (auto& c : set->children()) {
        auto* card = dynamic_cast<Node3D*>(c.get());
        if (!card) continue;
        glm::vec3 p = card->global_position();
        // The stack step exceeds the 0.00035 body thickness, so card bodies do not overlap; the
        // fifth card ends 0.0018 above the first. Outside the shuffle all cards share one height.
        p.y = *table + kAboveTable + (shuffle ? 0.00045f * i : 0.0f);
        if (phase == "dealt") {
          auto owner = actors.find(card->name());
          // This owner is tested first and gets a fixed place, even if an actor of that name
          // exists.
          if (card->name() == "唐若衡") {
            p = {0, p.y, 0.92f};
          } else if (owner != actors.end()) {
            const glm::vec3 at = owner->second->global_position();
            // Pulls the card from the actor towards the world's origin: an actor at x 1.2, z -0.8
            // gets a card at x 0.9, z -0.56. An owner without an actor keeps the place from the
            // first pass.
            p = {0.75f * at.x, p.y, 0.7f * at.z};
          }
        }
        card->set_global_position(p);
        ++i;
      }
    }
  }
  SuCardHold::apply(*this, phase);
}

void Room::reveal_practice_card() {
  // The count test keeps the subscript from inserting a null entry for a prop that does not exist.
  if (Node3D* cards = props.count("cards") ? props["cards"] : nullptr)
    if (Node3D* card = node3d_at(cards, "PracticeCard")) {
      if (Node3D* back = node3d_at(card, "Back")) back->hide();
      if (Node3D* face = node3d_at(card, "Face")) face->show();
    }
  // The authored card is turned as well as the placeholder, if there is one. Both halves only show
  // and hide nodes, so calling again changes nothing.
  if (!memory_scene) return;
  Node3D* card = node3d_at(memory_scene, "Geometry/PracticeCard");
  if (!card) return;
  if (Node3D* back = node3d_at(card, "Back")) back->hide();
  const bool miss = memory_scene->meta("context").as_string() == "P05B";
  if (Node3D* face = node3d_at(card, miss ? "FaceFailure" : "FaceSuccess")) face->show();
}

}  // namespace yt::game
