#pragma once
// The search for a speech bubble's place: free rectangles around the obstacles, a few
// anchors beside the speaker's face in each, small shifts of each, and a tail that reaches
// the speaker's body without crossing anything. The lowest score wins.
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/math/rect.h"

namespace yt::game {

enum class BubbleSpeakerKind {
  on_screen,   // a friend whose face is in view: beside the face, with a tail
  upper_voice, // the player's own voice or an off-screen voice: the top band
  narration,   // stage directions: the bottom band
};

struct BubbleSearchInput {
  BubbleSpeakerKind kind = BubbleSpeakerKind::narration;
  glm::vec2 window{0.0f};
  Rect2 safe;
  std::vector<Rect2> obstacles;
  Rect2 face;                       // on_screen: the speaker's visible head area
  std::vector<Rect2> speaker_body;  // on_screen: the speaker's body rectangles (tail tips)
  glm::vec2 focus{0.0f};
  float preferred_width = 224.0f;
  float maximum_width = 224.0f;
  // The bubble height needed at a width.
  std::function<float(float width)> height_for;
};

struct BubbleSearchResult {
  bool fit = false;
  Rect2 rect;
  glm::vec2 tip{0.0f};  // on_screen: where the tail points
  int candidates = 0;   // candidates scored (bounded by spaces x 2 widths x 3 anchors x 5 shifts)
};

// Spaces roomier than the tight ones keep this much more clear of every obstacle.
inline constexpr float kRoomyClearance = 16.0f;
inline constexpr float kMinimumBubbleWidth = 96.0f;
inline constexpr float kMaximumAspect = 2.2f;
// A friend's bubble stays within this distance of the friend's face.
inline constexpr float kFaceReach = 96.0f;

BubbleSearchResult search_bubble(const BubbleSearchInput& input);

}  // namespace yt::game
