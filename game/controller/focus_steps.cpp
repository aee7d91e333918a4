#include "game/controller/focus_steps.h"

#include <SDL_scancode.h>

#include <cmath>
#include <limits>

namespace yt::game {

std::optional<FocusMove> focus_move_for_key(int scancode, bool shift) {
  switch (scancode) {
    case SDL_SCANCODE_UP: return FocusMove::up;
    case SDL_SCANCODE_DOWN: return FocusMove::down;
    case SDL_SCANCODE_LEFT: return FocusMove::left;
    case SDL_SCANCODE_RIGHT: return FocusMove::right;
    case SDL_SCANCODE_TAB: return shift ? FocusMove::previous : FocusMove::next;
    default: return std::nullopt;
  }
}

namespace {
// How far apart two spans are on one axis (0 when they overlap).
float span_gap(float a0, float a1, float b0, float b1) { return std::max(0.0f, std::max(b0 - a1, a0 - b1)); }
}  // namespace

int step_focus(const std::vector<Rect2>& targets, int current, FocusMove move) {
  const int n = static_cast<int>(targets.size());
  if (n == 0) return -1;
  if (current < 0 || current >= n) return move == FocusMove::previous ? n - 1 : 0;
  if (move == FocusMove::next) return (current + 1) % n;
  if (move == FocusMove::previous) return (current + n - 1) % n;
  const Rect2& from = targets[static_cast<size_t>(current)];
  const bool vertical = move == FocusMove::up || move == FocusMove::down;
  const bool forward = move == FocusMove::down || move == FocusMove::right;
  // A target in line (overlapping the current one across the move) beats any out of line;
  // among them the nearest edge to edge wins, then the one nearer the current centre.
  int best = current;
  bool best_in_line = false;
  float best_score = std::numeric_limits<float>::max();
  for (int i = 0; i < n; ++i) {
    if (i == current) continue;
    const Rect2& to = targets[static_cast<size_t>(i)];
    const glm::vec2 d = to.center() - from.center();
    const float along = vertical ? d.y : d.x;
    if ((forward ? along : -along) < 1.0f) continue;  // not that way
    const float gap = vertical ? (forward ? to.top() - from.bottom() : from.top() - to.bottom())
                               : (forward ? to.left() - from.right() : from.left() - to.right());
    const float off = vertical ? span_gap(from.left(), from.right(), to.left(), to.right())
                               : span_gap(from.top(), from.bottom(), to.top(), to.bottom());
    const bool in_line = off <= 0.0f;
    const float score = std::max(0.0f, gap) + 4.0f * off + 0.05f * std::abs(vertical ? d.x : d.y);
    if ((in_line && !best_in_line) || (in_line == best_in_line && score < best_score)) {
      best_in_line = in_line;
      best_score = score;
      best = i;
    }
  }
  return best;
}

}  // namespace yt::game
