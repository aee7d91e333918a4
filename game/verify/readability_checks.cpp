/*
 * Plays the real game to the study and judges from the window's pixels whether four papers on the
 * table look printed, then whether the newspaper prop changes once it is opened and read. GameRun
 * owns the window and the game, GameDriver plays the first two steps, and screen_area turns a
 * sheet's top face into the pixel rectangle that ink_share and changed_share measure. The frame
 * taken at rest before reading is the reference for both later comparisons, so the camera has to
 * stand at rest again whenever a frame is compared with it. Findings gather in two lists, and a
 * single entry among the reasons fails the check.
 */
#include "game/verify/readability_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include <glm/trigonometric.hpp>

#include "engine/render/image.h"
#include "engine/scene/camera3d.h"
#include "engine/scene/visual_instance.h"
#include "game/controller/game_controller.h"
#include "game/hud/widgets.h"
#include "game/verify/game_driver.h"
#include "game/world/node_helpers.h"
#include "game/world/world.h"

namespace yt::game::verify {
namespace {

// A printed document part of the study table and where its print lies.
struct Probe {
  // The key looked up in the room's props.
  const char* prop;
  const char* part;  // the mesh below the prop's visual ("VisualShell/Cover", ...)
  const char* what;
};
// The newspaper has to stay first: check_readability takes kProbes[0] as the newspaper's cover
// when it reads the prop's metadata.
constexpr Probe kProbes[] = {
    {"newspaper", "VisualShell/Cover", "the newspaper"},
    {"case", "VisualShell/Cover", "the case file cover"},
    {"medical", "VisualShell/Cover", "the medical note"},
    {"paper", "UpperSheet/PaperBody", "the upper practice sheet"},
};

// Tries the exact path first, then searches by the last name below the node named by the rest of
// the path: for "VisualShell/Cover" that is find_child("Cover") on "VisualShell". Null when the
// prop, the parent node or a mesh of that name is absent, so callers test the result.
MeshInstance3D* part_of(Room& world, const Probe& probe) {
  auto it = world.props.find(probe.prop);
  if (it == world.props.end()) return nullptr;
  if (auto* exact = it->second->get_node_as<MeshInstance3D>(probe.part)) return exact;
  const std::string path = probe.part;
  const size_t slash = path.rfind('/');
  Node* shell = it->second->get_node(path.substr(0, slash));
  return shell ? dynamic_cast<MeshInstance3D*>(shell->find_child(path.substr(slash + 1))) : nullptr;
}

// The window rectangle covered by the top face of a sheet, shrunk to its inner part so that
// the table around it stays out.
struct Area {
  // Corners in drawable pixels, both ends included when the pixels are walked.
  int x0, y0, x1, y1;
};

// Projects four points of the mesh's top face and takes their bounding rectangle in drawable
// pixels, the units in which the frames are indexed. The result holds for the camera as it stands
// now; after a turn it must be computed again. Empty when a point lies behind the camera, or when
// too little of the rectangle is inside the window.
std::optional<Area> screen_area(GameController& game, const App& app, const MeshInstance3D& mesh) {
  Camera3D& camera = game.camera();
  // The projection below is divided by the view size, so the camera must project into a viewport
  // of that same size.
  camera.viewport_size = glm::vec2(game.view_size());
  const Aabb box = mesh.local_aabb();
  const glm::mat4 model = mesh.global_transform();
  glm::vec2 lo(1e9f), hi(-1e9f);
  // Quarter and three-quarter points along both sides keep the middle half of the sheet each way,
  // a quarter of its face.
  for (float u : {0.25f, 0.75f})
    for (float w : {0.25f, 0.75f}) {
      // The full box height puts the point on the top face, in the mesh's own space before its
      // transform.
      const glm::vec3 local = box.position + glm::vec3(u * box.size.x, box.size.y, w * box.size.z);
      const glm::vec3 world = glm::vec3(model * glm::vec4(local, 1.0f));
      if (camera.is_position_behind(world)) return std::nullopt;
      // View pixels become a share of the view and then window units: x 320 in a view 640 wide is
      // 0.5, which is 640 in a window 1280 wide.
      const glm::vec2 p = camera.unproject_position(world) / glm::vec2(game.view_size()) *
                          glm::vec2(static_cast<float>(app.width()), static_cast<float>(app.height()));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  // The horizontal ratio of drawable to window size serves both axes.
  const float sx = static_cast<float>(app.drawable_width()) / static_cast<float>(app.width());
  const Area whole{static_cast<int>(lo.x * sx), static_cast<int>(lo.y * sx), static_cast<int>(hi.x * sx),
                   static_cast<int>(hi.y * sx)};
  // Only the part inside the window is probed, and only when most of the sheet is there.
  const Area a{std::max(whole.x0, 0), std::max(whole.y0, 0), std::min(whole.x1, app.drawable_width() - 1),
               std::min(whole.y1, app.drawable_height() - 1)};
  // Negative sides count as zero, so a rectangle wholly outside the window has no area rather than
  // a product of two negatives.
  const auto size = [](const Area& r) { return std::max(0, r.x1 - r.x0) * std::max(0, r.y1 - r.y0); };
  // At least half the rectangle must survive the clipping: of 40 by 20 pixels (800), a rest of 20
  // by 20 passes with 400 * 2 = 800, while 15 by 20 gives 600 and is refused.
  if (a.x1 - a.x0 < 3 || a.y1 - a.y0 < 2 || size(a) * 2 < size(whole)) return std::nullopt;
  return a;
}

// Brightness from 0 to 255 in integers, red, green and blue weighted 3, 6 and 1 out of 10.
// Coordinates outside the frame are clamped to its nearest edge pixel.
int luma_at(const Pixels& px, int x, int y) {
  x = std::clamp(x, 0, px.width - 1);
  y = std::clamp(y, 0, px.height - 1);
  const size_t i = (static_cast<size_t>(y) * px.width + x) * 4;
  return (px.rgba[i] * 3 + px.rgba[i + 1] * 6 + px.rgba[i + 2]) / 10;
}

// Print contrast of an area: the share of its pixels that are clearly darker than the paper
// (the brightest quarter of the area) – the ink of the print.
double ink_share(const Pixels& px, const Area& a) {
  std::vector<int> lumas;
  for (int y = a.y0; y <= a.y1; ++y)
    for (int x = a.x0; x <= a.x1; ++x) lumas.push_back(luma_at(px, x, y));
  if (lumas.empty()) return 0.0;
  std::sort(lumas.begin(), lumas.end());
  // The value three quarters up the sorted list stands for the paper, index 75 of 100 pixels, so a
  // few bright glints do not set it.
  const int paper = lumas[lumas.size() * 3 / 4];
  // With paper at 200 a pixel of 171 counts as ink and one of 172 does not. Measuring against the
  // area's own paper keeps the test independent of how brightly the table is lit.
  const auto ink = std::count_if(lumas.begin(), lumas.end(), [&](int l) { return l + 28 < paper; });
  return static_cast<double>(ink) / static_cast<double>(lumas.size());
}

// Pixels of an area that differ clearly between two frames.
double changed_share(const Pixels& a, const Pixels& b, const Area& area) {
  // Both frames are read at the same coordinates, so the share means something only if the camera
  // stood the same way in both. A brightness difference of 25 counts, 24 does not, and an area
  // without pixels gives 0.
  int changed = 0, total = 0;
  for (int y = area.y0; y <= area.y1; ++y)
    for (int x = area.x0; x <= area.x1; ++x, ++total) changed += std::abs(luma_at(a, x, y) - luma_at(b, x, y)) > 24;
  return total ? static_cast<double>(changed) / total : 0.0;
}

// Does nothing unless WORLD_CHECK_SHOTS is set; the pictures have no part in the verdict.
void write_shot(const Pixels& px, const char* name) {
  const char* dir = std::getenv("WORLD_CHECK_SHOTS");
  if (!dir) return;
  Image image;
  image.width = px.width;
  image.height = px.height;
  image.rgba = px.rgba;
  write_png(std::filesystem::path(dir) / name, image, nullptr);
}

// Rounds for the messages only, while the limits are tested on the full value: 0.0396 fails a
// limit of 0.04 and still prints as 0.040.
std::string fixed(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

struct GameRun {
  // Declared before the game, which is created on this app, so that the game is destroyed first.
  std::unique_ptr<App> app;
  std::unique_ptr<GameController> game;

  // False with a reason added when the window or the game cannot be created; after that the
  // members may be null and must not be used.
  bool open(const CheckContext& context, std::vector<std::string>* reasons) {
    AppOptions options = context.app;
    // Steps have to be of fixed length for the frame counts below to mean the same time on every
    // machine.
    if (options.fixed_dt <= 0) options.fixed_dt = 1.0 / 30.0;
    options.screenshot_path.clear();
    std::string error;
    app = App::open(options, &error);
    if (!app) {
      reasons->push_back("no window: " + error);
      return false;
    }
    // Removed before the game is created, so that a save left by an earlier run cannot reach this
    // one. A missing file is no error here.
    std::filesystem::remove(context.user_data_dir / "checkpoint.json");
    GameOptions game_options;
    game_options.new_game = true;
    game_options.headless_audio = true;
    game_options.roots = context.roots;
    game = GameController::create(*app, game_options, &error);
    if (!game) reasons->push_back("the game did not start: " + error);
    return game != nullptr;
  }
};

// The study as the player sees it at rest: camera reset, a few frames drawn, the window read.
Pixels study_frame(GameRun& run, GameDriver& drive) {
  // The reset comes before the steps, which give the view time to reach its place before the
  // window is read.
  run.game->_reset_view();
  drive.step(20);
  return run.app->read_pixels();
}

// The view turned as the player turns it, towards a point, and the frame once it has come to rest.
Pixels turned_to(GameRun& run, GameDriver& drive, glm::vec3 point) {
  // Works out the pitch and yaw that face the point and hands the game the difference from the
  // present angles. Yaw 0 looks along -z, and a point towards +x gives -90 degrees.
  Camera3D& camera = run.game->camera();
  const glm::vec3 off = point - camera.global_position();
  // The height is set against the horizontal distance: one unit down at one unit away is a pitch
  // of -45 degrees.
  const float pitch = glm::degrees(std::atan2(off.y, std::sqrt(off.x * off.x + off.z * off.z)));
  const float yaw = glm::degrees(std::atan2(-off.x, -off.z));
  const glm::vec3 now = camera.rotation_degrees();
  // The turn is passed as present minus wanted angle: from yaw 10 to yaw 25 it is -15.
  run.game->_turn_camera({now.y - yaw, now.x - pitch});
  drive.step(60);
  return run.app->read_pixels();
}

}  // namespace

// Runs in order through the printed sheets, the open newspaper and the newspaper after reading.
// Failures of single sheets are collected so that one run reports them all; a failure that leaves
// nothing to examine returns at once.
CheckResult check_readability(const CheckContext& context) {
  std::vector<std::string> reasons, examined;
  GameRun run;
  if (!run.open(context, &reasons)) return CheckResult::fail(reasons);
  GameDriver drive(*run.app, *run.game);
  // The calls depend on their order, and the first that fails stops the rest; the driver's own
  // errors are added to explain where it stuck.
  if (!drive.settle() || !drive.play_step("P01") || !drive.play_step("P02")) {
    reasons.push_back("the game did not reach the newspaper's step");
    for (const auto& e : drive.errors()) reasons.push_back(e);
    return CheckResult::fail(reasons);
  }
  Room& world = run.game->world();
  if (world.scene_id != "S00") return CheckResult::fail({"after P02 the game is not in the study but " + world.scene_id});

  // 1. Every document on the table shows its print.
  const Pixels before = study_frame(run, drive);
  write_shot(before, "readability_unread.png");
  std::optional<Area> newspaper_area;
  for (const Probe& probe : kProbes) {
    MeshInstance3D* mesh = part_of(world, probe);
    if (!mesh || !mesh->is_visible_in_tree()) {
      reasons.push_back(std::string(probe.what) + " is not on the table");
      continue;
    }
    std::optional<Area> area = screen_area(*run.game, *run.app, *mesh);
    // Sheets visible at rest share the one reference frame; it is replaced only when the view has
    // to turn.
    Pixels frame = before;
    std::string turned;
    if (!area) {
      // The study view leaves this sheet at the window's edge: the player turns to it.
      frame = turned_to(run, drive, mesh->global_position());
      area = screen_area(*run.game, *run.app, *mesh);
      turned = " with the view turned to it";
    }
    if (!area) {
      reasons.push_back(std::string(probe.what) + " cannot be brought into view to read its print");
      // Puts the view back, because the next sheet is first located with the resting camera and
      // measured in the resting frame.
      study_frame(run, drive);
      continue;
    }
    // Kept only when found in the resting view: these coordinates are used again on later resting
    // frames, and a rectangle from a turned view would cover something else there.
    if (std::string(probe.prop) == "newspaper" && turned.empty()) newspaper_area = area;
    const double ink = ink_share(frame, *area);
    if (!turned.empty()) study_frame(run, drive);
    const std::string where = turned + " at (" + std::to_string(area->x0) + ", " + std::to_string(area->y0) + ")-(" +
                              std::to_string(area->x1) + ", " + std::to_string(area->y1) + ")";
    // Print must cover at least 4 percent: 80 pixels of an area of 2000.
    if (ink < 0.04)
      reasons.push_back(std::string(probe.what) + " shows no print: ink on " + fixed(ink) + " of its area" + where);
    else
      examined.push_back(std::string(probe.what) + " shows its print: ink on " + fixed(ink) + " of its area" + where);
  }
  if (!newspaper_area) reasons.push_back("the newspaper is not in view of the study camera");
  // A missing cover needs no reason here, since the loop above has already reported it.
  MeshInstance3D* cover = part_of(world, kProbes[0]);
  if (cover && cover->meta("document_prop_clarity_v2").as_string() != "newspaper-cover")
    reasons.push_back("before it is read the newspaper shows \"" + cover->meta("document_prop_clarity_v2").as_string() +
                      "\", not its front page");

  // 2. Reading the newspaper turns the prop to its report at once.
  run.game->_interact("newspaper");
  drive.step(1);
  // Returns at once, because everything after this compares the prop with an open or read
  // newspaper.
  if (!run.game->document_shown() || run.game->active_document_id() != "newspaper") {
    reasons.push_back("picking the newspaper did not open it in the reader");
    return CheckResult::fail(reasons);
  }
  // While the reader is open, before anything rebuilds the room, the prop on the table has
  // already turned: the window without the interface shows the report on it.
  MeshInstance3D* open_cover = part_of(world, kProbes[0]);
  const std::string at_once = open_cover ? open_cover->meta("document_prop_clarity_v2").as_string() : std::string();
  if (at_once != "newspaper-content")
    reasons.push_back("while the newspaper is open the prop on the table still shows \"" + at_once + "\"");
  // The interface is hidden for one drawn frame and then restored. Each change needs its own step,
  // as the window shows it only after the next frame is drawn.
  CanvasLayer& interface = *run.game->hud().ui_layer;
  interface.visible = false;
  drive.step(1);
  const Pixels open_world = run.app->read_pixels();
  interface.visible = true;
  drive.step(1);
  write_shot(open_world, "readability_open.png");
  if (newspaper_area) {
    // At least 5 percent of the pixels must differ clearly, so a metadata change that does not
    // reach the drawn prop still fails.
    const double changed = changed_share(before, open_world, *newspaper_area);
    if (changed < 0.05)
      reasons.push_back("while the newspaper is open the prop on the table looks as before: " + fixed(changed) +
                        " of its pixels changed");
    else
      examined.push_back("the prop on the table turned to the report the moment the newspaper opened: " +
                         fixed(changed) + " of its pixels changed");
  }
  drive.settle();
  run.game->_close_document();
  drive.settle();
  // Resets the view before reading the window, so that the newspaper's stored rectangle fits this
  // frame too.
  const Pixels after = study_frame(run, drive);
  write_shot(after, "readability_read.png");
  // Looked up again instead of reusing the earlier pointer, which may be stale if the room was
  // rebuilt in the meantime.
  cover = part_of(world, kProbes[0]);
  const std::string print = cover ? cover->meta("document_prop_clarity_v2").as_string() : std::string();
  if (print != "newspaper-content") reasons.push_back("after reading, the newspaper prop carries \"" + print + "\"");
  if (newspaper_area && cover) {
    const double changed = changed_share(before, after, *newspaper_area);
    const double ink = ink_share(after, *newspaper_area);
    // Change is tested before ink: an unchanged front page also has ink and would otherwise pass
    // as the report.
    if (changed < 0.05)
      reasons.push_back("after reading, the newspaper looks as before: " + fixed(changed) + " of its pixels changed");
    else if (ink < 0.04)
      reasons.push_back("after reading, the newspaper shows no print: ink on " + fixed(ink));
    else
      examined.push_back("after reading, the newspaper shows its report: " + fixed(changed) +
                         " of its pixels changed, ink on " + fixed(ink));
  }
  return reasons.empty() ? CheckResult::pass(examined) : CheckResult::fail(reasons);
}

}  // namespace yt::game::verify
