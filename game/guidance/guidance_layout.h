#pragma once
// Where a guidance hint goes on the screen: what it must not cover, the size and place of a
// friend's remark bubble with its tail, and the place of a one-line operation tip. Window
// rectangles in interface pixels, origin top-left, y downward.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/math/rect.h"

namespace yt::game {

// The free-space finder: free rectangles of `safe` around the obstacles, each at least 136
// wide and `min_height` high (the screen layout's own search by default).
using FreeSpaceFinder = std::function<std::vector<Rect2>(const Rect2& safe, const std::vector<Rect2>& obstacles,
                                                         float min_height)>;
// Size of a text at the hint's font size: on one line (wrap_width 0), or wrapped at a width.
using HintTextMeasure = std::function<glm::vec2(const std::string& text, float wrap_width)>;

// What is on the screen that a hint must not cover, as the game reports it.
struct GuidanceScreen {
  glm::vec2 size{1280.0f, 800.0f};
  std::vector<Rect2> figure_bands;  // every band of every actor
  std::vector<Rect2> interactive;   // every pickable object (its margin included)
  std::vector<Rect2> controls;      // the visible title plate, menu, return, continue and response buttons, footer hint
  std::optional<Rect2> story_bubble;                           // visible and more than 10 % opaque
  std::optional<std::pair<glm::vec2, glm::vec2>> story_tail;  // its tail's start and tip, when shown
  std::optional<Rect2> reader;         // the document reader, when open
  std::optional<Rect2> inner_caption;  // the inner-voice caption, when visible
};

struct RemarkPlacement {
  Rect2 rect;
  bool tail = false;
  glm::vec2 tip{0.0f};
};

struct TipPlacement {
  Rect2 rect;
};

namespace guidance {

// The screen layout's free-space search as a finder.
std::vector<Rect2> free_spaces(const Rect2& safe, const std::vector<Rect2>& obstacles, float min_height);

// What hints must not cover: bands, objects, controls, the story bubble and its tail.
std::vector<Rect2> blockers(const GuidanceScreen& screen);

// Size of the remark bubble for a text `line_width` wide on one line at `text_size` pixels;
// `wrapped_height` gives the text's height wrapped at a width. Its width bounds grow with the
// text (136 to 240 at 24 pixels).
glm::vec2 remark_bubble_size(float line_width, const std::function<float(float)>& wrapped_height, int text_size = 24);

// The best place for a remark bubble of `size`: next to the speech rectangle `speech` with a
// tail towards one of `bands`, or (without speech) a narration bubble low in the middle.
std::optional<RemarkPlacement> place_remark(glm::vec2 screen, const std::vector<Rect2>& obstacles, glm::vec2 size,
                                            const std::optional<Rect2>& speech, const std::vector<Rect2>& bands,
                                            const FreeSpaceFinder& spaces);

// The lowest, most central place for a tip whose text is `text_width` wide on one line;
// `wrapped_height` gives its height wrapped at a width. A tip is at most 500 pixels wide at
// 24-pixel text, as much wider as its text is larger.
std::optional<TipPlacement> place_tip(glm::vec2 screen, const std::vector<Rect2>& obstacles, float text_width,
                                      const std::function<float(float)>& wrapped_height,
                                      const FreeSpaceFinder& spaces, int text_size = 24);

}  // namespace guidance
}  // namespace yt::game
