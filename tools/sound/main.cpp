// sound: renders the game's music, ambiences and cues from code into the generated tree,
// with the audio manifest that lists them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "tools/sound/generate_sound.h"

int main(int argc, char** argv) {
  std::string out;
  unsigned parallel = std::max(1u, std::thread::hardware_concurrency());
  std::vector<yt::sound::SoundRecipe> chosen;
  std::vector<std::string> only;
  // Options are read in pairs. A last flag without a value is not read here, but it makes argc
  // even and leads to the usage message below.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view arg = argv[i];
    if (arg == "--out") {
      out = argv[i + 1];
    } else if (arg == "--jobs") {
      // Text that is not a number parses as 0 and is raised to 1.
      parallel = static_cast<unsigned>(std::max(1, std::atoi(argv[i + 1])));
    } else if (arg == "--only") {
      only.emplace_back(argv[i + 1]);
    } else {
      // Clearing the output path makes an unknown option end in the usage message even after a
      // valid --out.
      out.clear();
      break;
    }
  }
  if (out.empty() || argc % 2 == 0) {
    std::fprintf(stderr, "usage: sound --out GEN_ROOT [--jobs N] [--only ID]...\n");
    return 2;
  }
  for (const auto& recipe : yt::sound::sound_catalog()) {
    if (only.empty() || std::find(only.begin(), only.end(), recipe.id) != only.end()) chosen.push_back(recipe);
  }
  // Exit code 1 means a failed run, 2 wrong arguments.
  return yt::sound::generate_sound(chosen, out, parallel) ? 0 : 1;
}
