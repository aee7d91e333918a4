#pragma once
// BubblePlacer: where the comic bubble of the current line goes this frame. It classifies the
// speaker, sizes the bubble for the text, hides it while its friend is out of view and
// otherwise searches the free screen beside the friend's face, keeping every body, object and
// control clear; the search result is kept until anything it depends on changes.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/math/rect.h"
#include "game/hud/placement/actor_projection.h"
#include "game/hud/placement/bubble_search.h"
#include "game/hud/placement/text_measure.h"

namespace yt::game {

inline constexpr const char* kPlayerName = "唐若衡";
inline constexpr float kControlMargin = 8.0f;
inline constexpr float kBodyMargin = 8.0f;
// The friend's name on a bubble at the window's edge.
inline constexpr int kEdgeNameSize = 24;

// A visible screen control the bubble keeps clear of.
struct ScreenControl {
  std::string id;  // stored in the protection record as "ui_" + id
  Rect2 rect;
};

// What the interface looks like this frame, as the placement needs it.
struct BubbleFrame {
  glm::vec2 window{0.0f};
  std::optional<Rect2> overlay_safe;  // the touch overlay's safe rectangle, when installed
  std::string speaker;
  std::string text;
  bool document_open = false;
  Rect2 document_rect;
  float document_bottom_anchor = 1.0f;  // the panel's bottom anchor and offset
  float document_bottom_offset = 0.0f;
  std::vector<ScreenControl> controls;  // the visible title plate, menu, return and continue buttons
  bool continue_visible = false;
  Rect2 continue_rect;
  glm::vec2 bubble_minimum{0.0f};  // the bubble's minimum size for its content (its width counts)
  // The speech text's size in pixels (24 at the standard text size); the bubble's widths, its
  // height and an edge bubble's name follow it.
  int text_size = 24;
};

struct BubblePlacement {
  bool shown = true;  // false: its friend is out of view, the bubble waits hidden
  Rect2 rect;
  glm::vec2 target{0.0f};
  bool tail = false;
  bool narration = false;
  bool fit = false;
  // At the window's edge for a friend out of view: the bubble shows the friend's name above
  // the text (its height is counted in `rect`) and its tail points out of the window.
  bool at_edge = false;
  std::string name;
  WindowEdge edge = WindowEdge::left;
  bool searched = false;  // a new search ran (the inputs changed)
  int candidates = 0;
  // Set when the document panel's bottom anchor must come up to make room below it.
  std::optional<float> document_bottom_anchor;

  // Diagnostics for the bubble's metadata.
  std::string speaker_placement;  // "narration", "player", "document", "actor" or "offscreen"
  std::string anchor_policy;
  glm::vec2 anchor_target{0.0f};
  std::map<std::string, Rect2> interactive_protection;
  std::map<std::string, std::vector<Rect2>> actor_protection;
};

// The speaker's actor id: the speaker text up to its first "（".
std::string speaker_actor_id(const std::string& speaker);

// The safe area of the bubble: 16 pixels in from the window's left, top and right and 50 up
// from its bottom, or the overlay's safe rectangle less 16 all round and 112 more at the
// bottom; below an open document it starts 12 pixels under the panel.
Rect2 bubble_safe_area(glm::vec2 window, const std::optional<Rect2>& overlay_safe, bool document_open,
                       float document_bottom);

// Where a bubble goes that does not fit under an open document whose panel cannot come up
// any further (its own content needs the height): beside the panel, level with its bottom,
// on the side of `toward` first, clear of `controls`; with no room on either side, as low as
// `bottom_limit` allows over the panel's edge. The top-left corner, always inside `area`.
glm::vec2 beside_document(const Rect2& document, glm::vec2 extent, const Rect2& area, float bottom_limit,
                          float toward_x, const std::vector<Rect2>& controls);

// Width of a bubble for a text m pixels wide on one line at `text_size`: wide for short texts,
// about kMaximumAspect times its height for long ones, within [min(96, maximum), maximum].
float bubble_width(float single_line_width, float maximum, int text_size = 24);

// The widest a bubble grows in a safe area `safe_width` wide: 224 pixels at 24-pixel text,
// as much more as the text is larger, never more than 36 % of the safe area.
float bubble_maximum_width(float safe_width, int text_size);

// The height of a text wrapped inside a bubble of `width` (18-pixel margins) plus 24.
float bubble_height(const TextMeasure& measure, const std::string& text, float width, int font_size = 24);

// When the bubble shows, as the game's state decides it.
struct BubbleOpacityState {
  bool paused = false;
  bool menu_open = false;
  bool black_ending = false;
  bool transition_image = false;
  bool memory_entry = false;
  bool memory_caption_visible = false;
  float memory_caption_opacity = 1.0f;
  float curtain_opacity = 0.0f;
  bool document_open = false;
  bool fit = true;
};
float bubble_opacity(const BubbleOpacityState& state);

class BubblePlacer {
 public:
  ActorProjection& projection() { return projection_; }
  const ActorProjection& projection() const { return projection_; }

  // Places the bubble for this frame; the projection must be prepared for the frame.
  BubblePlacement place(const BubbleFrame& frame, const TextMeasure& measure);
  // Drops the stored layout: the next placement searches again.
  void forget_layout() {
    layout_key_.reset();
    edge_layout_.reset();
  }
  std::optional<std::uint64_t> layout_key() const { return layout_key_; }

 private:
  struct StoredLayout {
    glm::vec2 position{0.0f};
    glm::vec2 extent{0.0f};
    glm::vec2 target{0.0f};
    bool fit = false;
    bool pointer_safe = true;
  };
  std::uint64_t layout_key(const BubbleFrame& frame, const Rect2& face, float minimum_width) const;
  // The visible bodies, objects and controls the bubble keeps clear of, recorded in `out`.
  std::vector<Rect2> obstacles(const BubbleFrame& frame, BubblePlacement& out);
  // What an edge bubble keeps clear of when the free places by the edge are taken: the
  // controls and every figure's head, and the props when `props`.
  std::vector<Rect2> kept_clear_at_edge(const BubbleFrame& frame, bool props);
  // The bubble at the window edge nearest the speaker `actor` (whose face rectangle, if it is
  // in view, is `face`), found by the same search; `out` holds the diagnostics so far.
  BubblePlacement place_at_edge(const BubbleFrame& frame, const TextMeasure& measure, BubblePlacement out,
                                const Rect2& safe, float width, float maximum, const std::string& actor,
                                const Rect2& face, std::uint64_t key);
  void remember_text(const TextMeasure& measure, const std::string& text, int text_size);
  float measured_height(const TextMeasure& measure, const std::string& text, float width, int text_size);

  ActorProjection projection_;
  std::optional<std::uint64_t> layout_key_;
  StoredLayout layout_;
  std::optional<std::pair<std::uint64_t, BubblePlacement>> edge_layout_;
  // Heights of the current text by width: the text changes far less often than the frame.
  std::string measured_text_;
  const void* measured_by_ = nullptr;
  int measured_size_ = 24;
  std::map<float, float> measured_heights_;
  std::optional<float> measured_line_width_;
};

}  // namespace yt::game
