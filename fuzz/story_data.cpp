// libFuzzer target: the story data reader and a story state driven by what it reads.
#include <cstdio>
#include <cstdlib>

#include "fuzz/story_data_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string broken = yt::fuzz::story_data_input(data, size);
  if (!broken.empty()) {
    std::fprintf(stderr, "story data: %s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
