/*
 * Reads a dynamically typed value leniently and converts it to and from JSON. Each reader probes
 * the variant with get_if and hands back the fallback, or a shared empty object, when the held
 * type does not fit, so a reader never throws over a wrong type. JSON conversion recurses through
 * arrays and dicts. Vectors and colours have no JSON type of their own: they leave as arrays and
 * hex texts and come back as arrays and strings.
 */
#include "engine/core/variant.h"

#include <nlohmann/json.hpp>

namespace yt {

bool Variant::as_bool(bool fallback) const {
  if (auto p = std::get_if<bool>(&v_)) return *p;
  return fallback;
}

std::int64_t Variant::as_int(std::int64_t fallback) const {
  if (auto p = std::get_if<std::int64_t>(&v_)) return *p;
  if (auto p = std::get_if<double>(&v_)) {
    // The bounds sit just inside the int64 range (about 9.223e18), because casting a double beyond
    // it is undefined. NaN fails both comparisons and gets the fallback. The cast drops the
    // fraction: 2.9 gives 2, -2.9 gives -2.
    if (*p >= -9.2e18 && *p <= 9.2e18) return static_cast<std::int64_t>(*p);
  }
  return fallback;
}

double Variant::as_double(double fallback) const {
  if (auto p = std::get_if<double>(&v_)) return *p;
  if (auto p = std::get_if<std::int64_t>(&v_)) return static_cast<double>(*p);
  return fallback;
}

std::string Variant::as_string(const std::string& fallback) const {
  if (auto p = std::get_if<std::string>(&v_)) return *p;
  return fallback;
}

glm::vec2 Variant::as_vec2(glm::vec2 fallback) const {
  // Only a stored vec2 counts. A vector that went through JSON is an array by now and must be read
  // with as_array.
  if (auto p = std::get_if<glm::vec2>(&v_)) return *p;
  return fallback;
}

glm::vec3 Variant::as_vec3(glm::vec3 fallback) const {
  if (auto p = std::get_if<glm::vec3>(&v_)) return *p;
  return fallback;
}

Color Variant::as_color(Color fallback) const {
  if (auto p = std::get_if<Color>(&v_)) return *p;
  // Colours come back from JSON as strings, so a hex text is parsed here; one that does not parse
  // gives the fallback.
  if (auto p = std::get_if<std::string>(&v_)) return Color::hex(*p, fallback);
  return fallback;
}

const VariantArray& Variant::as_array() const {
  // Static, so the returned reference stays valid after the call. A reference to the held array
  // lasts only while this Variant keeps that array.
  static const VariantArray empty;
  if (auto p = std::get_if<VariantArray>(&v_)) return *p;
  return empty;
}

const VariantDict& Variant::as_dict() const {
  static const VariantDict empty;
  if (auto p = std::get_if<VariantDict>(&v_)) return *p;
  return empty;
}

const Variant& Variant::operator[](const std::string& key) const {
  // Absent keys share this one null, so chained lookups such as v["a"]["b"] work even when "a" is
  // missing. Nothing is inserted.
  static const Variant null;
  if (auto p = std::get_if<VariantDict>(&v_)) {
    auto it = p->find(key);
    if (it != p->end()) return it->second;
  }
  return null;
}

nlohmann::json Variant::to_json() const {
  using nlohmann::json;
  // type() is the variant's index cast to Type, so the enum and the alternatives of v_ must stay
  // in the same order, or std::get here throws.
  switch (type()) {
    case Type::null: return nullptr;
    case Type::boolean: return std::get<bool>(v_);
    case Type::integer: return std::get<std::int64_t>(v_);
    case Type::real: return std::get<double>(v_);
    case Type::string: return std::get<std::string>(v_);
    case Type::vec2: {
      auto v = std::get<glm::vec2>(v_);
      return json::array({v.x, v.y});
    }
    case Type::vec3: {
      auto v = std::get<glm::vec3>(v_);
      return json::array({v.x, v.y, v.z});
    }
    // Alpha digits are added only below full opacity: opaque red is "ff0000", half-transparent red
    // "ff000080".
    case Type::color: return std::get<Color>(v_).to_hex(std::get<Color>(v_).a < 1.0f);
    case Type::array: {
      // Starting from an explicit array makes an empty one write [] and not null; the dict case
      // does the same with {}.
      json out = json::array();
      for (const auto& e : std::get<VariantArray>(v_)) out.push_back(e.to_json());
      return out;
    }
    case Type::dict: {
      json out = json::object();
      for (const auto& [k, e] : std::get<VariantDict>(v_)) out[k] = e.to_json();
      return out;
    }
  }
  return nullptr;
}

Variant Variant::from_json(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::boolean: return Variant(j.get<bool>());
    case nlohmann::json::value_t::number_integer: return Variant(j.get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned: {
      const auto u = j.get<std::uint64_t>();
      // The JSON parser stores non-negative integers as unsigned, so a plain 5 comes this way.
      // Values above INT64_MAX become a real, where a cast to int64 would turn them negative.
      if (u <= static_cast<std::uint64_t>(INT64_MAX)) return Variant(static_cast<std::int64_t>(u));
      return Variant(static_cast<double>(u));
    }
    case nlohmann::json::value_t::number_float: return Variant(j.get<double>());
    case nlohmann::json::value_t::string: return Variant(j.get<std::string>());
    case nlohmann::json::value_t::array: {
      VariantArray out;
      out.reserve(j.size());
      for (const auto& e : j) out.push_back(from_json(e));
      return Variant(std::move(out));
    }
    case nlohmann::json::value_t::object: {
      VariantDict out;
      for (auto it = j.begin(); it != j.end(); ++it) out.emplace(it.key(), from_json(it.value()));
      return Variant(std::move(out));
    }
    default: return Variant();
  }
}

}  // namespace yt
