#pragma once
// What a control's draw() paints with: shapes, textures and text in the control's own
// coordinates, tinted by its modulation, into the frame's canvas list.
#include <span>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/render/canvas.h"
#include "engine/ui/text_layout.h"

namespace yt {

class Font;
class StyleBox;
class Texture2D;

enum class HAlign { left, center, right, fill };
enum class VAlign { top, center, bottom, fill };

// Text drawing options shared by labels, buttons and custom draws.
struct TextStyle {
  int size = 24;
  Color color{1, 1, 1, 1};
  Color shadow_color{0, 0, 0, 0};
  glm::vec2 shadow_offset{0.0f};
  int outline_size = 0;  // pixels around each glyph, at the drawn size
  Color outline_color{0, 0, 0, 0};
};

// Appends one line of text, as one quad of the run's composed picture (glyph_run_cache.h; a
// quad per glyph when the run cannot be kept): `origin` is the pen's start on the baseline
// (snapped to whole pixels). `visible` counts code points still allowed (negative: all); it is reduced
// by the code points of the line.
void draw_glyph_run(CanvasList& canvas, const Font& font, std::u32string_view text, glm::vec2 origin,
                    int size, const Color& color, long* visible = nullptr);

class Painter {
 public:
  Painter(CanvasList& canvas, glm::vec2 origin, Color modulate, CanvasFilter filter)
      : canvas_(canvas), origin_(origin), modulate_(modulate), filter_(filter) {}

  glm::vec2 origin() const { return origin_; }
  const Color& modulate() const { return modulate_; }
  CanvasFilter filter() const { return filter_; }
  CanvasList& canvas() { return canvas_; }

  void rect(const Rect2& r, const Color& color, bool filled = true, float width = 1.0f);
  void polygon(std::span<const glm::vec2> points, const Color& color);
  void polygon(std::span<const glm::vec2> points, std::span<const Color> colors);
  // `antialiased` is accepted for callers that ask for it; lines are always drawn hard-edged.
  void polyline(std::span<const glm::vec2> points, const Color& color, float width = 1.0f, bool antialiased = false);
  void line(glm::vec2 a, glm::vec2 b, const Color& color, float width = 1.0f);
  void texture(const Texture2D& texture, const Rect2& r, const Color& color = Color(1, 1, 1, 1),
               const Rect2& uv = Rect2(0, 0, 1, 1));
  // A raw GL texture (the 3D view's colour buffer); `srgb` when it stores sRGB-encoded texels.
  void texture_id(unsigned texture, const Rect2& r, const Color& color = Color(1, 1, 1, 1),
                  const Rect2& uv = Rect2(0, 0, 1, 1), bool srgb = false);
  void style_box(const StyleBox& box, const Rect2& r);
  // One line of text; `baseline` is the pen's start on the baseline.
  void string(const Font& font, glm::vec2 baseline, std::string_view utf8, const TextStyle& style);
  // A laid-out text inside a box with alignment; draws at most `visible` code points.
  void text(const Font& font, std::u32string_view text, const TextLayout& layout, const Rect2& box,
            HAlign h, VAlign v, const TextStyle& style, long visible = -1);

 private:
  Color tint(const Color& c) const {
    return Color(c.r * modulate_.r, c.g * modulate_.g, c.b * modulate_.b, c.a * modulate_.a);
  }
  CanvasList& canvas_;
  glm::vec2 origin_;
  Color modulate_;
  CanvasFilter filter_;
};

}  // namespace yt
