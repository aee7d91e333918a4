#pragma once
// Test helpers for runs of the real window under the offscreen video driver.
#include <memory>

#include "engine/platform/app.h"

namespace yt::test {

// Opens a fixed-step App (1/60 s per frame) of the given size; fails the current test when no
// GL 3.3 context is available.
std::unique_ptr<App> open_headless_app(int width = 1280, int height = 800);

}  // namespace yt::test
