#pragma once
// A dynamically typed value for metadata, audits and JSON round trips.
#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/math/color.h"

namespace yt {

class Variant;
using VariantArray = std::vector<Variant>;
using VariantDict = std::map<std::string, Variant>;

class Variant {
 public:
  enum class Type { null, boolean, integer, real, string, vec2, vec3, color, array, dict };

  Variant() = default;
  Variant(std::nullptr_t) {}
  Variant(bool v) : v_(v) {}
  Variant(int v) : v_(static_cast<std::int64_t>(v)) {}
  Variant(std::int64_t v) : v_(v) {}
  Variant(double v) : v_(v) {}
  Variant(float v) : v_(static_cast<double>(v)) {}
  Variant(const char* v) : v_(std::string(v)) {}
  Variant(std::string v) : v_(std::move(v)) {}
  Variant(glm::vec2 v) : v_(v) {}
  Variant(glm::vec3 v) : v_(v) {}
  Variant(Color v) : v_(v) {}
  Variant(VariantArray v) : v_(std::move(v)) {}
  Variant(VariantDict v) : v_(std::move(v)) {}

  Type type() const { return static_cast<Type>(v_.index()); }
  bool is_null() const { return type() == Type::null; }
  bool is_number() const { return type() == Type::integer || type() == Type::real; }

  // Lenient readers: the value when it has the type (numbers convert), else the fallback.
  bool as_bool(bool fallback = false) const;
  std::int64_t as_int(std::int64_t fallback = 0) const;
  double as_double(double fallback = 0.0) const;
  std::string as_string(const std::string& fallback = {}) const;
  glm::vec2 as_vec2(glm::vec2 fallback = {}) const;
  glm::vec3 as_vec3(glm::vec3 fallback = {}) const;
  Color as_color(Color fallback = {}) const;
  const VariantArray& as_array() const;  // empty array when not an array
  const VariantDict& as_dict() const;    // empty dict when not a dict
  VariantArray* array_ptr() { return std::get_if<VariantArray>(&v_); }
  VariantDict* dict_ptr() { return std::get_if<VariantDict>(&v_); }

  // Dictionary lookup; a null Variant when absent or not a dict.
  const Variant& operator[](const std::string& key) const;

  bool operator==(const Variant& o) const { return v_ == o.v_; }

  // JSON: vectors become arrays of numbers, colours hex texts. from_json maps JSON types to
  // null/bool/int/real/string/array/dict only, so to_json(from_json(j)) == j.
  nlohmann::json to_json() const;
  static Variant from_json(const nlohmann::json& j);

 private:
  std::variant<std::monostate, bool, std::int64_t, double, std::string, glm::vec2, glm::vec3, Color,
               VariantArray, VariantDict>
      v_;
};

}  // namespace yt
