#pragma once
// The memory rooms' accessory models (see accessory_models.cpp).
#include <vector>

#include "tools/models/model_parts.h"

namespace yt::models {

void add_memory_accessories(std::vector<Model>& models);

}  // namespace yt::models
