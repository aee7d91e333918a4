// Theme resolution: own override, then nearest theme (variation, its base, the class types),
// then farther themes, then the engine's fallback; and style box geometry.
#include <gtest/gtest.h>

#include "engine/render/canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box.h"
#include "engine/ui/ui_tree.h"

#include <functional>

namespace yt {
namespace {

// Makes a separate box on each call, told apart in the tests by its colour alone.
std::shared_ptr<StyleBoxFlat> fill(Color c) {
  auto s = std::make_shared<StyleBoxFlat>();
  s->bg_color = c;
  return s;
}

// Two nested themes: the button sits in a panel with the inner theme, under a root with the outer
// one. Colours are distinct, so the one returned shows which entry answered.
class ThemeResolution : public ::testing::Test {
 protected:
  ThemeResolution() {
    outer->set_color("Button", "font_color", Color::hex("111111"));
    // Only the outer theme has this item, while only the inner one declares the variation, so a
    // lookup has to carry the variation's name from one theme to the other.
    outer->set_color("SubtleButton", "font_hover_color", Color::hex("222222"));
    // Has no counterpart in the inner theme, so that a lookup has a reason to go past it.
    outer->set_constant("Button", "h_separation", 3);
    inner->set_type_variation("SubtleButton", "Button");
    inner->set_color("Button", "font_color", Color::hex("333333"));
    inner->set_stylebox("Button", "normal", fill(Color::hex("444444")));
    inner->set_stylebox("SubtleButton", "normal", fill(Color::hex("555555")));
    root.theme = outer;
    panel = root.add<Control>("Panel");
    panel->theme = inner;
    button = panel->add<Button>("B", "返回");
  }
  std::shared_ptr<Theme> outer = std::make_shared<Theme>();
  std::shared_ptr<Theme> inner = std::make_shared<Theme>();
  Control root;
  // Borrowed pointers into the tree under root; the fixture does not delete them.
  Control* panel;
  Button* button;
};

Color style_color(const Control& c, std::string_view name) {
  auto s = std::dynamic_pointer_cast<StyleBoxFlat>(c.get_theme_stylebox(name));
  // Magenta stands for "no flat style found". No style here uses it, so a failed lookup cannot
  // pass for a right answer. Casting a null pointer gives null and ends here too.
  return s ? s->bg_color : Color(1, 0, 1, 1);
}

TEST_F(ThemeResolution, NearestThemeWinsOverFartherOnes) {
  // Both themes define this colour; 111111 here would mean the outer one was asked first.
  EXPECT_EQ(button->get_theme_color("font_color").to_hex(), "333333");
  EXPECT_EQ(button->get_theme_constant("h_separation"), 3) << "falls through to the outer theme";
}

TEST_F(ThemeResolution, VariationComesBeforeItsBaseType) {
  button->theme_type_variation = "SubtleButton";
  // The inner theme has this style under both names: 555555 for the variation and 444444 for
  // Button.
  EXPECT_EQ(style_color(*button, "normal").to_hex(), "555555");
  // The order is theme first, then type: the inner theme is tried with SubtleButton and then with
  // Button before the outer theme is asked at all.
  EXPECT_EQ(button->get_theme_color("font_color").to_hex(), "333333") << "items the variation lacks come from its base";
  // The inner theme has this item under neither name, so the search goes on to the outer theme,
  // still starting with the variation.
  EXPECT_EQ(button->get_theme_color("font_hover_color").to_hex(), "222222") << "a farther theme's variation item";
}

TEST_F(ThemeResolution, OwnOverrideBeatsEveryTheme) {
  button->add_theme_color_override("font_color", Color::hex("666666"));
  EXPECT_EQ(button->get_theme_color("font_color").to_hex(), "666666");
  button->remove_theme_color_override("font_color");
  // Removing the override must bring the theme's colour back, so an earlier answer may not stick.
  EXPECT_EQ(button->get_theme_color("font_color").to_hex(), "333333");
}

TEST_F(ThemeResolution, ClassTypesChainToTheBaseClass) {
  // No theme has a CheckButton entry yet, so the lookup has to go on to the Button type.
  auto* check = panel->add<CheckButton>("C", "复古粗像素滤镜");
  EXPECT_EQ(check->get_theme_color("font_color").to_hex(), "333333") << "CheckButton reads Button items";
  // Added after the first lookup; the next one must find the more specific type.
  inner->set_color("CheckButton", "font_color", Color::hex("777777"));
  EXPECT_EQ(check->get_theme_color("font_color").to_hex(), "777777");
}

TEST_F(ThemeResolution, FallbackThemeAnswersWhatNoThemeHas) {
  // Placed under root, so the inner theme plays no part, and the outer one has no Label items.
  auto* label = root.add<Label>("L", "x");
  EXPECT_TRUE(label->has_theme_color("font_color"));
  EXPECT_EQ(label->get_theme_font_size("font_size"), 24);
  // The label's size climbs through three sources in this test: 24 from the fallback, 36 from the
  // theme's default and 12 from its own override.
  outer->default_font_size = 36;
  EXPECT_EQ(label->get_theme_font_size("font_size"), 36) << "a theme's default size beats the fallback";
  label->add_theme_font_size_override("font_size", 12);
  EXPECT_EQ(label->get_theme_font_size("font_size"), 12);
}

TEST_F(ThemeResolution, UndeclaredVariationStillResolvesByName) {
  button->theme_type_variation = "ExitButton";  // no theme declares it
  outer->set_stylebox("ExitButton", "normal", fill(Color::hex("888888")));
  // The inner theme does not know ExitButton but has Button, and a near theme's class type goes
  // before a far theme's exact name.
  EXPECT_EQ(style_color(*button, "normal").to_hex(), "444444") << "the nearer theme's class type first";
  inner->set_stylebox("Button", "normal", nullptr);
  // With the entry cleared, the inner theme has neither name, so the search reaches ExitButton in
  // the outer theme.
  inner->styles.clear("Button", "normal");
  EXPECT_EQ(style_color(*button, "normal").to_hex(), "888888");
}

TEST(StyleBoxGeometry, ContentMarginsDefaultToBordersUnlessSet) {
  StyleBoxFlat s;
  // The left side comes first, so only the left margin has a border to follow.
  s.border_width = {3, 0, 0, 0};
  EXPECT_EQ(s.content_margin(side_left), 3);
  EXPECT_EQ(s.content_margin(side_top), 0);
  // Replaces the border's 3 instead of adding to it: the content starts at 14 and is 100 - 14 = 86
  // wide. The minimum size is made of the margins alone.
  s.set_content_margin(side_left, 14);
  EXPECT_EQ(s.content_rect(Rect2(0, 0, 100, 50)), Rect2(14, 0, 86, 50));
  EXPECT_EQ(s.minimum_size(), glm::vec2(14, 0));
}

TEST(StyleBoxGeometry, RoundedOutlineStaysInsideAndTouchesEveryEdge) {
  const Rect2 r(10, 20, 100, 40);
  const auto pts = rounded_rect_outline(r, {8, 8, 8, 8}, 4);
  // Four corners of 4 segments, each with 5 points because both ends are included: 20 in total.
  ASSERT_EQ(pts.size(), 4u * 5u);
  float minx = 1e9, maxx = -1e9, miny = 1e9, maxy = -1e9;
  for (auto p : pts) {
    minx = std::min(minx, p.x), maxx = std::max(maxx, p.x);
    miny = std::min(miny, p.y), maxy = std::max(maxy, p.y);
    // The tolerance allows for float rounding in the arc points.
    EXPECT_TRUE(p.x >= r.left() - 1e-3f && p.x <= r.right() + 1e-3f && p.y >= r.top() - 1e-3f && p.y <= r.bottom() + 1e-3f);
  }
  // Being inside is not enough, as a shrunken outline would pass that. The extremes must also
  // reach the edges: 10 and 10 + 100 across, 20 and 20 + 40 down.
  EXPECT_NEAR(minx, 10, 1e-3);
  EXPECT_NEAR(maxx, 110, 1e-3);
  EXPECT_NEAR(miny, 20, 1e-3);
  EXPECT_NEAR(maxy, 60, 1e-3);
}

TEST(StyleBoxGeometry, RadiiShrinkToFitSmallBoxes) {
  // Two radii of 20 would need 40 pixels on a side of 10. Used as they are, they would put arc
  // points outside the box.
  const auto pts = rounded_rect_outline(Rect2(0, 0, 10, 10), {20, 20, 20, 20}, 4);
  for (auto p : pts) {
    EXPECT_GE(p.x, -1e-3f);
    EXPECT_LE(p.x, 10 + 1e-3f);
  }
}

TEST(StyleBoxGeometry, SquareBoxWithBorderAndShadowDrawsWithinItsBounds) {
  StyleBoxFlat s;
  s.bg_color = Color(1, 0, 0, 1);
  s.set_border_width_all(2);
  s.shadow_size = 4;
  s.shadow_offset = {0, 2};
  s.shadow_color = Color(0, 0, 0, 0.4f);
  CanvasList list;
  s.draw(list, Rect2(10, 10, 50, 30), Color(1, 1, 1, 1));
  ASSERT_FALSE(list.vertices().empty());
  float minx = 1e9, maxy = -1e9;
  for (const auto& v : list.vertices()) {
    minx = std::min(minx, v.x);
    maxy = std::max(maxy, v.y);
  }
  EXPECT_EQ(minx, 6);        // shadow reaches 4 past the left edge
  // The bottom edge at 40, moved down 2 by the shadow's offset, plus its size of 4: 46.
  EXPECT_EQ(maxy, 10 + 30 + 2 + 4);
  // Shadow, border and fill are solid shapes and need no state change between them.
  EXPECT_EQ(list.batches().size(), 1u);
}

TEST(StyleBoxGeometry, RoundedBorderRingHasNoGapsAtTheCorners) {
  StyleBoxFlat s;
  s.set_border_width_all(2);
  s.set_corner_radius_all(8);
  // Leaves the border as the only thing drawn, so the summed triangles are the ring itself.
  s.draw_center = false;
  CanvasList list;
  s.draw(list, Rect2(0, 0, 40, 30), Color(1, 1, 1, 1));
  // The ring's area equals outer minus inner rounded rectangles (within a pixel per corner).
  double area = 0;
  const auto& v = list.vertices();
  // The vertices come in threes, one triangle after another.
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    // Half the cross product of two edges. The absolute value makes the winding irrelevant, so a
    // gap lowers the sum and an overlap raises it.
    area += std::abs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) - (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) * 0.5;
  }
  // A rounded rectangle loses (4 - pi) * r * r at its corners. Outside that is 1200 - 54.9 =
  // 1145.1. The 2 pixel border leaves 36 by 26 with radius 6 inside, 936 - 30.9 = 905.1, so the
  // ring should measure about 240.
  const double outer = 40.0 * 30 - (4 - 3.14159) * 64;
  const double inner = 36.0 * 26 - (4 - 3.14159) * 36;
  EXPECT_NEAR(area, outer - inner, 6.0);
}

TEST(CanvasBatching, StateChangesSplitBatchesSolidShapesDoNot) {
  CanvasList list;
  list.rect(Rect2(0, 0, 10, 10), Color(1, 0, 0, 1));
  list.texture_rect(Rect2(0, 0, 10, 10), Rect2(0, 0, 1, 1), CanvasTexture{7, nullptr}, CanvasFilter::nearest, Color(1, 1, 1, 1));
  // Solid shapes before and after a textured one join its batch, so three shapes give one batch.
  list.rect(Rect2(0, 0, 10, 10), Color(0, 1, 0, 1));
  EXPECT_EQ(list.batches().size(), 1u);
  // Another texture cannot share the batch, which makes the second one.
  list.texture_rect(Rect2(0, 0, 10, 10), Rect2(0, 0, 1, 1), CanvasTexture{8, nullptr}, CanvasFilter::nearest, Color(1, 1, 1, 1));
  EXPECT_EQ(list.batches().size(), 2u);
  // Applies to shapes added from now on. The next rectangle opens a third batch, and the earlier
  // two keep their own clip.
  list.set_clip(Rect2(0, 0, 5, 5));
  list.rect(Rect2(0, 0, 10, 10), Color(0, 1, 0, 1));
  EXPECT_EQ(list.batches().size(), 3u);
  EXPECT_EQ(list.batches().back().clip, Rect2(0, 0, 5, 5));
}

TEST(CanvasPolygon, ConcaveBubbleOutlineTriangulatesToItsArea) {
  // A star-shaped (non-convex) outline like the comic bubble's scallops.
  std::vector<glm::vec2> pts;
  for (int i = 0; i < 96; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 96.0f;
    // Swings between 0.946 and 1 ten times round the outline, which gives the ellipse of radii 50
    // and 30 its dents.
    const float k = 1.0f - 0.027f * (1.0f + std::cos(10.0f * a));
    pts.push_back({100 + 50 * k * std::cos(a), 60 + 30 * k * std::sin(a)});
  }
  const auto idx = triangulate_polygon(pts);
  // A simple polygon of n points splits into n - 2 triangles: 94 here, so 282 indices. Asserted
  // because the loop below reads them in threes.
  ASSERT_EQ(idx.size(), (pts.size() - 2) * 3);
  // Two independent areas: the sum of the triangles, and the polygon's own area from its outline.
  // Triangles that overlap or reach outside a dent make the first one larger.
  double tri = 0, shoelace = 0;
  for (size_t i = 0; i < idx.size(); i += 3) {
    const auto a = pts[idx[i]], b = pts[idx[i + 1]], c = pts[idx[i + 2]];
    tri += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
  }
  for (size_t i = 0; i < pts.size(); ++i) {
    // The modulo joins the last point back to the first, closing the outline.
    const auto a = pts[i], b = pts[(i + 1) % pts.size()];
    shoelace += (a.x * b.y - b.x * a.y) * 0.5;
  }
  // The shoelace sum is negative for one winding direction, hence the absolute value. The
  // tolerance is one percent.
  EXPECT_NEAR(tri, std::abs(shoelace), 1e-2 * std::abs(shoelace));
}

}  // namespace
}  // namespace yt

#include "engine/ui/theme_json.h"

namespace yt {
namespace {

TEST(ThemeJson, ReadsTypesVariationsAndStyles) {
  Theme t;
  std::vector<std::string> problems;
  ASSERT_TRUE(load_theme_json(R"({
    "default_font_size": 24,
    "variations": {"SubtleButton": "Button"},
    "types": {
      "Button": {
        "colors": {"font_color": "ede4ce", "font_focus_color": [0.65, 0.72, 0.59, 0.15]},
        "constants": {"h_separation": 8},
        "font_sizes": {"font_size": 36},
        "styles": {"normal": {"type": "flat", "bg_color": "303b3b", "corner_radius": 8,
                              "content_margin": [22, 12, 22, 12], "shadow_offset": [0, 2]},
                   "focus": {"type": "empty", "content_margin": 4}}
      }
    }})", "ui_theme", &t, &problems));
  // The message is evaluated only when the check fails, which is when the list has a first element
  // to show.
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(t.default_font_size, 24);
  EXPECT_EQ(t.variation_base("SubtleButton"), "Button");
  EXPECT_EQ(t.colors.find("Button", "font_color")->to_hex(), "ede4ce");
  // The colour given as an array carries its own alpha; the one given as hex is read back as six
  // digits.
  EXPECT_FLOAT_EQ(t.colors.find("Button", "font_focus_color")->a, 0.15f);
  EXPECT_EQ(*t.constants.find("Button", "h_separation"), 8);
  EXPECT_EQ(*t.font_sizes.find("Button", "font_size"), 36);
  // find returns a pointer to the stored shared_ptr, so it is dereferenced before the cast to the
  // concrete style.
  auto normal = std::dynamic_pointer_cast<StyleBoxFlat>(*t.styles.find("Button", "normal"));
  ASSERT_TRUE(normal);
  // A single number in the file sets the radius for the corners together; one corner is sampled.
  EXPECT_EQ(normal->corner_radius[corner_bottom_left], 8);
  EXPECT_EQ(normal->content_margin(side_top), 12);
  EXPECT_EQ(normal->shadow_offset, glm::vec2(0, 2));
  EXPECT_TRUE(std::dynamic_pointer_cast<StyleBoxEmpty>(*t.styles.find("Button", "focus")));
}

TEST(ThemeJson, BadEntriesAreNamedAndSkippedTheRestLoads) {
  Theme t;
  std::vector<std::string> problems;
  ASSERT_TRUE(load_theme_json(R"({"types": {"Label": {
      "colors": {"font_color": "not-a-colour", "font_shadow_color": "000000"},
      "constants": {"line_spacing": "eight"},
      "styles": {"normal": {"type": "gradient"}}}}})", "skin.json", &t, &problems));
  // Three bad entries, three messages: the colour, the constant and the style type. Asserted
  // because the next line indexes the list.
  ASSERT_EQ(problems.size(), 3u);
  // The message gives the source name passed in, the path to the entry and what was expected
  // there.
  EXPECT_EQ(problems[0], "skin.json: types.Label.colors.font_color: expected a hex colour or [r, g, b, a]");
  // A good entry next to a bad one is still loaded, while the bad one leaves no entry behind, not
  // even a default.
  EXPECT_NE(t.colors.find("Label", "font_shadow_color"), nullptr);
  EXPECT_EQ(t.constants.find("Label", "line_spacing"), nullptr);
  // Only a document that is unusable as a whole returns false: here one whose root is not an
  // object, then one that does not parse.
  EXPECT_FALSE(load_theme_json("[1, 2]", "skin.json", &t, &problems));
  EXPECT_FALSE(load_theme_json("{broken", "skin.json", &t, &problems));
}

}  // namespace
}  // namespace yt

namespace yt {
namespace {

// What a control resolved is kept from one layout to the next while nothing it depends on
// changed; each of these changes shows on the next layout.
struct ThemeChange {
  const char* what;
  // The inner theme comes as a reference to the test's own pointer, so that a case can let go of
  // that pointer too.
  std::function<void(Control& root, Control& panel, Button& button, std::shared_ptr<Theme>& inner)> apply;
  // The button's font colour after the change; it differs from the starting 333333 in each case.
  Color expected;
};

class ThemeKeptAcrossLayouts : public ::testing::TestWithParam<ThemeChange> {};

TEST_P(ThemeKeptAcrossLayouts, ShowsOnTheNextLayout) {
  auto outer = std::make_shared<Theme>();
  auto inner = std::make_shared<Theme>();
  outer->set_color("Button", "font_color", Color::hex("111111"));
  outer->set_color("Label", "font_color", Color::hex("999999"));
  inner->set_color("Button", "font_color", Color::hex("333333"));
  Control root;
  root.theme = outer;
  auto* panel = root.add<Control>("Panel");
  panel->theme = inner;
  auto* button = panel->add<Button>("B", "返回");
  UiTree tree(&root);
  tree.set_size({320, 200});
  tree.layout();
  // Confirms the starting colour and makes sure it has been resolved once before the change.
  ASSERT_EQ(button->get_theme_color("font_color"), Color::hex("333333"));
  // A pass with nothing changed, so the change meets a resolution that has already been carried
  // over.
  tree.layout();
  GetParam().apply(root, *panel, *button, inner);
  tree.layout();
  EXPECT_EQ(button->get_theme_color("font_color"), GetParam().expected) << GetParam().what;
}

// Outer Button items are 111111 and inner ones 333333, so a case expecting 111111 shows that the
// inner theme no longer answers. Tests are numbered because the descriptions are not valid test
// names.
INSTANTIATE_TEST_SUITE_P(
    Changes, ThemeKeptAcrossLayouts,
    ::testing::Values(
        ThemeChange{"a colour of the nearest theme edited",
                    [](Control&, Control&, Button&, std::shared_ptr<Theme>& inner) {
                      // The Theme object stays the same and only its content changes, so comparing
                      // pointers would not reveal the edit.
                      inner->set_color("Button", "font_color", Color::hex("444444"));
                    },
                    Color::hex("444444")},
        ThemeChange{"the nearest theme's colour cleared",
                    [](Control&, Control&, Button&, std::shared_ptr<Theme>& inner) {
                      inner->colors.clear("Button", "font_color");
                    },
                    Color::hex("111111")},
        ThemeChange{"the nearest theme removed",
                    [](Control&, Control& panel, Button&, std::shared_ptr<Theme>&) { panel.theme = nullptr; },
                    Color::hex("111111")},
        ThemeChange{"the nearest theme replaced by another made in its place",
                    [](Control&, Control& panel, Button&, std::shared_ptr<Theme>& inner) {
                      // The test and the panel hold the only two references, so both must go for
                      // the old theme to be destroyed. The new one may then be placed at the same
                      // address, and an address alone cannot tell them apart.
                      inner.reset();
                      panel.theme.reset();
                      auto fresh = std::make_shared<Theme>();
                      fresh->set_color("Button", "font_color", Color::hex("666666"));
                      panel.theme = fresh;
                    },
                    Color::hex("666666")},
        ThemeChange{"a type variation set on the control",
                    [](Control&, Control&, Button& button, std::shared_ptr<Theme>& inner) {
                      // The variation is not declared anywhere; setting its name on the button is
                      // enough for the lookup to find it.
                      inner->set_color("QuietButton", "font_color", Color::hex("777777"));
                      button.theme_type_variation = "QuietButton";
                    },
                    Color::hex("777777")},
        ThemeChange{"the control moved under the outer theme alone",
                    [](Control& root, Control& panel, Button& button, std::shared_ptr<Theme>&) {
                      // The button passes from one parent to the other without being destroyed, so
                      // the test's pointer to it stays good. Its own settings are untouched; only
                      // the themes above it differ.
                      root.add_child(panel.remove_child(&button));
                    },
                    Color::hex("111111")},
        ThemeChange{"an override added",
                    [](Control&, Control&, Button& button, std::shared_ptr<Theme>&) {
                      // Leaves both themes as they were: what changes is on the control itself.
                      button.add_theme_color_override("font_color", Color::hex("888888"));
                    },
                    Color::hex("888888")}),
    [](const ::testing::TestParamInfo<ThemeChange>& info) { return "case" + std::to_string(info.index); });

TEST(ThemeKeptAcrossLayouts, DefaultFontSizeOfATheme) {
  auto theme = std::make_shared<Theme>();
  theme->default_font_size = 24;
  Control root;
  root.theme = theme;
  // The theme has no font size entry for Label, so its default size is what answers.
  auto* label = root.add<Label>("L", "字");
  UiTree tree(&root);
  tree.set_size({320, 200});
  tree.layout();
  ASSERT_EQ(label->get_theme_font_size("font_size"), 24);
  theme->default_font_size = 36;  // a plain field: seen on the next layout all the same
  tree.layout();
  EXPECT_EQ(label->get_theme_font_size("font_size"), 36);
}

}  // namespace
}  // namespace yt
