#pragma once
// Where the game's files come from: the generated tree of the build first, then the source
// tree. Paths are relative ("assets/x/y.json", "data/story.json") and never leave the roots.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yt {

class ResourceRoots {
 public:
  explicit ResourceRoots(std::vector<std::filesystem::path> roots) : roots_(std::move(roots)) {}
  // The build's generated root and the source root, or the folders in YETAN_RESOURCE_ROOTS
  // (colon separated) when that is set.
  static const ResourceRoots& standard();

  const std::vector<std::filesystem::path>& roots() const { return roots_; }

  // Checks that `relative` stays inside the roots: not absolute, no "..", no empty name.
  static bool is_safe(std::string_view relative, std::string* error);
  // The first root holding the file; nullopt (and *error) when unsafe or absent.
  std::optional<std::filesystem::path> resolve(std::string_view relative, std::string* error = nullptr) const;
  bool exists(std::string_view relative) const;
  // Whole file as bytes; false with *error naming the path when missing or unreadable.
  bool read_text(std::string_view relative, std::string* out, std::string* error = nullptr) const;
  // Where a generator writes: the first root.
  std::filesystem::path output_path(std::string_view relative) const;

 private:
  std::vector<std::filesystem::path> roots_;
};

// The per-user data folder: $XDG_DATA_HOME/yetan, else ~/.local/share/yetan.
std::filesystem::path user_data_dir();
// The per-user configuration folder: $XDG_CONFIG_HOME/yetan, else ~/.config/yetan.
std::filesystem::path user_config_dir();

// Reads a whole file; false with *error when it cannot.
bool read_file(const std::filesystem::path& path, std::string* out, std::string* error = nullptr);
// How far replacing a file got: done, or the step that failed (the file could not be
// opened for writing, or it was opened but writing, flushing or replacing failed).
enum class FileWrite { done, cannot_open, cannot_write };

// Writes to a temporary file beside `path`, flushes it to disk and renames it over `path`, so
// a crash leaves either the old file or the new one, never half of one. Creates the folder.
FileWrite replace_file(const std::filesystem::path& path, std::string_view contents, std::string* error = nullptr);
// The same, true when the file was replaced.
bool write_file_atomic(const std::filesystem::path& path, std::string_view contents, std::string* error = nullptr);

}  // namespace yt
