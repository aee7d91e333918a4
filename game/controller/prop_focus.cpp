/*
 * Ranks the props in view by distance from a centre point and steps through that ranking either
 * way, wrapping at the ends.
 */
#include "game/controller/prop_focus.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace yt::game {

std::vector<PropInView> order_from_centre(std::vector<PropInView> props, glm::vec2 centre) {
  std::sort(props.begin(), props.end(), [centre](const PropInView& a, const PropInView& b) {
    const float da = glm::distance(a.point, centre), db = glm::distance(b.point, centre);
    // The id settles equal distances, keeping the order stable between calls.
    return da != db ? da < db : a.id < b.id;
  });
  return props;
}

std::string step_prop(const std::vector<PropInView>& order, const std::string& current, bool forward) {
  if (order.empty()) return {};
  const auto it = std::find_if(order.begin(), order.end(), [&](const PropInView& p) { return p.id == current; });
  const int n = static_cast<int>(order.size());
  if (it == order.end()) return forward ? order.front().id : order.back().id;
  const int i = static_cast<int>(it - order.begin());
  // Adding n keeps the index positive: back from 0 of 3, -1 % 3 + 3 gives 2, the last.
  return order[static_cast<size_t>(((forward ? i + 1 : i - 1) % n + n) % n)].id;
}

}  // namespace yt::game
