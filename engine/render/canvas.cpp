/*
 * Collects flat 2D shapes as triangles in one vertex list, cut into batches that share clip,
 * material and texture. A drawing call picks its batch through batch_for(), appends vertices and
 * raises that batch's count, so each batch is an unbroken run from its first vertex. Clip and
 * material are remembered and apply to the shapes added after they are set. Filled polygons get
 * their triangles from triangulate_polygon().
 */
#include "engine/render/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture.h"

namespace yt {

// Red lands in the lowest byte and alpha in the highest, each clamped and rounded: opaque red
// packs to 0xFF0000FF.
std::uint32_t pack_color(const Color& c) {
  auto byte = [](float v) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

// The mode is rounded to the nearest integer, and anything but 0, 2 or 3 counts as 1: 2.0 gives 1
// << 2 = 4, while 7.0 gives 2.
std::uint8_t canvas_mode_bit(float mode) {
  const int m = static_cast<int>(std::floor(mode + 0.5f));
  const int shown = (m == 0 || m == 2 || m == 3) ? m : 1;
  return static_cast<std::uint8_t>(1u << shown);
}

void CanvasList::clear() {
  vertices_.clear();
  batches_.clear();
  clip_.reset();
  material_ = nullptr;
}

void CanvasList::set_clip(std::optional<Rect2> clip) { clip_ = clip; }
void CanvasList::set_material(const CanvasMaterial* material) { material_ = material; }

// Only the last batch can grow: reaching further back would change the drawing order and break the
// unbroken vertex runs. An untextured shape joins it whatever its texture, as long as clip and
// material match. The returned reference holds only until another batch is added.
CanvasBatch& CanvasList::batch_for(bool textured, CanvasTexture texture, CanvasFilter filter) {
  if (!batches_.empty()) {
    CanvasBatch& b = batches_.back();
    const bool same_state = b.clip == clip_ && b.material == material_;
    if (same_state) {
      if (!textured) return b;
      // The shapes so far were added without a texture, so the batch can still take one on. A
      // rect, texture A and another rect thus share one batch; texture B then opens a second.
      if (!b.textured) {
        b.textured = true;
        b.texture = texture;
        b.filter = filter;
        return b;
      }
      if (b.texture == texture && b.filter == filter) return b;
    }
  }
  CanvasBatch nb;
  nb.texture = textured ? texture : CanvasTexture{};
  nb.filter = filter;
  nb.material = material_;
  nb.clip = clip_;
  nb.textured = textured;
  nb.first = static_cast<std::uint32_t>(vertices_.size());
  batches_.push_back(nb);
  return batches_.back();
}

// The corners go round in order and are split along a-c into two triangles. batch_for() must have
// been called first, since the counts go to the last batch.
void CanvasList::quad(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc,
                      glm::vec2 ud, std::uint32_t rgba, float mode) {
  const CanvasVertex va{a.x, a.y, ua.x, ua.y, rgba, mode};
  const CanvasVertex vb{b.x, b.y, ub.x, ub.y, rgba, mode};
  const CanvasVertex vc{c.x, c.y, uc.x, uc.y, rgba, mode};
  const CanvasVertex vd{d.x, d.y, ud.x, ud.y, rgba, mode};
  vertices_.insert(vertices_.end(), {va, vb, vc, va, vc, vd});
  batches_.back().count += 6;
  batches_.back().modes |= canvas_mode_bit(mode);
}

void CanvasList::rect(const Rect2& r, const Color& color) {
  if (!r.has_area() || color.a <= 0.0f) return;
  batch_for(false, {}, CanvasFilter::linear);
  const glm::vec2 p = r.position, e = r.end();
  quad(p, {e.x, p.y}, e, {p.x, e.y}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, pack_color(color), 0.0f);
}

void CanvasList::rect_outline(const Rect2& r, const Color& color, float width) {
  // At most half of the shorter side: a 10 x 4 rect with width 3 gets 2, which leaves the side
  // strips no height. The side strips fit between the top and bottom ones, so a translucent colour
  // is not blended twice at the corners.
  const float w = std::min({width, r.size.x * 0.5f, r.size.y * 0.5f});
  if (w <= 0) return;
  rect(Rect2(r.position.x, r.position.y, r.size.x, w), color);
  rect(Rect2(r.position.x, r.bottom() - w, r.size.x, w), color);
  rect(Rect2(r.position.x, r.position.y + w, w, r.size.y - 2 * w), color);
  rect(Rect2(r.right() - w, r.position.y + w, w, r.size.y - 2 * w), color);
}

void CanvasList::texture_rect(const Rect2& r, const Rect2& uv, CanvasTexture texture, CanvasFilter filter,
                              const Color& color, CanvasMode mode) {
  if (!r.has_area() || color.a <= 0.0f) return;
  batch_for(true, texture, filter);
  const glm::vec2 p = r.position, e = r.end();
  const glm::vec2 up = uv.position, ue = uv.end();
  quad(p, {e.x, p.y}, e, {p.x, e.y}, up, {ue.x, up.y}, ue, {up.x, ue.y}, pack_color(color),
       static_cast<float>(mode));
}

void CanvasList::texture_rect(const Rect2& r, const Rect2& uv, const Texture2D& texture, CanvasFilter filter,
                              const Color& color) {
  // Texture2D stores its pixels as sRGB; the canvas blends in the authored encoding.
  texture_rect(r, uv, CanvasTexture{texture.id(), nullptr, texture.content()}, filter, color, CanvasMode::srgb_texture);
}

void CanvasList::polygon(std::span<const glm::vec2> points, const Color& color) {
  if (points.size() < 3 || color.a <= 0.0f) return;
  const auto indices = triangulate_polygon(points);
  // Checked before batch_for(), so an outline that yields no triangles does not open an empty
  // batch.
  if (indices.empty()) return;
  CanvasBatch& b = batch_for(false, {}, CanvasFilter::linear);
  const std::uint32_t rgba = pack_color(color);
  for (std::uint32_t i : indices) vertices_.push_back({points[i].x, points[i].y, 0, 0, rgba, 0.0f});
  b.count += static_cast<std::uint32_t>(indices.size());
  b.modes |= canvas_mode_bit(0.0f);
}

void CanvasList::polygon(std::span<const glm::vec2> points, std::span<const Color> colors) {
  if (points.size() < 3) return;
  // With fewer colours than points the first one fills the whole shape; with none, nothing is
  // drawn.
  if (colors.size() < points.size()) {
    if (!colors.empty()) polygon(points, colors.front());
    return;
  }
  const auto indices = triangulate_polygon(points);
  if (indices.empty()) return;
  CanvasBatch& b = batch_for(false, {}, CanvasFilter::linear);
  for (std::uint32_t i : indices) vertices_.push_back({points[i].x, points[i].y, 0, 0, pack_color(colors[i]), 0.0f});
  b.count += static_cast<std::uint32_t>(indices.size());
  b.modes |= canvas_mode_bit(0.0f);
}

// Draws one quad per segment. Neighbouring segments compute the same offset at the vertex they
// share, so their edges meet without a gap or overlap at ordinary corners.
void CanvasList::polyline(std::span<const glm::vec2> points, const Color& color, float width, bool closed) {
  if (points.size() < 2 || width <= 0.0f || color.a <= 0.0f) return;
  batch_for(false, {}, CanvasFilter::linear);
  const std::uint32_t rgba = pack_color(color);
  const float h = width * 0.5f;
  const size_t n = points.size();
  const size_t segments = closed ? n : n - 1;
  auto normal_of = [&](size_t i) {
    const glm::vec2 d = points[(i + 1) % n] - points[i];
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Two equal points give a zero normal instead of a division by zero; the corner then takes its
    // direction from the other segment.
    return len > 1e-6f ? glm::vec2(-d.y / len, d.x / len) : glm::vec2(0.0f);
  };
  // The offset of the line's edge at vertex i: a mitre between the segments meeting there.
  auto offset_at = [&](size_t i) -> glm::vec2 {
    const bool has_prev = closed || i > 0;
    const bool has_next = closed || i + 1 < n;
    // An open end has one segment, whose normal serves for both sides, so the line is cut square
    // there.
    const glm::vec2 np = has_prev ? normal_of((i + n - 1) % n) : normal_of(i);
    const glm::vec2 nn = has_next ? normal_of(i % n) : np;
    glm::vec2 m = np + nn;
    const float len = std::sqrt(m.x * m.x + m.y * m.y);
    // The normals cancel where the line doubles back on itself, which leaves no mitre direction.
    if (len < 1e-6f) return nn * h;
    m /= len;
    const float cosine = m.x * nn.x + m.y * nn.y;
    // The cosine is that of half the turn. At a right angle it is 0.707, so a line of width 10
    // gets 5 / 0.707 = 7.07; the limit of 0.25 keeps a mitre under four half-widths.
    const float scale = cosine > 0.25f ? h / cosine : h;  // very sharp corners fall back to bevels
    return m * scale;
  };
  for (size_t s = 0; s < segments; ++s) {
    const size_t a = s, b = (s + 1) % n;
    const glm::vec2 oa = offset_at(a), ob = offset_at(b);
    quad(points[a] + oa, points[b] + ob, points[b] - ob, points[a] - oa, {0, 0}, {1, 0}, {1, 1}, {0, 1}, rgba, 0.0f);
  }
}

void CanvasList::triangles(std::span<const CanvasVertex> vertices, CanvasTexture texture, CanvasFilter filter) {
  if (vertices.size() < 3) return;
  const bool textured = texture.id != 0 || texture.lazy != nullptr;
  CanvasBatch& b = batch_for(textured, texture, filter);
  // A trailing incomplete triangle is left out: 8 vertices add 6.
  const size_t n = vertices.size() - vertices.size() % 3;
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.begin() + static_cast<std::ptrdiff_t>(n));
  b.count += static_cast<std::uint32_t>(n);
  for (size_t i = 0; i < n; ++i) b.modes |= canvas_mode_bit(vertices[i].mode);
}

// Ear clipping: cuts off one convex corner after another whose triangle holds no other point,
// until three corners remain. A square gives two triangles, six indices into `points`. Fewer than
// three points or almost no area give an empty result.
std::vector<std::uint32_t> triangulate_polygon(std::span<const glm::vec2> points) {
  std::vector<std::uint32_t> out;
  const size_t n = points.size();
  if (n < 3) return out;
  double area = 0;
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2 a = points[i], b = points[(i + 1) % n];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  if (std::abs(area) < 1e-9) return out;
  std::vector<std::uint32_t> ring(n);
  // A negative area means the points run the other way round, so the ring is reversed; the tests
  // below count on a positive cross product at convex corners.
  for (size_t i = 0; i < n; ++i) ring[i] = static_cast<std::uint32_t>(area > 0 ? i : n - 1 - i);
  auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  auto inside = [&](glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
  };
  size_t guard = 0;
  while (ring.size() > 3 && guard < n * n) {
    ++guard;
    bool clipped = false;
    for (size_t i = 0; i < ring.size(); ++i) {
      const size_t ip = (i + ring.size() - 1) % ring.size(), in = (i + 1) % ring.size();
      const glm::vec2 a = points[ring[ip]], b = points[ring[i]], c = points[ring[in]];
      if (cross(a, b, c) <= 0) continue;  // reflex (or flat) corner: not an ear
      bool contains = false;
      for (size_t k = 0; k < ring.size() && !contains; ++k) {
        if (k == ip || k == i || k == in) continue;
        const glm::vec2 p = points[ring[k]];
        // A point lying exactly on a corner of the ear would count as inside, because inside()
        // includes the border, and would block the cut.
        if (p == a || p == b || p == c) continue;
        contains = inside(p, a, b, c);
      }
      if (contains) continue;
      out.insert(out.end(), {ring[ip], ring[i], ring[in]});
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) {
      // Flat or crossing remains: drop a collinear corner, or give up on the rest.
      bool dropped = false;
      for (size_t i = 0; i < ring.size(); ++i) {
        const size_t ip = (i + ring.size() - 1) % ring.size(), in = (i + 1) % ring.size();
        if (std::abs(cross(points[ring[ip]], points[ring[i]], points[ring[in]])) < 1e-6f) {
          ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
          dropped = true;
          break;
        }
      }
      if (!dropped) break;
    }
  }
  // When the loop gave up, more than three corners are left and that remainder stays unfilled; the
  // triangles found before are kept.
  if (ring.size() == 3) out.insert(out.end(), {ring[0], ring[1], ring[2]});
  return out;
}

}  // namespace yt
