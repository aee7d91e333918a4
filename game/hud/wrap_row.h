#pragma once
// WrapRow: entries side by side, sharing the row's width, as long as they fit it; the ones
// that do not go on to a line below. The pause menu's row of comforts stays one row in a wide
// menu and folds in a narrow one instead of pushing the menu out of the window.
#include <vector>

#include "engine/ui/container.h"

namespace yt::game {

class WrapRow : public Container {
 public:
  explicit WrapRow(std::string name = {});
  const char* type_name() const override { return "WrapRow"; }
  // The gap between two entries of a line, and between two lines.
  int separation = 20;
  int line_separation = 10;

  glm::vec2 get_minimum_size() const override;
  bool minimum_height_depends_on_width() const override { return true; }
  void arrange_children() override;

 protected:
  void hash_minimum_size_inputs(FrameHash& h) const override {
    h.add(separation);
    h.add(line_separation);
  }

 private:
  // The entries line by line at `width` (all on one line while the width is not known yet).
  std::vector<std::vector<Control*>> lines(float width) const;
};

}  // namespace yt::game
