/*
 * Turns the player's choices into JSON text and back, and keeps the current settings beside a
 * record of what the file holds. Parsing is all or nothing: it starts from the defaults, overlays
 * the keys it finds and gives up at the first value that does not fit, so half-read settings never
 * reach the store. Constructing a store with a path loads at once. A file that fails goes to
 * set_aside, which decides whether later saves may write.
 */
#include "game/settings/player_settings.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace yt::game {
namespace {

namespace fs = std::filesystem;

// Only these names are looked up when parsing; a level under another bus name is dropped without
// an error.
constexpr const char* kBuses[] = {"Music", "Ambience", "SFX", "Dialogue"};
// Indexed by TextSize when writing and searched for the index when parsing, so the order must
// follow the enumerators.
constexpr const char* kTextSizeKeys[] = {"standard", "large", "largest"};
// A window smaller or larger than this is not a size the game opens at.
constexpr int kMinWindow[] = {320, 200};
constexpr int kMaxWindow[] = {7680, 4320};

// An absent key counts as success and leaves *out as it was; only a present value of another type
// fails.
bool read_bool(const nlohmann::json& j, const char* key, bool* out, std::string* why) {
  if (!j.contains(key)) return true;
  if (!j[key].is_boolean()) {
    *why = std::string("\"") + key + "\" should be true or false";
    return false;
  }
  *out = j[key].get<bool>();
  return true;
}

bool read_window_side(const nlohmann::json& j, const char* key, int lo, int hi, int* out, std::string* why) {
  if (!j.contains(key)) return true;
  const auto& v = j[key];
  // Checked as a double before the cast, which would be undefined for a value outside int. 1280.0
  // passes, while 1280.5 differs from its floor of 1280 and is refused.
  if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() != std::floor(v.get<double>()) ||
      v.get<double>() < lo || v.get<double>() > hi) {
    *why = "\"window\"." + std::string(key) + " should be a whole number from " + std::to_string(lo) + " to " +
           std::to_string(hi);
    return false;
  }
  *out = static_cast<int>(v.get<double>());
  return true;
}

}  // namespace

int scaled_text_size(int base, TextSize size) { return base + 12 * static_cast<int>(size); }

std::string_view text_size_name(TextSize size) {
  switch (size) {
    case TextSize::large: return "大";
    case TextSize::largest: return "特大";
    default: return "标准";
  }
}

// Wraps round: largest is 2, and (2 + 1) % 3 gives 0, standard. The 3 is the number of enumerators
// and must change with them.
TextSize next_text_size(TextSize size) { return static_cast<TextSize>((static_cast<int>(size) + 1) % 3); }

std::string settings_file_text(const PlayerSettings& s) {
  nlohmann::json j = nlohmann::json::object();  // std::map keys: written sorted
  nlohmann::json volumes = nlohmann::json::object();
  for (const auto& [bus, v] : s.volumes) volumes[bus] = v;
  j["volumes"] = volumes;
  j["screen_filter"] = s.screen_filter;
  j["fullscreen"] = s.fullscreen;
  // Written only as a pair, because parsing refuses a window object that lacks one side.
  if (s.window_width > 0 && s.window_height > 0) j["window"] = {{"width", s.window_width}, {"height", s.window_height}};
  j["text_size"] = kTextSizeKeys[static_cast<int>(s.text_size)];
  j["auto_advance"] = s.auto_advance;
  // The replace handler keeps dump from throwing on a bus name that is not valid UTF-8.
  return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::optional<PlayerSettings> parse_settings_text(std::string_view text, std::string* why) {
  const nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) {
    *why = "not valid JSON";
    return std::nullopt;
  }
  if (!j.is_object()) {
    *why = "expected a JSON object";
    return std::nullopt;
  }
  PlayerSettings s;
  if (j.contains("volumes")) {
    const auto& v = j["volumes"];
    if (!v.is_object()) {
      *why = "\"volumes\" should be an object of bus names to levels from 0 to 1";
      return std::nullopt;
    }
    for (const char* bus : kBuses) {
      if (!v.contains(bus)) continue;
      if (!v[bus].is_number() || !(v[bus].get<double>() >= 0.0 && v[bus].get<double>() <= 1.0)) {
        *why = "\"volumes\"." + std::string(bus) + " should be a level from 0 to 1";
        return std::nullopt;
      }
      s.volumes[bus] = v[bus].get<double>();
    }
  }
  if (!read_bool(j, "screen_filter", &s.screen_filter, why) || !read_bool(j, "fullscreen", &s.fullscreen, why) ||
      !read_bool(j, "auto_advance", &s.auto_advance, why))
    return std::nullopt;
  if (j.contains("window")) {
    const auto& w = j["window"];
    if (!w.is_object() || !w.contains("width") || !w.contains("height")) {
      *why = "\"window\" should be an object with \"width\" and \"height\"";
      return std::nullopt;
    }
    if (!read_window_side(w, "width", kMinWindow[0], kMaxWindow[0], &s.window_width, why) ||
        !read_window_side(w, "height", kMinWindow[1], kMaxWindow[1], &s.window_height, why))
      return std::nullopt;
  }
  if (j.contains("text_size")) {
    const auto& t = j["text_size"];
    const auto* end = std::end(kTextSizeKeys);
    // A value that is not a string gives end as well, so both mistakes share one message. "large"
    // is found at index 1, which is TextSize::large.
    const auto* found = t.is_string() ? std::find(std::begin(kTextSizeKeys), end, t.get<std::string>()) : end;
    if (found == end) {
      *why = "\"text_size\" should be \"standard\", \"large\" or \"largest\"";
      return std::nullopt;
    }
    s.text_size = static_cast<TextSize>(found - std::begin(kTextSizeKeys));
  }
  return s;
}

// --- the file -------------------------------------------------------------------------------

fs::path SettingsStore::standard_path() { return user_config_dir() / std::string(kSettingsFileName); }

SettingsStore::SettingsStore(fs::path path) : path_(std::move(path)) { load(); }

void SettingsStore::load() {
  writable_ = true;
  std::error_code ec;
  // on_disk_ stays empty here, so the first save writes even untouched defaults. An error from
  // exists is not taken as absence and goes on to the read.
  if (!fs::exists(path_, ec) && !ec) return;  // a first start: the defaults, nothing to say
  std::string text, why;
  if (!read_file(path_, &text, &why)) {
    set_aside("cannot be read");
    return;
  }
  auto parsed = parse_settings_text(text, &why);
  if (!parsed) {
    set_aside(why);
    return;
  }
  settings_ = *parsed;
  on_disk_ = settings_;
}

void SettingsStore::set_aside(const std::string& why) {
  // The first free name beside the file; an earlier damaged copy is never replaced.
  for (int n = 0; n < 100; ++n) {
    fs::path aside = path_;
    // The names tried run from ".damaged" through ".damaged.1" up to ".damaged.99".
    aside += n == 0 ? ".damaged" : ".damaged." + std::to_string(n);
    std::error_code ec;
    if (fs::exists(aside, ec) || ec) continue;
    fs::rename(path_, aside, ec);
    if (!ec) {
      damaged_copy_ = aside;
      log::error("Settings file " + path_.string() + " is damaged (" + why + "); using the defaults, the file was kept as " +
                 aside.string());
      return;
    }
    // Reached only when the rename itself failed; no further name is tried and writing is switched
    // off.
    break;
  }
  writable_ = false;
  log::error("Settings file " + path_.string() + " is damaged (" + why +
             "); using the defaults and leaving the file as it is, no settings are saved in this run");
}

bool SettingsStore::save() {
  if (path_.empty() || !writable_) return false;
  if (on_disk_ && *on_disk_ == settings_) return true;
  std::string error;
  // A failed write leaves on_disk_ unchanged, so the next save tries again.
  if (!write_file_atomic(path_, settings_file_text(settings_), &error)) {
    log::error("Settings could not be saved: " + path_.string() + " (" + error + ")");
    return false;
  }
  on_disk_ = settings_;
  return true;
}

}  // namespace yt::game
