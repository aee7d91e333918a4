/*
 * Reads generated files from under gen_root() for the content tests and turns a failed read or
 * decode into a test failure, while still returning a value.
 */
#include "tests/content_gen/generated_files.h"

#include <gtest/gtest.h>

#include "engine/core/resources.h"

namespace yt::test {

nlohmann::json read_generated_json(const std::string& relative) {
  std::string text, error;
  if (!read_file(gen_root() / relative, &text, &error)) {
    ADD_FAILURE() << relative << " was not generated (run the content target): " << error;
    return nullptr;
  }
  // The false argument turns exceptions off, so bad JSON comes back as a discarded value.
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) ADD_FAILURE() << relative << " is not valid JSON";
  return json;
}

Image read_generated_image(const std::string& relative) {
  Image image;
  std::string error;
  if (!load_image(gen_root() / relative, &image, &error)) ADD_FAILURE() << relative << ": " << error;
  return image;
}

}  // namespace yt::test
