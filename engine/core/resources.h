#pragma once
// Where the game's files come from. Paths are relative ("assets/x/y.json", "data/story.json")
// and never leave the roots. The roots are found from the program's own location (see
// search_resource_roots), so a copy of the build or an installed game reads its own files.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yt {

class ResourceRoots {
 public:
  explicit ResourceRoots(std::vector<std::filesystem::path> roots) : roots_(std::move(roots)) {}
  // The roots standard_resource_search() found for this process.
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

// The file a build writes beside its programs: one root per line, relative to the file's own
// folder (the build's generated tree, then the source tree).
inline constexpr const char* kBuildRootsMarker = "yetan-build-roots.txt";

struct ResourceSearchInput {
  const char* override_roots = nullptr;  // YETAN_RESOURCE_ROOTS: colon-separated folders
  std::filesystem::path executable;      // the running program's own absolute path
  const char* xdg_data_dirs = nullptr;   // $XDG_DATA_DIRS; unset or empty means the default
};

struct ResourceSearch {
  std::vector<std::filesystem::path> roots;  // empty when no candidate exists
  std::vector<std::filesystem::path> looked_in;  // every place tried, for the error message
};

// Finds the roots, first match wins:
//   1. YETAN_RESOURCE_ROOTS when set, as given;
//   2. ../share/yetan beside the program's folder (an installed game);
//   3. the roots a build marker lists, the marker in the program's folder or one of its two
//      parents (the game, the tests, the benchmarks and the tools of a build tree);
//   4. yetan/ in each folder of $XDG_DATA_DIRS (default /usr/local/share:/usr/share).
ResourceSearch search_resource_roots(const ResourceSearchInput& input);
// The search for this process, from its environment and /proc/self/exe; done once.
const ResourceSearch& standard_resource_search();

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
