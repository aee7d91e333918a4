/*
 * Loads a skin theme from JSON and spreads it over a control tree. apply sets the theme on the
 * root before walking, because the walk looks font sizes up through the controls. The walk visits
 * parents before children and strips local overrides from buttons and texts. Loading is separate
 * and returns null when the text or the theme cannot be read, while a font problem only leads to
 * the pixel font.
 */
#include "game/hud/ui_skin.h"

#include <nlohmann/json.hpp>

#include <cstring>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/font.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/theme_json.h"
#include "game/hud/comic_bubble.h"
#include "game/hud/pixel_font.h"

namespace yt::game {
namespace {

constexpr const char* kButtonStates[] = {"normal", "hover", "pressed", "hover_pressed", "focus", "disabled"};
constexpr const char* kButtonFontColors[] = {"font_color",         "font_hover_color", "font_pressed_color",
                                             "font_hover_pressed_color", "font_focus_color", "font_disabled_color"};
constexpr const char* kRichFonts[] = {"normal_font", "bold_font", "italics_font", "bold_italics_font", "mono_font"};

void skin_button(Button& b, bool inside_bubble) {
  for (const char* state : kButtonStates) b.remove_theme_stylebox_override(state);
  for (const char* color : kButtonFontColors) b.remove_theme_color_override(color);
  if (inside_bubble) b.theme_type_variation = "BubbleContinueButton";
}

// The order matters: the size is looked up only after the font override is gone and forget_theme
// has run. The result of size_for is then pinned on the control as an override.
void skin_text_size(Control& c, const char* font, const char* size) {
  c.remove_theme_font_override(font);
  c.forget_theme();
  c.add_theme_font_size_override(size, PixelFont::size_for(c.get_theme_font_size(size)));
}

}  // namespace

void UISkin::apply(Control& root, std::shared_ptr<Theme> theme) {
  root.theme = std::move(theme);
  root.texture_filter = TextureFilterMode::nearest;
  walk(root, false);
}

void UISkin::walk(Node& node, bool inside_bubble) {
  // Matched by reported type name, so a subclass that reports another name would be walked.
  // Returning here also leaves out the children.
  if (std::strcmp(node.type_name(), "PhoneEvidence") == 0) return;
  // The flag is a by-value parameter, so it reaches the bubble's descendants but not its siblings.
  if (dynamic_cast<ComicBubble*>(&node)) inside_bubble = true;
  if (auto* b = dynamic_cast<Button*>(&node)) skin_button(*b, inside_bubble);
  if (dynamic_cast<Button*>(&node) || dynamic_cast<Label*>(&node))
    skin_text_size(static_cast<Control&>(node), "font", "font_size");
  if (auto* r = dynamic_cast<RichTextLabel*>(&node)) {
    // Derives the size key from the font key, for example "bold_font" gives "bold_font_size". The
    // temporary string lives until the call returns.
    for (const char* font : kRichFonts) skin_text_size(*r, font, (std::string(font) + "_size").c_str());
  }
  for (const auto& child : node.children()) walk(*child, inside_bubble);
}

std::shared_ptr<Theme> UISkin::load_theme(const ResourceRoots& roots, const std::string& path) {
  std::string text, error;
  if (!roots.read_text(path, &text, &error)) {
    log::error("interface skin: " + error + "; the interface keeps its base look");
    return nullptr;
  }
  auto theme = std::make_shared<Theme>();
  std::vector<std::string> problems;
  if (!load_theme_json(text, path, theme.get(), &problems)) {
    for (const auto& p : problems) log::error("interface skin: " + p);
    return nullptr;
  }
  for (const auto& p : problems) log::warn("interface skin: " + p);
  // Parsed a second time to get at default_font directly. With exceptions off, bad text gives a
  // discarded value, in which find returns end().
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  const auto font = doc.find("default_font");
  if (font == doc.end() || !font->is_string()) {
    log::warn("interface skin: " + path + ": default_font: expected the path of a font file; using the pixel font");
    theme->default_font = PixelFont::get_font();
  } else if (font->get<std::string>() == PixelFont::kPath) {
    theme->default_font = PixelFont::get_font();
  } else {
    theme->default_font = Font::load_resource(font->get<std::string>(), roots, &error);
    if (!theme->default_font) {
      log::error("interface skin: " + path + ": default_font: " + error + "; using the pixel font");
      theme->default_font = PixelFont::get_font();
    }
  }
  return theme;
}

}  // namespace yt::game
