#pragma once
// The interface's colours and the four small construction helpers every screen piece is made
// with: a flat box style, an anchored panel, a label in the pixel font and a button wired to
// its action. The guidance and touch overlays build their widgets with the same helpers.
#include <functional>
#include <memory>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box.h"

namespace yt::game {

// Colours that carry meaning on screen.
namespace hud_colors {
inline const Color kCream = Color::hex("ede4ce");        // labels and buttons
inline const Color kMuted = Color::hex("b5b5a3");        // secondary texts
inline const Color kSpeechInk = Color::hex("263a35");    // bubble speech, notice text
inline const Color kSpeakerInk = Color::hex("51665a");   // the (hidden) speaker name
inline const Color kFailureRed = Color::hex("a04e3d");   // the notice's delivery status
inline const Color kNoticePaper = Color::hex("e4ddc8");
inline const Color kPlateBorder = Color::hex("a69a78");
inline const Color kMenuBackdrop = Color::hex("101a17");
inline const Color kReadingBackdrop{0.025f, 0.035f, 0.03f, 0.88f};
inline const Color kNoticeBackdrop{0.0f, 0.0f, 0.0f, 0.7f};
inline const Color kPanelFill{0.075f, 0.105f, 0.11f, 0.96f};
inline const Color kPlateFill{0.055f, 0.085f, 0.075f, 0.94f};
inline const Color kPalm = Color::hex("8b7664");
inline const Color kFinger = Color::hex("9c8570");
}  // namespace hud_colors

// A flat box with that fill, every corner rounded by `radius`, content 22 in from the left
// and right and 12 from the top and bottom.
std::shared_ptr<StyleBoxFlat> _style(Color color, float radius);

// A panel container under `parent`, its left/top edges at the fractions `from` of the
// parent and its right/bottom edges at `to`, filled with the panel fill at radius 12.
PanelContainer* _panel(Node& parent, glm::vec2 from, glm::vec2 to);

// A label ignoring the mouse, its size passed through the pixel font's size rule.
Label* _label(Node& parent, std::string_view text, int font_size, Color color = hud_colors::kCream);

// A button 42 high at least whose press runs `action`; the connection lives with the button.
Button* _button(Node& parent, std::string_view text, std::function<void()> action);

// Keeps a signal connection alive exactly as long as `owner` (it becomes a child node of it).
void keep_connection(Node& owner, Connection connection);

}  // namespace yt::game
