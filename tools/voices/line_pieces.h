#pragma once
// Cutting a line into the sentence pieces that its caption shows one at a time.
#include <string>
#include <string_view>
#include <vector>

namespace yt::voices {

// The pieces of a line in speaking order: a piece closes after each of "，。？！；…"; a piece
// that is only an ellipsis or a closing quotation mark joins the one before it, and closing
// quotation marks that open a piece go back to the sentence they close; a leading ellipsis
// joins the first sentence. Joined in order the pieces give back the line.
std::vector<std::string> split_line(std::string_view text);

// The text split into UTF-8 code points (an invalid byte stands alone as one "character").
std::vector<std::string> utf8_characters(std::string_view text);

}  // namespace yt::voices
