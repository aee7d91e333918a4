#pragma once
// SHA-256 digests of model files, recorded on the props that install them.
#include <string>
#include <string_view>

namespace yt::game {

// The digest of `bytes` as 64 lowercase hex digits.
std::string sha256_hex(std::string_view bytes);

}  // namespace yt::game
