/*
 * Builds ready-styled widgets under a parent node and ties signal connections to the lifetime of a
 * node. The parent owns what the helpers add, so the returned pointers are only borrowed. `_panel`
 * draws on `_style` for its box, and `_button` hands its press connection to `keep_connection`,
 * which stores it in a child node.
 */
#include "game/hud/hud_styles.h"

#include <vector>

#include "game/hud/pixel_font.h"

namespace yt::game {
namespace {

// A plain node that holds connections for the node it hangs under; it goes with that node.
class ConnectionHolder : public Node {
 public:
  ConnectionHolder() : Node("Connections") {}
  const char* type_name() const override { return "ConnectionHolder"; }
  std::vector<Connection> connections;
};

}  // namespace

std::shared_ptr<StyleBoxFlat> _style(Color color, float radius) {
  auto s = std::make_shared<StyleBoxFlat>();
  s->bg_color = color;
  s->set_corner_radius_all(radius);
  s->set_content_margin(side_left, 22);
  s->set_content_margin(side_right, 22);
  s->set_content_margin(side_top, 12);
  s->set_content_margin(side_bottom, 12);
  return s;
}

PanelContainer* _panel(Node& parent, glm::vec2 from, glm::vec2 to) {
  auto* p = parent.add<PanelContainer>();
  p->set_anchors(from.x, from.y, to.x, to.y);
  p->set_offsets(0, 0, 0, 0);
  // Each panel gets a style object of its own, so changing one panel's box leaves the others
  // alone.
  p->add_theme_stylebox_override("panel", _style(hud_colors::kPanelFill, 12));
  return p;
}

Label* _label(Node& parent, std::string_view text, int font_size, Color color) {
  auto* l = parent.add<Label>("", text);
  l->add_theme_font_size_override("font_size", PixelFont::size_for(font_size));
  l->add_theme_color_override("font_color", color);
  l->mouse_filter = MouseFilter::ignore;
  return l;
}

Button* _button(Node& parent, std::string_view text, std::function<void()> action) {
  auto* b = parent.add<Button>("", text);
  b->custom_minimum_size.y = 42;
  // Space and Enter belong to the game (continue, confirm): no button keeps the keyboard.
  b->focus_mode = FocusMode::none;
  // An empty action makes no connection, because calling an empty std::function on a press would
  // throw.
  if (action) keep_connection(*b, b->pressed.connect(std::move(action)));
  return b;
}

void keep_connection(Node& owner, Connection connection) {
  ConnectionHolder* holder = nullptr;
  // Looks for the holder an earlier call added, so several connections on one owner share a single
  // extra child.
  for (const auto& child : owner.children())
    if (auto* h = dynamic_cast<ConnectionHolder*>(child.get())) holder = h;
  if (!holder) holder = owner.add<ConnectionHolder>();
  holder->connections.push_back(std::move(connection));
}

}  // namespace yt::game
