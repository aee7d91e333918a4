#pragma once
// PlayerSettings: what the player chose that outlasts a run (volumes, the screen filter, the
// window, the text size, auto-advance), and the settings file that keeps them:
// settings.json in the per-user configuration folder, one JSON object, written atomically.
//
// A file that cannot be read, does not parse, or holds a value of the wrong kind gives the
// defaults and one line on stderr naming the file; the damaged file is moved aside (never
// overwritten), and when it cannot be moved nothing is written over it for the whole run.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace yt::game {

// The three text sizes, each one step of 12 px above the one before.
enum class TextSize { standard = 0, large = 1, largest = 2 };

inline constexpr std::string_view kSettingsFileName = "settings.json";

struct PlayerSettings {
  // Linear volume by bus name ("Music", "Ambience", "SFX", "Dialogue"); a bus missing here
  // keeps the level the game starts with.
  std::map<std::string, double> volumes;
  bool screen_filter = true;
  bool fullscreen = false;
  // The windowed size last used; 0 when none was kept.
  int window_width = 0;
  int window_height = 0;
  TextSize text_size = TextSize::standard;
  bool auto_advance = false;
  bool operator==(const PlayerSettings&) const = default;
};

// The pixels a text of `base` pixels takes at `size`: one or two steps of 12 above it.
int scaled_text_size(int base, TextSize size);
// "标准", "大", "特大".
std::string_view text_size_name(TextSize size);
TextSize next_text_size(TextSize size);

// The file's text: pretty-printed, keys sorted.
std::string settings_file_text(const PlayerSettings& settings);
// Parses a file's text. nullopt with *why (what is wrong, naming the key and what was
// expected) for anything that is not a settings object; keys it does not know are ignored.
std::optional<PlayerSettings> parse_settings_text(std::string_view text, std::string* why);

// The settings of a run and where they are kept. A store without a path (tests, release
// checks) never reads or writes a file.
class SettingsStore {
 public:
  SettingsStore() = default;
  // Reads `path` when it exists (see the header comment for a damaged file).
  explicit SettingsStore(std::filesystem::path path);

  PlayerSettings& settings() { return settings_; }
  const PlayerSettings& settings() const { return settings_; }
  // Writes the settings when they differ from what the file holds. False when a write failed
  // (one line on stderr) or writing is off.
  bool save();
  const std::filesystem::path& path() const { return path_; }
  bool writable() const { return writable_; }
  // Where a damaged file was moved to (empty when none was).
  const std::filesystem::path& damaged_copy() const { return damaged_copy_; }

  // <user configuration folder>/settings.json
  static std::filesystem::path standard_path();

 private:
  void load();
  void set_aside(const std::string& why);

  std::filesystem::path path_;
  PlayerSettings settings_;
  std::optional<PlayerSettings> on_disk_;
  bool writable_ = false;
  std::filesystem::path damaged_copy_;
};

}  // namespace yt::game
