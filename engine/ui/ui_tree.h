#pragma once
// The interface tree's driver: lays out every control from the window size each frame, records
// their drawing in layer and z order into one canvas list, and routes pointer and key events
// to the controls. What no control stops is left to the game (handle_event returns false).
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/canvas.h"
#include "engine/ui/control.h"
#include "engine/ui/input_event.h"

namespace yt {

class UiTree {
 public:
  explicit UiTree(Node* root = nullptr);
  void set_root(Node* root) { root_ = root; }
  Node* root() const { return root_; }
  void set_size(glm::vec2 size) { size_ = size; }
  glm::vec2 size() const { return size_; }

  // Places every control. Wrapped texts whose width changed get another pass (at most 3).
  void layout();
  int last_layout_passes() const { return last_passes_; }
  // Appends the frame's drawing, lowest layer and z first, equal z in tree order.
  void record(CanvasList& list) const;

  // Routes an event; true when the interface took it.
  bool handle_event(const InputEvent& event);
  // The top-most visible control under a window point that takes the mouse (not ignoring
  // it), within its clipping; null when there is none. Stacking is that of the last layout
  // or drawing, which is what the player sees.
  Control* control_at(glm::vec2 point) const;
  Control* focus_owner() const { return state_->focus.get(); }
  Control* hovered() const { return state_->hovered.get(); }
  Control* captured() const { return state_->captured.get(); }

  // The controls in drawing order with what drawing them needs (exposed for tests).
  struct Item {
    Control* control;
    int layer;
    int z;
    size_t order;
    std::optional<Rect2> clip;
    Color modulate;  // inherited modulation, before self_modulate
  };
  std::vector<Item> draw_order() const;

 private:
  void layout_root(Node& node, bool* unstable);
  void begin_pass(Node& node);
  void layout_control(Control& c, glm::vec2 parent_global, bool* unstable);
  void collect(const Node& node, int layer, int parent_z, std::optional<Rect2> clip, Color mod, size_t* order,
               std::vector<Item>* out) const;
  bool route_pointer(const InputEvent& ev);
  bool route_key(const InputEvent& ev);
  std::pair<bool, Control*> deliver(Control* target, const InputEvent& ev);
  void update_hover(glm::vec2 point);

  // The order last drawn, kept for hit tests until the next layout (pointer motion comes
  // many times a frame); references notice freed controls.
  struct HitItem {
    ControlRef control;
    std::optional<Rect2> clip;
  };
  const std::vector<HitItem>& hit_order() const;
  mutable std::vector<HitItem> hit_cache_;
  mutable bool hit_cache_valid_ = false;

  Node* root_ = nullptr;
  glm::vec2 size_{1280.0f, 800.0f};
  std::shared_ptr<UiState> state_ = std::make_shared<UiState>();
  int last_passes_ = 0;
  int pointer_finger_ = -1;  // the touch that acts as the pointer
  std::uint32_t buttons_held_ = 0;
  glm::vec2 press_position_{0.0f};
};

}  // namespace yt
