#pragma once
// ClickFeedback: marks each left click with a small square that grows and fades in 0.2 s,
// and shows short hint texts ("请稍等，正在过场。") wherever its layout provider finds room.
// While locked (opening, memory quotes, the ending) it takes nothing and shows nothing.
#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/math/rect.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"

namespace yt::game {

inline constexpr double kPulseLife = 0.2;
inline constexpr double kTipLife = 1.4;
inline constexpr double kTipRepeatWindow = 0.55;  // the same hint is not restarted within it

// Where a hint of a text may go, in window pixels; an empty rectangle when there is no room.
using HintLayoutProvider = std::function<Rect2(const std::string& text)>;

class ClickFeedback : public Control {
 public:
  explicit ClickFeedback(std::string name = "ClickFeedback");
  const char* type_name() const override { return "ClickFeedback"; }

  HintLayoutProvider layout_provider;

  // A click mark at a window point; ignored while locked.
  void pulse(glm::vec2 at);
  // A hint; `at` is where the click was, the layout provider decides where the text goes.
  void hint(const std::string& text, glm::vec2 at = {});
  // Removes the mark and the hint at once.
  void clear();
  // Removes the mark alone (a paper opening over the spot that was clicked).
  void clear_mark();
  void set_locked(bool on);
  void lock() { set_locked(true); }
  void unlock() { set_locked(false); }
  bool locked() const { return locked_; }

  int pulse_count() const { return pulse_count_; }
  int tip_count() const { return tip_count_; }
  double pulse_life() const { return life_; }
  double tip_life() const { return tip_life_; }
  glm::vec2 pulse_point() const { return point_; }
  Label* tip() const { return tip_; }
  bool tip_showing() const { return tip_->visible(); }

  // Half the side of the click mark's square: 4 pixels at first, 12 when it ends.
  static int mark_half_side(double life);

  void process(double dt) override;
  void draw(Painter& p) override;

 private:
  Label* tip_ = nullptr;
  bool locked_ = false;
  int pulse_count_ = 0;
  int tip_count_ = 0;
  glm::vec2 point_{0.0f};
  double life_ = 0.0;
  double tip_life_ = 0.0;
  double clock_ = 0.0;                     // seconds of frames seen
  double last_tip_time_ = -1.0;            // a second in the past at first
};

}  // namespace yt::game
