#pragma once
// A drawing layer: its controls are laid out against the whole window and drawn in layer
// order (lower first), after the layers below and before those above. The game shows the 3D
// world at layer -10, behind the interface's layer. Controls outside any layer draw at 0.
#include "engine/core/node.h"

namespace yt {

class CanvasLayer : public Node {
 public:
  explicit CanvasLayer(std::string name = {}, int layer = 1) : Node(std::move(name)), layer(layer) {
    set_family(kCanvasLayerFamily);
  }
  const char* type_name() const override { return "CanvasLayer"; }
  int layer = 1;
  bool visible = true;
};

inline CanvasLayer* as_canvas_layer(Node* n) {
  return n && n->family() == kCanvasLayerFamily ? static_cast<CanvasLayer*>(n) : nullptr;
}
inline const CanvasLayer* as_canvas_layer(const Node* n) {
  return n && n->family() == kCanvasLayerFamily ? static_cast<const CanvasLayer*>(n) : nullptr;
}

}  // namespace yt
