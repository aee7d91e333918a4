/*
 * Cuts a line into caption pieces without losing a byte. The text is split into UTF-8 characters,
 * cut after each closing punctuation mark, and then repaired in two passes that move stray
 * quotation marks and ellipses to the sentence they belong to.
 */
#include "tools/voices/line_pieces.h"

#include <array>

namespace yt::voices {
namespace {

// Reads the length from the lead byte, then checks that the continuation bytes are there. Anything
// malformed or cut short gives 1, never 0, so the loop in utf8_characters always advances.
size_t utf8_length_at(std::string_view text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  size_t length = 1;
  if (lead >= 0xF0 && lead < 0xF8) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = lead < 0xF0 ? 3 : 1;
  } else if (lead >= 0xC0) {
    length = 2;
  }
  if (at + length > text.size()) return 1;
  for (size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

bool closes_piece(std::string_view character) {
  static constexpr std::array<std::string_view, 6> kClosers = {"，", "。", "？", "！", "；", "…"};
  for (auto closer : kClosers) {
    if (character == closer) return true;
  }
  return false;
}

std::string_view strip_spaces(std::string_view text) {
  auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

// Spaces are ignored only for the comparison; the caller appends the piece with its spaces, so the
// joined text still matches the line.
bool is_trailing_mark(std::string_view piece) {
  static constexpr std::array<std::string_view, 6> kMarks = {"…", "……", "”", "’", "」", "』"};
  const auto stripped = strip_spaces(piece);
  for (auto mark : kMarks) {
    if (stripped == mark) return true;
  }
  return false;
}

bool is_ellipsis(std::string_view piece) {
  const auto stripped = strip_spaces(piece);
  return stripped == "…" || stripped == "……";
}

}  // namespace

std::vector<std::string> utf8_characters(std::string_view text) {
  std::vector<std::string> characters;
  for (size_t at = 0; at < text.size();) {
    const size_t length = utf8_length_at(text, at);
    characters.emplace_back(text.substr(at, length));
    at += length;
  }
  return characters;
}

std::vector<std::string> split_line(std::string_view text) {
  std::vector<std::string> raw;
  std::string current;
  for (const auto& character : utf8_characters(text)) {
    current += character;
    if (closes_piece(character)) {
      raw.push_back(std::move(current));
      current.clear();
    }
  }
  if (!current.empty()) raw.push_back(std::move(current));

  // A piece that opens with closing quotation marks gives them back to the sentence they close,
  // so no caption starts with a stray ”.
  for (size_t i = 1; i < raw.size(); ++i) {
    // Counts bytes, not characters. For "“走。”好" the raw pieces are "“走。" and "”好"; cut becomes 3,
    // and the mark moves back to give "“走。”" and "好".
    size_t cut = 0;
    for (bool again = true; again;) {
      again = false;
      for (std::string_view mark : {"”", "’", "」", "』"}) {
        if (raw[i].compare(cut, mark.size(), mark) == 0) {
          cut += mark.size();
          again = true;
        }
      }
    }
    if (cut == 0 || cut == raw[i].size()) continue;  // a lone mark is merged below
    raw[i - 1] += raw[i].substr(0, cut);
    raw[i].erase(0, cut);
  }

  // "等……" was cut after each "…", into "等…" and "…"; this pass joins them again.
  std::vector<std::string> pieces;
  for (auto& piece : raw) {
    if (!pieces.empty() && is_trailing_mark(piece)) {
      pieces.back() += piece;
    } else {
      pieces.push_back(std::move(piece));
    }
  }
  // A leading ellipsis had no piece before it to join. For "……走。" the pass above leaves "……" and
  // "走。", which become one piece here.
  if (pieces.size() > 1 && is_ellipsis(pieces.front())) {
    pieces[1] = pieces.front() + pieces[1];
    pieces.erase(pieces.begin());
  }
  return pieces;
}

}  // namespace yt::voices
