#pragma once
// A running 64-bit hash of everything that shapes a picture, fed value by value. The renderer
// compares it between frames to keep an unchanged picture instead of drawing it again, so it
// must see every input: when in doubt, feed more.
#include <cstdint>
#include <cstring>
#include <string_view>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace yt {

class FrameHash {
 public:
  void add(std::uint64_t v) {
    // Mix, then multiply: a change of any bit spreads over the whole state.
    h_ ^= v + 0x9e3779b97f4a7c15ull + (h_ << 6) + (h_ >> 2);
    h_ *= 0xff51afd7ed558ccdull;
    h_ ^= h_ >> 33;
  }
  void add(const void* p) { add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }
  void add(bool v) { add(static_cast<std::uint64_t>(v ? 1 : 2)); }
  void add(int v) { add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(v))); }
  void add(unsigned v) { add(static_cast<std::uint64_t>(v)); }
  void add(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    add(static_cast<std::uint64_t>(bits));
  }
  void add(const float* v, size_t n) {
    for (size_t i = 0; i < n; ++i) add(v[i]);
  }
  void add(glm::vec2 v) { add(&v[0], 2); }
  void add(glm::vec3 v) { add(&v[0], 3); }
  void add(glm::vec4 v) { add(&v[0], 4); }
  void add(const glm::mat4& m) { add(&m[0][0], 16); }
  void add(std::string_view s) {
    add(static_cast<std::uint64_t>(s.size()));
    for (unsigned char c : s) add(static_cast<std::uint64_t>(c));
  }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 0xcbf29ce484222325ull;
};

}  // namespace yt
