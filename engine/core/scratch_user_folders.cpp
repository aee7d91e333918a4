/*
 * Points the per-user folder variables at a new temporary folder for as long as the object lives.
 * create makes the folder, then saves and replaces the variables one by one; the destructor
 * restores them and deletes the folder with its contents. The environment belongs to the whole
 * process, so create should run before other threads read it.
 */
#include "engine/core/scratch_user_folders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace yt {

namespace fs = std::filesystem;

namespace {

// Each variable and the folder under the scratch root it points to.
constexpr struct {
  const char* variable;
  const char* folder;
} kUserFolders[] = {{"XDG_DATA_HOME", "data"}, {"XDG_CONFIG_HOME", "config"}, {"XDG_STATE_HOME", "state"}};

}  // namespace

std::unique_ptr<ScratchUserFolders> ScratchUserFolders::create(std::string* error) {
  const char* tmp = std::getenv("TMPDIR");
  // A relative TMPDIR is passed over, since user_data_dir and user_config_dir ignore XDG values
  // that are not absolute.
  std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/yetan-check-XXXXXX";
  if (!::mkdtemp(pattern.data())) {
    if (error) *error = "cannot make a private data folder " + pattern + ": " + std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<ScratchUserFolders> folders(new ScratchUserFolders(pattern));
  for (const auto& f : kUserFolders) {
    const char* old = std::getenv(f.variable);
    // Saved before the change, so an early return can undo it; nullopt marks a variable that was
    // unset rather than empty.
    folders->saved_.push_back({f.variable, old ? std::optional<std::string>(old) : std::nullopt});
    const fs::path dir = folders->root_ / f.folder;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || ::setenv(f.variable, dir.c_str(), 1) != 0) {
      if (error) *error = "cannot set up the private folder " + dir.string();
      return nullptr;  // the destructor puts back what was already changed
    }
  }
  return folders;
}

ScratchUserFolders::~ScratchUserFolders() {
  for (const auto& v : saved_) {
    if (v.value)
      ::setenv(v.name.c_str(), v.value->c_str(), 1);
    else
      ::unsetenv(v.name.c_str());
  }
  std::error_code ec;
  fs::remove_all(root_, ec);
}

}  // namespace yt
