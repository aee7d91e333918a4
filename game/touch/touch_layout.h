#pragma once
// Where the touch overlay puts things, as free functions over plain data: the layout area
// (the display's safe area on Android, else the whole interface), the finger-sized button
// height, the action button's state and the rectangles of the buttons, reader and menu.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/input/display_metrics.h"
#include "engine/input/press_drag.h"
#include "engine/math/rect.h"

namespace yt::game {

// What the overlay reads of the game each frame.
struct TouchView {
  bool opening = false;
  bool final_sentence = false;
  bool black_ending = false;
  bool paused = false;
  bool menu_open = false;
  bool memory_entry = false;
  bool memory_intro = false;
  bool transition_image = false;
  bool busy = false;
  bool stage_pending = false;
  bool lines_running = false;  // a line sequence plays, its silent stage directions included
  bool bubble_shown = false;   // a dialogue bubble is shown
  bool reader_open = false;
  bool phone_shown = false;    // the phone screen (its home page or a record) is in the reader
  bool response_shown = false;
  bool object_selected = false;
  bool in_memory = false;      // the scene is not the study
  bool photo_intro_lines = false;  // the P02 lines over the group photo
  bool can_look = false;
  std::string active_document;

  bool cinematic() const { return opening || final_sentence || black_ending; }
};

struct ActionState {
  bool visible = false;
  bool enabled = false;
  std::string text;
};

namespace touch {

inline constexpr float kDesktopButtonHeight = 64.0f;
inline constexpr float kDragThreshold = kTapThreshold;  // pixels a finger may move and still tap
inline constexpr float kDragDegreesPerPixel = 0.12f;
inline constexpr float kNoLine = 1.0e9f;
// A one-line inner caption strip: 24-pixel text with 10 pixels above and below.
inline constexpr float kOneLineCaption = 44.0f;
// Below this height a reader is short: the phone puts its tabs beside its close button in one
// finger-high bar, the photo its zoom buttons in the header row.
inline constexpr float kShortReaderHeight = 680.0f;

// A phone stood in on a desktop (to try the touch layout there): its density and the insets
// of its safe area from the window's edges, in window pixels.
struct StandInDisplay {
  float dpi = 160.0f;
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
};
// "DPI" or "DPI,LEFT,TOP,RIGHT,BOTTOM"; nullopt for anything else (a density outside
// 0..2000, a negative inset, a word).
std::optional<StandInDisplay> parse_stand_in_display(const std::string& text);
// The stand-in's metrics for a window of `window` pixels: the safe area is the window less
// the insets, so it follows every resize.
DisplayMetrics stand_in_metrics(const StandInDisplay& display, glm::vec2 window);

// The area the layout uses, in interface pixels: the whole root, or on Android the display's
// safe area (reported in window pixels, which are the interface's) cut to the root.
Rect2 layout_area(const Rect2& root, const DisplayMetrics& display);
// 48 density-independent pixels in interface pixels on Android (64 to 96), else 64;
// `screen_scale` is screen pixels per interface pixel.
float button_height(const DisplayMetrics& display, float screen_scale);

ActionState action_state(const TouchView& v);
bool back_visible(const TouchView& v);
// The reader's close button caption.
std::string reader_close_text(const TouchView& v);

Rect2 action_rect(const Rect2& area, float h);
Rect2 back_rect(const Rect2& area, float h);
Rect2 header_rect(const Rect2& area, float height);
// The footer stack ends above the action button with its natural height.
Rect2 footer_rect(const Rect2& area, float h, float natural_height);
// The phone, narrow enough to stand clear of the back button, also takes the height beside
// it. A line over the reader (`line_top`: where its caption or bubble begins) keeps the
// reader's bottom 8 pixels above it, so the line never covers what it talks about.
Rect2 reader_rect(const Rect2& area, float h, bool phone, float line_top = kNoLine);
Rect2 menu_rect(const Rect2& area, float h);

// Where a line over the reader begins: the inner caption strip's top while it shows
// (`caption`), else where a one-line strip would begin, on the strip's own bottom edge (12
// above the window's bottom, at least 128 above the area's bottom).
float line_top(const Rect2& area, float root_height, const Rect2* caption);
// Whether a reader placed at `reader` is short of room for its content.
bool short_reader(const Rect2& reader);

// Keyboard phrases of the footer's context line in touch wording.
std::string touch_wording(std::string text);

// Hash of what the button sizes depend on.
std::uint64_t layout_stamp(const Rect2& safe, bool reader_open, const std::string& document, bool menu_open);

}  // namespace touch
}  // namespace yt::game
