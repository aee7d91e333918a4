// Every model the game loads, built from boxes, prisms and sheets. Metres, y up, the front
// towards +z. The sizes and node names are what the world builder relies on (see README.md).
#include <cmath>

#include "tools/models/accessory_models.h"
#include "tools/models/model_parts.h"

namespace yt::models {

int add_part(Model& model, Part part) {
  model.parts.push_back(std::move(part));
  return static_cast<int>(model.parts.size() - 1);
}

namespace {

constexpr const char* kCream = "e2d9ba";
constexpr const char* kWood = "755642";

Part part(const char* name, const char* colour, int parent = -1) {
  Part p;
  p.name = name;
  p.colour = colour;
  p.parent = parent;
  return p;
}

// --- Study -----------------------------------------------------------------------------------

Model window_module() {
  // 2.25 m wide and 1.95 m high, centred on the origin, glass in the plane z = 0; the sill
  // stands out towards +z (into the room once the module is turned onto the left wall).
  Model m{"assets/study_visual/window/window-module-v2-best.glb", "WindowModuleV2", {}, "study window module"};
  Part frame = part("Frame", "4d4439");
  add_box(frame.mesh, {2.25f, 0.1f, 0.12f}, {{0, 0.925f, 0}});
  add_box(frame.mesh, {2.25f, 0.1f, 0.12f}, {{0, -0.925f, 0}});
  add_box(frame.mesh, {0.1f, 1.75f, 0.12f}, {{-1.075f, 0, 0}});
  add_box(frame.mesh, {0.1f, 1.75f, 0.12f}, {{1.075f, 0, 0}});
  add_part(m, frame);
  Part glass = part("Glass", "6f8696");
  add_box(glass.mesh, {2.05f, 1.75f, 0.01f});
  glass.alpha = 0.3f;
  glass.roughness = 0.1f;
  add_part(m, glass);
  Part mullions = part("Mullions", "4d4439");
  add_box(mullions.mesh, {0.06f, 1.75f, 0.07f}, {{0, 0, 0.01f}});
  add_box(mullions.mesh, {2.05f, 0.06f, 0.07f}, {{0, 0.18f, 0.01f}});
  add_part(m, mullions);
  Part sill = part("Sill", kWood);
  add_box(sill.mesh, {2.45f, 0.06f, 0.26f}, {{0, -1.0f, 0.09f}});
  add_part(m, sill);
  Part latch = part("Latch", "b9b19a");
  latch.metallic = 0.6f;
  latch.roughness = 0.4f;
  add_box(latch.mesh, {0.04f, 0.1f, 0.03f}, {{0.06f, 0.0f, 0.055f}});
  add_part(m, latch);
  return m;
}

Model photo_frame() {
  // Stands on y = 0; the picture (0.43 m wide, placed by the study at (0, 0.18, 0.021)) lies on
  // the mat just in front of z = 0.018, inside a border that rises to z = 0.03.
  Model m{"assets/study_visual/props/photo-frame-v4.glb", "PhotoFrameV4", {}, "frame of the group photo"};
  Part frame = part("Frame", "4a3a2c");
  add_box(frame.mesh, {0.5f, 0.035f, 0.036f}, {{0, 0.0175f, 0.012f}});
  add_box(frame.mesh, {0.5f, 0.035f, 0.036f}, {{0, 0.3425f, 0.012f}});
  add_box(frame.mesh, {0.035f, 0.29f, 0.036f}, {{-0.2325f, 0.18f, 0.012f}});
  add_box(frame.mesh, {0.035f, 0.29f, 0.036f}, {{0.2325f, 0.18f, 0.012f}});
  add_part(m, frame);
  Part mat = part("Mat", "ece4d2");
  add_box(mat.mesh, {0.43f, 0.29f, 0.004f}, {{0, 0.18f, 0.016f}});
  add_part(m, mat);
  Part backing = part("Backing", "3a2f26");
  add_box(backing.mesh, {0.47f, 0.33f, 0.008f}, {{0, 0.18f, 0.004f}});
  add_part(m, backing);
  Part stand = part("Stand", "3a2f26");
  add_box(stand.mesh, {0.06f, 0.3f, 0.01f}, {{0, 0.15f, -0.05f}, {-18, 0, 0}});
  add_part(m, stand);
  return m;
}

// --- Table props -----------------------------------------------------------------------------

Model phone_shell() {
  // Lies flat, screen up, bottom on y = 0: 0.085 × 0.009 × 0.17.
  Model m{"assets/models/phone-shell-game-v3.glb", "PhoneShellV3", {}, "the player's phone"};
  Part shell = part("Shell", "2c3034");
  add_rounded_slab(shell.mesh, 0.085f, 0.17f, 0.009f, 0.011f, 3, {{0, 0.0045f, 0}});
  shell.roughness = 0.5f;
  add_part(m, shell);
  Part screen = part("Screen", "10161b");
  add_rounded_slab(screen.mesh, 0.077f, 0.155f, 0.001f, 0.007f, 3, {{0, 0.0094f, 0}});
  screen.roughness = 0.2f;
  add_part(m, screen);
  Part earpiece = part("ShellEarpiece", "4a5056");
  add_box(earpiece.mesh, {0.022f, 0.0012f, 0.003f}, {{0, 0.0101f, -0.0745f}});
  add_part(m, earpiece);
  Part key = part("ShellSideKey", "3a3f44");
  add_box(key.mesh, {0.002f, 0.004f, 0.022f}, {{0.0435f, 0.0045f, -0.03f}});
  add_part(m, key);
  Part camera = part("CameraLens", "1a1d20");
  add_cylinder(camera.mesh, 0.005f, 0.005f, 0.0015f, 10, {{-0.025f, -0.0006f, -0.066f}});
  add_part(m, camera);
  return m;
}

Model headphones() {
  // Upright: band up (+y), ear cups at ±x, centred on the origin in z (±0.04 m deep).
  Model m{"assets/models/headphones-v1.glb", "HeadphonesV1", {}, "苏晴's headphones"};
  for (int s = 0; s < 2; ++s) {
    const float side = s == 0 ? -1.0f : 1.0f;
    Part cup = part(s == 0 ? "EarCupLeft" : "EarCupRight", "2a2f33");
    add_cylinder(cup.mesh, 0.04f, 0.04f, 0.03f, 14, {{side * 0.085f, 0, 0}, {0, 0, 90}});
    add_part(m, cup);
    Part cushion = part(s == 0 ? "CushionLeft" : "CushionRight", "4b5053");
    add_cylinder(cushion.mesh, 0.034f, 0.034f, 0.014f, 14, {{side * 0.063f, 0, 0}, {0, 0, 90}});
    add_part(m, cushion);
    Part slider = part(s == 0 ? "SliderLeft" : "SliderRight", "8f9386");
    slider.metallic = 0.5f;
    add_box(slider.mesh, {0.008f, 0.05f, 0.012f}, {{side * 0.09f, 0.06f, 0}});
    add_part(m, slider);
  }
  Part band = part("Headband", "2a2f33");
  add_ring(band.mesh, 0.09f, 0.012f, 0.026f, 12, 0, 180, {{0, 0.075f, 0}});
  add_part(m, band);
  Part pad = part("HeadbandPad", "4b5053");
  add_ring(pad.mesh, 0.079f, 0.008f, 0.02f, 8, 35, 145, {{0, 0.075f, 0}});
  add_part(m, pad);
  return m;
}

Model cup() {
  // A mug standing on y = 0: radius 0.068, 0.2 high, handle towards +x.
  Model m{"assets/models/cup-v4-local-rebuild.glb", "CupV4", {}, "the cup (study and cabin)"};
  Part body = part("Body", "537d7c");
  add_cylinder(body.mesh, 0.064f, 0.068f, 0.19f, 20, {{0, 0.1f, 0}});
  body.roughness = 0.45f;
  add_part(m, body);
  Part foot = part("Foot", "3f5e5d");
  add_cylinder(foot.mesh, 0.06f, 0.064f, 0.01f, 20, {{0, 0.005f, 0}});
  add_part(m, foot);
  Part rim = part("Rim", "c8c9b6");
  add_cylinder(rim.mesh, 0.069f, 0.069f, 0.012f, 20, {{0, 0.194f, 0}});
  add_part(m, rim);
  Part inside = part("Inside", "2f3b39");
  add_cylinder(inside.mesh, 0.061f, 0.061f, 0.002f, 20, {{0, 0.2f, 0}});
  add_part(m, inside);
  Part handle = part("Handle", "537d7c");
  add_ring(handle.mesh, 0.042f, 0.014f, 0.018f, 8, -80, 80, {{0.062f, 0.105f, 0}});
  add_part(m, handle);
  return m;
}

Model controller() {
  // An old wired pad resting on y = 0 on the ends of its grips, which hang below the body: 0.16
  // wide, 0.05 high, 0.1 deep. The lead leaves the back and falls to the table.
  constexpr float lift = 0.016f;  // how far the grips' ends hang below the body's centre line
  Model m{"assets/models/controller-v1-game-candidate.glb", "ControllerV1", {}, "韩屿's old controller"};
  Part body = part("Body", "3b4045");
  add_rounded_slab(body.mesh, 0.12f, 0.062f, 0.026f, 0.02f, 3, {{0, lift + 0.018f, -0.004f}});
  add_part(m, body);
  for (int s = 0; s < 2; ++s) {
    const float side = s == 0 ? -1.0f : 1.0f;
    Part grip = part(s == 0 ? "GripLeft" : "GripRight", "353a3e");
    add_cylinder(grip.mesh, 0.02f, 0.024f, 0.075f, 10, {{side * 0.056f, lift + 0.016f, 0.02f}, {70, side * -18, 0}});
    add_part(m, grip);
  }
  Part dpad = part("DPad", "1e2226");
  add_box(dpad.mesh, {0.026f, 0.006f, 0.008f}, {{-0.036f, lift + 0.033f, -0.006f}});
  add_box(dpad.mesh, {0.008f, 0.006f, 0.026f}, {{-0.036f, lift + 0.033f, -0.006f}});
  add_part(m, dpad);
  const char* names[4] = {"ButtonA", "ButtonB", "ButtonX", "ButtonY"};
  const char* colours[4] = {"ac795c", "7d9a8a", "c8b46e", "8a8fb0"};
  const float offsets[4][2] = {{0.036f, 0.004f}, {0.046f, -0.006f}, {0.026f, -0.006f}, {0.036f, -0.016f}};
  for (int i = 0; i < 4; ++i) {
    Part b = part(names[i], colours[i]);
    add_cylinder(b.mesh, 0.0045f, 0.0045f, 0.006f, 8, {{offsets[i][0], lift + 0.033f, offsets[i][1]}});
    add_part(m, b);
  }
  Part start = part("StartSelectButtons", "5a6066");
  add_box(start.mesh, {0.01f, 0.003f, 0.004f}, {{-0.009f, lift + 0.032f, 0.004f}});
  add_box(start.mesh, {0.01f, 0.003f, 0.004f}, {{0.009f, lift + 0.032f, 0.004f}});
  add_part(m, start);
  Part cable = part("Cable", "242d29");
  add_cylinder(cable.mesh, 0.003f, 0.003f, 0.05f, 6, {{0, lift + 0.018f, -0.06f}, {90, 0, 0}});
  // 0.06 long from the first piece's end down to the table, turned away to the side.
  add_cylinder(cable.mesh, 0.003f, 0.003f, 0.06f, 6, {{0.0165f, 0.0185f, -0.1047f}, {58.9f, -40, 0}});
  add_part(m, cable);
  return m;
}

Model card_tin() {
  // Base 0.3 × 0.09 × 0.22 on y = 0. The lid turns about "LidPivot" at the back top edge
  // (0, 0.09, -0.11); closed, the lid lies over the base towards +z.
  Model m{"assets/models/card-tin-v1.glb", "CardTinV1", {}, "the card tin"};
  Part body = part("Body", "68818a");
  body.metallic = 0.3f;
  body.roughness = 0.55f;
  add_box(body.mesh, {0.3f, 0.006f, 0.22f}, {{0, 0.003f, 0}});
  add_box(body.mesh, {0.3f, 0.084f, 0.006f}, {{0, 0.048f, 0.107f}});
  add_box(body.mesh, {0.3f, 0.084f, 0.006f}, {{0, 0.048f, -0.107f}});
  add_box(body.mesh, {0.006f, 0.084f, 0.208f}, {{-0.147f, 0.048f, 0}});
  add_box(body.mesh, {0.006f, 0.084f, 0.208f}, {{0.147f, 0.048f, 0}});
  const int body_index = add_part(m, body);
  Part cards = part("CardStack", "dfd3b5", body_index);
  add_box(cards.mesh, {0.12f, 0.04f, 0.17f}, {{-0.05f, 0.026f, 0}});
  add_box(cards.mesh, {0.12f, 0.02f, 0.17f}, {{0.08f, 0.016f, 0}, {0, 8, 0}});
  add_part(m, cards);
  Part hinge = part("Hinge", "4f6169");
  hinge.metallic = 0.5f;
  add_cylinder(hinge.mesh, 0.005f, 0.005f, 0.26f, 8, {{0, 0.09f, -0.11f}, {0, 0, 90}});
  add_part(m, hinge);
  Part pivot = part("LidPivot", "ffffff");
  pivot.translation = {0, 0.09f, -0.11f};
  const int pivot_index = add_part(m, pivot);
  Part lid = part("Lid", "72909a", pivot_index);
  lid.metallic = 0.3f;
  lid.roughness = 0.55f;
  add_box(lid.mesh, {0.306f, 0.008f, 0.226f}, {{0, 0.004f, 0.113f}});
  add_box(lid.mesh, {0.306f, 0.016f, 0.006f}, {{0, -0.004f, 0.223f}});
  add_part(m, lid);
  Part panel = part("InnerPanel", kCream, pivot_index);
  add_box(panel.mesh, {0.26f, 0.002f, 0.19f}, {{0, -0.001f, 0.113f}});
  add_part(m, panel);
  return m;
}

Model wallet_closed() {
  // A folded wallet on y = 0: 0.12 × 0.02 × 0.095, fold towards -x.
  Model m{"assets/models/wallet-v1-closed-game.glb", "WalletV1Closed", {}, "the player's wallet, closed"};
  Part leather = part("Leather", "6a4434");
  add_rounded_slab(leather.mesh, 0.12f, 0.095f, 0.018f, 0.008f, 2, {{0, 0.009f, 0}});
  add_part(m, leather);
  Part fold = part("FoldEdge", "5c3a2d");
  add_cylinder(fold.mesh, 0.009f, 0.009f, 0.093f, 8, {{-0.056f, 0.009f, 0}, {90, 0, 0}});
  add_part(m, fold);
  Part stitch = part("Stitch", "a07a58");
  add_box(stitch.mesh, {0.1f, 0.0008f, 0.002f}, {{0.004f, 0.0184f, 0.04f}});
  add_box(stitch.mesh, {0.1f, 0.0008f, 0.002f}, {{0.004f, 0.0184f, -0.04f}});
  add_box(stitch.mesh, {0.002f, 0.0008f, 0.08f}, {{0.053f, 0.0184f, 0}});
  add_part(m, stitch);
  return m;
}

Model wallet_open() {
  // A long travel wallet opened on y = 0, the spine along x: the near leaf lies flat on the
  // table, the far leaf stands open towards the front (+z), so whoever sits in front of it sees
  // its pale lining and the two pale blue ferry tickets standing out of its pocket. The leather
  // is a darker brown than the tables it lies on, the lining lighter, so the wallet reads from
  // across a room.
  Model m{"assets/models/wallet-v1-open-local.glb", "WalletV1Open", {}, "the open wallet with two tickets (S06)"};
  constexpr float kWidth = 0.19f, kDepth = 0.095f, kThick = 0.005f;
  constexpr float kRaise = 70.0f;  // the standing leaf's angle from the table
  const float rad = kRaise * 3.14159265f / 180.0f;
  const float up = std::sin(rad), back = std::cos(rad);
  // A point on the standing leaf: `along` from the spine up the leaf, `out` off its inside face.
  const auto on_leaf = [&](float x, float along, float out) {
    return Vec3{x, kThick + along * up + out * back, -along * back + out * up};
  };
  const Vec3 leaf_turn{kRaise, 0, 0};
  Part near_leaf = part("NearLeaf", "3a2520");
  add_rounded_slab(near_leaf.mesh, kWidth, kDepth, kThick, 0.008f, 2, {{0, kThick * 0.5f, kDepth * 0.5f}});
  add_part(m, near_leaf);
  Part near_lining = part("NearLining", "c8a070");
  add_box(near_lining.mesh, {kWidth - 0.012f, 0.001f, kDepth - 0.012f}, {{0, kThick + 0.0005f, kDepth * 0.5f}});
  add_part(m, near_lining);
  Part slots = part("CardPockets", "9c6c44");
  for (int i = 0; i < 3; ++i)
    add_box(slots.mesh, {kWidth - 0.03f, 0.0012f, 0.004f}, {{0, kThick + 0.0012f, 0.03f + 0.02f * i}});
  add_part(m, slots);
  Part raised = part("RaisedLeaf", "3a2520");
  add_rounded_slab(raised.mesh, kWidth, kDepth, kThick, 0.008f, 2, {on_leaf(0, kDepth * 0.5f, -kThick * 0.5f), leaf_turn});
  add_part(m, raised);
  Part raised_lining = part("RaisedLining", "c8a070");
  add_box(raised_lining.mesh, {kWidth - 0.012f, 0.001f, kDepth - 0.012f}, {on_leaf(0, kDepth * 0.5f, 0.0005f), leaf_turn});
  add_part(m, raised_lining);
  // Two tickets in the pocket, one a little higher and to the left, their tops above the
  // leaf's edge; each a hair off the one behind it.
  Part tickets = part("Tickets", "e8f2f6");
  add_box(tickets.mesh, {0.11f, 0.001f, 0.075f}, {on_leaf(-0.014f, 0.080f, 0.0018f), leaf_turn});
  add_box(tickets.mesh, {0.11f, 0.001f, 0.075f}, {on_leaf(0.016f, 0.072f, 0.0036f), leaf_turn});
  add_part(m, tickets);
  Part stripe = part("TicketStripes", "2f5f8a");
  add_box(stripe.mesh, {0.11f, 0.0008f, 0.012f}, {on_leaf(-0.014f, 0.106f, 0.0025f), leaf_turn});
  add_box(stripe.mesh, {0.11f, 0.0008f, 0.012f}, {on_leaf(0.016f, 0.098f, 0.0043f), leaf_turn});
  add_part(m, stripe);
  Part pocket = part("TicketPocket", "9c6c44");
  add_box(pocket.mesh, {kWidth - 0.02f, 0.0015f, 0.045f}, {on_leaf(0, 0.028f, 0.006f), leaf_turn});
  add_part(m, pocket);
  Part spine = part("Spine", "2a1a16");
  add_cylinder(spine.mesh, kThick, kThick, kWidth - 0.004f, 8, {{0, kThick, 0}, {0, 0, 90}});
  add_part(m, spine);
  return m;
}

Model keys() {
  // A key ring with two keys and a leather fob, lying on y = 0, about 0.12 × 0.01 × 0.06.
  Model m{"assets/models/keys-tray-v1/keys-v1-game.glb", "KeysV1", {}, "郑绮's keys in the tray"};
  Part ring = part("Ring", "b9b19a");
  ring.metallic = 0.8f;
  ring.roughness = 0.35f;
  add_ring(ring.mesh, 0.014f, 0.0025f, 0.0025f, 12, 0, 360, {{0, 0.00125f, 0}, {90, 0, 0}});
  add_part(m, ring);
  Part long_key = part("KeyLong", "c7bf9f");
  long_key.metallic = 0.8f;
  long_key.roughness = 0.35f;
  add_cylinder(long_key.mesh, 0.011f, 0.011f, 0.003f, 10, {{0.028f, 0.0015f, 0.004f}});
  add_box(long_key.mesh, {0.05f, 0.0025f, 0.009f}, {{0.06f, 0.00125f, 0.004f}});
  add_part(m, long_key);
  Part short_key = part("KeyShort", "a9a48c");
  short_key.metallic = 0.8f;
  short_key.roughness = 0.35f;
  add_cylinder(short_key.mesh, 0.009f, 0.009f, 0.003f, 10, {{0.006f, 0.0015f, 0.024f}});
  add_box(short_key.mesh, {0.008f, 0.0025f, 0.036f}, {{0.008f, 0.00125f, 0.048f}, {0, 12, 0}});
  add_part(m, short_key);
  Part fob = part("Fob", "7a5a3c");
  add_rounded_slab(fob.mesh, 0.026f, 0.045f, 0.004f, 0.008f, 2, {{-0.03f, 0.002f, -0.012f}, {0, 30, 0}});
  add_part(m, fob);
  return m;
}

// Height of the dial's top face in both watch models; the copied hands sit just above it.
constexpr float kDialTop = 0.0035963133f;

void watch_head(Model& m) {
  Part c = part("Case", "c9c6bb");
  c.metallic = 0.7f;
  c.roughness = 0.35f;
  // The case body ends under the dial; a bezel ring stands round it.
  add_cylinder(c.mesh, 0.021f, 0.02f, 0.005f, 20, {{0, 0.0003f, 0}});
  add_ring(c.mesh, 0.0186f, 0.0028f, 0.0016f, 20, 0, 360, {{0, kDialTop + 0.0004f, 0}, {90, 0, 0}});
  add_part(m, c);
  Part dial = part("Dial", "ece6d2");
  add_cylinder(dial.mesh, 0.0172f, 0.0172f, 0.0008f, 20, {{0, kDialTop - 0.0004f, 0}});
  add_part(m, dial);
  Part marks = part("DialMarks", "3a3a36");
  for (int i = 0; i < 12; ++i) {
    const float a = i * 3.14159265f / 6;
    const float len = i % 3 == 0 ? 0.0035f : 0.002f;
    add_box(marks.mesh, {0.0009f, 0.0002f, len}, {{0.0145f * std::sin(a), kDialTop + 0.0001f, -0.0145f * std::cos(a)},
                                                  {0, -i * 30.0f, 0}});
  }
  add_part(m, marks);
  Part crown = part("Crown", "b5b1a4");
  crown.metallic = 0.7f;
  add_cylinder(crown.mesh, 0.0022f, 0.0022f, 0.004f, 8, {{0.0225f, 0.0012f, 0}, {0, 0, 90}});
  add_part(m, crown);
}

Model watch_tabletop() {
  // The watch lying flat, dial up, strap stretched along z; the case base on y = -0.0022.
  Model m{"assets/models/watch/quartz-watch-tabletop-flat-v1.glb", "QuartzWatchTabletop", {},
          "the player's old watch lying on the practice table (S02)"};
  watch_head(m);
  Part strap = part("Strap", "4a453e");
  add_box(strap.mesh, {0.018f, 0.003f, 0.075f}, {{0, -0.0007f, 0.055f}});
  add_box(strap.mesh, {0.018f, 0.003f, 0.085f}, {{0, -0.0007f, -0.06f}});
  add_part(m, strap);
  Part buckle = part("Buckle", "b5b1a4");
  buckle.metallic = 0.7f;
  add_box(buckle.mesh, {0.022f, 0.0035f, 0.004f}, {{0, 0.0004f, 0.09f}});
  add_part(m, buckle);
  return m;
}

Model watch_display() {
  // The same head with the strap closed in a loop below it, as it sits on the shop pillow.
  Model m{"assets/models/watch/quartz-watch-game-v3.glb", "QuartzWatchV3Model", {},
          "the quartz watch in the shop display (S03)"};
  watch_head(m);
  Part strap = part("Strap", "4a453e");
  add_ring(strap.mesh, 0.03f, 0.003f, 0.018f, 16, 200, 340, {{0, 0.026f, 0}, {0, 90, 0}});
  add_box(strap.mesh, {0.018f, 0.003f, 0.014f}, {{0, -0.0007f, 0.027f}});
  add_box(strap.mesh, {0.018f, 0.003f, 0.014f}, {{0, -0.0007f, -0.027f}});
  add_part(m, strap);
  return m;
}

// --- Paper and cards -------------------------------------------------------------------------

Model sheet_model(const char* path, const char* root, const char* mesh_name, float w, float d, float thick, float curl,
                  const char* colour, const char* purpose) {
  Model m{path, root, {}, purpose};
  Part sheet = part(mesh_name, colour);
  sheet.roughness = 0.95f;
  add_sheet(sheet.mesh, w, d, thick, curl, 6, 4);
  add_part(m, sheet);
  return m;
}

Model folded_newspaper() {
  // 0.42 × 0.018 × 0.29 on y = 0, the fold along the -x edge.
  Model m{"assets/distinct_props_blender_v2/FoldedNewspaper_v2.glb", "FoldedNewspaperV2", {}, "the folded newspaper"};
  Part leaf = part("LowerLeaf", "d9d2bd");
  add_box(leaf.mesh, {0.41f, 0.014f, 0.285f}, {{0.003f, 0.007f, 0}});
  add_part(m, leaf);
  Part cover = part("CoverSheet", "e7e1cf");
  add_sheet(cover.mesh, 0.42f, 0.29f, 0.002f, 0.002f, 6, 4, {{0, 0.015f, 0}});
  add_part(m, cover);
  Part spine = part("SpineFold", "d2cab3");
  add_cylinder(spine.mesh, 0.008f, 0.008f, 0.29f, 8, {{-0.208f, 0.008f, 0}, {90, 0, 0}});
  add_part(m, spine);
  return m;
}

Model record_folder() {
  // A card folder with its pages: 0.36 × 0.03 × 0.28 on y = 0, spine along -x, a tab at +x.
  Model m{"assets/distinct_props_blender_v2/RecordFolder_v2.glb", "RecordFolderV2", {}, "case file and medical note folder"};
  Part bottom = part("BottomCover", "857b61");
  add_box(bottom.mesh, {0.36f, 0.003f, 0.28f}, {{0, 0.0015f, 0}});
  add_part(m, bottom);
  Part pages = part("PageLayersAndBlankTab", "e6e0cc");
  add_box(pages.mesh, {0.34f, 0.022f, 0.266f}, {{0.004f, 0.014f, 0}});
  add_box(pages.mesh, {0.02f, 0.012f, 0.05f}, {{0.182f, 0.012f, -0.08f}});
  add_part(m, pages);
  Part cover = part("CoverTop", "857b61");
  add_box(cover.mesh, {0.36f, 0.003f, 0.28f}, {{0, 0.0265f, 0}});
  add_part(m, cover);
  Part spine = part("SpineBack", "6f664f");
  add_box(spine.mesh, {0.006f, 0.028f, 0.28f}, {{-0.18f, 0.014f, 0}});
  add_part(m, spine);
  return m;
}

Model rounded_card() {
  Model m{"assets/distinct_props_blender_v2/S02_RoundedCard_v2.glb", "RoundedCardV2", {},
          "card body, centred: 0.18 × 0.00035 × 0.25"};
  Part card = part("RoundedCard", "dfd3b5");
  add_rounded_slab(card.mesh, 0.18f, 0.25f, 0.00035f, 0.014f, 4);
  add_part(m, card);
  return m;
}

Model card_face_template() {
  Model m{"assets/distinct_props_blender_v2/S02_CardFaceTemplate_v2.glb", "CardFaceTemplateV2", {},
          "card face quad facing +y with texture coordinates: 0.17 × 0.24"};
  Part face = part("CardFaceTemplate", "ffffff");
  add_face_quad(face.mesh, 0.17f, 0.24f, 0.012f, 4);
  add_part(m, face);
  return m;
}

}  // namespace

std::vector<Model> build_models() {
  std::vector<Model> models;
  models.push_back(window_module());
  models.push_back(photo_frame());
  models.push_back(phone_shell());
  models.push_back(headphones());
  models.push_back(cup());
  models.push_back(controller());
  models.push_back(card_tin());
  models.push_back(wallet_closed());
  models.push_back(wallet_open());
  models.push_back(keys());
  models.push_back(watch_tabletop());
  models.push_back(watch_display());
  models.push_back(sheet_model("assets/paper_geometry_blender_v1/S01_BorrowNote.glb", "S01BorrowNote", "BorrowNote",
                               0.37f, 0.27f, 0.0005f, 0.004f, kCream, "the borrow note sheet, 0.37 × 0.27 (scaled down by the world)"));
  // The practice sheets lie flat: in S02 they are stacked 0.7 mm apart with the record printed
  // 0.35 mm above each body, so a curled corner would show through the sheet above it.
  models.push_back(sheet_model("assets/paper_geometry_blender_v1/S02_UpperSheet.glb", "S02UpperSheet", "PaperBody", 0.46f,
                               0.32f, 0.0006f, 0.0f, kCream, "upper practice sheet"));
  models.push_back(sheet_model("assets/paper_geometry_blender_v1/S02_LowerSheet.glb", "S02LowerSheet", "PaperBody", 0.46f,
                               0.32f, 0.0006f, 0.0f, "dcd2b2", "lower practice sheet"));
  models.push_back(folded_newspaper());
  models.push_back(record_folder());
  models.push_back(rounded_card());
  models.push_back(card_face_template());
  add_memory_accessories(models);
  return models;
}

}  // namespace yt::models
