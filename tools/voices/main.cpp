// voices: synthesises every voiced line of the story into the generated tree, with the voice
// index and caption cues the game reads.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "tools/voices/generate_voices.h"

namespace {

void usage() {
  std::fprintf(stderr,
               "usage: voices --out GEN_ROOT [--story data/story.json] [--code-lines FILE]\n"
               "              [--guidance FILE] [--cache DIR] [--jobs N]\n");
}

}  // namespace

int main(int argc, char** argv) {
  yt::voices::VoiceJob job;
  // hardware_concurrency may return 0 when the number of cores cannot be told, so the floor keeps
  // at least one worker.
  job.parallel = std::max(1u, std::thread::hardware_concurrency());
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Every option but help needs a value, so a last argument without one ends in the usage text
    // whether or not its name is known.
    const bool has_value = i + 1 < argc;
    if (arg == "--help" || arg == "-h") {
      usage();
      return 0;
    }
    if (!has_value) {
      usage();
      return 2;
    }
    // Steps past the value, so the loop's own increment lands on the next option: for "--out gen
    // --jobs 4" i goes 1, 2, then 3.
    const std::string value = argv[++i];
    if (arg == "--out") {
      job.out_root = value;
    } else if (arg == "--story") {
      job.story = value;
    } else if (arg == "--code-lines") {
      job.code_lines = value;
    } else if (arg == "--guidance") {
      job.guidance = value;
    } else if (arg == "--cache") {
      job.cache = value;
    } else if (arg == "--jobs") {
      // atoi gives 0 for text without a leading number. Clamping before the cast turns "-3" into 1
      // instead of a huge unsigned count.
      job.parallel = static_cast<unsigned>(std::max(1, std::atoi(value.c_str())));
    } else {
      usage();
      return 2;
    }
  }
  if (job.out_root.empty()) {
    usage();
    return 2;
  }
  const auto report = yt::voices::generate_voices(job);
  std::fprintf(stderr, "voices: %zu utterances, %zu synthesised, %zu silent, %zu warnings\n", report.utterances,
               report.synthesised, report.silent, report.warnings);
  return report.ok ? 0 : 1;
}
