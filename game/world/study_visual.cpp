/*
 * Builds a study with two seated painted figures, a set of usable props and lighting, then changes
 * it from story flags. The room shell must come first, because the chairs and the shelf are looked
 * up in it, and the table set must precede the call label and the tin's lid. An authored part that
 * fails to load or lacks a required node gives way to plain shapes with the same node paths, so
 * later steps work on either. set_flags and set_conversation_pair store the state, and both end in
 * pose_figure, which picks each picture and sets its contact point on the chair or the floor.
 */
#include "game/world/study_visual.h"

#include <cmath>
#include <span>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/scene/collision.h"
#include "engine/scene/gltf.h"
#include "engine/scene/lights.h"
#include "engine/scene/mesh.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/sprite3d.h"
#include "engine/scene/visual_instance.h"
#include "game/world/model_cache.h"
#include "game/world/node_helpers.h"
#include "game/world/world.h"

namespace yt::game {
namespace {

const std::string kHanMu = "韩暮";
const std::string kZhengQi = "郑绮";

std::string root_path(const std::string& rel) { return std::string(StudyVisual::ROOT) + rel; }

// Width of a PNG from its header; `fallback` when the file is missing or not a PNG.
int png_width(const ResourceRoots& roots, const std::string& path, int fallback) {
  // A PNG holds its width as four big-endian bytes at offset 16, so at least 24 bytes cover the
  // width and height. The letters "PNG" start at offset 1.
  std::string bytes;
  if (!roots.read_text(path, &bytes) || bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return fallback;
  // The step through unsigned char matters: a plain char above 127 could be negative and would
  // fill the upper bits when widened. Bytes 00 00 06 40 give 1600.
  auto b = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
  const int w = static_cast<int>((b(16) << 24) | (b(17) << 16) | (b(18) << 8) | b(19));
  return w > 0 ? w : fallback;
}

// The fourth component is 0 because this turns a direction or offset, which must not pick up a
// translation. A yaw of 90 takes (0, 0, 1) to (1, 0, 0).
glm::vec3 rotate_yaw(glm::vec3 v, float degrees) {
  return glm::vec3(glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(0, 1, 0)) * glm::vec4(v, 0.0f));
}

VariantArray pixel_array(glm::vec2 p) { return {static_cast<double>(p.x), static_cast<double>(p.y)}; }

// The authored parts, each with the nodes the study reaches into.
const char* const kShellRequired[] = {"Architecture", "Architecture/NightWindow", "Chairs/HanMuChair/Seat",
                                      "Chairs/EmptyRightChair/Seat", "Bookshelf/Shelf3", "MainTable/TableTop"};
const char* const kTableRequired[] = {"CardsTin", "CardsTin/LidPivot", "PracticePapers", "PracticePapers/UpperSheet",
                                      "PracticePapers/LowerSheet", "Phone"};

}  // namespace

StudyVisual::StudyVisual(const ResourceRoots& roots, ModelCache& models, std::shared_ptr<GlyphSource> font)
    : Node3D("StudyVisual"), roots_(roots), models_(models), font_(std::move(font)) {}

std::shared_ptr<StandardMaterial> StudyVisual::plain(Color color) const { return make_color_material(color, 1.0f); }

// Any name other than 韩暮 gets 郑绮's picture, and any pose other than "inward" gets the front one.
// Region, contact pixel and pixel size belong to one image, so a replaced picture needs all three
// measured again.
FigureEntry StudyVisual::built_in_figure(const std::string& name, const std::string& pose) {
  FigureEntry e;
  e.id = name;
  const std::string dir = root_path("characters/");
  const bool inward = pose == "inward";
  if (name == kHanMu) {
    e.path = dir + (inward ? "han_mu_toward_zheng_qi.png" : "han_mu_front.png");
    e.region = inward ? glm::vec4(219, 119, 671, 1328) : glm::vec4(214, 112, 654, 1329);
    e.contact_pixel = inward ? glm::vec2(548, 936) : glm::vec2(541, 930);
    e.pixel_size = inward ? HAN_INWARD_PIXEL_SIZE : HAN_FRONT_PIXEL_SIZE;
  } else {
    e.path = dir + (inward ? "zheng_qi_toward_han_mu.png" : "zheng_qi_front_candidate.png");
    e.region = inward ? glm::vec4(190, 99, 746, 1378) : glm::vec4(153, 98, 776, 1380);
    e.contact_pixel = inward ? glm::vec2(542, 952) : glm::vec2(540, 960);
    e.pixel_size = inward ? ZHENG_INWARD_PIXEL_SIZE : ZHENG_FRONT_PIXEL_SIZE;
  }
  e.pose = std::string("seated_") + (inward ? "inward" : "front");
  return e;
}

Node3D* StudyVisual::load_part(const std::string& path) {
  SceneLoadOptions options;
  options.font = font_;
  std::string error;
  std::unique_ptr<Node> loaded = load_scene(path, roots_, &error, options);
  if (!loaded) {
    log::warn("study: " + error + "; using the built-in stand-in");
    return nullptr;
  }
  auto* root = dynamic_cast<Node3D*>(loaded.get());
  if (!root) {
    log::warn("study: " + scene_file_path(path) + ": root is not a 3D node; using the built-in stand-in");
    return nullptr;
  }
  // Ownership is given up only after the cast has succeeded; on the earlier returns the unique_ptr
  // still frees the loaded tree. The pointer is wrapped again at once and passed to the parent.
  loaded.release();
  return static_cast<Node3D*>(add_child(std::unique_ptr<Node>(root)));
}

// The authored scene, or null (logged once, naming the file and the first node it lacks).
static bool has_required(Node3D* part, const std::string& path, std::span<const char* const> required) {
  for (const char* node : required)
    if (!part->get_node(node)) {
      log::warn("study: " + scene_file_path(path) + ": missing node \"" + node + "\"; using the built-in stand-in");
      return false;
    }
  return true;
}

void StudyVisual::build_room_shell() {
  const std::string path = root_path("room/room_window_open");
  room_shell = load_part(path);
  if (room_shell && !has_required(room_shell, path, kShellRequired)) {
    remove_child(room_shell);
    room_shell = nullptr;
  }
  if (!room_shell) room_shell = generic_shell();
  Node3D* architecture = node3d_at(room_shell, "Architecture");
  // Either shell brings a NightWindow that only marks the place: it is removed here and the window
  // model joins the same Architecture node.
  if (Node* old_window = room_shell->get_node("Architecture/NightWindow")) old_window->parent()->remove_child(old_window);
  std::unique_ptr<Node3D> window = models_.instance(root_path("window/window-module-v2-best.glb"));
  window->set_name("AcceptedWindowV2");
  window->set_position({-3.68f, 2.0f, -0.8f});
  window->set_rotation_degrees({0, 90, 0});
  architecture->add_child(std::move(window));
  SceneLoadOptions options;
  options.font = font_;
  std::string error;
  if (auto exterior = load_scene(root_path("environment/night_exterior"), roots_, &error, options))
    add_child(std::move(exterior));
  else
    log::warn("study: " + error + "; the window shows the bare sky");
}

// A plain room with every node the study reaches into, for when the authored shell is missing.
Node3D* StudyVisual::generic_shell() {
  auto* shell = add<Node3D>("RoomShell");
  auto* arch = shell->add<Node3D>("Architecture");
  const Color wall = Color::hex("8f8672");
  // The floor is 0.1 thick and centred at -0.05, which puts its upper face at y = 0, the height
  // that the chair legs start from.
  add_box(*arch, {0, -0.05f, 0.4f}, {7.6f, 0.1f, 6.4f}, plain(Color::hex("5a4636")), "Floor");
  add_box(*arch, {0, 1.6f, -2.62f}, {7.6f, 3.2f, 0.12f}, plain(wall), "BackWall");
  add_box(*arch, {-3.8f, 1.6f, 0.4f}, {0.12f, 3.2f, 6.4f}, plain(wall.darkened(0.08f)), "LeftWall");
  add_box(*arch, {3.8f, 1.6f, 0.4f}, {0.12f, 3.2f, 6.4f}, plain(wall.darkened(0.12f)), "RightWall");
  add_box(*arch, {0, 3.2f, 0.4f}, {7.6f, 0.1f, 6.4f}, plain(Color::hex("b9ae94")), "Ceiling");
  arch->add<Node3D>("NightWindow");
  auto* chairs = shell->add<Node3D>("Chairs");
  // The heights meet exactly: legs from 0 to 0.42, seat from 0.42 to 0.48, back from 0.48 upwards.
  // The back stands on the +z side, so the chair faces -z, and build_figure allows for that when
  // it turns the chair. It also reads the sitting height from the node named "Seat".
  for (const char* name : {"HanMuChair", "EmptyRightChair"}) {
    auto* c = chairs->add<Node3D>(name);
    add_box(*c, {0, 0.45f, 0}, {0.5f, 0.06f, 0.48f}, plain(Color::hex("6b4a33")), "Seat");
    add_box(*c, {0, 0.925f, 0.22f}, {0.5f, 0.89f, 0.05f}, plain(Color::hex("6b4a33")), "Back");
    int leg = 0;
    for (float sx : {-0.21f, 0.21f})
      for (float sz : {-0.19f, 0.19f})
        add_box(*c, {sx, 0.21f, sz}, {0.05f, 0.42f, 0.05f}, plain(Color::hex("6b4a33")), "Leg" + std::to_string(leg++));
  }
  auto* shelf = shell->add<Node3D>("Bookshelf");
  shelf->set_position({0.72f, 0, -2.36f});
  // The photo is set down on this board, whose upper face is at 1.22.
  add_box(*shelf, {0, 1.2f, 0}, {1.4f, 0.04f, 0.34f}, plain(Color::hex("5e4330")), "Shelf3");
  auto* table = shell->add<Node3D>("MainTable");
  // The table's upper face is at 0.83; the cup and the meal are placed at fixed heights just above
  // it.
  add_box(*table, {0, 0.79f, 0.22f}, {2.95f, 0.08f, 1.8f}, plain(Color::hex("6a4a34")), "TableTop");
  return shell;
}

void StudyVisual::build_lighting() {
  auto* env = add<WorldEnvironment>("Environment");
  env->environment.background = Color::hex("17202a");
  env->environment.ambient = Color::hex("8b9ba9");
  env->environment.ambient_energy = 0.36f;
  env->environment.tonemap = ToneMap::linear;
  auto* warm = add<OmniLight3D>("WarmLight");
  warm->set_position({-2.2f, 2.4f, 1.4f});
  warm->color = Color::hex("ffd39b");
  warm->energy = 1.2f;
  warm->range = 6.0f;
  warm->shadow = true;
  auto* cool = add<OmniLight3D>("CoolLight");
  // Same height and depth as the window and about half a unit inside it, so the bluish light comes
  // from the window's side.
  cool->set_position({-3.2f, 2.0f, -0.8f});
  cool->color = Color::hex("7d9ebe");
  cool->energy = 0.4f;
  cool->range = 5.0f;
}

// Moves a chair that is already in the shell to the seat and puts the actor at the same point, so
// heights measured in the chair's space also hold in the actor's.
StudyVisual::Figure StudyVisual::build_figure(const std::string& speaker, const std::string& node_name,
                                              glm::vec3 seat, const std::string& chair_path) {
  Figure f;
  f.seat = seat;
  f.actor = add<Node3D>(node_name);
  f.actor->set_position(seat);
  f.actor->set_meta("static_sprite", true);
  f.actor->set_meta("front_pose_candidate", true);
  f.actor->set_meta("speaking", false);
  f.actor->set_meta("missing_standing_pose", false);
  f.chair = node3d_at(room_shell, chair_path);
  if (f.chair) {
    f.chair->set_position(seat);
    // The chair's front is -z while the painted quad's is +z, hence the extra half turn to make
    // both face the eye.
    f.chair->set_rotation_degrees({0, facing_degrees(seat, EYE) + 180.0f, 0});
    if (auto* s = dynamic_cast<MeshInstance3D*>(f.chair->get_node("Seat"))) {
      const Aabb box = s->local_aabb();
      f.seat_top = s->position().y + (box.position.y + box.size.y) * s->scale().y;
    }
  }
  // Only installs a first picture; its place and turn are set by pose_figure when build calls
  // set_flags at its end.
  f.quad = install_figure_quad(*f.actor, "SeatedVisual", built_in_figure(speaker, "front"));
  actors[speaker] = f.actor;
  return f;
}

void StudyVisual::build_table_set() {
  const std::string path = root_path("props/table_props");
  table_props = load_part(path);
  if (table_props && !has_required(table_props, path, kTableRequired)) {
    remove_child(table_props);
    table_props = nullptr;
  }
  if (!table_props) {
    // A stand-in set of plain shapes with the same nodes.
    table_props = add<Node3D>("TableProps");
    auto* tin = table_props->add<Node3D>("CardsTin");
    tin->set_position({-0.3f, 0, 0.35f});
    add_box(*tin, {0, 0.045f, 0}, {0.3f, 0.09f, 0.22f}, plain(Color::hex("68818a")), "Base");
    auto* pivot = tin->add<Node3D>("LidPivot");
    // The pivot sits on the tin's rear upper edge, half of the 0.22 depth behind the centre, and
    // the lid is shifted forward by the same 0.11. Turning the pivot therefore swings the lid like
    // a hinge.
    pivot->set_position({0, 0.09f, -0.11f});
    pivot->set_meta("open_x_degrees", -105.0);
    pivot->set_meta("closed_x_degrees", 0.0);
    add_box(*pivot, {0, 0.005f, 0.11f}, {0.3f, 0.01f, 0.22f}, plain(Color::hex("68818a")), "Lid");
    auto* papers = table_props->add<Node3D>("PracticePapers");
    papers->set_position({0.3f, 0, 0.35f});
    // set_flags reads these two positions by name to move the lower sheet, so a set of table props
    // can carry its own.
    papers->set_meta("lower_stacked_position", glm::vec3(0.035f, 0.001f, 0.025f));
    papers->set_meta("lower_spread_position", glm::vec3(0.18f, 0.001f, 0.14f));
    for (const char* name : {"LowerSheet", "UpperSheet"}) {
      auto* sheet = papers->add<Node3D>(name);
      // The first letter picks the height. The lower sheet's body fills 0.001 to 0.003 and the
      // upper one 0.004 to 0.006, so the stacked faces never coincide.
      sheet->set_position({0, name[0] == 'U' ? 0.004f : 0.001f, 0});
      add_box(*sheet, {0, 0.001f, 0}, {0.46f, 0.002f, 0.32f}, plain(Color::hex("e2d9ba")), "PaperBody");
    }
    auto* phone = table_props->add<Node3D>("Phone");
    phone->set_position({0.45f, 0, 0.8f});
    add_box(*phone, {0, 0.006f, 0}, {0.087f, 0.012f, 0.17f}, plain(Color::hex("1d2428")), "Body");
  }
  // The props are modelled from height 0, and this lifts the whole set at once.
  table_props->set_position({0, TABLE_SET_HEIGHT, 0});
  Node3D* tin = node3d_at(table_props, "CardsTin");
  Node3D* papers = node3d_at(table_props, "PracticePapers");
  Node3D* phone = node3d_at(table_props, "Phone");
  glm::vec3 p = papers->position();
  papers->set_position({0.3f, p.y, p.z});
  visual_props["cards"] = tin;
  visual_props["paper"] = papers;
  visual_props["phone"] = phone;
  add_collider(tin, "cards", {0.35f, 0.17f, 0.27f}, {0, 0.055f, 0});
  add_collider(papers, "paper", {0.56f, 0.12f, 0.4f}, {0, 0.02f, 0});
  add_collider(phone, "phone", {0.2f, 0.1f, 0.28f}, {0, 0.014f, 0});
}

// The body is a child of the prop and so follows its moves, and its item_id tells which prop was
// hit. set_flags finds the papers' box through the names "Interaction" and "Shape", so they must
// stay as they are.
void StudyVisual::add_collider(Node3D* prop, const std::string& item_id, glm::vec3 size, glm::vec3 centre) {
  auto* body = prop->add<StaticBody3D>("Interaction");
  body->set_meta("item_id", item_id);
  auto* shape = body->add<CollisionShape3D>("Shape");
  shape->set_box(size);
  shape->set_position(centre);
}

void StudyVisual::build_call_status() {
  // Needs the table set to be built: on a map without "phone", operator[] would insert a null
  // pointer, which is then dereferenced.
  auto* label = visual_props["phone"]->add<Label3D>("CallStatus");
  label->font = font_;
  label->set_font_size(40);
  label->look.pixel_size = 0.002f;
  label->look.billboard = Billboard::enabled;
  label->look.filter = Filter::nearest;
  // Without the depth test the text is not hidden by props or figures standing in front of it.
  label->look.no_depth_test = true;
  label->set_color(Color::hex("ede4ce"));
  label->set_outline_color(Color::hex("24333b"));
  label->set_outline_size(6);
  label->set_position({-0.25f, 0.28f, 0});
  label->hide();
}

void StudyVisual::build_photo() {
  auto* photo = add<Node3D>("FiveFriendsPhoto");
  photo->set_position({0.72f, 0, -2.3f});
  photo->set_scale(glm::vec3(0.75f));
  photo->add_child(models_.instance(root_path("props/photo-frame-v4.glb")));
  const std::string image = root_path("documents/five-friends.png");
  auto* picture = photo->add<Sprite3D>("Picture");
  picture->texture = image;
  // Dividing by the image's width keeps the picture 0.43 wide at any resolution: 1600 pixels give
  // 0.00026875 each. The photo's scale of 0.75 then makes it 0.3225 wide in the room.
  picture->look.pixel_size = 0.43f / static_cast<float>(png_width(roots_, image, 1600));
  picture->look.filter = Filter::nearest;
  picture->look.transparent = false;
  picture->look.double_sided = false;
  picture->set_position({0, 0.18f, 0.021f});
  add_collider(photo, "photo", {0.5f, 0.36f, 0.09f}, {0, 0.18f, 0});
  // The height of 0 set above is provisional. Once the frame and picture are attached, the photo
  // is moved so that its lowest point is 0.0005 above the shelf, which avoids faces in one plane.
  if (Node3D* shelf = node3d_at(room_shell, "Bookshelf/Shelf3"))
    if (auto top = world_mesh_bounds(*shelf, false)) rest_lowest_point_at(*photo, top->end().y + 0.0005f);
  visual_props["photo"] = photo;
}

void StudyVisual::build_cup() {
  auto* cup = add<Node3D>("Cup");
  cup->set_position({-0.72f, 0.835f, 0.08f});
  add_cylinder(*cup, {0, 0.115f, 0}, 0.07f, 0.23f, plain(Color::hex("537d7c")));
  add_collider(cup, "cup", {0.17f, 0.26f, 0.17f}, {0, 0.115f, 0});
  visual_props["cup"] = cup;
}

void StudyVisual::build_meal() {
  meal = add<Node3D>("Meal");
  meal->set_position({0.7f, 0.84f, -0.45f});
  meal->set_meta("placeholder", true);
  for (float x : {-0.22f, 0.0f, 0.22f}) {
    add_cylinder(*meal, {x, 0.02f, 0}, 0.075f, 0.04f, plain(Color::hex("d8d1b4")));
    // The smaller disc reaches 0.047 while the dish ends at 0.04, so the filling shows above the
    // rim.
    add_cylinder(*meal, {x, 0.043f, 0}, 0.06f, 0.008f, plain(Color::hex("e1d8bc")));
    for (float s : {-0.008f, 0.008f}) add_box(*meal, {x + s, 0.004f, 0.15f}, {0.006f, 0.006f, 0.2f}, plain(Color::hex("715941")));
  }
}

void StudyVisual::build() {
  build_room_shell();
  build_lighting();
  figures_[kHanMu] = build_figure(kHanMu, "HanMu", HAN_SEAT, "Chairs/HanMuChair");
  figures_[kZhengQi] = build_figure(kZhengQi, "ZhengQi", ZHENG_SEAT, "Chairs/EmptyRightChair");
  build_table_set();
  build_call_status();
  set_cards_open(true);
  build_photo();
  build_cup();
  build_meal();
  // Must come last: it poses both figures and sets the papers and the meal, all of which have to
  // exist by then.
  set_flags({});
}

// Works out the whole state from the flags on each call, so the result does not depend on earlier
// ones. The two stored booleans let set_conversation_pair pose the figures again without the
// flags.
void StudyVisual::set_flags(const VisualFlags& flags) {
  beside_ = flag_on(flags, "mu_beside");
  standing_ = flag_on(flags, "zheng_standing");
  Figure& han = figures_[kHanMu];
  Figure& zheng = figures_[kZhengQi];
  if (han.actor) {
    han.actor->set_position(beside_ ? HAN_BESIDE : HAN_SEAT);
    han.actor->set_rotation_degrees({0, beside_ ? HAN_BESIDE_YAW : 0.0f, 0});
    // A first answer only; pose_figure clears it below when the character index supplies a picture
    // for the pose.
    han.actor->set_meta("missing_standing_pose", beside_);
  }
  if (zheng.actor) {
    zheng.actor->set_visible(flag_on(flags, "zheng_arrived"));
    zheng.actor->set_position(standing_ ? ZHENG_SEAT + ZHENG_STANDING_OFFSET : ZHENG_SEAT);
    zheng.actor->set_meta("missing_standing_pose", standing_);
  }
  // The count keeps operator[] from adding a null entry when there are no papers.
  if (Node3D* papers = visual_props.count("paper") ? visual_props["paper"] : nullptr) {
    const bool spread = flag_on(flags, "papers_spread");
    // Only the lower sheet moves. If the papers carry no such position, it stays where it is.
    if (Node3D* lower = node3d_at(papers, "LowerSheet"))
      lower->set_position(meta_vec3(*papers, spread ? "lower_spread_position" : "lower_stacked_position",
                                    lower->position()));
    papers->set_meta("papers_spread", spread);
    if (auto* shape = dynamic_cast<CollisionShape3D*>(papers->get_node("Interaction/Shape"))) {
      shape->set_box(spread ? glm::vec3(0.68f, 0.12f, 0.52f) : glm::vec3(0.56f, 0.12f, 0.4f));
      shape->set_position(spread ? glm::vec3(0.09f, 0.02f, 0.07f) : glm::vec3(0, 0.02f, 0));
    }
  }
  if (meal) meal->set_visible(flag_on(flags, "zheng_arrived") && !flag_on(flags, "meal_finished"));
  // Posing follows the moves above because pose_figure reads the actor's present position and yaw.
  if (han.actor) pose_figure(kHanMu, han, beside_);
  if (zheng.actor) pose_figure(kZhengQi, zheng, standing_);
}

// Changes pictures only; the actors stay where set_flags put them. A figure that is up keeps its
// "standing" pose, which comes before the inward one.
void StudyVisual::set_conversation_pair(bool value) {
  inward_ = value;
  for (auto& [speaker, figure] : figures_)
    if (figure.actor) pose_figure(speaker, figure, speaker == kHanMu ? beside_ : standing_);
}

void StudyVisual::pose_figure(const std::string& speaker, Figure& f, bool standing) {
  const std::string pose = standing ? "standing" : (inward_ ? "inward" : "front");
  std::optional<FigureEntry> entry;
  // Each level is tested before it is indexed, so an absent entry falls back silently and only a
  // malformed one is logged.
  if (character_data.is_object() && character_data.contains(speaker) && character_data[speaker].is_object() &&
      character_data[speaker].contains(pose)) {
    std::string error;
    entry = parse_figure_entry(character_data[speaker][pose],
                               std::string(Room::CHARACTER_INDEX) + ": /present/" + speaker + "/" + pose, &error);
    if (!entry) log::warn(error + "; using the built-in study figure");
  }
  const bool from_index = entry.has_value();
  // There is no built-in standing picture: without an index entry a standing figure gets a seated
  // one, and the missing_standing_pose mark from set_flags stays.
  if (from_index)
    f.actor->set_meta("missing_standing_pose", false);
  else
    entry = built_in_figure(speaker, inward_ ? "inward" : "front");
  // Overwrites whatever flip the index entry held. It has to be settled here, before the entry is
  // used to install the quad and to work out the contact offset.
  entry->flip_h = speaker == kZhengQi && pose == "front";
  f.quad = install_figure_quad(*f.actor, "SeatedVisual", *entry);

  // Feet go on the floor only when a real standing picture was found; a seated substitute is still
  // set at chair height.
  const bool on_floor = standing && from_index;
  const glm::vec3 point = on_floor ? f.actor->position() : f.seat;
  // The quad is a child of the actor, so the actor's own turn is subtracted: to face 50 degrees
  // under an actor turned by 30, the quad turns 20.
  const float yaw = facing_degrees(point, EYE) - f.actor->rotation_degrees().y;
  const float contact_height = on_floor ? 0.0f : f.seat_top;
  f.quad->set_rotation_degrees({0, yaw, 0});
  // Shifts the quad so that its contact point lands at (0, contact_height, 0). The offset must be
  // turned by the same yaw first: (0.1, -0.4, 0) at 90 degrees becomes (0, -0.4, -0.1), so with a
  // height of 0.48 the quad goes to (0, 0.88, 0.1).
  f.quad->set_position(glm::vec3(0, contact_height, 0) - rotate_yaw(contact_offset(*entry), yaw));
  f.quad->set_meta("seat_source_pixel", pixel_array(entry->contact_pixel));
  f.quad->set_meta("source_contact_pixel", pixel_array(entry->contact_pixel));
  f.quad->set_meta("seat_top_y", static_cast<double>(f.seat_top));
  f.quad->set_meta("pose", inward_ ? "toward_other_friend" : "toward_player_candidate");
  f.actor->set_meta("seat_contact_aligned", true);
}

// Does nothing before the table set exists. The lid's angles come from the pivot's own data, with
// -105 and 0 as fallbacks, and only the x rotation changes.
void StudyVisual::set_cards_open(bool value) {
  Node3D* tin = visual_props.count("cards") ? visual_props["cards"] : nullptr;
  if (!tin) return;
  if (Node3D* pivot = node3d_at(tin, "LidPivot")) {
    const double x = pivot->meta(value ? "open_x_degrees" : "closed_x_degrees").as_double(value ? -105.0 : 0.0);
    glm::vec3 r = pivot->rotation_degrees();
    pivot->set_rotation_degrees({static_cast<float>(x), r.y, r.z});
  }
  tin->set_meta("cards_open", value);
}

}  // namespace yt::game
