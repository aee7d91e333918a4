// The world's pickable placeholder props: plain shapes of each kind with one box collider that
// carries the item id, and the practice record labels on the paper.
#include "engine/scene/collision.h"
#include "engine/scene/sprite3d.h"
#include "engine/scene/visual_instance.h"
#include "game/world/props_visual.h"
#include "game/world/world.h"

namespace yt::game {
namespace {

// The columns are spaced inside the strings themselves, so a change to one row needs the same
// spacing in the others.
const char* const kRecordHead = "猜牌   实际牌   结果";
const char* const kRecordHit = "♠5     ♠5      ✓ 对";
const char* const kRecordMiss = "♥7     ♦7      × 错";

bool is_sheet_kind(const std::string& kind) {
  return kind == "paper" || kind == "newspaper" || kind == "bill" || kind == "case" || kind == "medical";
}

}  // namespace

// Each kind adds its shapes and may replace the default collider size; cards, controller, wallet,
// keys and headphones keep the default. An unknown kind has no shapes but still gets a collider
// with its item id. Reusing an id points the props entry at the new node.
Node3D* Room::prop(const std::string& id, glm::vec3 position, const std::string& kind, bool alternate) {
  auto* p = room->add<Node3D>(id);
  p->set_position(position);
  props[id] = p;
  glm::vec3 bounds(0.3f, 0.12f, 0.25f);
  if (kind == "cup") {
    cylinder(p, {0, 0.16f, 0}, 0.09f, 0.32f, flat(Color::hex("668d8a")));
    cylinder(p, {0, 0.33f, 0}, 0.095f, 0.025f, flat(Color::hex("c8c9b6")));
    bounds = {0.25f, 0.39f, 0.25f};
  } else if (kind == "cards") {
    box(p, {0, 0.045f, 0}, {0.3f, 0.09f, 0.22f}, flat(Color::hex("68818a")));
    box(p, {0, 0.094f, 0}, {0.26f, 0.01f, 0.19f}, flat(cream()));
  } else if (is_sheet_kind(kind)) {
    glm::vec3 sheet(0.5f, 0.016f, 0.34f);
    Color colour = cream();
    if (kind == "newspaper") sheet = {0.43f, 0.018f, 0.3f};
    if (kind == "case" || kind == "medical") sheet = {0.38f, 0.05f, 0.3f};
    if (kind == "bill") sheet = {0.37f, 0.016f, 0.27f};
    if (kind == "case") colour = Color::hex("857b61");
    if (kind == "medical") colour = Color::hex("5d8891");
    box(p, {0, 0, 0}, sheet, flat(colour))->set_name("Sheet");
    if (kind == "paper") {
      add_practice_record(p, alternate);
      // The second sheet lies 0.014 lower, under the first. The alternate layout slides it much
      // further out, so that a good part of it shows.
      box(p, alternate ? glm::vec3(0.18f, -0.014f, 0.14f) : glm::vec3(0.035f, -0.014f, 0.025f), sheet, flat(cream()))
          ->set_name("SecondSheet");
      bounds = alternate ? glm::vec3(0.68f, 0.12f, 0.52f) : glm::vec3(0.56f, 0.12f, 0.4f);
    } else {
      // Five strips stand in for lines of print. Their height follows the sheet's thickness: on a
      // case 0.05 thick they are centred at 0.027, so their underside clears the surface at 0.025
      // by 0.001 and the faces do not coincide.
      for (int n = 0; n < 5; ++n)
        box(p, {-0.02f, sheet.y * 0.5f + 0.002f, -0.1f + 0.04f * n}, {n % 2 == 0 ? 0.28f : 0.25f, 0.002f, 0.007f},
            flat(Color::hex("857f6d")));
      bounds = {0.46f, 0.12f, 0.4f};
    }
  } else if (kind == "controller") {
    sphere(p, {0, 0, 0}, {0.31f, 0.12f, 0.2f}, flat(INK));
    for (int s : {-1, 1}) box(p, {0.1f * s, -0.01f, 0.08f}, {0.1f, 0.11f, 0.22f}, flat(INK));
    box(p, {-0.075f, 0.065f, 0}, {0.05f, 0.012f, 0.015f}, flat(cream()));
    sphere(p, {0.08f, 0.063f, 0}, {0.025f, 0.014f, 0.025f}, flat(Color::hex("ac795c")));
  } else if (kind == "wallet") {
    box(p, {0, 0, 0}, {0.22f, 0.045f, 0.17f}, flat(Color::hex("6a4434")));
    box(p, {0, 0.026f, 0}, {0.2f, 0.004f, 0.15f}, flat(Color::hex("855d43")));
  } else if (kind == "keys") {
    cylinder(p, {0, 0, 0}, 0.12f, 0.025f, flat(Color::hex("8f9386")));
    if (alternate) box(p, {0, 0.027f, 0}, {0.04f, 0.015f, 0.14f}, flat(Color::hex("b9b19a")));
  } else if (kind == "headphones") {
    for (int s : {-1, 1}) box(p, {0.12f * s, 0, 0}, {0.1f, 0.08f, 0.14f}, flat(INK));
    box(p, {0, 0, -0.06f}, {0.22f, 0.04f, 0.05f}, flat(INK));
  } else if (kind == "watch") {
    box(p, {0, 0, 0}, {0.16f, 0.04f, 0.3f}, flat(SKIN));
    box(p, {0, 0.03f, 0}, {0.18f, 0.025f, 0.055f}, flat(Color::hex("4a453e")));
    cylinder(p, {0, 0.057f, 0}, 0.055f, 0.025f, flat(cream()));
    bounds = {0.25f, 0.13f, 0.32f};
  }
  auto* body = p->add<StaticBody3D>("Interaction");
  // The id sits on the collider's body, so whatever finds the body can read the item from it
  // directly.
  body->set_meta("item_id", id);
  auto* shape = body->add<CollisionShape3D>("Shape");
  shape->set_box(bounds);
  // The cup stands on its origin while the other shapes are centred near theirs, so its collider
  // is raised: 0.45 × 0.39 puts it from about -0.02 to 0.37, around a cup that ends near 0.34.
  glm::vec3 centre(0, kind == "cup" ? 0.45f * bounds.y : 0.02f, 0);
  // Centres the collider on both sheets. In x they span -0.25 to 0.25 and -0.07 to 0.43, together
  // 0.68 wide with the middle at 0.09, which matches the bounds chosen above. In z the middle is
  // 0.07.
  if (kind == "paper" && alternate) centre += glm::vec3(0.09f, 0, 0.07f);
  shape->set_position(centre);
  if (kind == "keys") KeysTrayVisual::apply(*this, *p, alternate);
  return p;
}

// In S02 and in the alternate layout the record hangs as a large outlined label above the paper.
// Otherwise it is small and lies at 0.012, just over the sheet's surface at 0.008. S02 without
// alternate gets the upper label alone.
void Room::add_practice_record(Node3D* paper, bool alternate) {
  const std::string record = std::string(kRecordHead) + "\n" + kRecordHit;
  if (scene_id == "S02" || alternate) {
    Label3D* upper = label(paper, "PracticeRecord", {-0.3f, 0.23f, 0}, 32, 0.002f, INK, "上纸\n" + record, true);
    upper->set_outline_color(Color::hex("ede4ce"));
    upper->set_outline_size(4);
    if (alternate) {
      Label3D* lower = label(paper, "PracticeRecordLower", {0.4f, 0.2f, 0.14f}, 32, 0.002f, Color::hex("a05f4e"),
                             "下纸\n" + record + "\n" + kRecordMiss, true);
      lower->set_outline_color(Color::hex("ede4ce"));
      lower->set_outline_size(4);
    }
  } else {
    label(paper, "PracticeRecord", {-0.02f, 0.012f, -0.005f}, 40, 0.001f, INK, record, false);
  }
}

// Joins the texts of the labels under the paper in visiting order, with a blank line between two.
// Empty labels are skipped before the separator is added, so they leave no gap, and a paper
// without labels gives an empty string.
std::string practice_record_text(const Node& paper) {
  std::string text;
  const_cast<Node&>(paper).visit([&](Node& n) {
    auto* l = dynamic_cast<Label3D*>(&n);
    if (!l || l->text().empty()) return;
    if (!text.empty()) text += "\n\n";
    text += l->text();
  });
  return text;
}

}  // namespace yt::game
