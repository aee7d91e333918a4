/*
 * Paints the photo on one surface in three stages: the pier scene, the five figures, then the
 * print finish. Each stage works on the pixels the last one left, so their order matters. The head
 * boxes from photo_people drive the placement: a figure is scaled and shifted until its head, from
 * hair top to chin, fills its box's height.
 */
#include "tools/figures/group_photo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/figures/figure_painter.h"
#include "tools/figures/friends.h"

namespace yt::figures {

// The order is a contract: paint_group_photo picks boxes by index, so moving a row here means
// changing the slot numbers there.
std::vector<PhotoPerson> photo_people() {
  return {{"唐若衡", {228, 92, 195, 250}},
          {"韩暮", {512, 180, 157, 230}},
          {"韩屿", {772, 190, 166, 235}},
          {"郑绮", {1056, 174, 156, 231}},
          {"苏晴", {1308, 155, 211, 247}}};
}

namespace {

void paint_background(cairo_t* cr) {
  // An evening on the island pier: pale sky, the sea and the far shore behind the five.
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 600);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.60, 0.69, 0.74);
  cairo_pattern_add_color_stop_rgb(sky, 0.7, 0.86, 0.80, 0.70);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.93, 0.83, 0.67);
  cairo_rectangle(cr, 0, 0, kPhotoWidth, 600);
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);
  // Far shore: a low ridge with a few soft bumps.
  cairo_move_to(cr, 0, 600);
  for (int x = 0; x <= kPhotoWidth; x += 40) {
    // The two waves together shift y by at most 38, so the ridge stays between 522 and 598, above
    // the closing line at 600.
    const double y = 560 - 26 * std::sin(x * 0.004 + 0.6) - 12 * std::sin(x * 0.013);
    cairo_line_to(cr, x, y);
  }
  cairo_line_to(cr, kPhotoWidth, 600);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0.49, 0.55, 0.53);
  cairo_fill(cr);
  cairo_pattern_t* sea = cairo_pattern_create_linear(0, 600, 0, kPhotoHeight);
  cairo_pattern_add_color_stop_rgb(sea, 0, 0.45, 0.57, 0.60);
  cairo_pattern_add_color_stop_rgb(sea, 1, 0.30, 0.40, 0.44);
  // Starts two pixels above the sky's lower edge so the joint at 600 is covered. With the sky
  // rectangle this leaves the whole canvas opaque, which finish_print relies on.
  cairo_rectangle(cr, 0, 598, kPhotoWidth, kPhotoHeight - 598);
  cairo_set_source(cr, sea);
  cairo_fill(cr);
  cairo_pattern_destroy(sea);
  // Light on the water.
  cairo_set_source_rgba(cr, 0.92, 0.86, 0.72, 0.35);
  for (int i = 0; i < 14; ++i) {
    const double y = 620 + i * 26 + (i % 3) * 5;
    // The remainder scatters the streaks without a random source: i = 4 gives 1588 mod 1250 = 338,
    // so x = 478. The furthest right edge stays below 1570.
    const double x = 140 + std::fmod(i * 397.0, 1250.0);
    cairo_rectangle(cr, x, y, 90 + (i % 4) * 30, 3);
  }
  cairo_fill(cr);
  // The pier rail behind them.
  cairo_set_source_rgb(cr, 0.36, 0.33, 0.30);
  cairo_rectangle(cr, 0, 742, kPhotoWidth, 12);
  cairo_fill(cr);
  for (int x = 30; x < kPhotoWidth; x += 150) {
    // The posts run to y = 1142, past the bottom of the canvas, where cairo clips them.
    cairo_rectangle(cr, x, 742, 14, 400);
  }
  cairo_fill(cr);
}

// A printed photo: warm cast, darker corners, a fine grain and a cream border.
void finish_print(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // A fixed seed and a fixed pixel order give the same grain on each run.
  std::uint32_t seed = 0x9e3779b9u;
  const double cx = kPhotoWidth / 2.0, cy = kPhotoHeight / 2.0;
  const double max_r = std::hypot(cx, cy);
  for (int y = 0; y < kPhotoHeight; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < kPhotoWidth; ++x) {
      seed = seed * 1664525u + 1013904223u;
      // Takes the top byte because the low bits of such a generator repeat quickly. The result
      // lies between -0.025 and 0.025.
      const double grain = ((seed >> 24) / 255.0 - 0.5) * 0.05;
      const double r = std::hypot(x - cx, y - cy) / max_r;
      // The cube keeps the middle bright: 1.0 at the centre, 0.965 halfway out, 0.72 in the
      // corners.
      const double vignette = 1.0 - 0.28 * r * r * r;
      const std::uint32_t p = row[x];
      // ARGB32 holds premultiplied colour, but the background is opaque, so the channels can be
      // read as they are.
      double c[3] = {((p >> 16) & 255) / 255.0, ((p >> 8) & 255) / 255.0, (p & 255) / 255.0};
      const double warm[3] = {1.0, 0.95, 0.85};
      for (int i = 0; i < 3; ++i) {
        // The cast multiplies red, green and blue by 1.0, 0.99 and 0.97, and the 0.03 lifts black
        // to about 8 of 255 at the centre. Bright pixels can pass 1.0, hence the clamp before
        // packing.
        double v = (c[i] * (0.8 + 0.2 * warm[i]) + 0.03) * vignette + grain;
        c[i] = std::clamp(v, 0.0, 1.0);
      }
      row[x] = 0xff000000u | (static_cast<std::uint32_t>(c[0] * 255 + 0.5) << 16) |
               (static_cast<std::uint32_t>(c[1] * 255 + 0.5) << 8) | static_cast<std::uint32_t>(c[2] * 255 + 0.5);
    }
  }
  // Tells cairo the pixels changed behind its back before it draws the border.
  cairo_surface_mark_dirty(surface);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.93, 0.90, 0.83);
  // The stroke is centred on the canvas edge, so half is clipped and 18 pixels show. Drawn last,
  // the border gets no grain or vignette.
  cairo_set_line_width(cr, 36);
  cairo_rectangle(cr, 0, 0, kPhotoWidth, kPhotoHeight);
  cairo_stroke(cr);
  cairo_destroy(cr);
}

}  // namespace

cairo_surface_t* paint_group_photo() {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kPhotoWidth, kPhotoHeight);
  cairo_t* cr = cairo_create(surface);
  paint_background(cr);

  struct Standing {
    Look look;
    double turn;
    int slot;  // index into photo_people()
  };
  const auto people = photo_people();
  // Back to front: the three in the middle first, the two at the ends overlap them a little.
  const Standing order[] = {{han_yu(Era::Island), 0.0, 2}, {han_mu(Era::Island), 0.12, 1},
                            {zheng_qi(Era::Island), -0.12, 3}, {tang_ruoheng(Era::Island), 0.2, 0},
                            {su_qing(Era::Island), -0.2, 4}};
  for (const Standing& s : order) {
    Pose pose;
    pose.body = Body::Standing;
    pose.hands = Hands::Sides;
    pose.turn = s.turn;
    pose.mouth = Mouth::Smile;
    const auto& head = people[s.slot].head;
    // Body size relative to a height of 1.72 m. The chin offset below grows with it: at 1.77 m it
    // is 0.121 * 1.029 * 1.15, about 0.143 m under the face centre.
    const double u = s.look.height / 1.72;
    const double top = figure_top(s.look, pose);
    const Point face = face_centre(s.look, pose);
    const double span = top - (face.y - 0.121 * u * kHeadScale);  // hair top to chin
    // Pixels per metre, from the box height alone; the box width serves just to centre the face. A
    // 0.25 m span in a 235 pixel box would give 940.
    const double scale = head[3] / span;
    const double origin_x = head[0] + head[2] / 2.0 - face.x * scale;
    // Chosen so that figure height top lands on the box's upper edge: origin_y - top * scale =
    // head[1].
    const double origin_y = head[1] + top * scale;
    cairo_save(cr);
    cairo_translate(cr, origin_x, origin_y);
    // The negative factor turns figure space's upward y into the image's downward y.
    cairo_scale(cr, scale, -scale);
    paint_figure(cr, s.look, pose);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  finish_print(surface);
  return surface;
}

}  // namespace yt::figures
