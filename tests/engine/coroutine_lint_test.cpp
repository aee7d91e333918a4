// g++ 12 miscompiles a coroutine that has co_await inside the condition of an if, while, for
// or switch: the whole body is skipped without a word. This scan keeps such code out of the
// tree; awaiting into a variable (or an init-statement) is the form that works.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/resources.h"

namespace {

// Blanks comments, string and character literals, keeping line breaks for line numbers.
std::string code_only(const std::string& src) {
  std::string out = src;
  enum { code, line_comment, block_comment, string_lit, char_lit } state = code;
  for (size_t i = 0; i < out.size(); ++i) {
    const char c = src[i];
    const char next = i + 1 < src.size() ? src[i + 1] : '\0';
    auto blank = [&](size_t k) {
      if (out[k] != '\n') out[k] = ' ';
    };
    switch (state) {
      case code:
        if (c == '/' && next == '/') state = line_comment, blank(i);
        else if (c == '/' && next == '*') state = block_comment, blank(i);
        else if (c == '"') state = string_lit;
        else if (c == '\'') state = char_lit;
        break;
      case line_comment:
        if (c == '\n') state = code;
        else blank(i);
        break;
      case block_comment:
        blank(i);
        if (c == '*' && next == '/') blank(i + 1), ++i, state = code;
        break;
      case string_lit:
      case char_lit:
        if (c == '\\') {
          blank(i);
          if (i + 1 < out.size()) blank(i + 1);
          ++i;
        } else if ((state == string_lit && c == '"') || (state == char_lit && c == '\'')) {
          state = code;
        } else {
          blank(i);
        }
        break;
    }
  }
  return out;
}

bool is_ident(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Line numbers (1-based) of conditions that await.
std::vector<int> awaiting_conditions(const std::string& source) {
  const std::string src = code_only(source);
  std::vector<int> found;
  for (const std::string keyword : {"if", "while", "for", "switch"}) {
    for (size_t at = src.find(keyword); at != std::string::npos; at = src.find(keyword, at + 1)) {
      if (at > 0 && is_ident(src[at - 1])) continue;
      size_t p = at + keyword.size();
      if (p < src.size() && is_ident(src[p])) continue;
      while (p < src.size() && std::isspace(static_cast<unsigned char>(src[p]))) ++p;
      if (keyword == "if" && src.compare(p, 9, "constexpr") == 0) p += 9;
      while (p < src.size() && std::isspace(static_cast<unsigned char>(src[p]))) ++p;
      if (p >= src.size() || src[p] != '(') continue;
      // The header between balanced parentheses, split at its top-level semicolons.
      std::vector<std::string> parts(1);
      int depth = 0;
      size_t q = p;
      for (; q < src.size(); ++q) {
        const char c = src[q];
        if (c == '(' || c == '[' || c == '{') ++depth;
        if (c == ')' || c == ']' || c == '}') {
          if (--depth == 0) break;
        }
        if (c == ';' && depth == 1) parts.emplace_back();
        else if (q > p) parts.back() += c;
      }
      // The condition: the part after an init-statement (if, while, switch), or the middle
      // part of a for; a range-for has no condition.
      std::string condition;
      if (keyword == "for") condition = parts.size() == 3 ? parts[1] : "";
      else condition = parts.back();
      if (condition.find("co_await") != std::string::npos) {
        found.push_back(static_cast<int>(std::count(src.begin(), src.begin() + static_cast<long>(at), '\n')) + 1);
      }
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

TEST(CoroutineLint, FindsAwaitsInConditionsOnly) {
  const std::string sample =
      "Task a() {\n"
      "  if (!co_await lid_step(1)) co_return;\n"           // 2: flagged
      "  if (bool ok = co_await lid_step(1); !ok) co_return;\n"  // fine
      "  const bool ok = co_await lid_step(1);\n"           // fine
      "  while (co_await more()) {}\n"                      // 5: flagged
      "  for (int i = 0; i < 3 && co_await more(); ++i) {}\n"  // 6: flagged
      "  for (auto x = co_await first(); x;) {}\n"          // fine
      "  // if (co_await in_a_comment()) {}\n"              // fine
      "  log(\"while (co_await text)\");\n"                 // fine
      "  switch (\n    co_await kind()) {}\n"               // 10: flagged, over two lines
      "  verify(x);\n"                                      // "if" inside a name is no keyword
      "}\n";
  EXPECT_EQ(awaiting_conditions(sample), (std::vector<int>{2, 5, 6, 10}));
}

TEST(CoroutineLint, NoSourceAwaitsInACondition) {
  namespace fs = std::filesystem;
  const fs::path root = YETAN_SOURCE_ROOT;
  std::string report;
  for (const char* dir : {"engine", "game", "app", "tests", "tools", "bench"}) {
    if (!fs::exists(root / dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
      const auto ext = entry.path().extension();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      if (entry.path().filename() == "coroutine_lint_test.cpp") continue;  // its samples
      std::string text;
      ASSERT_TRUE(yt::read_file(entry.path(), &text));
      for (int line : awaiting_conditions(text))
        report += entry.path().lexically_relative(root).string() + ":" + std::to_string(line) + "\n";
    }
  }
  EXPECT_TRUE(report.empty()) << "co_await inside a condition (g++ 12 skips such coroutines; await into a variable):\n"
                              << report;
}

}  // namespace
