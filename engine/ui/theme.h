#pragma once
// Themes: named colours, constants, font sizes, fonts and style boxes per control type, plus
// type variations ("SubtleButton" based on "Button"). A control resolves an item through its
// own overrides, then the themes of itself and its ancestors (nearest first; in each, its
// variation, the variation's base types, then its class types), then the default theme.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/ui/style_box.h"

namespace yt {

class Font;

template <class T>
class ThemeTable {
 public:
  void set(std::string_view type, std::string_view name, T value) {
    items_[std::string(type)][std::string(name)] = std::move(value);
    ++revision_;
  }
  void clear(std::string_view type, std::string_view name) {
    ++revision_;
    auto it = items_.find(type);
    if (it != items_.end()) {
      auto jt = it->second.find(name);
      if (jt != it->second.end()) it->second.erase(jt);
    }
  }
  const T* find(std::string_view type, std::string_view name) const {
    auto it = items_.find(type);
    if (it == items_.end()) return nullptr;
    auto jt = it->second.find(name);
    return jt == it->second.end() ? nullptr : &jt->second;
  }
  // Raised by every change: controls keep what they resolved while it stays the same.
  std::uint64_t revision() const { return revision_; }

 private:
  std::map<std::string, std::map<std::string, T, std::less<>>, std::less<>> items_;
  std::uint64_t revision_ = 0;
};

class Theme {
 public:
  ThemeTable<Color> colors;
  ThemeTable<int> constants;
  ThemeTable<int> font_sizes;
  ThemeTable<std::shared_ptr<Font>> fonts;
  ThemeTable<std::shared_ptr<StyleBox>> styles;

  std::shared_ptr<Font> default_font;
  int default_font_size = 0;  // 0: not set here

  void set_color(std::string_view type, std::string_view name, Color c) { colors.set(type, name, c); }
  void set_constant(std::string_view type, std::string_view name, int v) { constants.set(type, name, v); }
  void set_font_size(std::string_view type, std::string_view name, int v) { font_sizes.set(type, name, v); }
  void set_font(std::string_view type, std::string_view name, std::shared_ptr<Font> f) {
    fonts.set(type, name, std::move(f));
  }
  void set_stylebox(std::string_view type, std::string_view name, std::shared_ptr<StyleBox> s) {
    styles.set(type, name, std::move(s));
  }

  // Declares `variation` a variation of `base_type` ("SubtleButton" of "Button").
  void set_type_variation(std::string_view variation, std::string_view base_type) {
    variations_[std::string(variation)] = std::string(base_type);
    ++variations_revision_;
  }
  // The base a variation names here; empty when this theme does not declare it.
  std::string_view variation_base(std::string_view variation) const {
    auto it = variations_.find(variation);
    return it == variations_.end() ? std::string_view() : std::string_view(it->second);
  }

  // The engine's own look, consulted after every theme of the tree: plain readable colours,
  // flat boxes, sizes that work. It has no font: the game gives one.
  static const Theme& fallback();

  // Grows with every change of a table or a variation (not of the two defaults above, which
  // are plain fields: whoever compares revisions compares those too).
  std::uint64_t revision() const {
    return colors.revision() + constants.revision() + font_sizes.revision() + fonts.revision() + styles.revision() +
           variations_revision_;
  }

 private:
  std::map<std::string, std::string, std::less<>> variations_;
  std::uint64_t variations_revision_ = 0;
};

}  // namespace yt
