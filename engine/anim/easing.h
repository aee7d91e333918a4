#pragma once
// Easing curves for tweens: how far along a value is (0..1) for a given share of the step's
// time (0..1). Pure functions; the table of cases in the tests pins their values.
namespace yt {

enum class Trans { linear, sine };
enum class Ease { in, out, in_out };

// `t` outside 0..1 is clamped. Linear ignores the ease.
double ease_value(Trans trans, Ease ease, double t);

}  // namespace yt
