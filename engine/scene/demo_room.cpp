/*
 * Builds a fixed furnished room under a given node, with its lights, camera and one pickable
 * table. Parts are placed relative to their group node, so moving the table or lamp node moves all
 * of it. The returned DemoRoom holds plain pointers into the tree, valid only while those nodes
 * exist.
 */
#include "engine/scene/demo_room.h"

#include "engine/scene/collision.h"
#include "engine/scene/lights.h"
#include "engine/scene/visual_instance.h"

namespace yt {

DemoRoom build_demo_room(Node& parent) {
  DemoRoom room;
  room.root = parent.add<Node3D>("DemoRoom");
  Node3D& r = *room.root;

  auto* env = r.add<WorldEnvironment>("Environment");
  env->environment.background = Color::hex("29313a");
  env->environment.ambient = Color::hex("d6d3ba");
  env->environment.ambient_energy = 0.35f;
  env->environment.tonemap = ToneMap::filmic;

  auto floor = make_color_material(Color::hex("66503e"));
  auto wall = make_color_material(Color::hex("aa9c80"));
  // One material is shared by the table top and the legs, so a change to it shows on all of them.
  auto wood = make_color_material(Color::hex("755642"), 0.7f);
  auto ink = make_color_material(Color::hex("24333b"));
  add_box(r, {0, -0.1f, 0}, {7.8f, 0.2f, 7.2f}, floor, "Floor");
  add_box(r, {0, 1.8f, -3.0f}, {7.8f, 3.6f, 0.16f}, wall, "BackWall");
  add_box(r, {-3.8f, 1.8f, 0.3f}, {0.16f, 3.6f, 6.6f}, make_color_material(Color::hex("aa9c80").darkened(0.08f)),
          "LeftWall");
  add_box(r, {3.8f, 1.8f, 0.3f}, {0.16f, 3.6f, 6.6f}, make_color_material(Color::hex("aa9c80").darkened(0.12f)),
          "RightWall");
  // The ceiling lets the moonlight through so that both lights throw the table's shadow.
  add_box(r, {0, 3.6f, 0}, {7.8f, 0.12f, 7.0f}, make_color_material(Color::hex("c8bca0")), "Ceiling")->cast_shadow =
      false;

  room.table = r.add<Node3D>("Table");
  room.table->set_position({0, 0, 0.2f});
  // Positions are box centres: the top spans y 0.71 to 0.83, the legs reach 0.72 and so end just
  // inside it, and the small box starts at 0.83.
  add_box(*room.table, {0, 0.77f, 0}, {2.0f, 0.12f, 1.2f}, wood, "Top");
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f}) add_box(*room.table, {sx * 0.85f, 0.36f, sz * 0.48f}, {0.1f, 0.72f, 0.1f}, wood, "Leg");
  auto* body = room.table->add<StaticBody3D>("Interaction");
  body->set_meta("item_id", "table");
  auto* shape = body->add<CollisionShape3D>("Shape");
  // Same size and place as the top, and to be changed along with it. The legs and the small box
  // have no collider, so a ray can pass through them.
  shape->set_box({2.0f, 0.12f, 1.2f});
  shape->set_position({0, 0.77f, 0});
  add_box(*room.table, {0.4f, 0.93f, 0.1f}, {0.3f, 0.2f, 0.3f}, make_color_material(Color::hex("668d8a")), "Box");

  auto* lamp = r.add<Node3D>("Lamp");
  lamp->set_position({2.4f, 0, -1.6f});
  add_cylinder(*lamp, {0, 0.03f, 0}, 0.25f, 0.06f, ink, 16, "Base");
  add_cylinder(*lamp, {0, 0.865f, 0}, 0.025f, 1.67f, ink, 8, "Pole");
  auto shade = make_color_material(Color::hex("ddbd78"));
  shade->emission_enabled = true;
  shade->emission = Color::hex("ffd18b");
  shade->emission_energy = 0.6f;
  auto* shade_mesh = add_cylinder(*lamp, {0, 1.86f, 0}, 0.34f, 0.35f, shade, 16, "Shade");
  // The bulb at 1.78 sits inside the shade, which spans about 1.69 to 2.04, so a shadow from the
  // shade would block the lamp's own light.
  shade_mesh->cast_shadow = false;
  auto* bulb = lamp->add<OmniLight3D>("Light");
  bulb->set_position({0, 1.78f, 0});
  bulb->color = Color::hex("ffd18b");
  bulb->energy = 1.6f;
  bulb->range = 6.0f;
  bulb->shadow = true;

  auto* sun = r.add<DirectionalLight3D>("Moon");
  sun->set_rotation_degrees({-50, -30, 0});
  sun->color = Color::hex("b4c8dc");
  sun->energy = 0.9f;
  sun->shadow = true;

  room.camera = r.add<Camera3D>("Camera");
  room.camera->fov_degrees = 60;
  room.camera->set_position({0, 1.6f, 3.2f});
  // Pitched down 18 degrees, the view axis drops about 0.97 over the 3 units to the table's centre
  // and passes it at a height near 0.63.
  room.camera->set_rotation_degrees({-18, 0, 0});
  return room;
}

}  // namespace yt
