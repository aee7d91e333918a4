/*
 * Adjusts two already loaded scenes in place by resizing boxes and moving nodes found by path;
 * nodes that are not found are skipped. In the first scene the order matters: the chairs, actor
 * markers and eye take their final positions, and then a vertical plane through each marker,
 * facing the eye, cuts the seat and pushes the front legs back. clip_behind_plane does that
 * cutting on plain points and needs no scene. The second scene gets fixed sizes and positions, and
 * its window receives parts taken out of a separately loaded scene, guarded by a flag in the
 * scene's metadata.
 */
#include "game/world/s01_s02_spaces.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/scene/mesh.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/visual_instance.h"
#include "game/world/node_helpers.h"

namespace yt::game {
namespace {

constexpr float kTableScaleX = 2.6f / 3.1f;
constexpr float kTableScaleZ = 1.6f / 1.95f;
constexpr float kSeatAllowance = 0.002f;

// The box size of a mesh node built from a box primitive; nullopt for any other mesh.
std::optional<glm::vec3> box_size(const MeshInstance3D& m) {
  if (!m.mesh || m.mesh->primitive.kind != PrimitiveShape::Kind::box) return std::nullopt;
  return m.mesh->primitive.size;
}

void resize_box(MeshInstance3D& m, glm::vec3 size) { m.mesh = make_box_mesh(size); }

// Height is left alone, so a chair or marker keeps its authored y. A null node is accepted, which
// lets callers pass a failed lookup straight in.
void move_xz(Node3D* node, float x, float z) {
  if (!node) return;
  node->set_position({x, node->position().y, z});
}

void scale_table(Node3D& table) {
  for (const char* part : {"Top", "TopMiddleColor", "Apron"}) {
    auto* m = dynamic_cast<MeshInstance3D*>(table.get_node(part));
    if (!m) continue;
    // Thickness is kept. A part whose mesh is not a box keeps its size, but its x position is
    // still scaled below.
    if (auto size = box_size(*m)) resize_box(*m, {size->x * kTableScaleX, size->y, size->z * kTableScaleZ});
    glm::vec3 p = m->position();
    m->set_position({p.x * kTableScaleX, p.y, p.z});
  }
  // Legs are moved, not resized: scaling the x and z of their origins by the same ratios keeps
  // them in the same place relative to the smaller top.
  for (auto& c : table.children()) {
    auto* leg = dynamic_cast<Node3D*>(c.get());
    if (!leg || leg->name().rfind("Leg", 0) != 0) continue;
    glm::vec3 p = leg->position();
    leg->set_position({p.x * kTableScaleX, p.y, p.z * kTableScaleZ});
  }
}

// The seat top outline clipped behind the figure's plane, made into a closed slab.
void clip_seat(MeshInstance3D& seat, glm::vec3 contact, glm::vec3 normal) {
  auto size = box_size(seat);
  if (!size) return;
  // The plane is given in world space, so the four top corners are taken there for the cut, and
  // the result comes back through the inverse of this same transform.
  const glm::mat4& g = seat.global_transform();
  const glm::vec3 h = *size * 0.5f;
  std::vector<glm::vec3> top;
  for (glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
    top.push_back(glm::vec3(g * glm::vec4(c.x * h.x, h.y, c.y * h.z, 1.0f)));
  std::vector<glm::vec3> clipped = clip_behind_plane(top, contact, normal, kSeatAllowance);
  VariantArray world_outline;
  world_outline.reserve(clipped.size());
  for (const glm::vec3& p : clipped) world_outline.emplace_back(p);
  // Recorded before the point count is checked, so a seat that ends up hidden still carries its
  // plane and its outline.
  seat.set_meta("source_plane_normal", normal);
  seat.set_meta("source_plane_contact", contact);
  seat.set_meta("clipped_top_world", world_outline);
  if (clipped.size() < 3) {
    seat.hide();  // nothing of the seat lies behind the figure
    return;
  }
  const glm::mat4 to_local = glm::inverse(g);
  std::vector<glm::vec3> upper, lower;
  for (glm::vec3 p : clipped) {
    glm::vec3 l = glm::vec3(to_local * glm::vec4(p, 1.0f));
    upper.push_back(l);
    lower.push_back(l - glm::vec3(0, size->y, 0));
  }
  MeshSurface s;
  // Vertices 0 to n - 1 are the top ring and n to 2n - 1 the bottom ring in the same order, so i
  // and n + i share a vertical edge. An outline of four points gives eight vertices.
  const auto n = static_cast<std::uint32_t>(upper.size());
  for (glm::vec3 p : upper) s.positions.push_back(p);
  for (glm::vec3 p : lower) s.positions.push_back(p);
  // Outline order from the clip keeps the box's winding: (-,-), (+,-), (+,+), (-,+) seen from
  // above is clockwise in x/z, so the top fan is wound to face up.
  for (std::uint32_t i = 1; i + 1 < n; ++i) s.indices.insert(s.indices.end(), {0, i + 1, i});
  // The bottom fan runs the other way round from the top fan, so that it faces down.
  for (std::uint32_t i = 1; i + 1 < n; ++i) s.indices.insert(s.indices.end(), {n, n + i, n + i + 1});
  for (std::uint32_t i = 0; i < n; ++i) {
    // The modulo closes the ring: with n = 4, the side at i = 3 joins back to corner 0 and uses
    // vertices 3, 0, 4 and 7.
    const std::uint32_t j = (i + 1) % n;
    s.indices.insert(s.indices.end(), {i, j, n + j, i, n + j, n + i});
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "ClippedSeat";
  // Taken while the seat still has its old mesh, so the slab keeps the material the seat shows
  // now.
  s.material = seat.active_material(0);
  mesh->surfaces.push_back(std::move(s));
  mesh->changed();
  seat.mesh = mesh;
}

// The front legs step back behind the figure; the stretcher between them goes along, so that
// both its ends stay in the legs.
void push_front_legs(Node3D& chair, glm::vec3 contact, glm::vec3 normal) {
  float legs_z = 0.0f;
  int legs = 0;
  for (auto& c : chair.children()) {
    auto* leg = dynamic_cast<MeshInstance3D*>(c.get());
    if (!leg || leg->name().rfind("FrontLeg", 0) != 0) continue;
    const Aabb b = leg->local_aabb().transformed(leg->global_transform());
    const glm::vec3 half = b.size * 0.5f;
    // Half the width of the leg's world box measured along the normal. The normal is horizontal,
    // so the box's height plays no part.
    const float extent = std::fabs(normal.x) * half.x + std::fabs(normal.z) * half.z;
    // How far the leg's front reaches past the plane, less the allowance. A centre 0.01 behind the
    // plane with an extent of 0.03 gives 0.022, and the leg moves back by that much; zero or less
    // means it already fits.
    const float excess = glm::dot(b.center() - contact, normal) + extent + kSeatAllowance;
    if (excess > 0.0f) leg->set_global_position(leg->global_position() - normal * excess);
    // Read after the move and in the chair's own space, the space in which the stretcher is
    // positioned below. Legs that did not need to move count towards the mean too.
    legs_z += leg->position().z;
    ++legs;
  }
  if (Node3D* stretcher = node3d_at(&chair, "Stretcher"); stretcher && legs > 0)
    stretcher->set_position({stretcher->position().x, stretcher->position().y, legs_z / static_cast<float>(legs)});
}

}  // namespace

std::vector<glm::vec3> clip_behind_plane(const std::vector<glm::vec3>& polygon, glm::vec3 point, glm::vec3 normal,
                                         float allowance) {
  std::vector<glm::vec3> out;
  const size_t n = polygon.size();
  // Signed distance along the normal, shifted so that zero is the cutting plane. The normal must
  // have unit length for the allowance to be a true distance.
  auto side = [&](glm::vec3 p) { return glm::dot(p - point, normal) + allowance; };  // <= 0: kept
  for (size_t i = 0; i < n; ++i) {
    const glm::vec3 a = polygon[i], b = polygon[(i + 1) % n];
    const float da = side(a), db = side(b);
    if (da <= 0.0f) out.push_back(a);
    // An edge whose ends fall on different sides adds its crossing point. With da = -0.3 and db =
    // 0.1 the factor is 0.75, three quarters of the way from a to b. The divisor cannot be zero
    // here, because the signs differ.
    if ((da <= 0.0f) != (db <= 0.0f)) out.push_back(a + (b - a) * (da / (da - db)));
  }
  return out;
}

void S01Space::apply(Node3D& scene) {
  if (Node3D* table = node3d_at(&scene, "Geometry/Table")) scale_table(*table);
  // Each name serves both a chair and an actor marker, and both get the same x and z, so the seat
  // is later cut at the place where its figure sits.
  const struct {
    const char* name;
    float x, z;
  } seats[] = {{"HanMu", -1.32f, -0.55f}, {"HanYu", -0.52f, -0.85f}, {"ZhengQi", 0.46f, -0.85f}, {"SuQing", 1.32f, -0.55f}};
  for (const auto& s : seats) {
    move_xz(node3d_at(&scene, std::string("Geometry/Chair") + s.name), s.x, s.z);
    move_xz(node3d_at(&scene, std::string("Anchors/Actors/") + s.name), s.x, s.z);
  }
  // An offset from the current position, unlike the absolute values around it, so this too expects
  // a freshly loaded scene.
  if (Node3D* cup = node3d_at(&scene, "Anchors/Interactions/Cup")) cup->set_position(cup->position() + glm::vec3(-0.35f, 0, -0.32f));
  if (Node3D* note = node3d_at(&scene, "Anchors/Interactions/BorrowNote"))
    note->set_position({note->position().x, note->position().y, 0.8f});
  Node3D* eye = node3d_at(&scene, "Anchors/Eye");
  if (eye) {
    eye->set_position({eye->position().x, eye->position().y, 1.65f});
    eye->set_meta("fov_degrees", 50.0);
  }
  // Read after the eye has moved. The fallback has the same z as the value set above, so the cuts
  // still face a plausible viewpoint when the scene has no eye.
  const glm::vec3 eye_pos = eye ? eye->global_position() : glm::vec3(0, 1.3f, 1.65f);
  for (const auto& s : seats) {
    Node3D* chair = node3d_at(&scene, std::string("Geometry/Chair") + s.name);
    Node3D* marker = node3d_at(&scene, std::string("Anchors/Actors/") + s.name);
    if (!chair || !marker) continue;
    const glm::vec3 contact = marker->global_position();
    // The y part is dropped to keep the plane vertical. With the eye at x = 0, z = 1.65 and a
    // contact at x = -1.32, z = -0.55, this is (1.32, 0, 2.2), or about (0.51, 0, 0.86) once
    // normalized.
    glm::vec3 normal(eye_pos.x - contact.x, 0.0f, eye_pos.z - contact.z);
    // An eye straight above the contact gives no horizontal direction, and normalizing would
    // divide by zero, so that chair stays uncut.
    if (glm::length(normal) < 1e-5f) continue;
    normal = glm::normalize(normal);
    if (auto* seat = dynamic_cast<MeshInstance3D*>(chair->get_node("Seat"))) clip_seat(*seat, contact, normal);
    push_front_legs(*chair, contact, normal);
  }
}

void S02Space::apply(Node3D& scene) {
  if (auto* top = dynamic_cast<MeshInstance3D*>(scene.get_node("Geometry/PracticeTable/TableTop"))) resize_box(*top, {1.9f, 0.1f, 1.2f});
  if (auto* apron = dynamic_cast<MeshInstance3D*>(scene.get_node("Geometry/PracticeTable/FrontApron"))) {
    if (auto size = box_size(*apron)) resize_box(*apron, {1.8f, size->y, size->z});
    apron->set_position({apron->position().x, apron->position().y, 0.53f});
  }
  if (Node* table = scene.get_node("Geometry/PracticeTable"))
    for (auto& c : table->children()) {
      auto* leg = dynamic_cast<Node3D*>(c.get());
      if (!leg || leg->name().rfind("Leg_", 0) != 0) continue;
      const glm::vec3 p = leg->position();
      // copysign keeps each leg in its own corner: a leg at x = -0.7, z = 0.5 goes to x = -0.8, z
      // = 0.45. The values are absolute, so a repeat changes nothing.
      leg->set_position({std::copysign(0.8f, p.x), p.y, std::copysign(0.45f, p.z)});
    }
  auto set_z = [&](const char* path, float z) {
    if (Node3D* n = node3d_at(&scene, path)) n->set_position({n->position().x, n->position().y, z});
  };
  set_z("Geometry/OldSofa", -1.26f);
  set_z("Anchors/Actors/HanYu", -0.828f);
  set_z("Anchors/Eye", 1.3f);
  // The papers and their interaction anchor take the same z and must be changed together.
  set_z("Geometry/PracticePapers", 0.47f);
  set_z("Anchors/Interactions/PracticePapers", 0.47f);
  if (Node3D* wrist = node3d_at(&scene, "Anchors/Interactions/WatchWrist")) wrist->set_position({-0.48f, 0.91f, 0.62f});
}

void S02Hardware::apply(Node3D& scene, const ResourceRoots& roots) {
  if (scene.meta("S02_hardware_authored").as_bool()) return;
  Node3D* window = node3d_at(&scene, "Geometry/Architecture/LeftWindow");
  if (!window) return;
  std::string error;
  std::unique_ptr<Node> hardware = load_scene(SCENE, roots, &error);
  // On a failed load the flag stays unset, so a later call tries again.
  if (!hardware) {
    log::warn("memory: " + error);
    return;
  }
  const std::pair<const char*, Node3D*> moves[] = {{"FixedHardware", window},
                                                   {"LeftHeaderHooks", node3d_at(window, "CurtainLeft")},
                                                   {"RightHeaderHooks", node3d_at(window, "CurtainRight")}};
  for (const auto& [name, target] : moves) {
    auto* part = dynamic_cast<Node3D*>(hardware->find_child(name, false));
    // A part without a target stays in the loaded scene and is destroyed with it when the function
    // returns; the flag below is set all the same.
    if (!part || !target) continue;
    // remove_child hands over ownership and add_child passes it to the target, so the raw pointer
    // part still refers to a live node afterwards.
    std::unique_ptr<Node> moved = hardware->remove_child(part);
    target->add_child(std::move(moved));
    // Clearing the transform puts the part at its target's origin, whatever position it had in the
    // loaded scene.
    part->set_transform(glm::mat4(1.0f));
  }
  scene.set_meta("S02_hardware_authored", true);
}

}  // namespace yt::game
