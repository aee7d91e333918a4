#pragma once
// The one window of a benchmark program: opened on first use with a fixed step and kept for the
// program's life (its GL context serves every benchmark). The first call's size is the window's.
#include <cstdio>
#include <memory>
#include <string>

#include "engine/platform/app.h"

namespace bench {

inline constexpr double kFrameSeconds = 1.0 / 60.0;

// The window, or null (reported on stderr) without GL.
inline yt::App* window(int width = 1280, int height = 800) {
  static std::unique_ptr<yt::App> instance = [width, height] {
    yt::AppOptions o;
    o.width = width;
    o.height = height;
    o.fixed_dt = kFrameSeconds;
    std::string error;
    auto a = yt::App::open(o, &error);
    if (!a) std::fprintf(stderr, "benchmark window: %s\n", error.c_str());
    return a;
  }();
  return instance.get();
}

}  // namespace bench
