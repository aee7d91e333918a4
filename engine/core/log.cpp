#include "engine/core/log.h"

#include <cstdio>
#include <mutex>

namespace yt::log {
namespace {
// The log threshold is process-wide configuration, set once from the command line.
Level g_level = Level::info;
std::mutex g_mutex;

const char* prefix(Level level) {
  switch (level) {
    case Level::debug: return "debug: ";
    case Level::info: return "";
    case Level::warn: return "warning: ";
    case Level::error: return "error: ";
  }
  return "";
}
}  // namespace

void set_level(Level level) { g_level = level; }
Level level() { return g_level; }

void write(Level lvl, std::string_view message) {
  if (lvl < g_level) return;
  std::lock_guard lock(g_mutex);
  std::fprintf(stderr, "%s%.*s\n", prefix(lvl), static_cast<int>(message.size()), message.data());
}

}  // namespace yt::log
