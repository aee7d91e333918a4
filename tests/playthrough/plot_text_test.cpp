// Text that the story puts into the 3D world is read by the player in the running game: the
// note 苏晴 writes in the cabin and the game-night television, each at the moment its line
// looks at it, in a 1280×800 window through the screen filter. Each character must come out at
// least 10 window pixels tall, and the pixels of its glyph must still tell ink from ground.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/scene/camera3d.h"
#include "engine/scene/sprite3d.h"
#include "engine/ui/font.h"
#include "engine/ui/utf8.h"
#include "game/hud/pixel_font.h"
#include "game/verify/check_run.h"
#include "game/world/world.h"
#include "tests/playthrough/line_walk.h"

namespace yt::game {
namespace {

struct Glyph {
  int x0, y0, x1, y1;      // its inked pixels in the label's text image, inclusive
  int cell_top, cell_end;  // the rows of its line: the character's height as the font sets it
};

bool inked(const Image& img, int x, int y) { return img.rgba[(static_cast<size_t>(y) * img.width + x) * 4 + 3] >= 128; }

// The characters of a label's text image, as the font lays them out (lines centred, each
// character its advance wide), each cut to its inked pixels; blanks are left out.
std::vector<Glyph> glyphs_of(const Image& img, const Label3D& label, const Font& font) {
  std::vector<Glyph> out;
  const int size = label.font_size(), line_h = font.line_height(size);
  int line = 0;
  std::vector<std::u32string> lines(1);
  for (char32_t ch : utf8_to_u32(label.text())) {
    if (ch == U'\n')
      lines.emplace_back();
    else
      lines.back().push_back(ch);
  }
  for (const std::u32string& text : lines) {
    int width = 0;
    for (char32_t ch : text) width += font.advance(ch, size);
    int pen = (img.width - width) / 2;
    for (char32_t ch : text) {
      Glyph g{1 << 20, 1 << 20, -1, -1, line * line_h, (line + 1) * line_h};
      for (int y = line * line_h; y < std::min(img.height, (line + 1) * line_h); ++y)
        for (int x = pen; x < std::min(img.width, pen + font.advance(ch, size)); ++x)
          if (inked(img, x, y))
            g = {std::min(g.x0, x), std::min(g.y0, y), std::max(g.x1, x), std::max(g.y1, y), g.cell_top, g.cell_end};
      if (g.x1 >= 0) out.push_back(g);
      pen += font.advance(ch, size);
    }
    ++line;
  }
  return out;
}

int luma(const Pixels& px, glm::vec2 p) {
  const int x = std::clamp(static_cast<int>(p.x), 0, px.width - 1), y = std::clamp(static_cast<int>(p.y), 0, px.height - 1);
  const size_t i = (static_cast<size_t>(y) * px.width + x) * 4;
  return (px.rgba[i] * 3 + px.rgba[i + 1] * 6 + px.rgba[i + 2]) / 10;
}

struct PlotText {
  const char* step;
  const char* target;  // the study prop that opens the memory
  const char* line;    // part of the line that looks at the text
  const char* label;   // the 3D label that carries it
  const char* text;
};

class PlotTextInTheWorld : public ::testing::TestWithParam<PlotText> {
 protected:
  void SetUp() override {
    data_home = std::filesystem::temp_directory_path() / ("yetan-plot-text-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data_home);
    setenv("XDG_DATA_HOME", data_home.c_str(), 1);
    context.user_data_dir = data_home / "yetan";
  }
  void TearDown() override { std::filesystem::remove_all(data_home); }
  std::filesystem::path data_home;
  verify::CheckContext context;
};

TEST_P(PlotTextInTheWorld, EachCharacterIsTallEnoughAndReadsThroughTheFilter) {
  const PlotText& c = GetParam();
  verify::CheckRun run;
  ASSERT_TRUE(run.open_at(context, c.step, true, 1280, 800)) << run.result().reasons.front();
  GameController& game = run.game();
  game._interact(c.target);
  // Through the memory's lines, the player moving on as soon as the game lets him, up to the line.
  ASSERT_TRUE(play_to_line(run, c.line)) << "never reached the line " << c.line;
  run.step(30);  // the look settles, the blink is open
  ASSERT_TRUE(line_on_show(game, c.line));
  Label3D* label = game.world().find_label(c.label);
  ASSERT_NE(label, nullptr);
  ASSERT_EQ(label->text(), c.text);
  const auto image = label->text_image();
  ASSERT_TRUE(image);
  const Pixels shown = run.app().read_pixels();

  // Label image pixel -> window pixel, through the label's quad and the game's camera.
  const Aabb box = label->local_aabb();
  Camera3D& camera = game.camera();
  camera.viewport_size = glm::vec2(game.view_size());
  const glm::vec2 to_window = glm::vec2(shown.width, shown.height) / glm::vec2(game.view_size());
  const auto window_point = [&](float px, float py) {
    const glm::vec3 local(box.position.x + px / image->width * box.size.x, box.end().y - py / image->height * box.size.y,
                          0.0f);
    return camera.unproject_position(glm::vec3(label->global_transform() * glm::vec4(local, 1.0f))) * to_window;
  };
  const auto font = PixelFont::get_font();
  ASSERT_TRUE(font);
  const int scale = font->scale_for(label->font_size());  // image pixels per font pixel
  const std::vector<Glyph> glyphs = glyphs_of(*image, *label, *font);
  ASSERT_FALSE(glyphs.empty());
  for (const Glyph& g : glyphs) {
    float top = 1e9f, bottom = -1e9f;
    for (float px : {float(g.x0), float(g.x1 + 1)})
      for (float py : {float(g.cell_top), float(g.cell_end)}) {
        top = std::min(top, window_point(px, py).y);
        bottom = std::max(bottom, window_point(px, py).y);
      }
    EXPECT_GE(bottom - top, 10.0f) << c.label << ": a character at x " << g.x0 << " is " << bottom - top
                                   << " window pixels tall";
    // Each font pixel of the glyph, sampled at its middle in the window: ink and ground apart.
    std::vector<std::pair<bool, int>> cells;
    for (int y = g.y0; y + scale - 1 <= g.y1; y += scale)
      for (int x = g.x0; x + scale - 1 <= g.x1; x += scale)
        cells.push_back({inked(*image, x + scale / 2, y + scale / 2), luma(shown, window_point(x + scale * 0.5f, y + scale * 0.5f))});
    double ink = 0, ground = 0;
    int n_ink = 0, n_ground = 0;
    for (auto [is_ink, l] : cells) (is_ink ? ink : ground) += l, ++(is_ink ? n_ink : n_ground);
    ASSERT_GT(n_ink, 0);
    ASSERT_GT(n_ground, 0);
    ink /= n_ink;
    ground /= n_ground;
    const double threshold = (ink + ground) / 2;
    // Balanced: the share of ink cells read as ink and of ground cells read as ground, averaged,
    // so a glyph blurred into its ground does not pass on its ground alone.
    int ink_right = 0, ground_right = 0;
    for (auto [is_ink, l] : cells) {
      const bool reads_ink = (l > threshold) == (ink > ground);
      (is_ink ? ink_right : ground_right) += is_ink == reads_ink;
    }
    const double share = 0.5 * (static_cast<double>(ink_right) / n_ink + static_cast<double>(ground_right) / n_ground);
    EXPECT_GE(std::abs(ink - ground), 30.0) << c.label << ": ink and ground of a character differ by " << ink - ground;
    EXPECT_GE(share, 0.8) << c.label << ": only " << share * 100 << "% of the font pixels of the character at x "
                          << g.x0 << " read as ink or ground";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Memories, PlotTextInTheWorld,
    ::testing::Values(PlotText{"P01", "cup", "便笺", "BorrowNote", "九点到屋"},
                      PlotText{"P06", "controller", "他看屏幕", "CharacterSelection", "选人 同一角色\n韩屿→●←苏晴"}),
    [](const auto& info) { return std::string(info.param.step); });

}  // namespace
}  // namespace yt::game
