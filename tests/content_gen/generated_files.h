#pragma once
// Helpers for tests that read the content written by the build's generators.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/render/image.h"

namespace yt::test {

inline std::filesystem::path gen_root() { return YETAN_GEN_ROOT; }

// Parses a generated JSON file; fails the current test (and returns null) when it is missing.
nlohmann::json read_generated_json(const std::string& relative);
// Decodes a generated image; fails the current test when it is missing.
Image read_generated_image(const std::string& relative);
// Every pixel drawn at or above the game's cut-out (alpha 0.5).
inline bool opaque(const Image& image, int x, int y) { return image.alpha_at(x, y) >= 128; }

}  // namespace yt::test
