#pragma once
// A drawn sheet of paper behind a reader page: a creased newspaper, a card folder with its tab
// and inner sheet, or a plain record sheet with a margin line and a folded corner. Flat
// polygons and hard lines, no images. Insets let the drawing reach past the element's own
// rectangle to cover the margins of the panel that holds it.
#include <array>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/math/color.h"
#include "engine/ui/control.h"

namespace yt::game {

// One shape of a sheet, in the drawing rectangle's coordinates (top-left at 0, 0).
struct PaperShape {
  enum class Kind { polygon, polyline } kind = Kind::polygon;
  std::vector<glm::vec2> points;
  Color color;
  float width = 1.0f;
};

// The shapes of a sheet of the given kind ("case" folder, "newspaper", anything else a
// record sheet) over a drawing rectangle of w by h.
std::vector<PaperShape> paper_shapes(const std::string& kind, float w, float h);

class PaperSheet : public Control {
 public:
  explicit PaperSheet(std::string name = "PaperSheet");
  const char* type_name() const override { return "PaperSheet"; }

  void set_kind(std::string kind);
  const std::string& kind() const { return kind_; }
  // Left, top, right, bottom.
  void set_insets(std::array<float, 4> insets);
  const std::array<float, 4>& insets() const { return insets_; }
  // The rectangle drawn, in the element's own coordinates.
  Rect2 drawing_rect() const;

  void on_resized() override { queue_redraw(); }
  void draw(Painter& p) override;

 private:
  std::string kind_ = "newspaper";
  std::array<float, 4> insets_{0, 0, 0, 0};
};

}  // namespace yt::game
