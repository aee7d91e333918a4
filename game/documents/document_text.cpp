/*
 * Reads the fixed-format text of the game's documents and returns paragraphs, sections, table
 * rows, messages or key/value pairs for page code to lay out. split_paragraphs cuts a body at
 * blank lines, and the case and practice parsers classify the pieces it returns; the chat, call
 * and newspaper readers scan the text for punctuation marks instead. Offsets are byte positions in
 * UTF-8, while part_spoken_of decodes to code points because it counts characters. No state is
 * kept between calls, and text that does not match gives an empty, missing or single-piece result
 * rather than an error.
 */
#include "game/documents/document_text.h"

#include <algorithm>
#include <utility>

#include "engine/ui/utf8.h"

namespace yt::game {
namespace {

// These marks take several bytes in UTF-8, so code that steps past one adds its size() and never
// 1, which would cut a character apart.
constexpr std::string_view kFullStop = "。";
constexpr std::string_view kStatus = "状态：";
constexpr std::string_view kColon = "：";
constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Length of the whitespace at `s[i]` (ASCII blanks or an ideographic space), 0 when none.
size_t space_at(std::string_view s, size_t i) {
  if (i >= s.size()) return 0;
  if (s[i] == ' ' || s[i] == '\t' || s[i] == '\r') return 1;
  if (s.substr(i, kIdeographicSpace.size()) == kIdeographicSpace) return kIdeographicSpace.size();
  return 0;
}

std::vector<std::string> split_lines(std::string_view block) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The `<=` lets the loop run once more when the block ends in a newline: "a\n" gives "a" and "",
  // and an empty block gives one empty line.
  while (start <= block.size()) {
    size_t end = block.find('\n', start);
    if (end == std::string_view::npos) end = block.size();
    lines.emplace_back(block.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// First field, whitespace, second field, whitespace, a non-empty rest.
std::optional<std::array<std::string, 3>> table_row(std::string_view line) {
  std::array<std::string, 3> fields;
  size_t i = 0;
  while (size_t n = space_at(line, i)) i += n;
  for (int f = 0; f < 2; ++f) {
    const size_t begin = i;
    while (i < line.size() && space_at(line, i) == 0) ++i;
    // Blanks were skipped before this point, so an empty field means the line has run out.
    if (i == begin) return std::nullopt;
    fields[f] = std::string(line.substr(begin, i - begin));
    // A field that touches the end of the line has no later column, so the line is not a row.
    if (space_at(line, i) == 0) return std::nullopt;
    while (size_t n = space_at(line, i)) i += n;
  }
  // The rest is kept whole, inner blanks included: "3 A x y" gives "3", "A" and "x y".
  fields[2] = trim_text(line.substr(i));
  if (fields[2].empty()) return std::nullopt;
  return fields;
}

}  // namespace

std::string trim_text(std::string_view s) {
  size_t begin = 0;
  while (size_t n = space_at(s, begin)) begin += n;
  size_t end = s.size();
  // Works backwards, testing the single-byte blanks first and then the whole three-byte
  // ideographic space; stopping at `begin` leaves an all-blank string empty.
  while (end > begin) {
    if (s[end - 1] == ' ' || s[end - 1] == '\t' || s[end - 1] == '\r' || s[end - 1] == '\n') {
      --end;
    } else if (end - begin >= kIdeographicSpace.size() &&
               s.substr(end - kIdeographicSpace.size(), kIdeographicSpace.size()) == kIdeographicSpace) {
      end -= kIdeographicSpace.size();
    } else {
      break;
    }
  }
  return std::string(s.substr(begin, end - begin));
}

std::vector<std::string> split_paragraphs(std::string_view body) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t end = body.find("\n\n", start);
    if (end == std::string_view::npos) {
      // The tail is added even when empty, so the result has at least one element;
      // PhoneEvidence::show_document relies on that when it takes front().
      out.emplace_back(body.substr(start));
      return out;
    }
    out.emplace_back(body.substr(start, end - start));
    start = end + 2;
  }
}

std::vector<std::string> newspaper_columns(std::string_view body) {
  const size_t stop = body.find(kFullStop);
  if (stop == std::string_view::npos || stop + kFullStop.size() >= body.size()) return {std::string(body)};
  const size_t cut = stop + kFullStop.size();
  return {std::string(body.substr(0, cut)), std::string(body.substr(cut))};
}

bool is_case_heading(std::string_view paragraph) {
  return paragraph == "监控截图" || paragraph == "核查记录" || paragraph == "通知原截图";
}

// Paragraphs go to the introduction until the first heading, then to the latest section. Two
// headings in a row leave the first section without paragraphs, and empty paragraphs are kept.
CaseLayout parse_case_file(std::string_view body) {
  CaseLayout layout;
  for (auto& paragraph : split_paragraphs(body)) {
    if (is_case_heading(paragraph)) {
      layout.sections.push_back({paragraph, {}});
    } else if (layout.sections.empty()) {
      layout.introduction.push_back(std::move(paragraph));
    } else {
      layout.sections.back().paragraphs.push_back(std::move(paragraph));
    }
  }
  return layout;
}

std::optional<StatusParagraph> split_status(std::string_view paragraph) {
  const size_t at = paragraph.find(kStatus);
  if (at == std::string_view::npos) return std::nullopt;
  StatusParagraph out;
  std::string_view before = paragraph.substr(0, at);
  if (!before.empty() && before.back() == '\n') before.remove_suffix(1);
  out.text = std::string(before);
  out.status = std::string(paragraph.substr(at));
  // Only the status part is searched, so the word in the message before it does not mark a
  // failure.
  out.failed = contains(out.status, "失败");
  return out;
}

bool is_doctor_instruction(std::string_view paragraph) { return starts_with(paragraph, "医生让我"); }

std::vector<PracticeSheet> parse_practice_record(std::string_view body) {
  std::vector<PracticeSheet> sheets;
  for (const auto& block : split_paragraphs(body)) {
    std::vector<std::string> lines;
    for (auto& line : split_lines(block)) {
      if (!trim_text(line).empty()) lines.push_back(std::move(line));
    }
    if (lines.empty()) continue;
    PracticeSheet sheet;
    // Any first line other than "下纸" gives "上纸", so a block without a title still gets a name.
    sheet.name = trim_text(lines.front()) == "下纸" ? "下纸" : "上纸";
    // The title line goes through the same loop: a lone word has no second field, so table_row
    // rejects it, while a block that starts straight with a row keeps that row.
    for (const auto& line : lines) {
      if (contains(line, "猜牌")) continue;
      if (auto row = table_row(line)) sheet.rows.push_back(std::move(*row));
    }
    // Blocks that yield no row, such as prose around the tables, produce no sheet.
    if (!sheet.rows.empty()) sheets.push_back(std::move(sheet));
  }
  return sheets;
}

bool is_ticked_result(std::string_view value) { return contains(value, "✓"); }

std::string without_tick(std::string_view value) {
  std::string out(value);
  const std::string tick = "✓";
  for (size_t at = out.find(tick); at != std::string::npos; at = out.find(tick)) out.erase(at, tick.size());
  return trim_text(out);
}

std::vector<std::string> quoted_passages(std::string_view body) {
  const std::string_view open = "“", close = "”";
  std::vector<std::string> out;
  size_t at = 0;
  while ((at = body.find(open, at)) != std::string_view::npos) {
    const size_t begin = at + open.size();
    const size_t end = body.find(close, begin);
    // An opening mark with no closing mark after it ends the scan, and the passages found so far
    // are returned.
    if (end == std::string_view::npos) break;
    // A run that opens again before it closes starts over at the later mark.
    const size_t reopen = body.find(open, begin);
    // For “a“b” the second opening mark comes before the closing one, so the scan restarts there
    // and returns only "b".
    if (reopen != std::string_view::npos && reopen < end) {
      at = reopen;
      continue;
    }
    if (end > begin) out.emplace_back(body.substr(begin, end - begin));
    at = end + close.size();
  }
  return out;
}

std::map<std::string, std::string> call_fields(std::string_view body) {
  std::map<std::string, std::string> fields;
  for (const auto& line : split_lines(body)) {
    const size_t first = line.find(kColon);
    if (first == std::string::npos) continue;
    const size_t value_begin = first + kColon.size();
    const size_t second = line.find(kColon, value_begin);
    // The value is cut at the second colon before the full stop is looked for: "K：12：34。" gives
    // "12", and "K：12。" also gives "12".
    std::string value = line.substr(value_begin, second == std::string::npos ? std::string::npos : second - value_begin);
    if (value.size() >= kFullStop.size() && value.compare(value.size() - kFullStop.size(), kFullStop.size(), kFullStop) == 0)
      value.erase(value.size() - kFullStop.size());
    fields[line.substr(0, first)] = value;
  }
  return fields;
}

int part_spoken_of(std::string_view line, const std::vector<std::string>& parts, size_t min_run) {
  // Comparing code points makes a run count characters; in bytes, unrelated Chinese characters
  // could match on shared lead bytes.
  const std::u32string said = utf8_to_u32(line);
  int best = -1;
  // Starting one below the minimum lets the strict `>` further down do two jobs: with min_run 3 a
  // run of 2 fails and 3 passes, and a later part of equal run does not replace the first.
  size_t best_run = min_run > 0 ? min_run - 1 : 0;
  for (size_t p = 0; p < parts.size(); ++p) {
    const std::u32string part = utf8_to_u32(parts[p]);
    // The longest common run, by the row-by-row table of run lengths ending at each pair.
    std::vector<size_t> previous(part.size() + 1, 0), current(part.size() + 1, 0);
    size_t run = 0;
    for (size_t i = 0; i < said.size(); ++i) {
      for (size_t j = 0; j < part.size(); ++j) {
        // The row is shifted by one so that column 0 stays 0 and needs no special case. For "abcd"
        // against "xbcy", b scores 1, c scores 1 + 1 = 2, and d falls back to 0, so the run is 2.
        current[j + 1] = said[i] == part[j] ? previous[j] + 1 : 0;
        run = std::max(run, current[j + 1]);
      }
      // The old row becomes scratch space; its stale values do no harm because the next pass
      // overwrites every column but 0.
      std::swap(previous, current);
    }
    if (run > best_run) best_run = run, best = static_cast<int>(p);
  }
  return best;
}

}  // namespace yt::game
