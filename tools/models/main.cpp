// models: writes every low-poly .glb model of the game and reads each back to check it.
//
//   models GEN_ROOT           write the models
//   models --table            print the model table (path, size, nodes) as Markdown
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/models/glb_writer.h"
#include "tools/models/model_parts.h"

using namespace yt::models;

namespace {

// The order matters: main compares this list with the names read back position by position, so the
// root must come first and the parts follow in index order.
std::vector<std::string> expected_names(const Model& m) {
  std::vector<std::string> names{m.root};
  for (const auto& p : m.parts) names.push_back(p.name);
  return names;
}

// Only translations are added, so the result holds for models whose parts carry no other
// transform. A model without geometry leaves lo above hi.
void model_bounds(const Model& m, Vec3* lo, Vec3* hi) {
  *lo = {1e9f, 1e9f, 1e9f};
  *hi = {-1e9f, -1e9f, -1e9f};
  for (const auto& p : m.parts) {
    if (p.mesh.empty()) continue;
    // Parts sit under the root, or under a pivot with a translation; one level is enough here.
    Vec3 offset = p.translation;
    // A pivot has no mesh and is skipped above, yet it still moves its children here. In the card
    // tin, the lid spans z 0 to 0.226 in its own space; the pivot's -0.11 puts it at -0.11 to
    // 0.116.
    if (p.parent >= 0) {
      const auto& t = m.parts[p.parent].translation;
      offset = {offset.x + t.x, offset.y + t.y, offset.z + t.z};
    }
    Vec3 a, b;
    bounds(p.mesh, &a, &b);
    lo->x = std::min(lo->x, a.x + offset.x), lo->y = std::min(lo->y, a.y + offset.y), lo->z = std::min(lo->z, a.z + offset.z);
    hi->x = std::max(hi->x, b.x + offset.x), hi->y = std::max(hi->y, b.y + offset.y), hi->z = std::max(hi->z, b.z + offset.z);
  }
}

void print_table(const std::vector<Model>& models) {
  std::printf("| Model | What | Size x × y × z (m) | Bottom y | Nodes (root first; parent in brackets) |\n");
  std::printf("|---|---|---|---|---|\n");
  for (const auto& m : models) {
    Vec3 lo, hi;
    model_bounds(m, &lo, &hi);
    std::string nodes = "`" + m.root + "`";
    for (const auto& p : m.parts) {
      nodes += ", `" + p.name + "`";
      if (p.parent >= 0) nodes += " (" + m.parts[p.parent].name + ")";
    }
    // Height gets a fourth decimal because a card 0.00035 thick would print as 0.000 with three.
    std::printf("| %s | %s | %.3f × %.4f × %.3f | %.4f | %s |\n", m.path.c_str(), m.purpose.c_str(), hi.x - lo.x,
                hi.y - lo.y, hi.z - lo.z, lo.y, nodes.c_str());
  }
}

}  // namespace

// Exit code 2 means wrong usage, 1 a failed write or check. The first failure ends the run, so
// files written before it stay on disk and later models are not attempted.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: models GEN_ROOT | models --table\n");
    return 2;
  }
  const auto models = build_models();
  if (std::string(argv[1]) == "--table") {
    print_table(models);
    return 0;
  }
  const std::filesystem::path root = argv[1];
  for (const auto& m : models) {
    std::string error;
    const auto file = root / m.path;
    if (!write_glb(m, file, &error)) {
      std::fprintf(stderr, "models: %s\n", error.c_str());
      return 1;
    }
    std::vector<std::string> names;
    if (!read_node_names(file, &names, &error)) {
      std::fprintf(stderr, "models: written file does not load: %s\n", error.c_str());
      return 1;
    }
    if (names != expected_names(m)) {
      std::fprintf(stderr, "models: %s: node names differ after reading back\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
