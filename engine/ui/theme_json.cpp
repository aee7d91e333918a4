/*
 * Reads a JSON document into an existing Theme, entry by entry. The loader walks types, then
 * groups, then names, and passes each value to a small reader that checks its JSON type before the
 * theme is touched. Values go in through the theme's setters, so they replace entries of the same
 * name and leave the others alone, which lets one document be loaded on top of another. Problems
 * are collected as text along the way, and loading carries on with the next entry.
 */
#include "engine/ui/theme_json.h"

#include <nlohmann/json.hpp>

#include <array>

namespace yt {

namespace {

using nlohmann::json;

// Carries the message destination through the helpers. It holds a view and a raw pointer, so it
// must not outlive the call that made it; a null problems pointer silences the messages.
struct Reader {
  std::string_view source;
  std::vector<std::string>* problems;
  void problem(const std::string& key, const std::string& what) const {
    if (problems) problems->push_back(std::string(source) + ": " + key + ": " + what);
  }
};

// Accepts hex text or an array of three or four numbers. *out is written just on success, so after
// a failure the caller's colour keeps its earlier value.
bool read_color(const json& v, Color* out) {
  if (v.is_string()) {
    auto c = Color::parse_hex(v.get<std::string>());
    if (!c) return false;
    *out = *c;
    return true;
  }
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    // Alpha starts at 1, so [1, 0, 0] reads as opaque red.
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) return false;
      c[i] = v[i].get<float>();
    }
    *out = Color(c[0], c[1], c[2], c[3]);
    return true;
  }
  return false;
}

// A single number is spread over all four places: 8 reads the same as [8, 8, 8, 8].
bool read_four(const json& v, std::array<float, 4>* out) {
  if (v.is_number()) {
    out->fill(v.get<float>());
    return true;
  }
  if (v.is_array() && v.size() == 4) {
    for (size_t i = 0; i < 4; ++i) {
      if (!v[i].is_number()) return false;
      (*out)[i] = v[i].get<float>();
    }
    return true;
  }
  return false;
}

// Returns null for a non-object or an unknown type, and the caller then sets nothing. A bad key
// inside a valid style is reported, but the box is still returned.
std::shared_ptr<StyleBox> read_style(const json& v, const std::string& key, const Reader& r) {
  if (!v.is_object()) {
    r.problem(key, "expected an object");
    return nullptr;
  }
  const std::string type = v.value("type", std::string("flat"));
  std::shared_ptr<StyleBox> box;
  std::shared_ptr<StyleBoxFlat> flat;
  if (type == "empty") {
    box = std::make_shared<StyleBoxEmpty>();
  } else if (type == "flat") {
    flat = std::make_shared<StyleBoxFlat>();
    // Both pointers refer to the same object. For an empty style flat stays null, which is how the
    // loop below tells the two kinds apart.
    box = flat;
  } else {
    r.problem(key + ".type", "expected \"flat\" or \"empty\", found \"" + type + "\"");
    return nullptr;
  }
  for (const auto& [name, value] : v.items()) {
    const std::string k = key + "." + name;
    std::array<float, 4> four{};
    if (name == "type") continue;
    // Handled before the check for flat because both kinds of style have content margins.
    if (name == "content_margin") {
      if (read_four(value, &four)) {
        // The position in the array is cast straight to Side, so the numeric order of that enum is
        // part of the file format.
        for (int s = 0; s < 4; ++s) box->set_content_margin(static_cast<Side>(s), four[static_cast<size_t>(s)]);
      } else {
        r.problem(k, "expected a number or four numbers");
      }
      continue;
    }
    if (!flat) {
      r.problem(k, "an empty style has only content_margin");
      continue;
    }
    bool ok = true;
    // In the branches with a comma expression, the type test guards the assignment and the
    // trailing true becomes the result. Without it, a valid "draw_center": false or "shadow_size":
    // 0 would count as unreadable.
    if (name == "bg_color") ok = read_color(value, &flat->bg_color);
    else if (name == "border_color") ok = read_color(value, &flat->border_color);
    else if (name == "shadow_color") ok = read_color(value, &flat->shadow_color);
    else if (name == "border_width") ok = read_four(value, &flat->border_width);
    else if (name == "corner_radius") ok = read_four(value, &flat->corner_radius);
    else if (name == "expand_margin") ok = read_four(value, &flat->expand_margin);
    else if (name == "shadow_size") ok = value.is_number() && (flat->shadow_size = value.get<float>(), true);
    else if (name == "corner_detail") ok = value.is_number_integer() && (flat->corner_detail = value.get<int>(), true);
    else if (name == "draw_center") ok = value.is_boolean() && (flat->draw_center = value.get<bool>(), true);
    else if (name == "anti_aliased") ok = value.is_boolean() && (flat->anti_aliased = value.get<bool>(), true);
    else if (name == "shadow_offset") {
      ok = value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number();
      if (ok) flat->shadow_offset = {value[0].get<float>(), value[1].get<float>()};
    } else {
      r.problem(k, "unknown style key");
      continue;
    }
    if (!ok) r.problem(k, "unreadable value " + value.dump());
  }
  return box;
}

}  // namespace

bool load_theme_json(std::string_view text, std::string_view source, Theme* theme, std::vector<std::string>* problems) {
  const Reader r{source, problems};
  // The last argument turns exceptions off: malformed text yields a discarded value, which the
  // next line tests.
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    r.problem("(file)", "not a JSON object");
    return false;
  }
  // A missing key leaves the theme's current size as it was.
  if (doc.contains("default_font_size")) {
    if (doc["default_font_size"].is_number_integer()) theme->default_font_size = doc["default_font_size"].get<int>();
    else r.problem("default_font_size", "expected a whole number");
  }
  if (doc.contains("variations")) {
    if (!doc["variations"].is_object()) r.problem("variations", "expected an object");
    else {
      for (const auto& [variation, base] : doc["variations"].items()) {
        if (base.is_string()) theme->set_type_variation(variation, base.get<std::string>());
        else r.problem("variations." + variation, "expected the base type's name");
      }
    }
  }
  // Types are optional: a document with just a font size or variations is a successful load.
  if (!doc.contains("types")) return true;
  if (!doc["types"].is_object()) {
    r.problem("types", "expected an object");
    return true;
  }
  for (const auto& [type, items] : doc["types"].items()) {
    // The path grows at each level, so a message can point at types.Button.styles.normal.bg_color.
    const std::string tk = "types." + type;
    if (!items.is_object()) {
      r.problem(tk, "expected an object");
      continue;
    }
    for (const auto& [group, entries] : items.items()) {
      const std::string gk = tk + "." + group;
      if (!entries.is_object()) {
        r.problem(gk, "expected an object");
        continue;
      }
      for (const auto& [name, value] : entries.items()) {
        const std::string k = gk + "." + name;
        if (group == "colors") {
          Color c;
          if (read_color(value, &c)) theme->set_color(type, name, c);
          else r.problem(k, "expected a hex colour or [r, g, b, a]");
        } else if (group == "constants" || group == "font_sizes") {
          // A number written as 8.0 is stored as floating point by the parser and is rejected
          // here, not rounded.
          if (!value.is_number_integer()) {
            r.problem(k, "expected a whole number");
          } else if (group == "constants") {
            theme->set_constant(type, name, value.get<int>());
          } else {
            theme->set_font_size(type, name, value.get<int>());
          }
        } else if (group == "styles") {
          if (auto s = read_style(value, k, r)) theme->set_stylebox(type, name, s);
        } else {
          r.problem(gk, "unknown group (colors, constants, font_sizes, styles)");
          // The group name is wrong for all its entries, so one message is enough and the rest are
          // skipped.
          break;
        }
      }
    }
  }
  return true;
}

}  // namespace yt
