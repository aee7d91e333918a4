/*
 * Rebuilds the game-night room around a fixed camera: furniture is swapped for separately loaded
 * pieces, and the seats are shaped to meet flat painted figures. apply sets the eye and the actor
 * anchors first, because the sofa and chair are fitted to planes or directions derived from both,
 * and it places the television before add_foreground hangs the selection boxes on its screen.
 * fitted_front_profile is pure geometry and knows nothing of the scene. character_entries adjusts
 * figure data separately, and finish touches up a label on the television screen, so it has to run
 * once that label exists.
 */
#include "game/world/s04_stage.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/scene/lights.h"
#include "engine/scene/mesh.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/sprite3d.h"
#include "engine/scene/visual_instance.h"
#include "game/world/dress_electric_parts.h"
#include "game/world/node_helpers.h"
#include "game/world/world.h"

namespace yt::game::S04Stage {
namespace {

// Height of the seat top in the world. stage_sofa places the seat's centre at 0.4625, which is
// this value less half of kSeatThickness, so the two constants and that position change together.
constexpr float kSeatTop = 0.485f;
constexpr float kSeatThickness = 0.045f;
// The seat's front edge stands just behind each sofa figure's picture plane, so the painted
// thighs and knees are drawn over the seat's front face instead of under it, and the seat top
// still meets the body with no gap as seen from the eye.
constexpr float kFrontAllowance = -0.002f;

std::shared_ptr<StandardMaterial> stage_material(Color colour) {
  auto m = std::make_shared<StandardMaterial>();
  m->albedo = colour;
  m->roughness = 1.0f;
  m->specular = 0.0f;
  return m;
}

VariantArray point_list(const std::vector<glm::vec3>& points) {
  VariantArray a;
  a.reserve(points.size());
  for (const glm::vec3& p : points) a.emplace_back(p);
  return a;
}

// Returns null for a null root, a missing path or a node that is not a mesh, so callers need one
// test for all three.
MeshInstance3D* mesh_at(Node* root, const char* path) { return root ? dynamic_cast<MeshInstance3D*>(root->get_node(path)) : nullptr; }

void resize(MeshInstance3D* m, glm::vec3 size) {
  if (m) m->mesh = make_box_mesh(size);
}

// Replaces the children of `holder` (all but `kept`) with the children of a furniture scene.
void replace_furniture(Room& world, Node3D* holder, const std::string& file, const std::set<std::string>& kept) {
  if (!holder) return;
  const std::string path = std::string(FURNITURE) + file;
  std::string error;
  // Loaded before the holder is touched, so a failed load leaves the authored piece complete.
  std::unique_ptr<Node> furniture = load_scene(path, world.roots(), &error);
  if (!furniture) {
    log::warn("memory: " + error + "; the authored piece stays");
    return;
  }
  // Pointers are collected first because remove_child changes the child list being walked.
  std::vector<Node*> old;
  for (auto& c : holder->children())
    if (!kept.count(c->name())) old.push_back(c.get());
  for (Node* n : old) holder->remove_child(n);
  std::vector<Node*> parts;
  for (auto& c : furniture->children())
    if (!kept.count(c->name())) parts.push_back(c.get());
  for (Node* n : parts) holder->add_child(furniture->remove_child(n));
  // Any scale belonging to the authored piece would stretch the new parts, so it is reset.
  holder->set_scale(glm::vec3(1.0f));
  holder->show();
  holder->set_meta("furniture_source", scene_file_path(path));
}

void place(Node3D* node, glm::vec3 position, float yaw) {
  if (!node) return;
  node->set_position(position);
  node->set_rotation_degrees({0, yaw, 0});
}

// A missing anchor reads as the world origin, which callers cannot tell from a real position.
glm::vec3 anchor_position(Node3D& scene, const char* name) {
  Node3D* a = node3d_at(&scene, std::string("Anchors/Actors/") + name);
  return a ? a->global_position() : glm::vec3(0.0f);
}

void place_television(Room& world, Node3D& scene) {
  Node3D* tv = node3d_at(&scene, "Geometry/Television");
  replace_furniture(world, tv, "crt-cabinet-v1", {"SelectionScreen"});
  place(tv, {-1.55f, 0, 0.55f}, 35.0f);
  auto* screen = mesh_at(tv, "SelectionScreen");
  if (!screen) return;
  // The anchor and the screen are both children of the television, so the local transform can be
  // copied as it stands.
  if (Node3D* anchor = node3d_at(tv, "ScreenAnchor")) screen->set_transform(anchor->transform());
  screen->mesh = make_quad_mesh({0.56f, 0.38f});
}

// The sofa seat as the slab between the fitted front and a straight rear edge.
void fit_sofa_seat(Node3D& scene, MeshInstance3D& seat, glm::vec3 eye) {
  // The fitting is done in the seat's own space, so the sofa must already have its final position
  // and yaw.
  const glm::mat4 to_local = glm::inverse(seat.global_transform());
  std::vector<glm::vec3> contacts;
  // Three names give three contacts, the number fitted_front_profile requires. The index
  // arithmetic below counts on that, since n - 1 has no meaning for an empty profile.
  for (const char* name : {"HanYu", "SuQing", "ZhengQi"})
    contacts.push_back(glm::vec3(to_local * glm::vec4(anchor_position(scene, name), 1.0f)));
  // The profile takes midpoints between neighbours, so the figures must run from left to right in
  // the seat's space.
  std::sort(contacts.begin(), contacts.end(), [](glm::vec3 a, glm::vec3 b) { return a.x < b.x; });
  const glm::vec3 eye_local = glm::vec3(to_local * glm::vec4(eye, 1.0f));
  // With the seat's centre at 0.4625 this is 0.0225, half the thickness. It is a plain height
  // difference, which holds because the sofa is turned only about the vertical axis.
  const float top = kSeatTop - seat.global_position().y;
  // 1.375 is half of the 2.75 seat width set in stage_sofa.
  std::vector<glm::vec3> front = fitted_front_profile(contacts, eye_local, 1.375f, kFrontAllowance);
  std::vector<glm::vec3> rear;
  for (glm::vec3& p : front) {
    p.y = top;
    // Half of the 0.5 seat depth. Each rear point shares the x of its front point, so the two rows
    // pair up one to one.
    rear.push_back({p.x, top, -0.25f});
  }
  MeshSurface s;
  const auto n = static_cast<std::uint32_t>(front.size());
  // Vertices: front top, rear top, front bottom, rear bottom, n each.
  for (const auto* row : {&front, &rear})
    for (glm::vec3 p : *row) s.positions.push_back(p);
  for (const auto* row : {&front, &rear})
    for (glm::vec3 p : *row) s.positions.push_back(p - glm::vec3(0, kSeatThickness, 0));
  auto quad = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    s.indices.insert(s.indices.end(), {a, b, c, a, c, d});
  };
  // Offsets of the four rows. The seven profile points give rows starting at 0, 7, 14 and 21, 28
  // vertices in all.
  const std::uint32_t ft = 0, rt = n, fb = 2 * n, rb = 3 * n;
  for (std::uint32_t i = 0; i + 1 < n; ++i) {
    quad(ft + i, ft + i + 1, rt + i + 1, rt + i);  // top, facing up
    quad(fb + i, rb + i, rb + i + 1, fb + i + 1);  // bottom
    quad(fb + i, fb + i + 1, ft + i + 1, ft + i);  // front, towards the eye
    quad(rb + i + 1, rb + i, rt + i, rt + i + 1);  // back
  }
  quad(ft, rt, rb, fb);                                  // left end
  quad(ft + n - 1, fb + n - 1, rb + n - 1, rt + n - 1);  // right end
  s.material = seat.active_material(0);
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "FittedSofaSeat";
  mesh->surfaces.push_back(std::move(s));
  mesh->changed();
  seat.mesh = mesh;
  const glm::mat4& g = seat.global_transform();
  // World copies of both edges are stored as metadata, so the fit can be read without going
  // through the mesh.
  std::vector<glm::vec3> front_world, rear_world;
  for (std::uint32_t i = 0; i < n; ++i) {
    front_world.push_back(glm::vec3(g * glm::vec4(front[i], 1.0f)));
    rear_world.push_back(glm::vec3(g * glm::vec4(rear[i], 1.0f)));
  }
  seat.set_meta("front_profile_world", point_list(front_world));
  seat.set_meta("rear_profile_world", point_list(rear_world));
  seat.set_meta("front_contact_allowance_m", static_cast<double>(kFrontAllowance));
}

void stage_sofa(Node3D& scene, glm::vec3 eye) {
  Node3D* sofa = node3d_at(&scene, "Geometry/Sofa");
  if (!sofa) return;
  // Placed first, because the seat fit below depends on the sofa's global transform.
  place(sofa, {1.32f, 0, -0.6f}, -12.0f);
  if (auto* base = mesh_at(sofa, "Base")) {
    resize(base, {2.95f, 0.34f, 0.25f});
    base->set_position({base->position().x, base->position().y, -0.12f});
  }
  for (const char* arm : {"LeftArm", "RightArm"}) resize(mesh_at(sofa, arm), {0.17f, 0.51f, 0.5f});
  const auto fabric = stage_material(Color::hex("4d4637"));
  // Covers the seat as well, so the seat's own colour has to be set after this loop.
  for (auto& c : sofa->children())
    if (auto* m = dynamic_cast<MeshInstance3D*>(c.get())) m->material_override = fabric;
  if (auto* seat = mesh_at(sofa, "Seat")) {
    resize(seat, {2.75f, kSeatThickness, 0.5f});
    seat->set_position({0, 0.4625f, 0.08f});
    seat->material_override = stage_material(Color::hex("655c49"));
    fit_sofa_seat(scene, *seat, eye);
  }
}

// A box whose two lower front corners sit `setback` behind the upper ones.
std::shared_ptr<Mesh> wedge_mesh(glm::vec3 size, float setback) {
  const glm::vec3 h = size * 0.5f;
  MeshSurface s;
  auto corner = [&](int x, int y, int z) {
    glm::vec3 p(x ? h.x : -h.x, y ? h.y : -h.y, z ? h.z : -h.z);
    // Only the lower front corners move. With a depth of 0.54 and a setback of 0.004, the upper
    // edge is at z = 0.27 and the lower at 0.266.
    if (!y && z) p.z -= setback;
    return p;
  };
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 2; ++y)
      for (int z = 0; z < 2; ++z) s.positions.push_back(corner(x, y, z));
  // Mirrors the nesting of the loops above, x outermost and z innermost: corner (1, 0, 1) is
  // vertex 5. Changing one means changing the other.
  auto id = [](int x, int y, int z) { return static_cast<std::uint32_t>(4 * x + 2 * y + z); };
  auto quad = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    s.indices.insert(s.indices.end(), {a, b, c, a, c, d});
  };
  quad(id(0, 1, 0), id(0, 1, 1), id(1, 1, 1), id(1, 1, 0));  // top
  quad(id(0, 0, 0), id(1, 0, 0), id(1, 0, 1), id(0, 0, 1));  // bottom
  quad(id(0, 0, 1), id(1, 0, 1), id(1, 1, 1), id(0, 1, 1));  // front
  quad(id(0, 0, 0), id(0, 1, 0), id(1, 1, 0), id(1, 0, 0));  // back
  quad(id(0, 0, 0), id(0, 0, 1), id(0, 1, 1), id(0, 1, 0));  // left
  quad(id(1, 0, 0), id(1, 1, 0), id(1, 1, 1), id(1, 0, 1));  // right
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "WedgeSeat";
  mesh->surfaces.push_back(std::move(s));
  mesh->changed();
  return mesh;
}

void stage_chair(Node3D& scene, glm::vec3 eye) {
  Node3D* chair = node3d_at(&scene, "Geometry/Seating/HanMuChair");
  auto* seat = mesh_at(chair, "Seat");
  if (!chair || !seat) return;
  const glm::vec3 size(0.6f, 0.07f, 0.54f);
  const glm::vec3 contact = anchor_position(scene, "HanMu");
  const float yaw = facing_degrees(contact, eye);
  chair->set_rotation_degrees({0, yaw, 0});
  // Middle of the seat's upper front edge in the chair's space, the point that has to meet the
  // figure.
  const glm::vec3 front_edge = seat->position() + glm::vec3(0, size.y * 0.5f, size.z * 0.5f);
  const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::radians(yaw), glm::vec3(0, 1, 0));
  // Takes the contact into the parent's space and subtracts the turned edge point, so that the
  // edge lands on the contact. With yaw 0 and a seat centred at y = 0.45, the chair's origin ends
  // up 0.485 below the contact and 0.27 behind it.
  const glm::vec3 world_offset = glm::vec3(glm::inverse(chair->parent_global_transform()) *
                                           glm::vec4(contact, 1.0f)) - glm::vec3(turn * glm::vec4(front_edge, 0.0f));
  chair->set_position(world_offset);
  // Read before the mesh is replaced and set again as an override, because wedge_mesh builds its
  // surface without a material.
  auto material = seat->active_material(0);
  seat->mesh = wedge_mesh(size, 0.004f);
  seat->material_override = material;
  seat->set_meta("chair_seat_size", size);
  if (auto* back = mesh_at(chair, "Back")) {
    // The widened back stands on the seat's top, not above it or through it.
    const glm::vec3 back_size(0.6f, 0.48f, 0.055f);
    const float seat_top = seat->position().y + size.y * 0.5f;
    // The box is positioned by its centre, hence the half height: its lower face then rests
    // exactly at seat_top.
    back->set_position({back->position().x, seat_top + back_size.y * 0.5f, -0.25f});
    resize(back, back_size);
  }
}

// Being unshaded, the box shows its plain colour whatever the room's lights do, as a lit screen
// would.
MeshInstance3D* unshaded_box(Node3D* parent, const std::string& name, glm::vec3 at, glm::vec3 size, const char* colour) {
  auto m = std::make_shared<StandardMaterial>();
  m->albedo = Color::hex(colour);
  m->shading = Shading::unshaded;
  MeshInstance3D* box = add_box(*parent, at, size, m, name);
  box->cast_shadow = false;
  return box;
}

// A thin cylinder from a to b that casts no shadow.
void add_lead_piece(Node3D* parent, glm::vec3 a, glm::vec3 b, const std::shared_ptr<Material>& material) {
  if (MeshInstance3D* piece = add_wire(*parent, "ControllerLead", a, b, 0.004f, material, 6)) piece->cast_shadow = false;
}

void add_foreground(Node3D& scene) {
  Node3D* geometry = node3d_at(&scene, "Geometry");
  if (!geometry) return;
  // Drops the group left by an earlier run, so the console, leads and borders are not doubled.
  if (Node* old = geometry->find_child("S04Foreground", false)) geometry->remove_child(old);
  auto* fg = geometry->add<Node3D>("S04Foreground");
  // These boxes are children of the screen, not of the foreground group, so they take on the
  // television's position and turn.
  if (Node3D* screen = node3d_at(&scene, "Geometry/Television/SelectionScreen")) {
    const char* portraits[] = {"68765b", "6d7788", "627682", "79715b"};
    for (int slot = 0; slot < 4; ++slot) {
      // The centres are -0.2025, -0.0675, 0.0675 and 0.2025, symmetrical about the middle. Slots
      // 0.115 wide leave gaps of 0.02 and reach x = 0.26, inside the screen's half width of 0.28.
      const float x = -0.2025f + 0.135f * slot;
      const std::string n = std::to_string(slot + 1);
      // The three layers step forward in z, 0.003, 0.005 and 0.007, each 0.002 thick. Their front
      // faces are therefore at different depths and do not flicker against one another.
      unshaded_box(screen, "SelectionSlot" + n, {x, 0.09f, 0.003f}, {0.115f, 0.14f, 0.002f}, "6e8378");
      unshaded_box(screen, "PortraitShape" + n, {x, 0.07f, 0.005f}, {0.075f, 0.07f, 0.002f}, portraits[slot]);
      unshaded_box(screen, "PortraitHead" + n, {x, 0.115f, 0.007f}, {0.045f, 0.045f, 0.002f}, "ad9a7b");
    }
  }
  add_box(*fg, {-1.1f, 0.045f, 1.6f}, {0.32f, 0.09f, 0.22f}, stage_material(Color::hex("7b8077")), "ConsoleBase")
      ->set_rotation_degrees({0, 20, 0});
  add_box(*fg, {-1.1f, 0.095f, 1.6f}, {0.21f, 0.015f, 0.145f}, stage_material(Color::hex("535c54")), "ConsoleLid")
      ->set_rotation_degrees({0, 20, 0});
  const auto lead = stage_material(Color::hex("242d29"));
  // One lead per seat, so SEATS needs at least four entries. The multiples of fn fan the leads out
  // so they do not lie on top of each other.
  for (int n = 0; n < 4; ++n) {
    const glm::vec3 seat = SEATS[n].position;
    const float fn = static_cast<float>(n);
    // From the console down to the floor, along it at y = 0.025, just above the rug's top at
    // 0.015, and then up to the seat. The last point uses the offset that apply gives the
    // controller anchor, so a lead ends at hand height.
    const glm::vec3 points[] = {{-1.1f + 0.035f * fn, 0.07f, 1.71f},
                                {-0.92f + 0.035f * fn, 0.025f, 1.78f},
                                {-0.65f + 0.12f * fn, 0.025f, 1.3f + 0.08f * fn},
                                {seat.x - 0.3f, 0.025f, seat.z + 0.48f},
                                {seat.x - 0.13f, 0.025f, seat.z + 0.15f},
                                seat + glm::vec3(0, 0.18f, 0.01f)};
    for (size_t i = 0; i + 1 < std::size(points); ++i) add_lead_piece(fg, points[i], points[i + 1], lead);
  }
  // The strips span y = 0.0135 to 0.0225, so they sink slightly into the rug and stand 0.0075
  // above it. Their lengths, 3.4 and 4.9, equal the distances between opposite strips, which makes
  // them meet at the corners.
  const auto border = stage_material(Color::hex("80734e"));
  for (float x : {-2.35f, 2.55f}) add_box(*fg, {x, 0.018f, 0.85f}, {0.11f, 0.009f, 3.4f}, border, "RugBorder");
  for (float z : {-0.85f, 2.55f}) add_box(*fg, {0.1f, 0.018f, z}, {4.9f, 0.009f, 0.11f}, border, "RugBorder");
}

}  // namespace

std::vector<glm::vec3> fitted_front_profile(const std::vector<glm::vec3>& contacts, glm::vec3 eye, float half_width,
                                            float allowance) {
  // The seven points below name three figures explicitly, so another count gives an empty profile.
  if (contacts.size() != 3) return {};
  // z of the plane of figure i at x, pushed towards the eye.
  auto plane_z = [&](size_t i, float x) {
    const glm::vec3 c = contacts[i];
    glm::vec3 n(eye.x - c.x, 0.0f, eye.z - c.z);
    // Without a horizontal direction to the eye, or with a plane running straight along z, the
    // formula would divide by nearly zero. A level front through the contact is used instead.
    if (glm::length(n) < 1e-6f || std::fabs(n.z) < 1e-6f) return c.z + allowance;
    n = glm::normalize(n);
    // Solves the plane equation for z. For a contact at the origin and an eye at x = 3, z = 4 the
    // normal is (0.6, 0, 0.8), so x = 0.4 gives z = -0.3. An allowance of -0.002 adds -0.0025,
    // which moves the edge away from the eye.
    return c.z - n.x * (x - c.x) / n.z + allowance / n.z;
  };
  const float m01 = (contacts[0].x + contacts[1].x) * 0.5f;
  const float m12 = (contacts[1].x + contacts[2].x) * 0.5f;
  // Points run from left to right when the contacts are sorted and lie within half_width. Between
  // two figures the smaller z wins, so with the eye on the positive z side the straight pieces on
  // both sides of the midpoint stay behind both planes.
  return {{-half_width, 0, plane_z(0, -half_width)},
          {contacts[0].x, 0, plane_z(0, contacts[0].x)},
          {m01, 0, std::min(plane_z(0, m01), plane_z(1, m01))},
          {contacts[1].x, 0, plane_z(1, contacts[1].x)},
          {m12, 0, std::min(plane_z(1, m12), plane_z(2, m12))},
          {contacts[2].x, 0, plane_z(2, contacts[2].x)},
          {half_width, 0, plane_z(2, half_width)}};
}

void apply(Room& world, Node3D& scene) {
  Node3D* geometry = node3d_at(&scene, "Geometry");
  if (auto* floor = mesh_at(&scene, "Geometry/RoomShell/Floor")) resize(floor, {16.5f, 0.12f, 11.5f});
  // The room's own snack is hidden here; the snack anchor is later tied to the one that belongs to
  // the new table.
  if (geometry)
    for (const char* hidden : {"WallShapes", "Pendant", "OpenedSnack", "PlainNapkin"})
      if (Node3D* n = node3d_at(geometry, hidden)) n->hide();
  Node3D* eye = node3d_at(&scene, "Anchors/Eye");
  if (eye) {
    eye->set_position({0.18f, 1.3f, 3.95f});
    eye->set_rotation_degrees({-12.0f, 0, 0});
    eye->set_meta("fov_degrees", 46.0);
  }
  // Must come before the sofa, chair and controller steps, which read these anchors back through
  // anchor_position.
  for (const Seat& s : SEATS)
    if (Node3D* a = node3d_at(&scene, std::string("Anchors/Actors/") + s.anchor)) a->set_position(s.position);
  // The fallback repeats the position set above, so the seats are fitted to the same viewpoint
  // even when the scene has no eye node.
  const glm::vec3 eye_pos = eye ? eye->global_position() : glm::vec3(0.18f, 1.3f, 3.95f);

  place_television(world, scene);
  Node3D* bed = node3d_at(&scene, "Geometry/OldBed");
  replace_furniture(world, bed, "bed-pillow-v1", {});
  place(bed, {-1.48f, 0, -1.75f}, 0);
  Node3D* shelf = node3d_at(&scene, "Geometry/Bookshelf");
  replace_furniture(world, shelf, "bookcase-cartons-v1", {});
  place(shelf, {2.75f, 0, -2.4f}, 0);
  stage_sofa(scene, eye_pos);
  stage_chair(scene, eye_pos);

  Node3D* table = node3d_at(&scene, "Geometry/GameTable");
  replace_furniture(world, table, "coffee-table-v1", {});
  place(table, {0.25f, 0, 1.55f}, -5.0f);
  if (table) table->set_meta("surface_y", 0.51);
  // Done after the table has been placed, because the snack's global position depends on the
  // table's position and yaw.
  if (Node3D* snack_anchor = node3d_at(&scene, "Anchors/Props/OpenedSnack"))
    if (Node3D* own = node3d_at(table, "OpenedSnack")) snack_anchor->set_global_position(own->global_position());
  if (Node3D* controller = node3d_at(&scene, "Anchors/Interactions/Controller"))
    controller->set_global_position(anchor_position(scene, "HanYu") + glm::vec3(0, 0.18f, 0.01f));

  if (Node3D* rug = node3d_at(geometry, "Rug")) {
    // The top of the rug comes to 0.008 + 0.007 = 0.015, the height on which S04FloorPose lays the
    // painted legs. Change kRugY there together with these numbers.
    rug->set_position({0.1f, 0.008f, 0.85f});
    resize(dynamic_cast<MeshInstance3D*>(rug), {5.1f, 0.014f, 3.7f});
  }
  add_foreground(scene);
  add_room_detail(scene);

  // Removes the light from an earlier run, which would otherwise add its brightness to the new
  // one.
  if (Node* old = scene.find_child("LampWarmPool", false)) scene.remove_child(old);
  auto* pool = scene.add<SpotLight3D>("LampWarmPool");
  pool->set_position({0.9f, 1.55f, 0.15f});
  // Aimed after it is positioned, since the direction is worked out from where the light stands.
  pool->look_at({0.8f, 0.35f, 0.25f});
  pool->color = Color::hex("e5b778");
  pool->energy = 0.65f;
  pool->range = 5.0f;
  pool->angle_degrees = 52.0f;
  pool->shadow = false;
  scene.set_meta("s04_reference_stage", "furniture-v2");
}

// Works on a copy, so the caller's list is unchanged. The flag is set, not toggled, and passing
// the result through again changes nothing. The floor pose keeps the flip it came with, as do the
// other figures.
std::vector<FigureEntry> character_entries(const std::vector<FigureEntry>& entries) {
  std::vector<FigureEntry> out = entries;
  for (FigureEntry& e : out)
    if ((e.id == "韩暮" || e.id == "韩屿") && e.pose != "floor_seated_controller") e.flip_h = true;
  return out;
}

void finish(Room& world) {
  if (!world.memory_scene) return;
  auto* label = dynamic_cast<Label3D*>(world.memory_scene->get_node("Geometry/Television/SelectionScreen/CharacterSelection"));
  if (!label) return;
  // Below the selection slots, whose lower edges are at y = 0.02, and level in z with the front
  // faces of the portrait heads.
  label->set_position({0, -0.075f, 0.008f});
  label->set_font_size(72);
  label->look.pixel_size = 0.001f;
}

}  // namespace yt::game::S04Stage
