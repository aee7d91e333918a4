/*
 * Hashes the target's sizes, the raw vertices and then each batch with its material into one
 * number, in a fixed order. The walk stops without a result at the first batch whose shader reads
 * the clock.
 */
#include "engine/render/canvas_signature.h"

#include <cstring>
#include <type_traits>
#include <variant>

#include "engine/render/frame_hash.h"

namespace yt {

namespace {

// A plain text search: the name inside a comment or a longer identifier counts as well, which
// costs only a redraw.
bool reads_clock(const CanvasShader& shader) { return shader.source().find("u_time") != std::string::npos; }

void add_material(const CanvasMaterial& m, FrameHash* h) {
  h->add(std::string_view(m.shader() ? m.shader()->source() : std::string()));
  for (const auto& [name, value] : m.params()) {
    h->add(std::string_view(name));
    // The type index keeps apart values with equal bits: an int 0 and a float 0.0 would otherwise
    // feed the same number.
    h->add(static_cast<int>(value.index()));
    std::visit(
        [h](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, Color>) h->add(glm::vec4(v.r, v.g, v.b, v.a));
          else h->add(v);
        },
        value);
  }
}

}  // namespace

std::optional<std::uint64_t> canvas_signature(const CanvasList& list, const CanvasTarget& target) {
  FrameHash h;
  // target.time is left out on purpose of the result: hashing it would change the signature every
  // frame, even for a still picture.
  h.add(target.framebuffer_width);
  h.add(target.framebuffer_height);
  h.add(target.width);
  h.add(target.height);
  const auto& vertices = list.vertices();
  h.add(static_cast<std::uint64_t>(vertices.size()));
  // Vertices are plain numbers without padding: hashed as they lie, eight bytes at a time.
  static_assert(sizeof(CanvasVertex) % 8 == 0 && std::is_trivially_copyable_v<CanvasVertex>);
  const auto* bytes = reinterpret_cast<const unsigned char*>(vertices.data());
  const size_t n = vertices.size() * sizeof(CanvasVertex);
  for (size_t i = 0; i < n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, bytes + i, 8);
    h.add(w);
  }
  for (const CanvasBatch& b : list.batches()) {
    h.add(static_cast<unsigned>(b.texture.id));
    h.add(static_cast<const void*>(b.texture.lazy));
    h.add(b.texture.content);
    h.add(static_cast<int>(b.filter));
    h.add(b.textured);
    h.add(static_cast<unsigned>(b.modes));
    h.add(static_cast<unsigned>(b.first));
    h.add(static_cast<unsigned>(b.count));
    // The flag goes in before the optional rectangle, so a batch without a clip doesn't hash like
    // one whose clip values happen to match what follows.
    h.add(b.clip.has_value());
    if (b.clip) {
      h.add(b.clip->position);
      h.add(b.clip->size);
    }
    h.add(b.material != nullptr);
    if (b.material) {
      if (b.material->shader() && reads_clock(*b.material->shader())) return std::nullopt;
      add_material(*b.material, &h);
    }
  }
  return h.value();
}

}  // namespace yt
