#pragma once
// Where a line of mixed Chinese and Latin text may break: between two ideographs, after
// spaces, never before closing punctuation ("，。！？；：」』）" ...) and never after opening
// punctuation ("「『（" ...). Pure functions of code points.
namespace yt {

// Ideographs, kana, hangul, CJK punctuation and full-width forms: a line may break on either
// side of them (subject to the punctuation rules below).
bool is_cjk(char32_t c);
bool is_space(char32_t c);  // a breaking space; trimmed at a line's end
// Characters that must not start a line (closing brackets, commas, stops, ...).
bool is_no_line_start(char32_t c);
// Characters that must not end a line (opening brackets and quotes).
bool is_no_line_end(char32_t c);
// May a line end between `before` and `after`? (Spaces are breaks of their own; see above.)
bool can_break_between(char32_t before, char32_t after);

}  // namespace yt
