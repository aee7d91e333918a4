/*
 * Replaces the plain placeholder shapes of props with models or authored scenes, and corrects
 * their size, height and turn. The usual path is to look the prop up by id, hide its direct
 * geometry and attach the model as a named child; that name is how a later call recognises that
 * the work is done. Models come from the world's cache, authored scenes are loaded from file, and
 * an absent prop is skipped. Scaling and turning build on the node's current values, so unlike the
 * attaching steps they add up when repeated.
 */
#include "game/world/props_visual.h"

#include "engine/core/log.h"
#include "engine/scene/collision.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/visual_instance.h"
#include "game/world/model_cache.h"
#include "game/world/node_helpers.h"
#include "game/world/study_visual.h"
#include "game/world/watch_visual.h"
#include "game/world/world.h"

namespace yt::game {
namespace {

Node3D* prop_of(Room& world, const std::string& id) {
  auto it = world.props.find(id);
  return it == world.props.end() ? nullptr : it->second;
}

// Adds the model under `target` as `name` at `position` unless a child of that name exists.
Node3D* install_model(Room& world, Node3D& target, const std::string& path, const std::string& name,
                      glm::vec3 position = glm::vec3(0.0f)) {
  // An existing child is returned as it is, and the position argument is then ignored.
  if (auto* existing = node3d_at(&target, name)) return existing;
  // A missing file still yields an empty node. It is attached under the name like a real model, so
  // the callers can use the result without a null test.
  std::unique_ptr<Node3D> model = world.models().instance(path);
  model->set_name(name);
  model->set_position(position);
  return static_cast<Node3D*>(target.add_child(std::move(model)));
}

std::unique_ptr<Node3D> load_authored(Room& world, const std::string& path) {
  SceneLoadOptions options;
  options.font = world.glyph_source();
  std::string error;
  std::unique_ptr<Node> scene = load_scene(path, world.roots(), &error, options);
  if (!scene) {
    log::warn("world: " + error);
    return nullptr;
  }
  // The type is checked while the smart pointer still owns the scene, so a wrong root is freed on
  // return. Only after that is ownership released and taken over under the 3D type.
  if (!dynamic_cast<Node3D*>(scene.get())) {
    log::warn("world: " + scene_file_path(path) + ": root is not a 3D node");
    return nullptr;
  }
  return std::unique_ptr<Node3D>(static_cast<Node3D*>(scene.release()));
}

void add_yaw(Node3D* node, float degrees) {
  if (!node) return;
  glm::vec3 r = node->rotation_degrees();
  // The turn is added to the present yaw: 16 degrees applied twice gives 32. Pitch and roll are
  // kept.
  node->set_rotation_degrees({r.x, r.y + degrees, r.z});
}

// Scales `node` about its origin, keeping the lowest point of its meshes where it was.
void scale_keeping_floor(Node3D& node, float factor) {
  // The bounds have to be taken before scaling, as they hold the floor height to restore. Without
  // visible meshes the node is scaled and not moved.
  const auto before = world_mesh_bounds(node);
  // Multiplies the present scale, so 1.45 applied twice would give 2.1025.
  node.set_scale(node.scale() * factor);
  if (before) rest_lowest_point_at(node, before->position.y);
}

}  // namespace

void PhoneVisual::apply(Room& world, Node3D& phone) {
  for (const char* part : {"Body", "Earpiece", "SideKey"})
    if (auto* n = node3d_at(&phone, part)) n->hide();
  Node3D* model = install_model(world, phone, PHONE_MODEL, "PhoneShellV3Visual");
  // The digest records which model file is shown, and is written again on each call.
  model->set_meta("source_sha256", world.models().digest(PHONE_MODEL));
}

void HeadphonesVisual::apply(Room& world, Node3D& headphones) {
  hide_direct_geometry(headphones);
  Node3D* model = install_model(world, headphones, HEADPHONES_MODEL, "HeadphonesV1Visual", {0, 0.03f, 0.07f});
  model->set_rotation_degrees({-90, 0, 0});
  model->set_meta("source_sha256", world.models().digest(HEADPHONES_MODEL));
}

void CupVisual::apply(Room& world, Node3D& cup) {
  hide_direct_geometry(cup);
  install_model(world, cup, CUP_MODEL, "CupV4Visual");
  cup.set_meta("model_sha256", world.models().digest(CUP_MODEL));
}

void ControllerVisual::apply(Room& world, Node3D& controller) {
  hide_direct_geometry(controller);
  install_model(world, controller, CONTROLLER_MODEL, "ControllerV1Visual", {0, -0.03f, 0});
  controller.set_meta("model_sha256", world.models().digest(CONTROLLER_MODEL));
}

void CardTinVisual::apply(Room& world, Node3D& tin) {
  // Skips the work only if the recorded digest matches and the body is present, so a changed model
  // file is installed anew.
  if (tin.meta("model_sha256").as_string() == world.models().digest(CARD_TIN_MODEL) && tin.get_node("Body")) return;
  std::unique_ptr<Node3D> model = world.models().instance(CARD_TIN_MODEL);
  Node* model_pivot = model->find_child("LidPivot");
  // Checked before anything is removed from the tin, so a model without the pivot leaves the plain
  // shapes whole.
  if (!model_pivot) {
    log::warn(std::string("world: ") + CARD_TIN_MODEL + ": missing node \"LidPivot\"; the tin keeps its plain shapes");
    return;
  }
  Node* body_root = model_pivot->parent();
  // The old parts go first, among them a hinge with the same name as the one the model brings.
  for (const char* part : {"Base", "InnerFloor", "LeftWall", "RightWall", "FrontWall", "BackWall", "FrontRim", "Hinge"})
    if (Node* n = tin.get_node(part)) tin.remove_child(n);
  // Each part is detached from the loaded copy and handed to the tin; whatever is not moved is
  // freed with that copy at the end.
  for (const char* part : {"Body", "Hinge"})
    if (Node* n = body_root->get_node(part)) tin.add_child(body_root->remove_child(n));
  // The tin's own pivot stays and only its children are exchanged, so whatever turns that pivot
  // also moves the new lid.
  if (Node* pivot = tin.get_node("LidPivot")) {
    for (const char* part : {"Lid", "InnerPanel"}) {
      if (Node* old = pivot->get_node(part)) pivot->remove_child(old);
      if (Node* n = model_pivot->get_node(part)) pivot->add_child(model_pivot->remove_child(n));
    }
  }
  tin.set_meta("model_sha256", world.models().digest(CARD_TIN_MODEL));
}

void WalletVisual::apply(Room& world, Node3D& wallet, bool open) {
  hide_direct_geometry(wallet);
  Node3D* model = install_model(world, wallet, open ? WALLET_OPEN_MODEL : WALLET_CLOSED_MODEL,
                                open ? "WalletV1Open" : "WalletV1Closed", {0, open ? -0.0255f : -0.03f, 0});
  // Cached models share their materials, so the filter is set on copies made for this wallet and
  // not on the shared ones.
  nearest_materials(*model);
}

void KeysTrayVisual::apply(Room& world, Node3D& keys, bool keys_shown) {
  hide_direct_geometry(keys);
  Node3D* tray = node3d_at(&keys, "TrayV2Visual");
  // Tried again on a later call if the scene failed to load, since no child of that name exists
  // then.
  if (!tray) {
    if (std::unique_ptr<Node3D> scene = load_authored(world, KEYS_TRAY_SCENE)) {
      scene->set_name("TrayV2Visual");
      tray = static_cast<Node3D*>(keys.add_child(std::move(scene)));
    }
  }
  if (tray) {
    tray->set_position({0, -0.02f, 0});
    tray->show();
  }
  Node3D* key_model = install_model(world, keys, KEYS_MODEL, "KeysV1Visual", {0, -0.0103368173766f, 0});
  // Set on every call, so calling again with the other flag shows or hides the keys without
  // reloading the model.
  key_model->set_visible(keys_shown);
}

void MealFit::apply(Room& world) {
  if (!world.study_visual || !world.study_visual->meal) return;
  Node3D& meal = *world.study_visual->meal;
  if (meal.get_node("MealVisualShell")) return;
  std::unique_ptr<Node3D> shell = load_authored(world, MEAL_SCENE);
  // Loading comes before hiding, so a failed load leaves the placeholder meal visible.
  if (!shell) return;
  hide_direct_geometry(meal);
  shell->set_name("MealVisualShell");
  meal.add_child(std::move(shell));
}

void PaperFolderFit::apply(Room& world) {
  const std::string folder = PAPER_FOLDER_SHELLS;
  if (Node3D* papers = prop_of(world, "paper")) {
    if (std::unique_ptr<Node3D> sheet = load_authored(world, folder + "practice-sheet-v1")) {
      auto* body = dynamic_cast<MeshInstance3D*>(sheet->get_node("PaperBody"));
      for (const char* name : {"UpperSheet", "LowerSheet"}) {
        Node3D* target_sheet = node3d_at(papers, name);
        auto* target = target_sheet ? dynamic_cast<MeshInstance3D*>(target_sheet->get_node("PaperBody")) : nullptr;
        if (!body || !target) continue;
        // Both sheets take the mesh and material from the one loaded scene, which is dropped
        // afterwards; the shared mesh lives on in the targets.
        target->mesh = body->mesh;
        target->material_override = body->material_override;
        target->set_position({target->position().x, 0.0002f, target->position().z});
        if (auto* content = node3d_at(target_sheet, "Content"))
          content->set_position({content->position().x, 0.0005f, content->position().z});
        // The initial picks out the upper sheet. With the lower sheet at height 0, its content at
        // 0.0005 stays below the upper body at 0.00065 + 0.0002 = 0.00085.
        if (name[0] == 'U') target_sheet->set_position({target_sheet->position().x, 0.00065f, target_sheet->position().z});
      }
    }
  }
  const std::pair<const char*, float> shells[] = {{"newspaper", 0.016f}, {"bill", 0.016f}, {"case", 0.03f}, {"medical", 0.01f}};
  for (const auto& [id, lowered] : shells) {
    Node3D* prop = prop_of(world, id);
    if (!prop || prop->get_node("VisualShell")) continue;
    std::unique_ptr<Node3D> shell = load_authored(world, folder + id + "-v1");
    if (!shell) continue;
    hide_direct_geometry(*prop);
    shell->set_name("VisualShell");
    // Each shell is lowered by its own amount from the table above, 0.03 for the case and 0.01 for
    // the medical note.
    shell->set_position({0, -lowered, 0});
    prop->add_child(std::move(shell));
  }
}

void apply_study_prop_visuals(Room& world) {
  if (Node3D* phone = prop_of(world, "phone")) PhoneVisual::apply(world, *phone);
  if (Node3D* headphones = prop_of(world, "headphones")) HeadphonesVisual::apply(world, *headphones);
  if (Node3D* cup = prop_of(world, "cup")) {
    CupVisual::apply(world, *cup);
    if (auto* v = node3d_at(cup, "CupV4Visual")) v->set_position({v->position().x, -0.005f, v->position().z});
  }
  if (Node3D* controller = prop_of(world, "controller")) {
    ControllerVisual::apply(world, *controller);
    if (auto* v = node3d_at(controller, "ControllerV1Visual")) scale_keeping_floor(*v, 1.45f);
  }
  if (Node3D* tin = prop_of(world, "cards")) {
    CardTinVisual::apply(world, *tin);
    // Here the prop node itself is scaled, so everything under it shrinks too, whereas the
    // controller's correction touches only its model.
    scale_keeping_floor(*tin, 0.8f);
  }
  if (Node3D* wallet = prop_of(world, "wallet")) WalletVisual::apply(world, *wallet, false);
  PaperFolderFit::apply(world);
}

void apply_study_table_turns(Room& world) {
  add_yaw(prop_of(world, "phone"), 16.0f);
  add_yaw(prop_of(world, "paper"), -7.0f);
  add_yaw(prop_of(world, "newspaper"), 11.0f);
  add_yaw(prop_of(world, "bill"), -9.0f);
  add_yaw(prop_of(world, "cards"), -5.0f);
}

void move_medical_note_to_table(Room& world) {
  Node3D* medical = prop_of(world, "medical");
  if (!medical) return;
  if (Node3D* old = node3d_at(medical, "VisualShell")) {
    old->hide();
    // Deletion is deferred, so the old shell is still a child for now; renaming it frees the name
    // for the new one added below.
    old->set_name("ReplacedMedicalShell");
    old->queue_free();
  }
  auto* shell = medical->add<Node3D>("VisualShell");
  add_box(*shell, {0, 0.00025f, 0}, {0.15f, 0.0005f, 0.2f}, world.flat(Color::hex("d8d6be")), "Cover");
  // The constant is the fallback; a table top found in the room shell replaces it with the
  // measured height, even when that mesh is hidden.
  float table_top = StudyVisual::TABLE_SET_HEIGHT;
  if (world.study_visual && world.study_visual->room_shell)
    if (Node3D* top = node3d_at(world.study_visual->room_shell, "MainTable/TableTop"))
      if (auto box = world_mesh_bounds(*top, false)) table_top = box->end().y;
  medical->set_global_position({0.75f, table_top + 0.0002f, 0.65f});
  medical->set_rotation_degrees({0, -9.0f, 0});
  for (CollisionShape3D* shape : collect_shapes(*medical)) {
    shape->set_box({0.15f, 0.012f, 0.2f});
    // Half of the 0.012 height, which puts the collider's bottom at the prop's origin. It is far
    // thicker than the 0.0005 page, so the note is easier to hit when picking.
    shape->set_position({0, 0.006f, 0});
  }
}

// The scene id selects at most one prop, and a missing scene or node leaves everything as it was.
void apply_memory_prop_visuals(Room& world) {
  if (world.scene_id == "S06") {
    if (Node* geometry_wallet = world.memory_scene ? world.memory_scene->get_node("Geometry/PlayerWallet") : nullptr)
      if (auto* w = dynamic_cast<Node3D*>(geometry_wallet)) WalletVisual::apply(world, *w, true);
  }
  if (world.scene_id == "S01")
    if (Node3D* cup = prop_of(world, "cup")) CupVisual::apply(world, *cup);
  if (world.scene_id == "S02")
    if (Node3D* watch = prop_of(world, "watch")) WatchVisual::apply_tabletop(world, *watch);
  if (world.scene_id == "S03" && world.memory_scene)
    if (Node3D* target = node3d_at(world.memory_scene, WatchVisual::TARGET_PATH)) WatchVisual::apply_display(world, *target);
}

}  // namespace yt::game
