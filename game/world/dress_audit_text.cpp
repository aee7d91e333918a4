/*
 * Formats audit values: vectors with three decimals per component, dictionaries as JSON without
 * indentation, hence on one line.
 */
#include "game/world/dress_audit_text.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace yt::game {

std::string vec3_text(glm::vec3 v) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.3f, %.3f, %.3f)", v.x, v.y, v.z);
  return text;
}

std::string audit_text(const VariantDict& audit) { return Variant(audit).to_json().dump(); }

}  // namespace yt::game
