// The hotel room's accessories (S05): the bedside rug with its slippers, the door casing with
// the light switch and the key-card holder, and the door's hardware. Each model is a set of parts
// built round their own origin; the accessory scenes under assets/memories/accessories place
// every part and borrow its mesh by node name, so the node names are the contract here.
#include "tools/models/accessory_models.h"

namespace yt::models {
namespace {

constexpr const char* kFolder = "assets/memories/accessories/models/";
constexpr const char* kBrass = "a49b86";
constexpr const char* kCasing = "40342b";

Part accessory_part(const char* name, const char* colour, float roughness = 0.9f, float metallic = 0.0f) {
  Part p;
  p.name = name;
  p.colour = colour;
  p.roughness = roughness;
  p.metallic = metallic;
  return p;
}

// A slab standing upright, facing +z: a rounded outline in the xy plane.
void add_wall_slab(Mesh& m, float width, float height, float thickness, float corner, Vec3 at = {}) {
  add_rounded_slab(m, width, height, thickness, corner, 3, {at, {90, 0, 0}});
}

Model bedside_rug() {
  // Lies on y = 0, 0.9 × 0.6; the slippers stand on the rug's top (y = 0.008) round their origin.
  Model m{std::string(kFolder) + "bedside-rug-v2.glb", "BedsideRugV2", {}, "S05 bedside rug and slippers (parts)"};
  Part rug = accessory_part("Rug", "4f4140");
  add_rounded_slab(rug.mesh, 0.9f, 0.6f, 0.008f, 0.04f, 4, {{0, 0.004f, 0}});
  add_part(m, rug);
  Part border = accessory_part("Border", "8a7a66");
  add_rounded_slab(border.mesh, 0.8f, 0.5f, 0.001f, 0.03f, 4, {{0, 0.0085f, 0}});
  add_part(m, border);
  Part field = accessory_part("Field", "5b4a47");
  add_rounded_slab(field.mesh, 0.72f, 0.42f, 0.001f, 0.025f, 4, {{0, 0.0095f, 0}});
  add_part(m, field);
  // Tassels along both short ends.
  Part fringe = accessory_part("Fringe", "8a7a66");
  for (float x : {-0.465f, 0.465f})
    for (int i = 0; i <= 22; ++i) add_box(fringe.mesh, {0.03f, 0.003f, 0.008f}, {{x, 0.0015f, -0.275f + 0.025f * i}});
  add_part(m, fringe);
  // Two hotel slippers side by side, toes towards +z, a little splayed.
  Part soles = accessory_part("SlipperSoles", "8f8a7a");
  Part uppers = accessory_part("Slippers", "c9c3b0");
  for (float side : {-1.0f, 1.0f}) {
    const Vec3 turn{0, side * 6.0f, 0};
    add_rounded_slab(soles.mesh, 0.095f, 0.25f, 0.012f, 0.04f, 4, {{side * 0.06f, 0.006f, 0}, turn});
    add_rounded_slab(uppers.mesh, 0.093f, 0.11f, 0.028f, 0.04f, 4, {{side * 0.06f + side * 0.006f, 0.026f, 0.06f}, turn});
  }
  add_part(m, soles);
  add_part(m, uppers);
  return m;
}

Model doorframe_finish() {
  // The casing round the doorway on the room side and the two fittings beside it; each part
  // stands upright facing +z round its own centre.
  Model m{std::string(kFolder) + "doorframe-finish-v2.glb", "DoorframeFinishV2", {}, "S05 door casing and entry fittings (parts)"};
  // Side casings 0.1 wide, 2.56 high, 0.03 deep, with a bead on the edge towards the opening.
  Part left = accessory_part("CasingLeft", kCasing);
  add_box(left.mesh, {0.1f, 2.56f, 0.03f});
  add_box(left.mesh, {0.018f, 2.56f, 0.008f}, {{0.036f, 0, 0.019f}});
  add_part(m, left);
  Part right = accessory_part("CasingRight", kCasing);
  add_box(right.mesh, {0.1f, 2.56f, 0.03f});
  add_box(right.mesh, {0.018f, 2.56f, 0.008f}, {{-0.036f, 0, 0.019f}});
  add_part(m, right);
  Part head = accessory_part("CasingHead", kCasing);
  add_box(head.mesh, {2.22f, 0.1f, 0.03f});
  add_box(head.mesh, {2.02f, 0.018f, 0.008f}, {{0, -0.036f, 0.019f}});
  add_part(m, head);
  Part stop = accessory_part("Stop", "2f2620");
  add_box(stop.mesh, {0.02f, 2.44f, 0.06f});
  add_part(m, stop);
  Part plate = accessory_part("LightSwitch", "c9c3b0");
  add_wall_slab(plate.mesh, 0.08f, 0.12f, 0.01f, 0.008f);
  add_part(m, plate);
  Part rocker = accessory_part("SwitchRocker", "b3ad9c");
  add_box(rocker.mesh, {0.032f, 0.05f, 0.006f}, {{0, 0, 0.007f}, {-6, 0, 0}});
  add_part(m, rocker);
  Part holder = accessory_part("CardSlot", "2a2a2a", 0.6f);
  add_wall_slab(holder.mesh, 0.09f, 0.14f, 0.02f, 0.01f);
  add_part(m, holder);
  Part mouth = accessory_part("CardSlotMouth", "0d0d0d");
  add_box(mouth.mesh, {0.062f, 0.005f, 0.003f}, {{0, -0.01f, 0.0105f}});
  add_part(m, mouth);
  return m;
}

Model door_leaf_hardware() {
  // The fittings of the open door. The backplate stands round its centre; the lever and the
  // peephole viewer start at the face they are screwed to (z = 0) and stand out towards +z; the
  // chain guard's track is centred, the chain hangs from its left end.
  Model m{std::string(kFolder) + "door-leaf-hardware-v2.glb", "DoorLeafHardwareV2", {}, "S05 door leaf hardware (parts)"};
  Part plate = accessory_part("Backplate", kBrass, 0.35f, 0.6f);
  add_wall_slab(plate.mesh, 0.06f, 0.24f, 0.01f, 0.012f);
  add_part(m, plate);
  // Rose, neck, then the bar towards +x ending in a rounded grip.
  Part lever = accessory_part("Lever", "b8ae96", 0.3f, 0.6f);
  add_cylinder(lever.mesh, 0.018f, 0.018f, 0.006f, 12, {{0, 0, 0.003f}, {90, 0, 0}});
  add_cylinder(lever.mesh, 0.009f, 0.009f, 0.026f, 10, {{0, 0, 0.019f}, {90, 0, 0}});
  add_box(lever.mesh, {0.13f, 0.02f, 0.016f}, {{0.06f, 0, 0.034f}});
  add_cylinder(lever.mesh, 0.012f, 0.012f, 0.018f, 10, {{0.128f, 0, 0.034f}, {90, 0, 0}});
  add_part(m, lever);
  Part viewer = accessory_part("PeepholeViewer", "b8ae96", 0.5f, 0.4f);
  add_cylinder(viewer.mesh, 0.014f, 0.013f, 0.006f, 12, {{0, 0, 0.003f}, {90, 0, 0}});
  add_cylinder(viewer.mesh, 0.007f, 0.007f, 0.004f, 10, {{0, 0, 0.008f}, {90, 0, 0}});
  add_part(m, viewer);
  Part track = accessory_part("ChainTrack", kBrass, 0.4f, 0.5f);
  add_box(track.mesh, {0.12f, 0.02f, 0.006f}, {{0, 0, 0.003f}});
  add_box(track.mesh, {0.1f, 0.006f, 0.004f}, {{0, 0, 0.008f}});
  add_part(m, track);
  // Links alternate between facing the door and standing off it, as a real chain hangs.
  Part chain = accessory_part("ChainLoop", kBrass, 0.4f, 0.5f);
  for (int i = 0; i < 9; ++i) {
    const Vec3 at{-0.05f, -0.012f - 0.011f * i, 0.01f};
    add_ring(chain.mesh, 0.006f, 0.0016f, 0.002f, 8, 0, 360, {at, {0, i % 2 ? 90.0f : 0.0f, 90}});
  }
  add_part(m, chain);
  return m;
}

}  // namespace

void add_memory_accessories(std::vector<Model>& models) {
  models.push_back(bedside_rug());
  models.push_back(doorframe_finish());
  models.push_back(door_leaf_hardware());
}

}  // namespace yt::models
