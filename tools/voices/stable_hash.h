#pragma once
// A hash that never changes between runs, builds or machines (FNV-1a, 64 bits), for cache
// keys and for stable choices made from names.
#include <cstdint>
#include <string>
#include <string_view>

namespace yt::voices {

std::uint64_t stable_hash(std::string_view bytes, std::uint64_t seed = 0xcbf29ce484222325ull);
std::string hex16(std::uint64_t value);

}  // namespace yt::voices
