// paper_prints STORY_JSON GEN_ROOT: writes the printed paper textures of the document props.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tools/paper_prints/paper_painter.h"

namespace fs = std::filesystem;

namespace {

yt::paper::DocumentText document(const nlohmann::json& story, const char* id) {
  // A missing title or body becomes an empty string, and an entry that is not an object gives two
  // empty strings after a message, so painting goes on with blank text.
  const auto& d = story["documents"][id];
  if (!d.is_object()) {
    std::fprintf(stderr, "paper_prints: story documents.%s: expected an object with title and body\n", id);
    return {};
  }
  return {d.value("title", std::string()), d.value("body", std::string())};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: paper_prints STORY_JSON GEN_ROOT\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, broken JSON gives a discarded value, which is no object. A file that
  // can't be opened leaves the text empty and ends at the same check below.
  const nlohmann::json story = nlohmann::json::parse(text.str(), nullptr, false);
  if (!story.is_object() || !story.contains("documents")) {
    std::fprintf(stderr, "paper_prints: %s: expected an object with \"documents\"\n", argv[1]);
    return 1;
  }
  const yt::paper::Texts texts{document(story, "newspaper"), document(story, "case"), document(story, "medical")};
  bool failed = false;
  for (yt::paper::Print& print : yt::paper::paint_prints(texts)) {
    const fs::path out = fs::path(argv[2]) / print.path;
    std::error_code ec;
    fs::create_directories(out.parent_path(), ec);
    // Written beside its target and renamed only when complete, so a failed write leaves an
    // earlier PNG as it was.
    const fs::path tmp = out.string() + ".tmp";
    if (cairo_surface_write_to_png(print.surface, tmp.c_str()) != CAIRO_STATUS_SUCCESS) {
      std::fprintf(stderr, "paper_prints: cannot write %s\n", out.c_str());
      // The loop goes on after a failure, so the other prints are still written and only the exit
      // code tells of it.
      failed = true;
    } else {
      fs::rename(tmp, out, ec);
      if (ec) failed = true;
    }
    cairo_surface_destroy(print.surface);
  }
  return failed ? 1 : 0;
}
