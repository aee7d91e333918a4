/*
 * Replaces the body of the S02 practice card with a thin box and rests body and faces on the
 * table's upper surface, measured in world space. The scene is marked only after success, so a
 * call that found nodes missing can be repeated.
 */
#include "game/world/dress_fittings_card.h"

#include "engine/scene/mesh.h"
#include "engine/scene/visual_instance.h"
#include "game/world/node_helpers.h"

namespace yt::game::ThinCard {
namespace {

void set_global_y(Node3D& node, float y) {
  glm::vec3 p = node.global_position();
  p.y = y;
  node.set_global_position(p);
}

}  // namespace

VariantDict apply(Node3D& scene, const std::string& scene_id, const std::string&) {
  VariantDict audit;
  if (scene_id != "S02") return audit;
  VariantArray changed, missing;
  audit["changed"] = changed;
  audit["missing"] = missing;
  // A marked scene returns here with both lists empty.
  if (scene.has_meta(MARK)) return audit;
  Node3D* card = node3d_at(&scene, "Geometry/PracticeCard");
  auto* top = dynamic_cast<MeshInstance3D*>(scene.get_node("Geometry/PracticeTable/TableTop"));
  auto* body = card ? dynamic_cast<MeshInstance3D*>(card->get_node("CardBody")) : nullptr;
  if (!card || !top || !body || !body->mesh) {
    missing.emplace_back("PracticeCard/TableTop");
    audit["missing"] = missing;
    return audit;
  }
  const float surface = top->local_aabb().transformed(top->global_transform()).end().y;
  glm::vec3 size = body->mesh->aabb().size;
  size.y = THICKNESS;
  auto thin = make_box_mesh(size);
  // The material is taken over before the old mesh is replaced in the next step.
  if (!body->mesh->surfaces.empty()) thin->surfaces[0].material = body->mesh->surfaces[0].material;
  body->mesh = thin;
  set_global_y(*body, surface + THICKNESS * 0.5f);
  // The faces sit 0.0001 above the body's top, so the body does not cover them.
  for (const char* face : {"FaceSuccess", "FaceFailure", "Back"})
    if (Node3D* f = node3d_at(card, face)) set_global_y(*f, surface + THICKNESS + 0.0001f);
  changed.emplace_back("PracticeCard thickness .35mm; original three content surfaces retained");
  scene.set_meta(MARK, true);
  audit["changed"] = changed;
  return audit;
}

}  // namespace yt::game::ThinCard
