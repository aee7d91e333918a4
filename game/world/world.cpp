/*
 * Keeps one replaceable "Room" node and fills it anew for each scene. build drops the old subtree,
 * resets the pointers into it, then takes one of four paths: the study, an authored memory scene,
 * the hotel, or a generic room made of boxes. Outside the study and S05, populate_memory adds
 * figures and props chosen by scene and step; in the study and the authored scenes a dressing pass
 * comes last, once those exist. The model and shader caches, the colour materials and the wood
 * texture belong to Room itself and carry over from one build to the next.
 */
#include "game/world/world.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/collision.h"
#include "engine/scene/gltf.h"
#include "engine/scene/lights.h"
#include "engine/scene/mesh.h"
#include "engine/scene/sprite3d.h"
#include "engine/scene/visual_instance.h"
#include "game/world/character_visual.h"
#include "game/world/dressing_sequence.h"
#include "game/world/hotel_staging.h"
#include "game/world/memory_visual.h"
#include "game/world/model_cache.h"
#include "game/world/node_helpers.h"
#include "game/world/pixel_glyphs.h"
#include "game/world/practice_cards.h"
#include "game/world/shader_cache.h"
#include "game/world/study_visual.h"

namespace yt::game {
namespace {

// Shirt colours of the friends' primitive figures; the player is never drawn.
Color shirt_of(const std::string& name) {
  if (name == "苏晴") return Color::hex("9c7852");
  if (name == "韩屿") return Color::hex("54717b");
  if (name == "郑绮") return Color::hex("8a7864");
  return Color::hex("65716c");  // 韩暮
}

// Works in linear light and stores 8-bit sRGB. At x = 0, y = 0 both sines are zero, so the pixel
// is the base brown: 0.46, 0.33, 0.24 become 181, 155, 134.
std::shared_ptr<const Image> wood_image() {
  auto img = std::make_shared<Image>();
  img->width = img->height = 96;
  img->rgba.resize(96 * 96 * 4);
  auto to_srgb = [](double linear) {
    linear = std::fmax(0.0, std::fmin(1.0, linear));
    const double s = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::lround(s * 255.0));
  };
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x) {
      // Bands about 10.5 pixels apart across x (2 pi / 0.6), pushed sideways by up to 5 pixels (3
      // / 0.6) as y changes, so the grain waves.
      const double grain = std::sin(0.6 * x + 3.0 * std::sin(0.09 * y)) * 0.025;
      // Steps of 23 and 71 radians between neighbours make this sine look like noise; it goes into
      // red only, so the flecks shift the hue as well as the brightness.
      const double fleck = std::sin(static_cast<double>(23 * x + 71 * y)) * 0.015;
      std::uint8_t* p = &img->rgba[(static_cast<size_t>(y) * 96 + x) * 4];
      p[0] = to_srgb(0.46 + grain + fleck);
      p[1] = to_srgb(0.33 + grain);
      p[2] = to_srgb(0.24 + grain);
      p[3] = 255;
    }
  return img;
}

nlohmann::json read_character_index(const ResourceRoots& roots) {
  std::string text, error;
  if (!roots.read_text(Room::CHARACTER_INDEX, &text, &error)) {
    log::warn("world: " + error + "; friends are drawn as primitive figures");
    return nlohmann::json::object();
  }
  // With exceptions off, bad JSON gives a discarded value, which is not an object and so falls
  // into the same branch as a valid array or number.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) {
    log::warn(std::string("world: ") + Room::CHARACTER_INDEX + ": expected a JSON object; friends are drawn as primitive figures");
    return nlohmann::json::object();
  }
  return j;
}

}  // namespace

bool flag_on(const VisualFlags& flags, const std::string& key) {
  auto it = flags.find(key);
  return it != flags.end() && it->second;
}

Room::Room(const ResourceRoots& roots)
    : Node3D("World"), roots_(roots), models_(std::make_unique<ModelCache>(roots)),
      shaders_(std::make_unique<ShaderCache>(roots)) {
  // Labels draw with the game's pixel font unless set_glyph_source gives another one.
  glyphs_ = make_pixel_glyph_source();
  character_data = read_character_index(roots_);
  // flat caches by colour, so the texture set here belongs to 755642 itself: a later flat call
  // with that colour returns this wood material, grain included.
  wood = flat(Color::hex("755642"));
  wood->albedo_image = wood_image();
  wood->uv_scale = glm::vec3(3.0f);
}

// Defined here because the unique_ptr members need the full ModelCache and ShaderCache types,
// which the header only declares.
Room::~Room() = default;

// The map is not cleared by build, so a change made to a returned material shows in later rooms
// too.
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
  m->material_override = std::move(material);
  m->set_position(position);
  return m;
}

MeshInstance3D* Room::cylinder(Node3D* parent, glm::vec3 position, float radius, float height,
                               std::shared_ptr<Material> material) {
  auto* m = parent->add<MeshInstance3D>("", make_cylinder_mesh(radius, radius, height, 16));
  m->material_override = std::move(material);
  m->set_position(position);
  return m;
}

// The base mesh is one unit across, so the scale is the full size on each axis; unequal values
// give a flattened ellipsoid.
MeshInstance3D* Room::sphere(Node3D* parent, glm::vec3 position, glm::vec3 size, std::shared_ptr<Material> material) {
  auto* m = parent->add<MeshInstance3D>("", make_sphere_mesh(0.5f, 1.0f, 16, 8));
  m->material_override = std::move(material);
  m->set_position(position);
  m->set_scale(size);
  return m;
}

Node3D* Room::chair(Node3D* parent, glm::vec3 position, float yaw) {
  auto* c = parent->add<Node3D>("Chair");
  c->set_position(position);
  c->set_rotation_degrees({0, yaw, 0});
  // Legs from the floor to the seat's underside, the back from the seat's top up.
  box(c, {0, 0.45f, 0}, {0.62f, 0.08f, 0.59f}, wood)->set_name("Seat");
  // Spans 0.9 - 0.41 = 0.49 to 1.31, starting at the seat's top (0.45 + 0.04). It stands on the +z
  // side, so a sitter at yaw 0 faces -z.
  box(c, {0, 0.9f, 0.25f}, {0.6f, 0.82f, 0.07f}, wood)->set_name("Back");
  int leg = 0;
  for (float sx : {-0.24f, 0.24f})
    for (float sz : {-0.21f, 0.21f})
      box(c, {sx, 0.205f, sz}, {0.07f, 0.41f, 0.07f}, wood)->set_name("Leg" + std::to_string(leg++));
  return c;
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
  // Non-billboard text is laid flat, facing up, as for a note on the table; a caller that wants it
  // upright resets the rotation, as add_selection_label does.
  if (!billboard) l->set_rotation_degrees({-90, 0, 0});
  l->font = glyphs_;
  return l;
}

void Room::build(const std::string& which, const VisualFlags& flags, const std::string& context) {
  scene_id = which;
  step_id = context;
  // remove_child gives up ownership and the result is dropped, so the old room is destroyed here.
  // Everything below that pointed into it must be reset before a builder runs.
  if (room) remove_child(room);
  room = add<Node3D>("Room");
  props.clear();
  actors.clear();
  study_visual = nullptr;
  memory_scene = scene_eye = nullptr;
  speaker_.clear();
  conversation_pair_ = false;

  if (which == "S00") {
    build_study(flags);
    run_study_dressing(*this);
    return;
  }
  // A null result means there is no authored scene to use; the code below then builds S05 as the
  // box hotel and any other scene as the generic room.
  if (Node3D* scene = MemoryVisual::build_environment(*this, which)) {
    memory_scene = scene;
    scene_eye = node3d_at(memory_scene, "Anchors/Eye");
    if (which == "S05") {
      person("韩暮", {0, 0, 0}, shirt_of("韩暮"), false);
      person("郑绮", {0, 0, 0}, shirt_of("郑绮"), false);
    } else {
      populate_memory(which, context, true);
    }
    run_memory_dressing(*this, context);
    return;
  }
  if (which == "S05") return Hotel::build(*this);  // the shore hotel, from boxes
  build_generic_room();
  populate_memory(which, context, false);
}

void Room::build_study(const VisualFlags& flags) {
  auto study = std::make_unique<StudyVisual>(roots_, *models_, glyphs_);
  if (character_data.contains("present") && character_data["present"].is_object())
    study->character_data = character_data["present"];
  study_visual = static_cast<StudyVisual*>(room->add_child(std::move(study)));
  study_visual->build();
  // build ends by applying an empty flag map, so the real flags have to follow it, and the
  // visibility test below has to follow them.
  study_visual->set_flags(flags);
  for (auto& [id, node] : study_visual->visual_props) props[id] = node;
  // Only friends in view become actors; a hidden one is simply missing from the map until a later
  // build shows them.
  for (auto& [name, node] : study_visual->actors)
    if (node->visible()) actors[name] = node;
  prop("newspaper", {0.99f, 0.846f, -0.2f}, "newspaper");
  prop("controller", {-1.1f, 0.86f, -0.25f}, "controller");
  prop("bill", {-0.12f, 0.846f, 0.87f}, "bill");
  prop("wallet", {-1.08f, 0.86f, 0.62f}, "wallet");
  prop("case", {1.14f, 0.86f, 0.38f}, "case");
  prop("keys", {-1.18f, 0.85f, 0.06f}, "keys", flag_on(flags, "zheng_arrived"));
  prop("medical", {2.13f, 1.05f, -0.76f}, "medical");
  prop("headphones", {2.1f, 1.05f, -0.25f}, "headphones");
  box(room, {2.15f, 0.52f, -0.55f}, {0.8f, 1.04f, 1.2f}, wood)->set_name("SideCabinet");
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
  // The window is layered inward from the wall, whose inner face is at x -3.72: frame front at
  // -3.65, glass at -3.60, cross bars at -3.53. Each must stay in front of the last to be seen.
  box(room, {-3.68f, 2.0f, -0.8f}, {0.06f, 1.95f, 2.25f}, flat(frame));
  auto glass = flat(Color::hex("768b9a"));
  // Set on the shared material of this colour, so any other surface using flat with 768b9a glows
  // too; a rebuild just sets the same values again.
  glass->emission_enabled = true;
  glass->emission = Color::hex("768b9a");
  glass->emission_energy = 0.45f;
  box(room, {-3.63f, 2.0f, -0.8f}, {0.06f, 1.76f, 2.05f}, glass);
  box(room, {-3.57f, 2.0f, -0.8f}, {0.08f, 1.86f, 0.07f}, flat(frame));
  box(room, {-3.57f, 2.0f, -0.8f}, {0.08f, 0.07f, 2.05f}, flat(frame));
  for (float z : {-2.1f, 0.5f}) box(room, {-3.45f, 1.95f, z}, {0.25f, 2.6f, 0.38f}, flat(Color::hex("867c64")));
  box(room, {-3.5f, 1.04f, -0.8f}, {0.48f, 0.08f, 2.5f}, wood);

  auto* moon = room->add<DirectionalLight3D>("Moonlight");
  moon->set_rotation_degrees({-38, -34, 0});
  moon->color = Color::hex("b4c8dc");
  moon->energy = 0.4f;
  moon->shadow = true;
  auto* fill = room->add<OmniLight3D>("Fill");
  fill->set_position({-1.8f, 2.3f, 1.8f});
  fill->color = Color::hex("ffe0ac");
  fill->energy = 0.65f;
  fill->range = 7.0f;
  fill->shadow = true;
  auto* lamp = room->add<Node3D>("FloorLamp");
  lamp->set_position({2.8f, 0, -1.8f});
  cylinder(lamp, {0, 0.03f, 0}, 0.25f, 0.06f, flat(INK));
  cylinder(lamp, {0, 0.92f, 0}, 0.025f, 1.8f, flat(INK));
  cylinder(lamp, {0, 1.86f, 0}, 0.34f, 0.35f, flat(Color::hex("ddbd78")));
  auto* bulb = lamp->add<OmniLight3D>("LampLight");
  bulb->set_position({0, 1.7f, 0});
  bulb->color = Color::hex("ffd18b");
  bulb->energy = 0.55f;
  bulb->range = 4.0f;

  // The top surface is at 0.77 + 0.06 = 0.83; the table props in populate_memory, at 0.85 and up,
  // are placed just above it.
  box(room, {0, 0.77f, 0.22f}, {2.95f, 0.12f, 1.8f}, wood)->set_name("TableTop");
  for (float sx : {-1.27f, 1.27f})
    for (float sz : {0.22f - 0.69f, 0.22f + 0.69f}) box(room, {sx, 0.36f, sz}, {0.1f, 0.72f, 0.1f}, wood);
  chair(room, {0, 0, 3.12f}, 0);
}

// authored tells whether a scene file supplied the room; if so the box-built trays and screen are
// left out. A scene id without a branch adds nothing.
void Room::populate_memory(const std::string& which, const std::string& step, bool authored) {
  auto sit = [&](const std::string& name, glm::vec3 at) { person(name, at, shirt_of(name), true); };
  if (which == "S01") {
    sit("苏晴", {-0.42f, 0, -0.72f});
    prop("cup", {-0.72f, 0.85f, 0.57f}, "cup");
    if (step == "P01") {
      sit("韩屿", {1.48f, 0, -0.4f});
      sit("郑绮", {0.78f, 0, -1.25f});
      add_borrow_note();
    } else if (step == "P04") {
      sit("韩屿", {1.48f, 0, -0.4f});
      sit("韩暮", {-1.65f, 0, -0.35f});
      sit("郑绮", {0.78f, 0, -1.25f});
      add_draw_cards(*this);
    } else {
      prop("paper", {0.2f, 0.85f, 0.88f}, "paper");
    }
  } else if (which == "S02") {
    sit("韩屿", {0, 0, -0.9f});
    prop("paper", {0.2f, 0.85f, 0.5f}, "paper", step == "P05B");
    prop("watch", {-0.6f, 0.86f, 1.04f}, "watch");
    add_practice_card(*this, *prop("cards", {-0.15f, 0.85f, 0}, "cards"), step);
    // Without the ConnectedWrist node made here WatchVisual::apply_tabletop does nothing, so the
    // generic room keeps the plain watch.
    if (authored) connect_watch_to_wrist();
  } else if (which == "S03") {
    person("韩屿", {-1.4f, 0, 0.1f}, shirt_of("韩屿"), false);
    prop("watch", {0, 0.85f, 0.8f}, "watch");
    if (!authored)
      for (int i = 0; i < 5; ++i)
        box(room, {-0.7f + 0.35f * i, 0.87f, -0.3f}, {0.22f, 0.1f, 0.2f}, flat(Color::hex("b2a384")));
  } else if (which == "S04") {
    sit("韩屿", {-0.65f, 0, -0.8f});
    sit("苏晴", {0.65f, 0, -0.8f});
    sit("韩暮", {-1.55f, 0, -0.45f});
    sit("郑绮", {1.55f, 0, -0.45f});
    const std::pair<const char*, const char*> held[] = {
        {"controller", "韩屿"}, {"controller_other", "苏晴"}, {"controller_mu", "韩暮"}, {"controller_zheng", "郑绮"}};
    // Needs the four figures seated first: held_controller finds its owner in actors and returns
    // without making a controller when the name is missing.
    for (const auto& [id, owner] : held) held_controller(id, owner);
    add_selection_label();
    add_opened_snack();
    if (!authored) {
      box(room, {0, 1.6f, -2.8f}, {1.45f, 0.88f, 0.15f}, flat(INK));
      box(room, {0, 1.6f, -2.7f}, {1.28f, 0.7f, 0.02f}, flat(Color::hex("668e9e")));
    }
  } else if (which == "S06") {
    sit("苏晴", {-0.3f, 0, -0.85f});
    prop("wallet", {0, 0.85f, 0.78f}, "wallet");
  }
}

void Room::held_controller(const std::string& id, const std::string& owner) {
  auto it = actors.find(owner);
  if (it == actors.end()) return;
  Node3D* figure = it->second;
  // prop registers the controller in props and puts it under room; moving that same node under the
  // figure keeps the props pointer valid and lets the controller follow the figure.
  Node3D* controller = prop(id, figure->global_position(), "controller");
  std::unique_ptr<Node> moved = room->remove_child(controller);
  figure->add_child(std::move(moved));
  // From here the position is local to the figure. The hands go 0.11 to each side of the
  // controller, with mirrored arms; a figure without those named nodes is left as it is.
  controller->set_position({0, 0.96f, 0.36f});
  for (int s : {-1, 1}) {
    const char* side = s < 0 ? "Left" : "Right";
    if (auto* hand = node3d_at(figure, std::string(side) + "Hand")) hand->set_position({0.11f * s, 0.95f, 0.44f});
    if (auto* arm = node3d_at(figure, std::string(side) + "Arm")) {
      arm->set_position({0.23f * s, 0.99f, 0.25f});
      arm->set_rotation_degrees({-65.0f, 0, -35.0f * s});
    }
  }
}

void Room::add_borrow_note() {
  MeshInstance3D* base = box(room, {0.2f, 0.85f, 0.88f}, {0.37f, 0.0005f, 0.27f}, flat(cream()));
  base->set_name("BorrowNoteBase");
  if (models_->exists(BORROW_NOTE_MODEL)) {
    std::unique_ptr<Node3D> model = models_->instance(BORROW_NOTE_MODEL);
    if (auto mesh = first_mesh(*model)) {
      base->mesh = mesh;
      // An override would cover the model's own materials.
      base->material_override = nullptr;
    }
  } else {
    log::warn(std::string("world: ") + BORROW_NOTE_MODEL + " is missing; the note stays a plain sheet");
  }
  // Applies to the box or the model's mesh alike; the 0.37 x 0.27 box comes out 0.127 x 0.076.
  base->set_scale({0.127f / 0.37f, 1.0f, 0.076f / 0.27f});
  // The text lies just on the sheet (as on an authored note anchor): higher up it would float
  // off the note as the player looks down at it across the table.
  float height = 0.866f;
  // For the plain sheet the top is 0.85 + 0.00025, so the text goes to 0.85095; 0.866 is the
  // ceiling, used as it is when no bounds are found.
  if (auto top = world_mesh_bounds(*base, false)) height = std::min(height, top->end().y + 0.0007f);
  Label3D* note = label(room, "BorrowNote", {0.2f, height, 0.88f}, 32, 0.00065f, INK, "", false);
  note->set_outline_size(0);
}

void Room::add_selection_label() {
  Label3D* l = label(room, "CharacterSelection", {0, 1.62f, -2.66f}, 70, 0.002f, Color::hex("ede4ce"),
                     "选人 同一角色\n韩屿→●←苏晴", false);
  l->set_rotation_degrees({0, 0, 0});
}

void Room::add_opened_snack() {
  auto* snack = room->add<Node3D>("OpenedSnack");
  snack->set_meta("opened", true);
  snack->set_position({0, 0.86f, 0.45f});
  const Color bag = Color::hex("b09b68");
  box(snack, {0, 0.06f, 0}, {0.25f, 0.12f, 0.19f}, flat(bag));
  box(snack, {0, 0.124f, 0}, {0.2f, 0.008f, 0.14f}, flat(Color::hex("463c32")));
  for (int s : {-1, 1})
    box(snack, {0.13f * s, 0.12f, 0}, {0.08f, 0.012f, 0.19f}, flat(bag))->set_rotation_degrees({0, 0, 24.0f * s});
  for (float x : {-0.1f, 0.0f, 0.1f}) sphere(snack, {x, 0.015f, 0.2f}, {0.06f, 0.02f, 0.07f}, flat(Color::hex("d5b977")));
}

void Room::connect_watch_to_wrist() {
  Node3D* watch = props.count("watch") ? props["watch"] : nullptr;
  if (!watch) return;
  auto wrist = std::make_unique<Node3D>("ConnectedWrist");
  // Gathered first, because remove_child changes the child list this loop walks. Nodes that are
  // not geometry, such as a collider, stay directly under the watch.
  std::vector<Node*> geometry;
  for (auto& c : watch->children())
    if (dynamic_cast<GeometryInstance3D*>(c.get())) geometry.push_back(c.get());
  for (Node* g : geometry) wrist->add_child(watch->remove_child(g));
  Node3D* w = static_cast<Node3D*>(watch->add_child(std::move(wrist)));
  // apply_tabletop hides these two boxes along with the watch shapes when it installs its model.
  box(w, {0, -0.02f, 0.21f}, {0.15f, 0.09f, 0.28f}, flat(SKIN));
  box(w, {0, -0.07f, 0.72f}, {0.2f, 0.16f, 0.8f}, flat(Color::hex("555d59")));
}

Label3D* Room::find_label(const std::string& name) const {
  if (!room) return nullptr;
  Label3D* found = nullptr;
  room->visit([&](Node& n) {
    // A node of that name that is not a Label3D leaves found null, so the search goes on.
    if (!found && n.name() == name) found = dynamic_cast<Label3D*>(&n);
  });
  return found;
}


}  // namespace yt::game
