#include "game/world/world.h"

#include <cmath>

#include "engine/scene/collision.h"
#include "engine/scene/lights.h"
#include "engine/scene/mesh.h"
#include "engine/scene/sprite3d.h"
#include "engine/scene/visual_instance.h"

namespace yt::game {
namespace {

const Color kSkin = Color::hex("bc9273");
const Color kInk = Color::hex("24333b");
const Color kCream = Color::hex("e2d9ba");

// Shirt colours of the friends; the player is never drawn.
const std::map<std::string, Color>& shirts() {
  static const std::map<std::string, Color> table = {
      {"苏晴", Color::hex("9c7852")}, {"韩屿", Color::hex("54717b")},
      {"郑绮", Color::hex("8a7864")}, {"韩暮", Color::hex("65716c")}};
  return table;
}

std::shared_ptr<const Image> wood_image() {
  auto img = std::make_shared<Image>();
  img->width = img->height = 96;
  img->rgba.resize(96 * 96 * 4);
  auto to_srgb = [](float linear) {
    linear = std::fmax(0.0f, std::fmin(1.0f, linear));
    const float s = linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
    return static_cast<std::uint8_t>(std::lround(s * 255.0f));
  };
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x) {
      const float grain = std::sin(0.6f * x + 3.0f * std::sin(0.09f * y)) * 0.025f;
      const float fleck = std::sin(static_cast<float>(23 * x + 71 * y)) * 0.015f;
      std::uint8_t* p = &img->rgba[(static_cast<size_t>(y) * 96 + x) * 4];
      p[0] = to_srgb(0.46f + grain + fleck);
      p[1] = to_srgb(0.33f + grain);
      p[2] = to_srgb(0.24f + grain);
      p[3] = 255;
    }
  return img;
}

}  // namespace

Room::Room(const ResourceRoots& roots) : Node3D("World"), roots_(roots) {
  wood = std::make_shared<StandardMaterial>(*flat(Color::hex("755642")));
  wood->albedo = Color(1, 1, 1, 1);
  wood->albedo_image = wood_image();
  wood->uv_scale = glm::vec3(3.0f);
}

Room::~Room() = default;

std::shared_ptr<StandardMaterial> Room::flat(Color color) {
  const std::string key = color.to_hex(true);
  auto it = materials_.find(key);
  if (it != materials_.end()) return it->second;
  auto m = std::make_shared<StandardMaterial>();
  m->albedo = color;
  m->roughness = 0.88f;
  materials_[key] = m;
  return m;
}

MeshInstance3D* Room::box(Node3D* parent, glm::vec3 position, glm::vec3 size, std::shared_ptr<Material> material) {
  auto* m = parent->add<MeshInstance3D>("", make_box_mesh(size));
  m->set_surface_override(0, std::move(material));
  m->set_position(position);
  return m;
}

MeshInstance3D* Room::cylinder(Node3D* parent, glm::vec3 position, float radius, float height,
                               std::shared_ptr<Material> material) {
  auto* m = parent->add<MeshInstance3D>("", make_cylinder_mesh(radius, radius, height, 16));
  m->set_surface_override(0, std::move(material));
  m->set_position(position);
  return m;
}

MeshInstance3D* Room::sphere(Node3D* parent, glm::vec3 position, glm::vec3 size, std::shared_ptr<Material> material) {
  auto* m = parent->add<MeshInstance3D>("", make_sphere_mesh(0.5f, 1.0f, 16, 8));
  m->set_surface_override(0, std::move(material));
  m->set_position(position);
  m->set_scale(size);
  return m;
}

Node3D* Room::chair(Node3D* parent, glm::vec3 position, float yaw) {
  auto* c = parent->add<Node3D>("Chair");
  c->set_position(position);
  c->set_rotation_degrees({0, yaw, 0});
  box(c, {0, 0.45f, 0}, {0.62f, 0.08f, 0.59f}, wood);
  box(c, {0, 0.94f, 0.25f}, {0.6f, 0.75f, 0.07f}, wood);
  for (float sx : {-0.24f, 0.24f})
    for (float sz : {-0.21f, 0.21f}) box(c, {sx, 0.22f, sz}, {0.07f, 0.45f, 0.07f}, wood);
  return c;
}

Node3D* Room::person(const std::string& name, glm::vec3 position, Color shirt, bool standing, float yaw) {
  auto* p = room->add<Node3D>(name);
  p->set_position(position);
  p->set_rotation_degrees({0, yaw, 0});
  p->set_meta("standing", standing);
  const float seat = standing ? 0.0f : -0.38f;
  auto* body = p->add<Node3D>("Body");
  box(body, {0, 1.12f + seat, 0}, {0.44f, 0.62f, 0.26f}, flat(shirt));
  sphere(body, {0, 1.58f + seat, 0}, {0.24f, 0.28f, 0.24f}, flat(kSkin));
  sphere(body, {0, 1.66f + seat, -0.02f}, {0.26f, 0.17f, 0.26f}, flat(Color::hex("2b2420")));
  if (standing) {
    box(body, {-0.11f, 0.42f, 0}, {0.15f, 0.84f, 0.18f}, flat(kInk));
    box(body, {0.11f, 0.42f, 0}, {0.15f, 0.84f, 0.18f}, flat(kInk));
  } else {
    box(body, {0, 0.5f, 0.18f}, {0.4f, 0.14f, 0.46f}, flat(kInk));
  }
  // The speaker mark: a small light dot above the head.
  auto* mark = sphere(p, {0, 1.92f + seat, 0}, glm::vec3(0.06f), flat(Color::hex("ede4ce")));
  mark->set_name("SpeakerMark");
  mark->hide();
  p->set_meta("head_height", 1.58f + seat);
  actors[name] = p;
  return p;
}

Label3D* Room::label(Node3D* parent, const std::string& name, glm::vec3 position, int font_size, float pixel_size,
                     Color color, const std::string& text, bool billboard) {
  auto* l = parent->add<Label3D>(name);
  l->set_position(position);
  l->set_font_size(font_size);
  l->set_color(color);
  l->set_text(text);
  l->look.pixel_size = pixel_size;
  l->look.filter = Filter::nearest;
  l->look.billboard = billboard ? Billboard::enabled : Billboard::disabled;
  if (!billboard) l->set_rotation_degrees({-90, 0, 0});
  l->font = glyphs_;
  return l;
}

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
    box(p, {0, 0.094f, 0}, {0.26f, 0.01f, 0.19f}, flat(kCream));
  } else if (kind == "paper" || kind == "newspaper" || kind == "bill" || kind == "case" || kind == "medical") {
    glm::vec3 sheet(0.5f, 0.016f, 0.34f);
    Color c = kCream;
    if (kind == "newspaper") sheet = {0.43f, 0.018f, 0.3f};
    if (kind == "case") sheet = {0.38f, 0.05f, 0.3f}, c = Color::hex("857b61");
    if (kind == "medical") sheet = {0.38f, 0.05f, 0.3f}, c = Color::hex("5d8891");
    if (kind == "bill") sheet = {0.37f, 0.016f, 0.27f};
    box(p, {0, 0, 0}, sheet, flat(c));
    if (kind != "paper") {
      for (int n = 0; n < 5; ++n)
        box(p, {-0.02f, sheet.y * 0.5f + 0.002f, -0.1f + 0.04f * n}, {n % 2 == 0 ? 0.28f : 0.25f, 0.002f, 0.007f},
            flat(Color::hex("857f6d")));
      bounds = {0.46f, 0.12f, 0.4f};
    } else {
      bounds = alternate ? glm::vec3(0.68f, 0.12f, 0.52f) : glm::vec3(0.56f, 0.12f, 0.4f);
      const bool upright = alternate || scene_id == "S02";
      std::string text = "猜牌   实际牌   结果\n♠5     ♠5      ✓ 对";
      if (upright) {
        label(p, "Record", {-0.3f, 0.23f, 0}, 32, 0.002f, kInk, "上纸\n" + text, true)
            ->set_outline_color(Color::hex("ede4ce"));
        if (alternate) {
          box(p, {0.18f, -0.014f, 0.14f}, sheet, flat(kCream));
          label(p, "RecordLower", {0.4f, 0.2f, 0.14f}, 32, 0.002f, Color::hex("a05f4e"),
                "下纸\n猜牌   实际牌   结果\n♠5     ♠5      ✓ 对\n♥7     ♦7      × 错", true);
        }
      } else {
        label(p, "Record", {-0.02f, 0.012f, -0.005f}, 40, 0.001f, kInk, text, false);
        box(p, {0.035f, -0.014f, 0.025f}, sheet, flat(kCream));
      }
    }
  } else if (kind == "controller") {
    sphere(p, {0, 0, 0}, {0.31f, 0.12f, 0.2f}, flat(kInk));
    for (float sx : {-0.1f, 0.1f}) box(p, {sx, -0.01f, 0.08f}, {0.1f, 0.11f, 0.22f}, flat(kInk));
  } else if (kind == "wallet") {
    box(p, {0, 0, 0}, {0.22f, 0.045f, 0.17f}, flat(Color::hex("6a4434")));
    box(p, {0, 0.026f, 0}, {0.2f, 0.004f, 0.15f}, flat(Color::hex("855d43")));
  } else if (kind == "keys") {
    cylinder(p, {0, 0, 0}, 0.12f, 0.025f, flat(Color::hex("8f9386")));
    if (alternate) box(p, {0, 0.027f, 0}, {0.04f, 0.015f, 0.14f}, flat(Color::hex("b9b19a")));
  } else if (kind == "headphones") {
    for (float sx : {-0.12f, 0.12f}) box(p, {sx, 0, 0}, {0.1f, 0.08f, 0.14f}, flat(kInk));
    box(p, {0, 0, -0.06f}, {0.22f, 0.04f, 0.05f}, flat(kInk));
  } else if (kind == "watch") {
    box(p, {0, 0, 0}, {0.16f, 0.04f, 0.3f}, flat(kSkin));
    box(p, {0, 0.03f, 0}, {0.18f, 0.025f, 0.055f}, flat(Color::hex("4a453e")));
    cylinder(p, {0, 0.057f, 0}, 0.055f, 0.025f, flat(kCream));
    bounds = {0.25f, 0.13f, 0.32f};
  } else if (kind == "phone") {
    box(p, {0, 0, 0}, {0.09f, 0.012f, 0.17f}, flat(Color::hex("1d2428")));
    box(p, {0, 0.007f, 0}, {0.08f, 0.002f, 0.15f}, flat(Color::hex("3a5360")));
    label(p, "CallStatus", {0, 0.2f, 0}, 32, 0.0016f, Color::hex("ede4ce"), "", true)->hide();
  } else if (kind == "photo") {
    box(p, {0, 0.14f, 0}, {0.36f, 0.27f, 0.03f}, flat(Color::hex("4d4439")));
    box(p, {0, 0.14f, 0.017f}, {0.31f, 0.22f, 0.005f}, flat(Color::hex("b9ad8c")));
    bounds = {0.4f, 0.32f, 0.12f};
  }
  auto* body = p->add<StaticBody3D>("Pick");
  body->set_meta("item_id", id);
  auto* shape = body->add<CollisionShape3D>("Shape");
  shape->set_box(bounds);
  shape->set_position({alternate && kind == "paper" ? 0.09f : 0.0f,
                       kind == "cup" ? 0.45f * bounds.y : (kind == "photo" ? 0.14f : 0.02f),
                       alternate && kind == "paper" ? 0.07f : 0.0f});
  return p;
}

void Room::build(const std::string& which, const VisualFlags& flags, const std::string& context) {
  scene_id = which;
  if (room) remove_child(room);
  room = add<Node3D>("Room");
  props.clear();
  actors.clear();
  study_visual = memory_scene = scene_eye = nullptr;
  speaker_.clear();
  if (which == "S00") {
    build_study(flags, context);
    return;
  }
  build_generic_room();
  populate_memory(which, context);
}

void Room::build_generic_room() {
  auto* env = room->add<WorldEnvironment>("Environment");
  env->environment.background = Color::hex("29313a");
  env->environment.ambient = Color::hex("d6d3ba");
  env->environment.ambient_energy = 0.42f;
  env->environment.tonemap = ToneMap::filmic;
  const Color wall = Color::hex("aa9c80");
  box(room, {0, -0.1f, 0}, {7.8f, 0.2f, 7.2f}, flat(Color::hex("66503e")));
  box(room, {0, 1.8f, -3.0f}, {7.8f, 3.6f, 0.16f}, flat(wall));
  box(room, {-3.8f, 1.8f, 0.3f}, {0.16f, 3.6f, 6.6f}, flat(wall.darkened(0.08f)));
  box(room, {3.8f, 1.8f, 0.3f}, {0.16f, 3.6f, 6.6f}, flat(wall.darkened(0.12f)));
  box(room, {0, 3.6f, 0}, {7.8f, 0.12f, 7.0f}, flat(Color::hex("c8bca0")));
  for (int k = -6; k <= 6; ++k) box(room, {0, 0.015f, 0.5f * k}, {7.4f, 0.006f, 0.014f}, flat(Color::hex("463c32")));
  const Color frame = Color::hex("4d4439");
  box(room, {-3.68f, 2.0f, -0.8f}, {0.06f, 1.95f, 2.25f}, flat(frame));
  auto glass = std::make_shared<StandardMaterial>(*flat(Color::hex("768b9a")));
  glass->emission_enabled = true;
  glass->emission = Color::hex("768b9a");
  glass->emission_energy = 0.45f;
  box(room, {-3.63f, 2.0f, -0.8f}, {0.06f, 1.76f, 2.05f}, glass);
  box(room, {-3.57f, 2.0f, -0.8f}, {0.08f, 1.86f, 0.07f}, flat(frame));
  box(room, {-3.57f, 2.0f, -0.8f}, {0.08f, 0.07f, 2.05f}, flat(frame));
  for (float z : {-2.1f, 0.5f}) box(room, {-3.45f, 1.95f, z}, {0.25f, 2.6f, 0.38f}, flat(Color::hex("867c64")));
  box(room, {-3.5f, 1.04f, -0.8f}, {0.48f, 0.08f, 2.5f}, wood);
  auto* sun = room->add<DirectionalLight3D>("Moon");
  sun->set_rotation_degrees({-38, -34, 0});
  sun->color = Color::hex("b4c8dc");
  sun->energy = 0.4f;
  sun->shadow = true;
  auto* fill = room->add<OmniLight3D>("Fill");
  fill->set_position({-1.8f, 2.3f, 1.8f});
  fill->color = Color::hex("ffe0ac");
  fill->energy = 0.65f;
  fill->range = 7.0f;
  auto* lamp = room->add<Node3D>("FloorLamp");
  lamp->set_position({2.8f, 0, -1.8f});
  cylinder(lamp, {0, 0.03f, 0}, 0.25f, 0.06f, flat(kInk));
  cylinder(lamp, {0, 0.92f, 0}, 0.025f, 1.8f, flat(kInk));
  cylinder(lamp, {0, 1.86f, 0}, 0.34f, 0.35f, flat(Color::hex("ddbd78")));
  auto* bulb = lamp->add<OmniLight3D>("LampLight");
  bulb->set_position({0, 1.7f, 0});
  bulb->color = Color::hex("ffd18b");
  bulb->energy = 0.55f;
  bulb->range = 4.0f;
  box(room, {0, 0.77f, 0.22f}, {2.95f, 0.12f, 1.8f}, wood);
  for (float sx : {-1.27f, 1.27f})
    for (float sz : {0.22f - 0.69f, 0.22f + 0.69f}) box(room, {sx, 0.36f, sz}, {0.1f, 0.72f, 0.1f}, wood);
  chair(room, {0, 0, 3.12f}, 0);
}

void Room::populate_memory(const std::string& which, const std::string& step) {
  auto sit = [&](const std::string& name, glm::vec3 at, bool standing = false) {
    person(name, at, shirts().at(name), standing);
  };
  if (which == "S01") {
    sit("苏晴", {-0.42f, 0, -0.72f});
    prop("cup", {-0.72f, 0.85f, 0.57f}, "cup");
    if (step == "P01") {
      sit("韩屿", {1.48f, 0, -0.4f});
      sit("郑绮", {0.78f, 0, -1.25f});
      box(room, {0.2f, 0.85f, 0.88f}, {0.37f, 0.0005f, 0.27f}, flat(kCream))->set_name("BorrowNoteBase");
      label(room, "BorrowNote", {0.2f, 0.866f, 0.88f}, 32, 0.00065f, kInk, "", false);
    } else if (step == "P04") {
      sit("韩屿", {1.48f, 0, -0.4f});
      sit("韩暮", {-1.65f, 0, -0.35f});
      sit("郑绮", {0.78f, 0, -1.25f});
    } else {
      prop("paper", {0.2f, 0.85f, 0.88f}, "paper");
    }
  } else if (which == "S02") {
    sit("韩屿", {0, 0, -0.9f});
    prop("paper", {0.2f, 0.85f, 0.5f}, "paper", step == "P05B");
    prop("watch", {-0.6f, 0.86f, 1.04f}, "watch");
    prop("cards", {-0.15f, 0.85f, 0}, "cards");
  } else if (which == "S03") {
    sit("韩屿", {-1.4f, 0, 0.1f}, true);
    prop("watch", {0, 0.85f, 0.8f}, "watch");
    for (int i = 0; i < 5; ++i) box(room, {-0.7f + 0.35f * i, 0.87f, -0.3f}, {0.22f, 0.1f, 0.2f}, flat(Color::hex("b2a384")));
  } else if (which == "S04") {
    sit("韩屿", {-0.65f, 0, -0.8f});
    sit("苏晴", {0.65f, 0, -0.8f});
    sit("韩暮", {-1.55f, 0, -0.45f});
    sit("郑绮", {1.55f, 0, -0.45f});
    prop("controller", {-0.65f, 0.9f, -0.35f}, "controller");
    prop("controller_other", {0.65f, 0.9f, -0.35f}, "controller");
    prop("controller_mu", {-1.55f, 0.9f, 0.0f}, "controller");
    prop("controller_zheng", {1.55f, 0.9f, 0.0f}, "controller");
    box(room, {0, 1.6f, -2.8f}, {1.45f, 0.88f, 0.15f}, flat(kInk));
    box(room, {0, 1.6f, -2.7f}, {1.28f, 0.7f, 0.02f}, flat(Color::hex("668e9e")));
    label(room, "CharacterSelection", {0, 1.62f, -2.66f}, 70, 0.002f, Color::hex("ede4ce"), "选人 同一角色\n韩屿→●←苏晴",
          true);
  } else if (which == "S05") {
    person("韩暮", {-0.5f, 0, -1.2f}, shirts().at("韩暮"), true);
    person("郑绮", {0.5f, 0, -1.2f}, shirts().at("郑绮"), true);
  } else if (which == "S06") {
    sit("苏晴", {-0.3f, 0, -0.85f});
    prop("wallet", {0, 0.85f, 0.78f}, "wallet");
  }
}

void Room::build_study(const VisualFlags& flags, const std::string& step) {
  (void)step;
  auto flag = [&](const char* k) {
    auto it = flags.find(k);
    return it != flags.end() && it->second;
  };
  build_generic_room();
  if (auto* env = room->find_child("Environment")) {
    auto* e = static_cast<WorldEnvironment*>(env);
    e->environment.background = Color::hex("141a22");
    e->environment.ambient_energy = 0.32f;
  }
  // The friends around the table; the player sits at its near side.
  person("韩屿", {1.75f, 0, 0.25f}, shirts().at("韩屿"), false, 90);
  person("苏晴", {-1.75f, 0, 0.25f}, shirts().at("苏晴"), false, -90);
  if (flag("mu_beside"))
    person("韩暮", {-0.85f, 0, 1.75f}, shirts().at("韩暮"), false, 160);
  else
    person("韩暮", {-0.5f, 0, -0.95f}, shirts().at("韩暮"), false, 0);
  if (flag("zheng_arrived"))
    person("郑绮", {0.55f, 0, -0.95f}, shirts().at("郑绮"), flag("zheng_standing"), 0);
  prop("photo", {-1.05f, 0.83f, -0.45f}, "photo");
  prop("newspaper", {0.45f, 0.84f, 0.95f}, "newspaper");
  prop("case", {-0.35f, 0.86f, 0.98f}, "case");
  prop("medical", {0.95f, 0.86f, 0.55f}, "medical");
  prop("phone", {0.2f, 0.84f, 1.05f}, "phone");
  prop("cup", {-0.8f, 0.83f, 0.95f}, "cup");
  prop("cards", {0.05f, 0.83f, 0.55f}, "cards");
  prop("paper", {-0.35f, 0.84f, 0.55f}, "paper");
  prop("bill", {0.9f, 0.84f, 0.95f}, "bill");
  prop("controller", {1.05f, 0.9f, 0.1f}, "controller");
  prop("wallet", {-1.0f, 0.85f, 0.55f}, "wallet");
  prop("keys", {0.7f, 0.84f, 0.2f}, "keys", flag("zheng_arrived"));
  prop("headphones", {-1.2f, 0.88f, 0.1f}, "headphones");
  if (!flag("meal_finished")) {
    for (int i = 0; i < 4; ++i)
      cylinder(room, {-0.6f + 0.4f * i, 0.86f, -0.1f}, 0.11f, 0.05f, flat(Color::hex("d8d2c0")));
  }
}

void Room::set_speaker(const std::string& speaker) {
  const std::string id = speaker.substr(0, speaker.find("（"));
  speaker_ = id;
  for (auto& [name, node] : actors)
    if (auto* mark = node->find_child("SpeakerMark")) static_cast<Node3D*>(mark)->set_visible(name == id);
}

void Room::set_borrow_pose(bool) {}
void Room::stage_draw_cards(const std::string&) {}
void Room::reveal_practice_card() {}

void Room::set_conversation_pair(bool on) { conversation_pair_ = on; }

std::vector<glm::vec3> Room::speech_bounds(const std::string& actor, bool whole) const {
  auto it = actors.find(actor);
  if (it == actors.end() || !it->second->is_visible_in_tree()) return {};
  const Node3D* a = it->second;
  const float head = static_cast<float>(a->meta("head_height").as_double(1.58));
  const float top = head + 0.22f;
  const float bottom = whole ? 0.0f : head - 0.2f;
  const glm::mat4& g = a->global_transform();
  auto at = [&](float x, float y) { return glm::vec3(g * glm::vec4(x, y, 0, 1)); };
  return {at(-0.25f, top), at(-0.25f, bottom), at(0.25f, top), at(0.25f, bottom)};
}

Label3D* Room::find_label(const std::string& name) const {
  if (!room) return nullptr;
  return dynamic_cast<Label3D*>(room->find_child(name));
}

void Room::process(double dt) { time_ += dt; }

}  // namespace yt::game
