#pragma once
// Choosing a prop without a mouse: Tab and Shift+Tab (or a gamepad's shoulder buttons) step
// through the pickable props in view, nearest to the view's centre first. Pure ordering over
// plain data; the controller finds which props are in view.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace yt::game {

struct PropInView {
  std::string id;
  glm::vec2 point{0.0f};  // where a click picks it, in window pixels
};

// The props ordered from the one nearest `centre` outwards (ties by id, so the order holds
// from frame to frame).
std::vector<PropInView> order_from_centre(std::vector<PropInView> props, glm::vec2 centre);

// The prop after `current` in `order` (before it when `forward` is false), wrapping round;
// the first (or last) when `current` is not in the order. Empty when the order is.
std::string step_prop(const std::vector<PropInView>& order, const std::string& current, bool forward);

}  // namespace yt::game
