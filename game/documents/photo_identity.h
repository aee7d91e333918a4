#pragma once
// PhotoIdentityPanel: names the five friends on the group photo. Each face carries an
// invisible region; pressing one selects that person, frames the face, draws a line from the
// panel up to it and shows the name and introduction. The panel also lets the player drag an
// enlarged photo around inside its viewport.
#include <array>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/signal.h"
#include "engine/math/rect.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/texture_rect.h"
#include "game/story/story_data.h"

namespace yt::game {

struct PhotoPerson {
  std::string name;
  std::string intro;
  std::array<float, 4> head{0, 0, 0, 0};  // left, top, width, height in the photo's pixels
};

// The five friends in left-to-right order with their face regions; each intro is the last of
// the photo step's lines that begins with the name and "。".
std::vector<PhotoPerson> photo_people(const Lines& photo_step_lines);

// Where a face region lands on an image element of `element` size showing a photo of
// `photo` size, kept in aspect and centred.
Rect2 photo_region_rect(const std::array<float, 4>& head, glm::vec2 element, glm::vec2 photo);

// The index of the person whose intro is exactly `text`; -1 when none.
int person_introduced_by(const std::vector<PhotoPerson>& people, const std::string& text);

// A face's region on the photo. Its frame is drawn on the head box; the part that takes the
// pointer may be larger (a finger-high minimum size), grown evenly around the head.
class FaceRegion : public Button {
 public:
  explicit FaceRegion(std::string name);
  const char* type_name() const override { return "FaceRegion"; }
  // The head box in the photo image's coordinates; the region is placed on it.
  void set_head(const Rect2& head);
  const Rect2& head() const { return head_; }
  // Where the frame is drawn, in window coordinates.
  Rect2 global_frame() const;
  void draw(Painter& p) override;

 private:
  Rect2 head_;
};

class PhotoIdentityPanel : public PanelContainer {
 public:
  explicit PhotoIdentityPanel(std::string name = "PhotoIdentity");
  const char* type_name() const override { return "PhotoIdentityPanel"; }

  void configure(TextureRect* photo_image, ScrollContainer* viewport, std::vector<PhotoPerson> people);
  void select_name(const std::string& name);
  void select_person(int index);
  // Selects the person this line introduces; false (selection unchanged) when none.
  bool select_by_intro(const std::string& line_text);

  const std::vector<PhotoPerson>& people() const { return people_; }
  int selected() const { return selected_; }
  const std::vector<FaceRegion*>& regions() const { return regions_; }
  Label* title_label() const { return title_; }
  Label* detail_label() const { return detail_; }
  bool dragging() const { return dragged_; }

  // Places the regions over the faces at the image's current size.
  void layout_regions();
  // The pointer line's ends in the panel's own coordinates; false when the face is out of view.
  bool pointer_line(glm::vec2* from, glm::vec2* to) const;

  void arrange_children() override;
  void on_resized() override;
  void draw(Painter& p) override;

 private:
  void restyle_regions();
  void feed_drag(const InputEvent& ev, Control& source);
  void reserve_detail_height();

  TextureRect* image_ = nullptr;
  ScrollContainer* viewport_ = nullptr;
  std::vector<PhotoPerson> people_;
  std::vector<FaceRegion*> regions_;
  std::vector<Connection> connections_;
  Label* title_ = nullptr;
  Label* detail_ = nullptr;
  int selected_ = 0;
  glm::vec2 press_point_{0.0f};
  bool pressing_ = false;
  bool dragged_ = false;
  glm::vec2 laid_out_size_{-1.0f};
};

}  // namespace yt::game
