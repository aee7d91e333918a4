/*
 * Probes rendered frames of scene S00 at chosen pixels and turns the counts into a verdict. Both
 * checks open their own WorldRun, build the scene, place the study camera and draw; points of the
 * world are then projected through that same camera to find which pixels to sample. Faults gather
 * in `reasons` and findings in `examined`, so one run reports several faults at once; only a
 * failed open returns early. The verdict is a pass when `reasons` stays empty.
 */
#include "game/verify/world_checks.h"

#include "game/verify/world_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <glm/geometric.hpp>

#include "engine/core/resources.h"
#include "engine/render/gl_renderer.h"
#include "engine/scene/offscreen_view.h"
#include "engine/scene/sprite3d.h"
#include "game/world/pixel_glyphs.h"
#include "game/world/study_visual.h"
#include "game/world/world.h"

namespace yt::game::verify {
namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
  // Integer brightness; the weights add up to 10, so white stays 255.
  int luma() const { return (r * 3 + g * 6 + b) / 10; }
};

// Coordinates outside the image read the nearest edge pixel, so callers may pass projected points
// that fall off screen. The image must not be empty, since the clamp needs an upper bound of at
// least 0.
Rgb pixel(const Image& img, int x, int y) {
  x = std::clamp(x, 0, img.width - 1);
  y = std::clamp(y, 0, img.height - 1);
  const size_t i = (static_cast<size_t>(y) * img.width + x) * 4;
  return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]};
}


// How many pixels of a square patch differ clearly between two renders.
int changed_pixels(const Image& a, const Image& b, glm::vec2 centre, int half) {
  int changed = 0;
  for (int dy = -half; dy <= half; ++dy)
    for (int dx = -half; dx <= half; ++dx) {
      const Rgb p = pixel(a, static_cast<int>(centre.x) + dx, static_cast<int>(centre.y) + dy);
      const Rgb q = pixel(b, static_cast<int>(centre.x) + dx, static_cast<int>(centre.y) + dy);
      // The comparison adds 0 or 1. Channel differences of 13, 13 and 14 sum to 40 and do not
      // count; 15, 15 and 15 do.
      changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 40;
    }
  return changed;
}

// Samples every second column and row, so the result is roughly a quarter of the magenta area in
// pixels.
int magenta_pixels(const Image& img) {
  int n = 0;
  for (int y = 0; y < img.height; y += 2)
    for (int x = 0; x < img.width; x += 2) {
      const Rgb p = pixel(img, x, y);
      n += p.r > 200 && p.b > 200 && p.g < 60;
    }
  return n;
}

std::string rgb_text(Rgb c) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "(%d, %d, %d)", c.r, c.g, c.b);
  return buf;
}

}  // namespace

CheckResult check_face(const CheckContext& context) {
  std::vector<std::string> reasons, examined;
  WorldRun run;
  if (!run.open(context, &reasons)) return CheckResult::fail(reasons);
  run.world->build("S00", {{"zheng_arrived", true}}, "P06");
  run.study_camera();
  const Image shown = run.draw();
  if (int m = magenta_pixels(shown); m > 0) reasons.push_back(std::to_string(m) + " pixels of missing textures");
  for (const char* who : {"韩暮", "郑绮"}) {
    auto it = run.world->actors.find(who);
    if (it == run.world->actors.end()) {
      reasons.push_back(std::string(who) + " is not an actor of the study");
      continue;
    }
    const auto head = run.world->speech_bounds(who);
    auto* quad = dynamic_cast<Sprite3D*>(it->second->find_child("SeatedVisual"));
    if (head.size() != 4 || !quad) {
      reasons.push_back(std::string(who) + " has no painted figure");
      continue;
    }
    const glm::vec3 centre = (head[0] + head[1] + head[2] + head[3]) * 0.25f;
    // With w = 0 the transform turns the quad's +Z axis without adding its position.
    glm::vec3 normal = glm::vec3(quad->global_transform() * glm::vec4(0, 0, 1, 0));
    glm::vec3 to_eye = StudyVisual::EYE - quad->global_position();
    // Heights are dropped, so only the turn about the vertical axis is judged. The 0.99 limit
    // allows about 8 degrees, and a figure seen from behind gives a negative dot product.
    normal.y = to_eye.y = 0;
    const float facing = glm::dot(glm::normalize(normal), glm::normalize(to_eye));
    if (facing < 0.99f) reasons.push_back(std::string(who) + " does not face the player: " + std::to_string(facing));
    // Only this figure is hidden, and it is shown again before the next pass, so each difference
    // from `shown` belongs to one person.
    it->second->hide();
    const Image hidden = run.draw();
    it->second->show();
    const glm::vec2 at = run.project(centre);
    const int changed = changed_pixels(shown, hidden, at, 6);
    // Half-width 6 makes a patch of 13 by 13 = 169 pixels; 85 is just over half of them.
    if (changed < 85)
      reasons.push_back(std::string(who) + "'s face is not drawn at its head bounds: " + std::to_string(changed) +
                        " of 169 pixels change when the figure is hidden");
    else
      examined.push_back(std::string(who) + ": painted face at (" + std::to_string(int(at.x)) + ", " +
                         std::to_string(int(at.y)) + "), facing the player (" + std::to_string(facing) + ")");
  }
  return reasons.empty() ? CheckResult::pass(examined) : CheckResult::fail(reasons);
}

CheckResult check_background(const CheckContext& context) {
  std::vector<std::string> reasons, examined;
  WorldRun run;
  if (!run.open(context, &reasons)) return CheckResult::fail(reasons);
  run.world->build("S00", {}, "P01");
  run.study_camera();
  const Image front = run.draw();
  if (int m = magenta_pixels(front); m > 0) reasons.push_back(std::to_string(m) + " pixels of missing textures");
  const Rgb clear{0x17, 0x20, 0x2a};
  int bare = 0;
  for (int y = 0; y < front.height; y += 8)
    for (int x = 0; x < front.width; x += 8) {
      const Rgb p = pixel(front, x, y);
      // A difference below 4 summed over the channels still counts as background, which absorbs
      // small rounding; a single such sample fails the check.
      bare += std::abs(p.r - clear.r) + std::abs(p.g - clear.g) + std::abs(p.b - clear.b) < 4;
    }
  if (bare > 0)
    reasons.push_back(std::to_string(bare) + " sampled pixels show the bare background instead of the room");
  else
    examined.push_back("the study view is closed by walls, shelf and door: no bare background");

  // Turn to the window on the left wall: the night outside shows through the glass.
  run.camera->look_at({-3.7f, 2.0f, -0.8f});
  // The projections below use the camera as turned here, so it must not move again before they are
  // done.
  const Image left = run.draw();
  const glm::vec3 window(-3.66f, 2.45f, -1.35f);  // the middle of the upper back pane
  if (const char* dir = std::getenv("WORLD_CHECK_SHOTS")) write_png(std::string(dir) + "/background.png", left, nullptr);
  const Rgb sky = pixel(left, static_cast<int>(run.project(window).x), static_cast<int>(run.project(window).y));
  // Blue must exceed red and the brightness stay low: (20, 30, 60) has luma 30 and passes.
  if (!(sky.b > sky.r && sky.luma() < 110))
    reasons.push_back("the window does not show a night sky: " + rgb_text(sky));
  else
    examined.push_back("the window shows the night sky " + rgb_text(sky));
  // Lit windows of the town, counted inside the glass only (the lamps are warm too).
  glm::vec2 lo(1e9f), hi(-1e9f);
  // The box around the four projected corners; the extreme starting values give way to the first
  // corner.
  for (float y : {1.12f, 2.88f})
    for (float z : {-1.82f, 0.22f}) {
      const glm::vec2 p = run.project({-3.66f, y, z});
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  int lit = 0;
  // Limits the box to the frame, as pixel() would otherwise count edge pixels repeatedly.
  for (int y = std::max(0, int(lo.y)); y < std::min(left.height, int(hi.y)); y += 2)
    for (int x = std::max(0, int(lo.x)); x < std::min(left.width, int(hi.x)); x += 2) {
      const Rgb p = pixel(left, x, y);
      // Warm and bright: (200, 150, 100) counts, while (180, 150, 130) fails because red leads
      // blue by only 50.
      lit += p.r > 170 && p.g > 130 && p.b < 140 && p.r > p.b + 60;
    }
  if (lit == 0)
    reasons.push_back("no lit window of the town outside is seen through the glass");
  else
    examined.push_back(std::to_string(lit) + " sampled pixels of lit windows outside");
  return reasons.empty() ? CheckResult::pass(examined) : CheckResult::fail(reasons);
}

}  // namespace yt::game::verify
