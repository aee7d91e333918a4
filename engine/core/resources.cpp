/*
 * Finds the folders the game reads from and does the file work on top of them.
 * standard_resource_search gathers the environment and the executable's path once,
 * search_resource_roots picks the roots from them, and ResourceRoots maps a relative name to the
 * first root that holds it. read_text and exists both go through resolve, which runs is_safe
 * before it touches the disk. Saving is separate: replace_file swaps in a finished temporary file.
 */
#include "engine/core/resources.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace yt {

namespace fs = std::filesystem;

namespace {

// Empty entries are dropped: "/a::/b" gives /a and /b.
std::vector<fs::path> split_folders(std::string_view s) {
  std::vector<fs::path> list;
  while (!s.empty()) {
    const size_t colon = s.find(':');
    if (colon != 0) list.emplace_back(std::string(s.substr(0, colon)));
    if (colon == std::string_view::npos) break;
    s.remove_prefix(colon + 1);
  }
  return list;
}

// "a/b/.." as "a", without the trailing separator lexically_normal leaves.
fs::path normal(const fs::path& p) {
  fs::path n = p.lexically_normal();
  // A path ending in a separator has no filename; the root folder has none either, but must stay
  // as it is.
  if (!n.has_filename() && n.has_parent_path() && n != n.root_path()) n = n.parent_path();
  return n;
}

bool is_folder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// The roots a build marker lists, relative to the marker's folder; empty when it lists none.
std::vector<fs::path> read_build_marker(const fs::path& marker) {
  std::vector<fs::path> roots;
  std::string text;
  if (!read_file(marker, &text)) return roots;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;
    // An absolute line replaces the marker's folder in this join, while "." gives that folder
    // itself.
    roots.push_back(normal(marker.parent_path() / line));
  }
  return roots;
}

}  // namespace

ResourceSearch search_resource_roots(const ResourceSearchInput& input) {
  ResourceSearch search;
  // An empty variable counts as unset; a filled one ends the search even if its folders do not
  // exist.
  if (input.override_roots && *input.override_roots) {
    search.roots = split_folders(input.override_roots);
    search.looked_in = search.roots;
    return search;
  }
  if (!input.executable.empty()) {
    const fs::path bin = input.executable.parent_path();
    const fs::path installed = normal(bin / ".." / "share" / "yetan");
    search.looked_in.push_back(installed);
    if (is_folder(installed)) {
      search.roots = {installed};
      return search;
    }
    fs::path dir = bin;
    // For /b/x/tests/prog this tries /b/x/tests, /b/x and /b. A marker that is missing or lists
    // nothing does not stop the climb.
    for (int level = 0; level < 3 && !dir.empty(); ++level) {
      const fs::path marker = dir / kBuildRootsMarker;
      search.looked_in.push_back(marker);
      auto roots = read_build_marker(marker);
      if (!roots.empty()) {
        search.roots = std::move(roots);
        return search;
      }
      // The root folder is its own parent, so climbing further would only repeat it.
      if (dir == dir.parent_path()) break;
      dir = dir.parent_path();
    }
  }
  const char* xdg = input.xdg_data_dirs && *input.xdg_data_dirs ? input.xdg_data_dirs : "/usr/local/share:/usr/share";
  for (const auto& base : split_folders(xdg)) {
    if (!base.is_absolute()) continue;  // the standard says to ignore relative entries
    const fs::path candidate = base / "yetan";
    search.looked_in.push_back(candidate);
    if (is_folder(candidate)) {
      search.roots = {candidate};
      return search;
    }
  }
  return search;
}

const ResourceSearch& standard_resource_search() {
  // Read once; the roots never change while the game runs.
  static const ResourceSearch search = [] {
    ResourceSearchInput input;
    input.override_roots = std::getenv("YETAN_RESOURCE_ROOTS");
    input.xdg_data_dirs = std::getenv("XDG_DATA_DIRS");
    std::error_code ec;
    // On failure the path is empty, which makes the search skip the installed and build-tree
    // steps.
    input.executable = fs::read_symlink("/proc/self/exe", ec);
    return search_resource_roots(input);
  }();
  return search;
}

const ResourceRoots& ResourceRoots::standard() {
  static const ResourceRoots roots(standard_resource_search().roots);
  return roots;
}

bool ResourceRoots::is_safe(std::string_view relative, std::string* error) {
  auto refuse = [&](const char* why) {
    if (error) *error = "refused resource path \"" + std::string(relative) + "\": " + why;
    return false;
  };
  // Must come first, as front() on an empty view is undefined.
  if (relative.empty()) return refuse("empty");
  if (relative.front() == '/' || relative.front() == '\\') return refuse("absolute paths are not allowed");
  if (relative.find('\0') != std::string_view::npos) return refuse("contains a NUL byte");
  if (relative.find('\\') != std::string_view::npos) return refuse("backslashes are not allowed");
  std::string_view s = relative;
  while (!s.empty()) {
    const size_t slash = s.find('/');
    const std::string_view part = s.substr(0, slash);
    // Compared by whole part: "a..b" passes, while "a/../b" is refused although it would stay
    // inside.
    if (part == "..") return refuse("it leaves the resource roots");
    if (slash == std::string_view::npos) break;
    s.remove_prefix(slash + 1);
  }
  return true;
}

std::optional<fs::path> ResourceRoots::resolve(std::string_view relative, std::string* error) const {
  if (!is_safe(relative, error)) return std::nullopt;
  std::error_code ec;
  // Root order decides: a file in an earlier root hides one of the same name in a later root.
  // Folders do not count.
  for (const auto& root : roots_) {
    fs::path candidate = root / fs::path(std::string(relative));
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  if (error) *error = "missing file " + std::string(relative);
  return std::nullopt;
}

bool ResourceRoots::exists(std::string_view relative) const { return resolve(relative).has_value(); }

bool ResourceRoots::read_text(std::string_view relative, std::string* out, std::string* error) const {
  auto path = resolve(relative, error);
  if (!path) return false;
  return read_file(*path, out, error);
}

// With no roots the path is relative to the working directory.
fs::path ResourceRoots::output_path(std::string_view relative) const {
  return roots_.empty() ? fs::path(std::string(relative)) : roots_.front() / fs::path(std::string(relative));
}

fs::path user_data_dir() {
  // A relative XDG value is ignored, and HOME is tried next.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "yetan";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "yetan";
  return fs::path(".yetan");
}

fs::path user_config_dir() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "yetan";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".config" / "yetan";
  // With neither variable usable, data and configuration share this one folder in the working
  // directory.
  return fs::path(".yetan");
}

bool read_file(const fs::path& path, std::string* out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + path.string();
    return false;
  }
  std::ostringstream ss;
  // An empty file sets failbit on ss here, but the result is still an empty string and true.
  ss << in.rdbuf();
  *out = std::move(ss).str();
  return true;
}

bool write_file_atomic(const fs::path& path, std::string_view contents, std::string* error) {
  return replace_file(path, contents, error) == FileWrite::done;
}

FileWrite replace_file(const fs::path& path, std::string_view contents, std::string* error) {
  auto fail = [&](const std::string& what, FileWrite outcome = FileWrite::cannot_write) {
    if (error) *error = what + " " + path.string() + ": " + std::strerror(errno);
    return outcome;
  };
  std::error_code ec;
  // A failure here is not reported by itself; the open below fails if the folder is missing.
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  // Beside the target, because rename only works within one filesystem.
  const fs::path tmp = path.string() + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create", FileWrite::cannot_open);
  size_t written = 0;
  while (written < contents.size()) {
    // A write may take only part: if 4096 of 10000 bytes are taken, the next turn starts at 4096
    // with 5904 left.
    const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      ::unlink(tmp.c_str());
      return fail("cannot write");
    }
    written += static_cast<size_t>(n);
  }
  // Flushed before the rename, or a crash could leave the new name on data not yet on disk. close
  // runs even when fsync fails, so the descriptor is released.
  const bool synced = ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!synced || !closed) {
    ::unlink(tmp.c_str());
    return fail("cannot flush");
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    // unlink may change errno, and fail should report the reason rename gave.
    const int saved = errno;
    ::unlink(tmp.c_str());
    errno = saved;
    return fail("cannot replace");
  }
  return FileWrite::done;
}

}  // namespace yt
