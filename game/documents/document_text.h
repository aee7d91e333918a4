#pragma once
// How the documents' plain bodies are read: the structure of each page is taken from the text
// itself (blank lines, fixed heading paragraphs, a status marker, whitespace between table
// fields, quoted messages, "key：value" lines). Pure functions over strings.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yt::game {

// Splits at every blank line ("\n\n"), keeping empty paragraphs.
std::vector<std::string> split_paragraphs(std::string_view body);

// The newspaper's columns: up to and including the first "。", then the rest. One column when
// there is no "。" or the only one ends the body.
std::vector<std::string> newspaper_columns(std::string_view body);

// The case file: an introduction, then sections opened by their heading paragraphs.
struct CaseSection {
  std::string heading;
  std::vector<std::string> paragraphs;
};
struct CaseLayout {
  std::vector<std::string> introduction;
  std::vector<CaseSection> sections;  // empty: the body has no heading at all
};
bool is_case_heading(std::string_view paragraph);
CaseLayout parse_case_file(std::string_view body);

// A paragraph with a delivery status: the text before "状态：" (one trailing line break
// removed) and the status from "状态：" on. Nothing when the paragraph has no status.
struct StatusParagraph {
  std::string text;
  std::string status;
  bool failed = false;  // the status contains "失败"
};
std::optional<StatusParagraph> split_status(std::string_view paragraph);

// True when a medical note's paragraph is the doctor's instruction.
bool is_doctor_instruction(std::string_view paragraph);

// The practice record: sheets of rows (guess, actual card, result).
struct PracticeSheet {
  std::string name;  // "上纸" or "下纸"
  std::vector<std::array<std::string, 3>> rows;
};
std::vector<PracticeSheet> parse_practice_record(std::string_view body);
// A result value's look: ticked ("✓", drawn as a tick and the value without it), wrong ("×").
bool is_ticked_result(std::string_view value);
std::string without_tick(std::string_view value);

// The chat record: the texts enclosed in “ and ”, in order.
std::vector<std::string> quoted_passages(std::string_view body);
// The call record: "key：value" lines; the value runs to a second "：" and loses one trailing
// "。"; a later line with the same key wins.
std::map<std::string, std::string> call_fields(std::string_view body);

// Trims ASCII whitespace and the ideographic space at both ends.
std::string trim_text(std::string_view s);

// Which of a paper's parts a line read over it speaks of: the part sharing the longest run of
// characters with the line, at least `min_run` long (the first part on a tie); -1 for none.
int part_spoken_of(std::string_view line, const std::vector<std::string>& parts, size_t min_run = 3);

}  // namespace yt::game
