#pragma once
// Texts the dressing passes write into their audits: positions as "(x, y, z)" and a whole
// audit as one line of JSON for the developer log.
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/variant.h"

namespace yt::game {

std::string vec3_text(glm::vec3 v);
std::string audit_text(const VariantDict& audit);

}  // namespace yt::game
