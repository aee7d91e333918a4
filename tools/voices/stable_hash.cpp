/*
 * Folds bytes one by one into a 64-bit number and writes such a number as sixteen hex digits,
 * leading zeros kept.
 */
#include "tools/voices/stable_hash.h"

namespace yt::voices {

std::uint64_t stable_hash(std::string_view bytes, std::uint64_t seed) {
  std::uint64_t hash = seed;
  // Unsigned, because a signed char would spread the sign of bytes above 127 over the hash, and
  // UTF-8 names would hash differently by platform.
  for (unsigned char byte : bytes) {
    hash ^= byte;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

std::string hex16(std::uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(16, '0');
  for (int i = 15; i >= 0; --i) {
    out[static_cast<size_t>(i)] = kDigits[value & 0xF];
    value >>= 4;
  }
  return out;
}

}  // namespace yt::voices
