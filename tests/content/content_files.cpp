/*
 * Reads content through the standard resource roots and parses it, appending failures to the
 * caller's problem list.
 */
#include "tests/content/content_files.h"

#include "engine/core/resources.h"

namespace yt::content {

std::string read_content(std::string_view relative, Problems* problems) {
  std::string text, error;
  if (!ResourceRoots::standard().read_text(relative, &text, &error)) {
    problems->push_back(std::string(relative) + ": " + (error.empty() ? "cannot be read" : error));
    return {};
  }
  return text;
}

Json load_content(std::string_view relative, Problems* problems) {
  const size_t before = problems->size();
  const std::string text = read_content(relative, problems);
  // Compares counts because the list may already hold problems from other files, and an empty
  // string alone could also be an empty file.
  if (problems->size() != before) return Json(Json::value_t::discarded);
  return parse_or_report(text, relative, problems);
}

std::string listing(const Problems& problems) {
  std::string out = std::to_string(problems.size()) + " problem(s):\n";
  for (const auto& p : problems) out += "  - " + p + "\n";
  return out;
}

}  // namespace yt::content
