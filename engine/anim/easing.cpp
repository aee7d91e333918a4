#include "engine/anim/easing.h"

#include <cmath>
#include <numbers>

namespace yt {

double ease_value(Trans trans, Ease ease, double t) {
  // The ends are exact, so a finished step lands on its target value.
  if (t <= 0.0) return 0.0;
  if (t >= 1.0) return 1.0;
  if (trans == Trans::linear) return t;
  constexpr double pi = std::numbers::pi;
  switch (ease) {
    case Ease::in: return 1.0 - std::cos(t * pi / 2.0);
    case Ease::out: return std::sin(t * pi / 2.0);
    case Ease::in_out: return (1.0 - std::cos(t * pi)) / 2.0;
  }
  return t;
}

}  // namespace yt
