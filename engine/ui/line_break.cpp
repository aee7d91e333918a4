#include "engine/ui/line_break.h"

namespace yt {

bool is_cjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x2FDF) ||   // radicals
         (c >= 0x3000 && c <= 0x303F) ||   // CJK symbols and punctuation
         (c >= 0x3040 && c <= 0x30FF) ||   // kana
         (c >= 0x3100 && c <= 0x31BF) ||   // bopomofo
         (c >= 0x3400 && c <= 0x4DBF) ||   // extension A
         (c >= 0x4E00 && c <= 0x9FFF) ||   // unified ideographs
         (c >= 0xAC00 && c <= 0xD7AF) ||   // hangul
         (c >= 0xF900 && c <= 0xFAFF) ||   // compatibility ideographs
         (c >= 0xFE30 && c <= 0xFE4F) ||   // compatibility forms
         (c >= 0xFF00 && c <= 0xFFEF) ||   // full-width forms
         (c >= 0x20000 && c <= 0x3FFFF) ||  // supplementary ideographs
         c == 0x2014 || c == 0x2026 ||      // dash and ellipsis, set full width in Chinese
         c == 0x201C || c == 0x201D || c == 0x2018 || c == 0x2019 || c == 0x00B7;
}

bool is_space(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

bool is_no_line_start(char32_t c) {
  switch (c) {
    case U'，': case U'。': case U'、': case U'！': case U'？': case U'；': case U'：':
    case U'」': case U'』': case U'）': case U'】': case U'》': case U'〉': case U'〕': case U'］':
    case U'｝': case U'〗': case U'〙': case U'”': case U'’': case U'…': case U'—': case U'～':
    case U'·': case U'・': case U'％': case U'．': case U'ー':
    case U'ぁ': case U'ぃ': case U'ぅ': case U'ぇ': case U'ぉ': case U'っ': case U'ゃ': case U'ゅ':
    case U'ょ': case U'ァ': case U'ィ': case U'ゥ': case U'ェ': case U'ォ': case U'ッ': case U'ャ':
    case U'ュ': case U'ョ':
    case U',': case U'.': case U'!': case U'?': case U';': case U':': case U')': case U']':
    case U'}': case U'%':
      return true;
    default:
      return false;
  }
}

bool is_no_line_end(char32_t c) {
  switch (c) {
    case U'「': case U'『': case U'（': case U'【': case U'《': case U'〈': case U'〔': case U'［':
    case U'｛': case U'〖': case U'〘': case U'“': case U'‘': case U'(': case U'[': case U'{':
      return true;
    default:
      return false;
  }
}

bool can_break_between(char32_t before, char32_t after) {
  if (is_no_line_start(after) || is_no_line_end(before)) return false;
  if (is_space(before)) return !is_space(after);
  if (is_space(after)) return false;  // the break comes after the run of spaces
  if (is_cjk(before) || is_cjk(after)) return true;
  return before == U'-' || before == U'/';  // "left-hand", "a/b" may break after the mark
}

}  // namespace yt
