// The signature of a recorded canvas: the same list for the same target gives the same
// number, and every change that reaches the pixels gives another, so a frame is only left
// undrawn when it would draw exactly the picture on show.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/canvas_signature.h"
#include "engine/render/texture.h"
#include "tests/support/headless.h"

namespace yt {
namespace {

// The first pair is the framebuffer size and the second the interface size, as the last two cases
// of the change test show. They are equal here, so a case can alter one and leave the other.
constexpr CanvasTarget kTarget{640, 400, 640, 400, 0.0};

// The starting point of the change cases: a case alters a field, and record() reads the fields
// afresh when called.
struct Scene {
  // The list receives only the raw pointer of this material, so the scene has to outlive the
  // signing of its list.
  std::shared_ptr<CanvasMaterial> filter =
      std::make_shared<CanvasMaterial>(std::make_shared<CanvasShader>("vec4 fragment(vec4 c, vec2 uv) { return c * tint; }"));
  // The third value is the content number, which tells apart pixels stored under the same GL name.
  CanvasTexture picture{5, nullptr, 0};
  CanvasTexture page{9, nullptr, 111};
  Color panel{0.2f, 0.2f, 0.3f, 0.9f};
  Rect2 panel_rect{20, 300, 600, 80};
  std::optional<Rect2> clip{Rect2(0, 0, 640, 400)};

  Scene() { filter->set_param("tint", glm::vec4(1, 0.9f, 0.8f, 1)); }

  // The order of the calls decides what they affect. The material covers the picture alone, since
  // it is cleared before the panel, and the clip is set only after the picture, so it bounds just
  // the panel and the page.
  CanvasList record() const {
    CanvasList list;
    list.set_material(filter.get());
    // The source starts at y = 1 with height -1, so it runs from 1 down to 0 and the picture is
    // flipped vertically.
    list.texture_rect(Rect2(0, 0, 640, 400), Rect2(0, 1, 1, -1), picture, CanvasFilter::nearest, Color(1, 1, 1, 1));
    list.set_material(nullptr);
    list.set_clip(clip);
    list.rect(panel_rect, panel);
    list.texture_rect(Rect2(40, 40, 200, 260), Rect2(0, 0, 1, 1), page, CanvasFilter::linear, Color(1, 1, 1, 1),
                      CanvasMode::srgb_texture);
    list.set_clip(std::nullopt);
    return list;
  }
};

TEST(CanvasSignature, TheSameListForTheSameTargetGivesTheSameSignature) {
  const Scene scene;
  const auto a = canvas_signature(scene.record(), kTarget);
  const auto b = canvas_signature(scene.record(), kTarget);
  // Two missing signatures would also compare equal, so the comparison means something only once
  // one is known to exist.
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
}

TEST(CanvasSignature, EveryChangeThatReachesThePixelsChangesIt) {
  const Scene base;
  const auto before = canvas_signature(base.record(), kTarget);
  const struct {
    const char* change;
    std::function<void(Scene&)> apply;
    // Cases that leave this out keep the common target; the last two change it and leave the scene
    // alone.
    CanvasTarget target = kTarget;
  } cases[] = {
      {"a panel moves by a pixel", [](Scene& s) { s.panel_rect.position.x += 1; }},
      {"a panel's colour changes in its last bit", [](Scene& s) { s.panel.a = 0.9f + 1.0f / 255.0f; }},
      {"another texture under the same rectangle", [](Scene& s) { s.page.id = 10; }},
      {"other pixels under the same GL name", [](Scene& s) { s.page.content = 112; }},
      {"the screen shader's parameter", [](Scene& s) { s.filter->set_param("tint", glm::vec4(1, 0.9f, 0.7f, 1)); }},
      {"a new screen shader parameter", [](Scene& s) { s.filter->set_param("strength", 0.5f); }},
      {"the clip rectangle", [](Scene& s) { s.clip = Rect2(0, 0, 640, 399); }},
      {"no clip", [](Scene& s) { s.clip.reset(); }},
      {"a larger framebuffer (a resize)", [](Scene&) {}, CanvasTarget{1280, 800, 640, 400, 0.0}},
      {"another interface size", [](Scene&) {}, CanvasTarget{640, 400, 600, 400, 0.0}},
  };
  for (const auto& c : cases) {
    // A new scene for each case keeps the changes from adding up, so a difference comes from that
    // case alone.
    Scene changed;
    c.apply(changed);
    const auto after = canvas_signature(changed.record(), c.target);
    // A missing signature would also differ from the one before and pass the next check without
    // proving anything.
    ASSERT_TRUE(after) << c.change;
    EXPECT_NE(before, after) << c.change;
  }
}

TEST(CanvasSignature, APictureThatReadsTheClockHasNone) {
  Scene scene;
  // This shader reads u_time, so an equal list may still give other pixels a moment later and no
  // number could stand for it.
  scene.filter = std::make_shared<CanvasMaterial>(
      std::make_shared<CanvasShader>("vec4 fragment(vec4 c, vec2 uv) { return c * (0.5 + 0.5 * sin(u_time)); }"));
  EXPECT_FALSE(canvas_signature(scene.record(), kTarget));
}

Image solid(int w, int h, std::uint8_t red) {
  Image img;
  img.width = w;
  img.height = h;
  for (int i = 0; i < w * h; ++i) img.rgba.insert(img.rgba.end(), {red, 40, 40, 255});
  return img;
}

TEST(CanvasSignature, TexturesMadeFromImagesCarryTheirPixelsIntoIt) {
  // Declared before the textures, the app is destroyed after them, so its GL context is still
  // there when they are released.
  auto app = test::open_headless_app(64, 64);
  ASSERT_TRUE(app);
  const Texture2D a(solid(4, 4, 10), TextureFilter::linear);
  const Texture2D same(solid(4, 4, 10), TextureFilter::linear);
  const Texture2D other(solid(4, 4, 11), TextureFilter::linear);
  // 8 x 2 and 4 x 4 both make 16 pixels with identical bytes, so only the dimensions can tell
  // these two apart.
  const Texture2D wider(solid(8, 2, 10), TextureFilter::linear);
  EXPECT_EQ(a.content(), same.content());
  EXPECT_NE(a.content(), other.content());
  EXPECT_NE(a.content(), wider.content());
  auto drawn = [](const Texture2D& t) {
    CanvasList list;
    list.texture_rect(Rect2(0, 0, 32, 32), Rect2(0, 0, 1, 1), t, CanvasFilter::linear, Color(1, 1, 1, 1));
    // at(0) throws if the rectangle recorded no batch, where an index would read out of range.
    return list.batches().at(0).texture;
  };
  EXPECT_EQ(drawn(other).content, other.content());
}

}  // namespace
}  // namespace yt
