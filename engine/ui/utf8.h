#pragma once
// UTF-8 to code points and back. Malformed bytes decode as U+FFFD, one per bad byte, so a
// broken text still shows (with replacement marks) instead of stopping the interface.
#include <string>
#include <string_view>

namespace yt {

std::u32string utf8_to_u32(std::string_view text);
std::string u32_to_utf8(std::u32string_view text);
// Number of code points, counted the same way utf8_to_u32 decodes.
size_t utf8_length(std::string_view text);

}  // namespace yt
