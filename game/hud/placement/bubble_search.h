#pragma once
// The search for a speech bubble's place: free rectangles around the obstacles, a few
// anchors beside the speaker's face in each, small shifts of each, and a tail that reaches
// the speaker's body without crossing anything. The lowest score wins.
#include <functional>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/math/rect.h"

namespace yt::game {

enum class BubbleSpeakerKind {
  on_screen,   // a friend whose face is in view: beside the face, with a tail
  upper_voice, // the player's own voice or an off-screen voice: the top band
  narration,   // stage directions: the bottom band
  edge,        // a friend out of view (or with no room beside): at the window edge nearest them,
               // the tail pointing out of the window towards them
};

// The window edge an edge bubble hugs.
enum class WindowEdge { left, right, top, bottom };

struct BubbleSearchInput {
  BubbleSpeakerKind kind = BubbleSpeakerKind::narration;
  glm::vec2 window{0.0f};
  Rect2 safe;
  std::vector<Rect2> obstacles;
  // edge: what the tail must not cross, when it is not every obstacle (see place_at_edge).
  std::optional<std::vector<Rect2>> tail_obstacles;
  Rect2 face;                       // on_screen: the speaker's visible head area
  std::vector<Rect2> speaker_body;  // on_screen: the speaker's body rectangles (tail tips)
  glm::vec2 focus{0.0f};             // edge: the point of the safe edge nearest the speaker
  WindowEdge edge = WindowEdge::left;  // edge: which one
  float preferred_width = 224.0f;
  float maximum_width = 224.0f;
  // The bubble height needed at a width.
  std::function<float(float width)> height_for;
};

struct BubbleSearchResult {
  bool fit = false;
  Rect2 rect;
  glm::vec2 tip{0.0f};  // on_screen and edge: where the tail points
  int candidates = 0;   // candidates scored (bounded by spaces x 2 widths x 3 anchors x 5 shifts)
};

// Spaces roomier than the tight ones keep this much more clear of every obstacle.
inline constexpr float kRoomyClearance = 16.0f;
inline constexpr float kMinimumBubbleWidth = 96.0f;
inline constexpr float kMaximumAspect = 2.2f;
// A friend's bubble stays within this distance of the friend's face.
inline constexpr float kFaceReach = 96.0f;
// An edge bubble keeps its outer side within this share of the window from its edge.
inline constexpr float kEdgeReach = 0.3f;
// The tip of an edge bubble's tail lies this far inside the window's edge.
inline constexpr float kEdgeTipInset = 4.0f;

// Where an edge bubble's tail points for a bubble at `rect`: straight out of the window
// through `edge`, level with the bubble's middle (or its centre for the top and bottom).
glm::vec2 edge_tip(const Rect2& rect, WindowEdge edge, glm::vec2 window, glm::vec2 toward);

BubbleSearchResult search_bubble(const BubbleSearchInput& input);

}  // namespace yt::game
