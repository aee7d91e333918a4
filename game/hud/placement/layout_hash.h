/*
 * Each call folds raw bytes into one running value, so the order of the calls is part of the key
 * and both sides of a comparison must add the same fields in the same order. Vectors, rectangles
 * and matrices are broken down into single floats, which gives them all the same treatment of
 * zero.
 */
#pragma once
// A 64-bit FNV-1a hash over the values a layout depends on; equal inputs give equal keys.
#include <cstdint>
#include <cstring>
#include <string_view>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/math/rect.h"

namespace yt::game {

class LayoutHash {
 public:
  LayoutHash& bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) value_ = (value_ ^ p[i]) * 1099511628211ull;
    return *this;
  }
  LayoutHash& add(float v) {
    if (v == 0.0f) v = 0.0f;  // -0 and +0 are the same place
    return bytes(&v, sizeof v);
  }
  LayoutHash& add_flag(bool v) { return add_int(v ? 1 : 0); }
  LayoutHash& add_int(std::int64_t v) { return bytes(&v, sizeof v); }
  // Only the address counts: a change to the object behind it leaves the key as it was.
  LayoutHash& add_pointer(const void* p) {
    const auto v = reinterpret_cast<std::uintptr_t>(p);
    return bytes(&v, sizeof v);
  }
  LayoutHash& add(std::string_view s) {
    // The length goes first so that "ab" then "c" differs from "a" then "bc".
    add_int(static_cast<std::int64_t>(s.size()));
    return bytes(s.data(), s.size());
  }
  LayoutHash& add(glm::vec2 v) { return add(v.x).add(v.y); }
  LayoutHash& add(glm::vec4 v) { return add(v.x).add(v.y).add(v.z).add(v.w); }
  LayoutHash& add(const Rect2& r) { return add(r.position).add(r.size); }
  LayoutHash& add(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c) add(m[c]);
    return *this;
  }
  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 1469598103934665603ull;
};

}  // namespace yt::game
