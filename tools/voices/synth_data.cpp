/*
 * Builds a data folder that mirrors the installed one through symbolic links, with real
 * directories only where the game's own files must go. The installed data is checked first, then
 * three levels are linked, and the variant files are written last, so they take the place of any
 * link with the same name. A failure stops the work at once and passes its message up through
 * `error`.
 */
#include "tools/voices/synth_data.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/resources.h"
#include "tools/voices/voice_variants.h"

namespace yt::voices {
namespace {

namespace fs = std::filesystem;

constexpr const char* kVariantFolder = "!v";

bool fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

// `link` points at `target` afterwards; an older link or file of that name is replaced.
bool ensure_link(const fs::path& link, const fs::path& target, std::string* error) {
  std::error_code ec;
  // Looks at the link itself and the path stored in it, so a link whose target is gone is still
  // recognised, and one spelled differently is made anew.
  if (fs::is_symlink(link, ec) && fs::read_symlink(link, ec) == target) return true;
  fs::remove(link, ec);
  // Overwrites whatever error the removal left: if the old entry could not be removed, creating
  // the link fails and reports it.
  fs::create_symlink(target, link, ec);
  if (!ec) return true;
  std::error_code again;  // a run beside this one may just have made the same link
  if (fs::is_symlink(link, again) && fs::read_symlink(link, again) == target) return true;
  return fail(error, link.string() + ": cannot link to " + target.string() + ": " + ec.message());
}

// Links every entry of `from` into `to` except the one named `except`.
bool link_entries(const fs::path& from, const fs::path& to, const std::string& except, std::string* error) {
  std::error_code ec;
  fs::create_directories(to, ec);
  if (ec) return fail(error, to.string() + ": " + ec.message());
  for (const auto& entry : fs::directory_iterator(from, ec)) {
    const auto name = entry.path().filename().string();
    if (name == except) continue;
    if (!ensure_link(to / name, entry.path(), error)) return false;
  }
  // A folder that cannot be opened gives a loop of no rounds, so only this check tells it from an
  // empty one.
  if (ec) return fail(error, from.string() + ": " + ec.message());
  return true;
}

}  // namespace

fs::path installed_synth_data() {
  // The variable names the parent folder, hence the appended name; when it is set but empty, the
  // path fixed at build time is used.
  if (const char* parent = std::getenv("ESPEAK_DATA_PATH"); parent != nullptr && *parent != '\0') {
    return fs::path(parent) / "espeak-ng-data";
  }
  return fs::path(YETAN_ESPEAK_DATA);
}

bool prepare_synth_data(const fs::path& folder, const fs::path& installed, std::string* error) {
  std::error_code ec;
  if (!fs::is_directory(installed / "voices" / kVariantFolder, ec)) {
    return fail(error, installed.string() + ": not the synthesiser's data (no voices/!v); is espeak-ng-data installed?");
  }
  const fs::path data = folder / "espeak-ng-data";
  // Each level leaves out the folder that the next call creates as a real directory. Were `voices`
  // or `!v` a link, the variants written below would land in the installed data.
  if (!link_entries(installed, data, "voices", error) ||
      !link_entries(installed / "voices", data / "voices", kVariantFolder, error) ||
      !link_entries(installed / "voices" / kVariantFolder, data / "voices" / kVariantFolder, "", error)) {
    return false;
  }
  for (const auto& variant : game_voice_variants()) {
    const fs::path file = data / "voices" / kVariantFolder / std::string(variant.name);
    std::string existing;
    // Reading follows links, so a link is ruled out first: only a real file with the exact text is
    // kept, and it is not touched.
    if (!fs::is_symlink(file, ec) && read_file(file, &existing) && existing == variant.definition) continue;
    fs::remove(file, ec);
    if (!write_file_atomic(file, std::string(variant.definition), error)) return false;
  }
  return true;
}

}  // namespace yt::voices
