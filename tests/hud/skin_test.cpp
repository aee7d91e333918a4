// The pixel font's size rule and the skin pass over the interface tree.
#include <gtest/gtest.h>

#include "engine/core/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/font.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/style_box.h"
#include "engine/ui/theme.h"
#include "engine/ui/theme_json.h"
#include "game/documents/phone_evidence.h"
#include "game/hud/comic_bubble.h"
#include "game/hud/pixel_font.h"
#include "game/hud/ui_skin.h"

namespace yt::game {
namespace {

// Sizes go up to the next multiple of 12, with 24 as the least: 25 needs three strikes and becomes
// 36, while 12 is already whole but is raised to 24. Zero and negative requests get 24 too.
TEST(PixelFontSize, RoundsUpToWholeStrikesNeverBelowTwo) {
  const std::pair<int, int> table[] = {{12, 24}, {17, 24}, {18, 24}, {19, 24}, {22, 24}, {24, 24}, {25, 36},
                                       {26, 36}, {28, 36}, {36, 36}, {37, 48}, {40, 48}, {48, 48}, {49, 60},
                                       {0, 24},  {-5, 24}, {1, 24}};
  for (const auto& [requested, expected] : table) EXPECT_EQ(PixelFont::size_for(requested), expected) << requested;
}

// Both calls must return the same object, not merely equal fonts, since other tests compare theme
// fonts with get_font by pointer. The two faces are the main one and its fallback.
TEST(PixelFont, IsOneSharedFontWithItsFallback) {
  auto a = PixelFont::get_font();
  ASSERT_NE(a, nullptr) << "run the content step";
  EXPECT_EQ(a, PixelFont::get_font());
  EXPECT_EQ(a->base_size(), 12);
  EXPECT_EQ(a->face_count(), 2u);
}

// A small tree like the game's: a button and labels at the root, a bubble with a button and a
// label inside, and the phone screen with its own styled button.
class SkinWalk : public ::testing::Test {
 protected:
  // The overrides set here are what the skin pass has to remove, round or leave alone; the font
  // sizes are chosen off the 12-pixel strikes, or below the least size, so that a change can be
  // seen.
  void SetUp() override {
    root.theme = std::make_shared<Theme>();
    plain = root.add<Button>("Plain", "菜单");
    plain->add_theme_stylebox_override("normal", std::make_shared<StyleBoxFlat>());
    plain->add_theme_stylebox_override("hover_pressed", std::make_shared<StyleBoxFlat>());
    plain->add_theme_color_override("font_hover_color", Color(1, 0, 0, 1));
    plain->add_theme_font_size_override("font_size", 30);
    plain->add_theme_font_override("font", nullptr);
    tinted = root.add<Label>("Tinted", "现在");
    tinted->add_theme_color_override("font_color", Color(0.5f, 0.5f, 0.5f, 1));
    tinted->add_theme_font_size_override("font_size", 12);
    panel = root.add<PanelContainer>("Plate");
    panel->add_theme_stylebox_override("panel", std::make_shared<StyleBoxFlat>());
    rich = root.add<RichTextLabel>("Rich", "[b]x[/b]");
    rich->add_theme_font_size_override("normal_font_size", 40);
    rich->add_theme_font_size_override("bold_font_size", 13);

    bubble = root.add<ComicBubble>();
    auto* box = bubble->add<VBoxContainer>();
    // The button sits inside a box, not directly under the bubble, so the pass has to recognise a
    // bubble further up the tree.
    bubble_button = box->add<Button>("Next", "继续");
    bubble_label = box->add<Label>("Speech", "说");

    phone = root.add<PhoneEvidence>();
    phone_button = phone->add<Button>("Card", "聊天");
    PhoneEvidence::style_control(*phone_button);
    // 17 would become 24 if the pass touched it, so finding 17 afterwards shows that the phone was
    // left alone.
    phone_button->add_theme_font_size_override("font_size", 17);
  }

  Control root{"Root"};
  Button* plain = nullptr;
  Label* tinted = nullptr;
  PanelContainer* panel = nullptr;
  RichTextLabel* rich = nullptr;
  ComicBubble* bubble = nullptr;
  Button* bubble_button = nullptr;
  Label* bubble_label = nullptr;
  PhoneEvidence* phone = nullptr;
  Button* phone_button = nullptr;
};

// Buttons give up their own styles, font colours and font so that the new theme decides how they
// look. Their size override is rounded instead: 30 is two and a half strikes and becomes 36.
TEST_F(SkinWalk, ButtonsLoseTheirOwnStylesAndFontColoursTextsTakeWholeSizes) {
  auto skin = std::make_shared<Theme>();
  UISkin::apply(root, skin);
  EXPECT_EQ(root.theme, skin);
  // Nearest filtering keeps the edges of the pixel glyphs hard instead of blending neighbouring
  // texels.
  EXPECT_EQ(root.texture_filter, TextureFilterMode::nearest);
  EXPECT_FALSE(plain->has_theme_stylebox_override("normal"));
  EXPECT_FALSE(plain->has_theme_stylebox_override("hover_pressed"));
  EXPECT_FALSE(plain->has_theme_color_override("font_hover_color"));
  EXPECT_FALSE(plain->has_theme_font_override("font"));
  EXPECT_EQ(plain->get_theme_font_size("font_size"), 36);
  EXPECT_TRUE(plain->theme_type_variation.empty());
  // Label colours and panel styles are the widgets' own and survive.
  EXPECT_TRUE(tinted->has_theme_color_override("font_color"));
  EXPECT_EQ(tinted->get_theme_font_size("font_size"), 24);
  EXPECT_TRUE(panel->has_theme_stylebox_override("panel"));
  // Each size of a rich text is rounded by itself: 40 goes up to 48, and 13 to 24.
  EXPECT_EQ(rich->get_theme_font_size("normal_font_size"), 48);
  EXPECT_EQ(rich->get_theme_font_size("bold_font_size"), 24);
}

TEST_F(SkinWalk, ButtonsInsideTheBubbleTakeTheBubbleVariationThePhoneKeepsItsLook) {
  UISkin::apply(root, std::make_shared<Theme>());
  EXPECT_EQ(bubble_button->theme_type_variation, "BubbleContinueButton");
  // The test sets no size on this label, so it asks only for a whole number of strikes.
  EXPECT_EQ(bubble_label->get_theme_font_size("font_size") % 12, 0);
  EXPECT_TRUE(phone_button->has_theme_stylebox_override("normal"));
  EXPECT_EQ(phone_button->get_theme_font_size("font_size"), 17);
  EXPECT_TRUE(phone_button->theme_type_variation.empty());
}

TEST(SkinTheme, TheShippedSkinReadsWholeWithItsFontAndVariations) {
  auto theme = UISkin::load_theme(ResourceRoots::standard());
  ASSERT_NE(theme, nullptr);
  EXPECT_EQ(theme->default_font, PixelFont::get_font());
  EXPECT_EQ(theme->default_font_size, 24);
  // A variation needs both its base type, for whatever it does not set itself, and a normal style
  // of its own.
  for (const char* button : {"SubtleButton", "PrimaryButton", "ExitButton", "BubbleContinueButton"}) {
    EXPECT_EQ(theme->variation_base(button), "Button") << button;
    EXPECT_NE(theme->styles.find(button, "normal"), nullptr) << button;
  }
  EXPECT_EQ(theme->variation_base("MenuPanel"), "PanelContainer");
  EXPECT_NE(theme->styles.find("MenuPanel", "panel"), nullptr);
  // Every entry of the shipped file reads: nothing is skipped.
  std::string text;
  // The file is read a second time through the lower-level reader because load_theme can return a
  // theme even when it has skipped an entry; only the problem list shows that.
  ASSERT_TRUE(ResourceRoots::standard().read_text(kSkinThemePath, &text));
  Theme plain;
  std::vector<std::string> problems;
  EXPECT_TRUE(load_theme_json(text, kSkinThemePath, &plain, &problems));
  // The streamed message is evaluated only when the check fails, so front is never called on an
  // empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
}

// A skin that is absent or cannot be parsed gives null, while a fault in a single entry costs only
// that entry and the rest of the theme still loads.
TEST(SkinTheme, AMissingOrBrokenSkinIsNoneAnOddFontFallsBackToThePixelFont) {
  const ResourceRoots fixtures({std::filesystem::path(YETAN_TEST_FIXTURES) / "hud_skins"});
  EXPECT_EQ(UISkin::load_theme(fixtures, "missing.json"), nullptr);
  EXPECT_EQ(UISkin::load_theme(fixtures, "broken.json"), nullptr);
  // A font path that leaves the roots is refused; the unreadable style is skipped.
  auto odd = UISkin::load_theme(fixtures, "odd_font.json");
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->default_font, PixelFont::get_font());
  // Refusing the font does not bring back the shipped size of 24: the default size is settled
  // separately from the font.
  EXPECT_EQ(odd->default_font_size, 36);
  EXPECT_EQ(odd->variation_base("SubtleButton"), "Button");
}

}  // namespace
}  // namespace yt::game
