#pragma once
// Finding the game's widgets by type in a running game, for the release checks.
#include <cstring>

#include "engine/core/node.h"

namespace yt::game::verify {

// The first node of `type_name` at or below `root`, depth first; null when there is none.
template <class T>
T* find_by_type(Node& root, const char* type_name) {
  if (std::strcmp(root.type_name(), type_name) == 0) return dynamic_cast<T*>(&root);
  for (const auto& child : root.children())
    if (T* found = find_by_type<T>(*child, type_name)) return found;
  return nullptr;
}

}  // namespace yt::game::verify
