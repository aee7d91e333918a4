#pragma once
// The ink of a text as the window shows it, for the checks of typed and revealed texts: the
// pixels of a label's rectangle that stand off its paper or backdrop, and whether that ink grows
// as more characters show.
#include <map>
#include <string>

#include "engine/math/rect.h"
#include "engine/platform/app.h"
#include "engine/ui/label.h"

namespace yt::game::verify {

// The pixels of a text inside `area` (window pixels): those clearly off the area's middle
// brightness, its paper or its backdrop, so that dark print on a bubble and light type on black
// count alike.
int text_ink(const Pixels& px, const Rect2& area);

// Whether a text's ink in the window grows with the characters shown: judged over at least three
// counts of one or more characters, the ink never drops, and the first count shows less than
// half the most.
struct InkGrowth {
  std::map<int, int> ink;  // characters shown -> pixels of ink

  // The window's current frame, for `label` showing `shown` characters.
  void sample(App& app, const Label& label, int shown);
  bool judged() const { return ink.size() >= 3; }
  bool grows() const;
  std::string summary() const;
};

}  // namespace yt::game::verify
