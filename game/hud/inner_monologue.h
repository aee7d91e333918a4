#pragma once
// InnerMonologue: the dark strip across the bottom of the screen that carries what the player
// thinks: inner-voice lines, thoughts that replace stage directions, the story's remarks and
// the guidance system's thoughts. Story lines ("formal") always win over guidance ("guide").
#include <string>

#include <glm/vec2.hpp>

#include "engine/math/rect.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"

namespace yt {
class Font;
}

namespace yt::game {

// The strip's size for a text: the safe width (or the screen's) less 48, and the text's
// height wrapped to that width less 32 at `text_size` (24 at the standard size), plus 20.
glm::vec2 inner_caption_size(const std::string& text, const Font& font, glm::vec2 screen, const Rect2& safe,
                             int text_size = 24);

class InnerMonologue : public PanelContainer {
 public:
  static constexpr double SPEED = 18.0;  // characters typed per second

  explicit InnerMonologue(std::string name = "InnerMonologue");
  const char* type_name() const override { return "InnerMonologue"; }

  const std::string& owner_kind() const { return owner_kind_; }
  const std::string& source_key() const { return source_key_; }
  Label* label() const { return label_; }
  bool typing() const;  // typing and not yet whole

  // With a kind given that does not own the strip, nothing happens; otherwise the strip is
  // hidden, freed and emptied.
  void clear(const std::string& kind = {});
  // Types a text out as `kind` ("formal" or "guide") under `key`; a new key or kind starts
  // afresh, the same ones keep typing where they are. A "guide" text is refused while a
  // "formal" line owns the strip. Returns whether the strip shows.
  bool type_text(const std::string& text, const std::string& kind, const std::string& key);
  // Shows a voiced inner line with `visible` characters (-1: all), following its captions.
  void mirror(const std::string& text, long visible);
  // Completes a typing text; true when there was one to complete.
  bool reveal();
  // Sizes and places the strip: its bottom edge at `bottom`, 24 pixels in from the left of
  // the safe rectangle (or of the screen when it has no area). Nothing while hidden.
  void layout(glm::vec2 screen, float bottom, const Rect2& safe = Rect2());
  // A frame in which nobody called layout() lays the strip out over the whole parent with
  // its bottom 12 above the parent's, but no lower than 8 above `footer` while it shows.
  void keep_above(Control* footer) { footer_ = ControlRef(footer); }

  bool formal() const { return owner_kind_ == "formal"; }
  // The text's size in pixels: 24, or one or two steps of 12 above for the larger text sizes.
  void set_text_size(int pixels);
  int text_size() const { return text_size_; }
  bool showing() const { return visible() && !label_->text().empty(); }

  void process(double dt) override;

 private:
  Label* label_ = nullptr;
  std::string owner_kind_;
  std::string source_key_;
  double elapsed_ = 0.0;
  bool typing_ = false;
  ControlRef footer_;
  bool laid_out_ = false;  // layout() was called since the last frame
  int text_size_ = 24;
};

}  // namespace yt::game
