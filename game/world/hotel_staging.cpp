/*
 * Builds a hotel room, its corridor, two standing figures, a bed and the lighting from plain boxes
 * and flat colours, straight under the room node. The pieces share one coordinate frame: floors
 * top out at y = 0, and the wall at z = -2.2 separates room from corridor. Positions are box
 * centres, so moving one piece usually means adjusting its neighbours.
 */
#include "game/world/hotel_staging.h"

#include "engine/scene/lights.h"
#include "engine/scene/visual_instance.h"
#include "game/world/world.h"

namespace yt::game {

void Hotel::build(Room& world) {
  Node3D* room = world.room;
  const auto wall = world.flat(Color::hex("282b30"));
  const auto floor = world.flat(Color::hex("292927"));
  const auto corridor_wall = world.flat(Color::hex("8b806b"));
  const auto frame = world.flat(Color::hex("352b24"));
  const auto blanket = world.flat(Color::hex("2d3744"));
  const auto folds = world.flat(Color::hex("354150"));

  auto* shell = room->add<Node3D>("S05RoomShell");
  world.box(shell, {0, -0.1f, 0.5f}, {7.6f, 0.2f, 5.6f}, floor);
  world.box(shell, {0, 3.1f, 0.5f}, {7.6f, 0.2f, 5.6f}, wall);
  for (float x : {-3.7f, 3.7f}) world.box(shell, {x, 1.5f, 0.5f}, {0.2f, 3.0f, 5.6f}, wall);
  world.box(shell, {0, 1.5f, 3.2f}, {7.6f, 3.0f, 0.2f}, wall);
  // The far wall is three boxes around a doorway. The left one covers x from -3.8 to 0.65, the
  // right one 2.55 to 3.8, and the lintel fills the gap from y = 2.5 to 3.0, leaving an opening
  // 1.9 wide and 2.5 high.
  world.box(shell, {-1.575f, 1.5f, -2.2f}, {4.45f, 3.0f, 0.2f}, wall);
  world.box(shell, {3.175f, 1.5f, -2.2f}, {1.25f, 3.0f, 0.2f}, wall);
  world.box(shell, {1.6f, 2.75f, -2.2f}, {1.9f, 0.5f, 0.2f}, wall);

  auto* corridor = room->add<Node3D>("S05Corridor");
  // Spans z from -5.1 to -2.2, so it runs under the doorway wall and meets the room's floor
  // without a gap.
  world.box(corridor, {1.6f, -0.1f, -3.65f}, {4.3f, 0.2f, 2.9f}, floor);
  world.box(corridor, {1.6f, 2.8f, -3.65f}, {4.3f, 0.2f, 2.9f}, corridor_wall);
  world.box(corridor, {1.6f, 1.35f, -5.0f}, {4.3f, 2.7f, 0.2f}, corridor_wall);
  for (float x : {-0.45f, 3.65f}) world.box(corridor, {x, 1.35f, -3.65f}, {0.2f, 2.7f, 2.9f}, corridor_wall);
  world.box(corridor, {1.6f, 2.66f, -3.2f}, {0.28f, 0.06f, 0.28f}, world.flat(Color::hex("d2bc8c")));

  auto* doorway = room->add<Node3D>("S05Doorway");
  for (float x : {0.65f, 2.55f}) world.box(doorway, {x, 1.25f, -2.08f}, {0.14f, 2.5f, 0.22f}, frame);
  world.box(doorway, {1.6f, 2.5f, -2.08f}, {2.04f, 0.14f, 0.22f}, frame);
  auto* hinge = doorway->add<Node3D>("OpenDoor");
  // The pivot sits on the jamb at x = 2.55. The leaf is 1.82 wide and centred at -0.91, so its
  // edge lies on the pivot and the rotation swings it like a door instead of spinning it about its
  // middle.
  hinge->set_position({2.55f, 0, -2.08f});
  hinge->set_rotation_degrees({0, 65.0f, 0});
  world.box(hinge, {-0.91f, 1.21f, 0}, {1.82f, 2.42f, 0.09f}, world.flat(Color::hex("514034")));
  world.box(hinge, {-1.6f, 1.05f, 0.09f}, {0.18f, 0.035f, 0.06f}, world.flat(Color::hex("9b9280")));

  world.person("韩暮", {0.86f, 0, -2.65f}, Color::hex("65716c"), false)->set_rotation_degrees({0, 90.0f, 0});
  world.person("郑绮", {2.8f, 0, -2.6f}, Color::hex("354048"), false)->set_rotation_degrees({0, -90.0f, 0});

  auto* bed = room->add<Node3D>("S05BlanketForeground");
  // The top surface is at 0.68 + 0.1 = 0.78. The folds are centred at 0.8 and at most 0.05 thick,
  // so they touch or slightly sink into it and do not float.
  world.box(bed, {0, 0.68f, 1.15f}, {2.4f, 0.2f, 2.9f}, blanket);
  world.box(bed, {-0.25f, 0.8f, 0.35f}, {1.8f, 0.045f, 0.34f}, folds)->set_rotation_degrees({0, -12.0f, 0});
  world.box(bed, {0.23f, 0.8f, 0.95f}, {1.9f, 0.05f, 0.42f}, folds)->set_rotation_degrees({0, 16.0f, 0});
  world.box(bed, {-0.12f, 0.8f, 1.55f}, {2.1f, 0.04f, 0.38f}, blanket)->set_rotation_degrees({0, -9.0f, 0});

  auto* env = room->add<WorldEnvironment>("Environment");
  env->environment.background = Color::hex("171c24");
  env->environment.ambient = Color::hex("748396");
  env->environment.ambient_energy = 0.16f;
  env->environment.tonemap = ToneMap::filmic;
  auto* corridor_light = room->add<OmniLight3D>("CorridorCeilingLight");
  // Hangs below the lamp box, whose underside is at 2.63. This light casts shadows, so at the
  // height of the box its own lamp would block it.
  corridor_light->set_position({1.6f, 2.5f, -3.2f});
  corridor_light->color = Color::hex("ffe0ac");
  corridor_light->energy = 1.3f;
  corridor_light->range = 4.8f;
  corridor_light->shadow = true;
  auto* fill = room->add<OmniLight3D>("BlanketFill");
  fill->set_position({0, 1.8f, 1.5f});
  fill->color = Color::hex("8094ac");
  fill->energy = 0.12f;
  fill->range = 3.0f;
}

}  // namespace yt::game
