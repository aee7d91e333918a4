// The fuzz targets' checks, run with the ordinary build: every committed corpus file, then a few
// thousand deterministic mutations of them. libFuzzer explores further (make fuzz).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/resources.h"
#include "fuzz/checkpoint_entry.h"
#include "fuzz/story_data_entry.h"

namespace yt::fuzz {
namespace {

using Entry = std::string (*)(const std::uint8_t*, std::size_t);

std::vector<std::string> corpus(const char* name) {
  std::vector<std::string> inputs;
  const auto dir = std::filesystem::path(YETAN_SOURCE_ROOT) / "fuzz/corpus" / name;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::string bytes;
    EXPECT_TRUE(read_file(file, &bytes)) << file;
    inputs.push_back(std::move(bytes));
  }
  return inputs;
}

std::string run(Entry entry, const std::string& input) {
  return entry(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

// Byte-level edits of the kinds that break JSON in interesting ways: flips, JSON punctuation,
// deletions, duplicated spans, cuts, and swaps of one value for a token of another type.
std::string mutate(std::string input, std::mt19937& random) {
  static constexpr const char* kTokens[] = {"{", "}", "[", "]", ",", ":", "\"", "null", "true", "1e308",
                                            "-1", "0", "1.0", "\"P11\"", "[\"a\",\"b\"]", "{}", "\\u0000", "\xff"};
  const int edits = 1 + static_cast<int>(random() % 4);
  for (int i = 0; i < edits; ++i) {
    const std::size_t at = input.empty() ? 0 : random() % input.size();
    switch (random() % 6) {
      case 0:
        if (!input.empty()) input[at] = static_cast<char>(input[at] ^ (1 << (random() % 8)));
        break;
      case 1: input.insert(at, kTokens[random() % std::size(kTokens)]); break;
      case 2: input.erase(at, 1 + random() % 16); break;
      case 3: {
        const std::size_t length = std::min<std::size_t>(input.size() - at, 1 + random() % 64);
        input.insert(random() % (input.size() + 1), input.substr(at, length));
        break;
      }
      case 4: input.resize(at); break;
      default: {
        const std::size_t end = input.find_first_of(",}]", at);
        if (end != std::string::npos) input.replace(at, end - at, kTokens[random() % std::size(kTokens)]);
        break;
      }
    }
  }
  return input;
}

void collect(nlohmann::json& node, std::vector<nlohmann::json*>* nodes) {
  nodes->push_back(&node);
  if (node.is_structured()) {
    for (auto& child : node) collect(child, nodes);
  }
}

// Value-level edits that keep the text valid JSON, so the reader's checks past the parser are
// reached: a random value becomes another type, loses a member or element, or is doubled.
std::string mutate_structure(const std::string& input, std::mt19937& random) {
  nlohmann::json root = nlohmann::json::parse(input, nullptr, false);
  if (root.is_discarded()) return mutate(input, random);
  static const nlohmann::json kValues[] = {nullptr, true, 0, -1, 2.5, 1e308, "", "P11", "memory",
                                           nlohmann::json::array(), nlohmann::json::object(),
                                           nlohmann::json::array({"唐若衡", "嗯。"}), nlohmann::json::array({1, 2})};
  const int edits = 1 + static_cast<int>(random() % 3);
  for (int i = 0; i < edits; ++i) {
    std::vector<nlohmann::json*> nodes;
    collect(root, &nodes);
    nlohmann::json& node = *nodes[random() % nodes.size()];
    switch (random() % 3) {
      case 0: node = kValues[random() % std::size(kValues)]; break;
      case 1:
        if (node.is_object() && !node.empty()) {
          auto it = node.begin();
          std::advance(it, static_cast<long>(random() % node.size()));
          node.erase(it);
        } else if (node.is_array() && !node.empty()) {
          node.erase(random() % node.size());
        }
        break;
      default:
        if (node.is_array() && !node.empty()) node.push_back(node[random() % node.size()]);
        break;
    }
  }
  return root.dump();
}

void replay(const char* name, Entry entry, int mutations, const char* extra_seed = nullptr) {
  auto seeds = corpus(name);
  if (extra_seed) {
    std::string bytes;
    if (read_file(std::filesystem::path(YETAN_SOURCE_ROOT) / extra_seed, &bytes)) seeds.push_back(std::move(bytes));
  }
  ASSERT_FALSE(seeds.empty()) << "no corpus in fuzz/corpus/" << name;
  for (std::size_t i = 0; i < seeds.size(); ++i) EXPECT_EQ(run(entry, seeds[i]), "") << name << " seed " << i;
  std::mt19937 random(20260817);
  for (int i = 0; i < mutations; ++i) {
    const std::string& seed = seeds[random() % seeds.size()];
    const std::string input = i % 2 ? mutate(seed, random) : mutate_structure(seed, random);
    const std::string broken = run(entry, input);
    ASSERT_EQ(broken, "") << name << " mutation " << i << ": " << testing::PrintToString(input.substr(0, 200));
  }
}

// The game's own story joins the seeds: its mutations reach the reader's deepest checks.
TEST(FuzzReplay, StoryData) { replay("story_data", &story_data_input, 4000, "data/story.json"); }
TEST(FuzzReplay, Checkpoint) { replay("checkpoint", &checkpoint_input, 4000); }

}  // namespace
}  // namespace yt::fuzz
