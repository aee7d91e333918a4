/*
 * Opens an App for a test; a failed open is recorded without stopping the test, so callers may
 * receive null.
 */
#include "tests/support/headless.h"

#include <gtest/gtest.h>

namespace yt::test {

std::unique_ptr<App> open_headless_app(int width, int height) {
  AppOptions options;
  options.width = width;
  options.height = height;
  options.fixed_dt = 1.0 / 60.0;
  std::string error;
  auto app = App::open(options, &error);
  EXPECT_TRUE(app) << error;
  return app;
}

}  // namespace yt::test
