// figures: paints the friends' figure images, the held-prop portraits, the group photo and the
// playing card textures, and
// writes the character index, the silhouette bands and the speaking-mouth frame index.
//
//   figures GEN_ROOT
#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tools/figures/card_faces.h"
#include "tools/figures/figure_catalogue.h"
#include "tools/figures/figure_painter.h"
#include "tools/figures/group_photo.h"
#include "tools/figures/silhouette_bands.h"
#include "tools/figures/surface_textures.h"

namespace fs = std::filesystem;
using nlohmann::ordered_json;
using namespace yt::figures;

namespace {

// An error from making the directory is not reported by itself; it shows up when the file fails to
// open.
bool write_text(const fs::path& path, const std::string& text) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closed before the test so that a failed final flush also counts as an error.
  out.close();
  if (!out) {
    std::fprintf(stderr, "figures: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

// Leaves the surface alive whether or not the write succeeds; the caller destroys it.
bool write_png(cairo_surface_t* surface, const fs::path& path) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "figures: cannot write %s: %s\n", path.c_str(), cairo_status_to_string(status));
    return false;
  }
  return true;
}

// Copies the alpha bytes into rows packed at exactly width bytes, dropping any stride padding, so
// pixel (x, y) is at y * width + x and the result outlives the surface.
AlphaImage alpha_of(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  AlphaImage a;
  a.width = cairo_image_surface_get_width(surface);
  a.height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  a.alpha.resize(static_cast<size_t>(a.width) * a.height);
  for (int y = 0; y < a.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < a.width; ++x) a.alpha[static_cast<size_t>(y) * a.width + x] = row[x] >> 24;
  }
  return a;
}

// Returns a new surface that the caller destroys. The contact pixel becomes the origin of figure
// space and y is flipped. The mouth argument replaces the one in the image's pose, so the frames
// of one image differ in nothing else passed to the painter.
cairo_surface_t* paint_image(const FigureImage& image, Mouth mouth) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
  cairo_t* cr = cairo_create(surface);
  cairo_translate(cr, image.contact.x, image.contact.y);
  cairo_scale(cr, image.px_per_metre, -image.px_per_metre);
  Pose pose = image.pose;
  pose.mouth = mouth;
  paint_figure(cr, image.look, pose);
  cairo_destroy(cr);
  return surface;
}

struct Painted {
  AlphaImage alpha;  // of the closed-mouth frame
  bool ok = false;
};

ordered_json bands_json(const AlphaImage& alpha) {
  const auto bounds = opaque_bounds(alpha);
  const int figure_rows = bounds ? bounds->bottom - bounds->top : alpha.height;
  // Aims for about 36 bands over the figure's height, each at least 6 rows: 900 rows give bands of
  // 25, while 100 rows would give 2 and are raised to 6. An image with no opaque bounds uses its
  // full height.
  const int rows_per_band = std::max(6, figure_rows / 36);
  ordered_json rows = ordered_json::array();
  for (const PixelBox& b : silhouette_bands(alpha, rows_per_band)) rows.push_back({b.top, b.bottom, b.left, b.right});
  return ordered_json{{"bands", rows}};
}

// A fixed region wins outright. Otherwise this is the union of the opaque bounds of the entry's
// image and those in region_also, so one crop fits them all. The size used for clipping comes from
// the last path, so the images must share one canvas size. A path with no closed-mouth result
// makes at() throw.
std::array<int, 4> region_of(const IndexEntry& e, const std::map<std::string, Painted>& painted) {
  if (e.fixed_region) return *e.fixed_region;
  std::vector<std::string> paths{e.image};
  paths.insert(paths.end(), e.region_also.begin(), e.region_also.end());
  std::optional<PixelBox> box;
  int width = 0, height = 0;
  for (const auto& path : paths) {
    const auto& alpha = painted.at(path).alpha;
    width = alpha.width;
    height = alpha.height;
    const auto b = opaque_bounds(alpha);
    if (!b) continue;
    if (!box) box = b;
    else {
      box->top = std::min(box->top, b->top);
      box->bottom = std::max(box->bottom, b->bottom);
      box->left = std::min(box->left, b->left);
      box->right = std::max(box->right, b->right);
    }
  }
  // Nothing opaque in any of the images: fall back to the whole canvas.
  if (!box) return {0, 0, width, height};
  // A couple of pixels of air so the cut-out edge never touches the quad's border.
  const int left = std::max(0, box->left - 2), top = std::max(0, box->top - 2);
  // Right and bottom are exclusive, so a box from 10 to 50 becomes 8 to 52 with width 44. The
  // limits keep the margin inside the canvas.
  const int right = std::min(width, box->right + 2), bottom = std::min(height, box->bottom + 2);
  return {left, top, right - left, bottom - top};
}

ordered_json entry_json(const IndexEntry& e, const FigureImage& image, const std::map<std::string, Painted>& painted) {
  ordered_json j;
  // Present entries are looked up by group and pose key in the index, so they carry no id.
  if (e.section != IndexEntry::Section::Present) j["id"] = e.id;
  j["path"] = e.image;
  const auto r = region_of(e, painted);
  j["region"] = {r[0], r[1], r[2], r[3]};
  j["contact_pixel"] = {image.contact.x, image.contact.y};
  j["pixel_size"] = e.pixel_size;
  j["pose"] = e.pose;
  if (e.contact_shift) j["contact_shift"] = {(*e.contact_shift)[0], (*e.contact_shift)[1], (*e.contact_shift)[2]};
  if (e.section == IndexEntry::Section::Memory) j["has_drawn_controller"] = e.drawn_controller;
  if (e.drawn_controller) {
    // Applies paint_image's mapping by hand, with y subtracted for the flip: contact y 800, held y
    // 0.5 m and 400 pixels per metre give 600. Change the two together.
    const Point held = held_point(image.look, image.pose);
    j["controller_pixel"] = {std::round(image.contact.x + held.x * image.px_per_metre),
                             std::round(image.contact.y - held.y * image.px_per_metre)};
  }
  return j;
}

bool is_held_portrait(const std::string& path) { return path.rfind("/closed.png") != std::string::npos; }

// The room textures as opaque RGB images, and their mean luminance for the surface shaders.
bool write_surface_textures(const fs::path& root) {
  ordered_json metrics = ordered_json::object();
  for (const SurfaceTexture& t : paint_surface_textures()) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, t.size, t.size);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < t.size; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<size_t>(y) * stride);
      for (int x = 0; x < t.size; ++x) {
        // The source is packed at three bytes a pixel with no row padding: x = 5, y = 2 at size
        // 512 starts at byte 3087.
        const std::uint8_t* p = &t.rgb[(static_cast<size_t>(y) * t.size + x) * 3];
        row[x] = 0xff000000u | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
      }
    }
    cairo_surface_mark_dirty(surface);
    const bool ok = write_png(surface, root / ("assets/surface_textures_v1/textures/" + t.name + ".png"));
    cairo_surface_destroy(surface);
    // Stops at the first failed texture, so the metrics file is written only after all the
    // textures are.
    if (!ok) return false;
    metrics[t.name] = {{"mean_luma_linear", t.mean_luma_linear}, {"mean_luma_srgb", t.mean_luma_srgb}};
  }
  return write_text(root / "assets/surface_textures_v1/texture-metrics.json", metrics.dump(2) + "\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: figures GEN_ROOT\n");
    return 2;
  }
  const fs::path root = argv[1];
  // The jobs keep pointers into catalogue.images, so the catalogue must stay alive and unchanged
  // until the threads are joined.
  const Catalogue catalogue = build_catalogue();

  // Paint every frame on a few threads: each job owns its surface, nothing else is shared but
  // the result table.
  struct Job {
    const FigureImage* image;
    Mouth mouth;
    std::string path;
  };
  std::vector<Job> jobs;
  for (const auto& image : catalogue.images) {
    // Each image gets a closed-mouth job, which is what lets the later steps look up its path in
    // painted.
    jobs.push_back({&image, Mouth::Closed, image.path});
    if (image.speaking_frames) {
      jobs.push_back({&image, Mouth::Half, image.half_path()});
      jobs.push_back({&image, Mouth::Open, image.open_path()});
    }
  }
  std::map<std::string, Painted> painted;
  std::mutex lock;
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  auto worker = [&] {
    // The fetch-and-add hands each index to one worker. The extra index, jobs.size(), stands for
    // the cards, textures and photo: with 10 jobs, 0 to 9 are frames, 10 is that batch, and 11 or
    // more ends a worker.
    for (size_t i = next++; i < jobs.size() + 1; i = next++) {
      if (i == jobs.size()) {
        for (const auto& code : card_codes()) {
          cairo_surface_t* card = paint_card(code);
          if (!write_png(card, root / ("assets/playing_card_faces_v1/textures/" + code + ".png"))) failed = true;
          cairo_surface_destroy(card);
        }
        if (!write_surface_textures(root)) failed = true;
        cairo_surface_t* photo = paint_group_photo();
        for (const char* path : {"assets/documents/five-friends.png", "assets/study_visual/documents/five-friends.png"})
          if (!write_png(photo, root / path)) failed = true;
        cairo_surface_destroy(photo);
        continue;
      }
      const Job& job = jobs[i];
      cairo_surface_t* surface = paint_image(*job.image, job.mouth);
      const bool ok = write_png(surface, root / job.path);
      // A failed write doesn't stop the other jobs; main checks the flag after the join and exits
      // with 1 before writing any index.
      if (!ok) failed = true;
      if (job.mouth == Mouth::Closed) {
        // The pixel scan runs before the lock is taken, so workers wait on each other just for the
        // map insertion. Half and open frames are written but not measured.
        Painted p{alpha_of(surface), ok};
        std::lock_guard<std::mutex> guard(lock);
        painted[job.path] = std::move(p);
      }
      cairo_surface_destroy(surface);
    }
  };
  // hardware_concurrency may return 0 when the count is unknown; the clamp still gives one thread.
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
  // After the join painted has no more writers, so the code below reads it without the lock.
  for (auto& t : pool) t.join();
  if (failed) return 1;

  // Character index.
  ordered_json index = {{"present", ordered_json::object()},
                        {"memories", ordered_json::object()},
                        {"memory_actions", ordered_json::object()}};
  for (const IndexEntry& e : catalogue.entries) {
    const FigureImage* image = catalogue.find(e.image);
    // Checked before entry_json, which dereferences the image and looks its path up in painted.
    if (!image) {
      std::fprintf(stderr, "figures: index entry %s names no image %s\n", e.id.c_str(), e.image.c_str());
      return 1;
    }
    const ordered_json j = entry_json(e, *image, painted);
    switch (e.section) {
      // Present and action entries are assigned by key, so a duplicate replaces the earlier one.
      // Memory entries are appended, which makes a group's array on first use and keeps catalogue
      // order.
      case IndexEntry::Section::Present: index["present"][e.group][e.pose_key] = j; break;
      case IndexEntry::Section::Memory: index["memories"][e.group].push_back(j); break;
      case IndexEntry::Section::Action: index["memory_actions"][e.group] = j; break;
    }
  }

  // Silhouettes: the ordinary figures in the data table, each held portrait in its own file.
  ordered_json silhouettes = {{"sources", ordered_json::object()}};
  ordered_json cup = {{"sources", ordered_json::object()}};
  ordered_json card = {{"sources", ordered_json::object()}};
  ordered_json mouths = ordered_json::object();
  for (const auto& image : catalogue.images) {
    const ordered_json bands = bands_json(painted.at(image.path).alpha);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    if (image.path.rfind("assets/su_cup_hold_v1/", 0) == 0) cup["sources"][image.path] = bands;
    else if (image.path.rfind("assets/su_card_hold_v1/", 0) == 0) card["sources"][image.path] = bands;
    else silhouettes["sources"][image.path] = bands;
    // Held portraits are kept out of the mouth index even when they have speaking frames; those
    // frames are still painted above.
    if (image.speaking_frames && !is_held_portrait(image.path)) mouths[image.path] = {image.half_path(), image.open_path()};
  }

  bool ok = write_text(root / "data/character-index.json", index.dump(2) + "\n");
  // write_text stands before && ok so that each file is still attempted after an earlier one
  // failed, while the failure carries through to the exit code.
  ok = write_text(root / "data/actor-silhouettes.json", silhouettes.dump(1) + "\n") && ok;
  ok = write_text(root / "assets/su_cup_hold_v1/silhouette.json", cup.dump(1) + "\n") && ok;
  ok = write_text(root / "assets/su_card_hold_v1/silhouette.json", card.dump(1) + "\n") && ok;
  ok = write_text(root / "assets/speaking_mouth_v1/index.json", mouths.dump(2) + "\n") && ok;
  return ok ? 0 : 1;
}
