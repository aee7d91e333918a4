// libFuzzer target: the checkpoint probe and restore.
#include <cstdio>
#include <cstdlib>

#include "fuzz/checkpoint_entry.h"

// Aborting on a non-empty message is what makes libFuzzer record the input as a failure; refused
// bytes return normally.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string broken = yt::fuzz::checkpoint_input(data, size);
  if (!broken.empty()) {
    std::fprintf(stderr, "checkpoint: %s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
