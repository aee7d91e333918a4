/*
 * Lays pressable regions over the faces of a group photo and shows the chosen person's name and
 * introduction in a panel. Calling configure comes first: it adds a region per person to the image
 * and sends their pointer events, and the image's own, to feed_drag. Each way of choosing a person
 * ends in select_person, which fills the labels, then restyles and repositions the regions.
 * Presses and drags share pressing_ and dragged_, so a drag that starts and ends on a face scrolls
 * the photo without selecting anyone.
 */
#include "game/documents/photo_identity.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/ui/font.h"
#include "engine/ui/painter.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/utf8.h"
#include "game/documents/page_widgets.h"

namespace yt::game {
namespace {

constexpr std::string_view kLight = "e1dac4";
constexpr float kDragThreshold = 6.0f;

// Builds a frame without a fill, so the face stays visible inside it. With `framed` false the
// border width is 0 and nothing is drawn, which keeps an unselected region invisible in its normal
// state.
std::shared_ptr<StyleBoxFlat> region_style(bool selected, bool framed) {
  auto style = std::make_shared<StyleBoxFlat>();
  style->bg_color = Color(0, 0, 0, 0);
  style->draw_center = false;
  style->border_color = Color::hex(selected ? kLight : "748273");
  style->set_border_width_all(framed ? 2.0f : 0.0f);
  return style;
}

}  // namespace

// A person without a matching line keeps an empty intro. The order matters to the panel: configure
// selects index 0 first, and select_person adds a suffix to that name alone.
std::vector<PhotoPerson> photo_people(const Lines& photo_step_lines) {
  std::vector<PhotoPerson> people = {
      {"唐若衡", "", {228, 92, 195, 250}}, {"韩暮", "", {512, 180, 157, 230}}, {"韩屿", "", {772, 190, 166, 235}},
      {"郑绮", "", {1056, 174, 156, 231}}, {"苏晴", "", {1308, 155, 211, 247}},
  };
  for (auto& person : people) {
    const std::string prefix = person.name + "。";
    for (const auto& line : photo_step_lines) {
      if (line.text.rfind(prefix, 0) == 0) person.intro = line.text;
    }
  }
  return people;
}

// Scales by the tighter axis and splits the leftover space evenly. A 1600x1000 photo in an 800x600
// element gives f = 0.5 and origin (0, 50), so a head at 228, 92 sized 195x250 lands at 114, 96
// sized 97.5x125. A photo without a size gives an empty rectangle instead of a division by zero.
Rect2 photo_region_rect(const std::array<float, 4>& head, glm::vec2 element, glm::vec2 photo) {
  if (photo.x <= 0 || photo.y <= 0) return Rect2();
  const float f = std::min(element.x / photo.x, element.y / photo.y);
  const glm::vec2 origin = (element - photo * f) * 0.5f;
  return Rect2(origin + glm::vec2(head[0], head[1]) * f, glm::vec2(head[2], head[3]) * f);
}

int person_introduced_by(const std::vector<PhotoPerson>& people, const std::string& text) {
  for (size_t i = 0; i < people.size(); ++i) {
    // Without the empty check, an empty text would match the first person who has no intro.
    if (!people[i].intro.empty() && people[i].intro == text) return static_cast<int>(i);
  }
  return -1;
}

FaceRegion::FaceRegion(std::string name) : Button(std::move(name)) {
  grow_horizontal = GrowDirection::both;
  grow_vertical = GrowDirection::both;
}

void FaceRegion::set_head(const Rect2& head) {
  head_ = head;
  set_anchors(0, 0, 0, 0);
  set_offsets(head.left(), head.top(), head.right(), head.bottom());
}

// Global minus local position is the parent image's origin, so the frame follows the head box even
// where the region itself has grown past it.
Rect2 FaceRegion::global_frame() const {
  return Rect2(global_position() + head_.position - position(), head_.size);
}

// Shifts the head box into the region's own coordinates. If a 30-wide head at x = 100 gets a
// 44-wide region, the region starts at 93 and the frame is drawn 7 pixels in.
void FaceRegion::draw(Painter& p) {
  if (auto style = state_style(draw_state())) p.style_box(*style, Rect2(head_.position - position(), head_.size));
}

PhotoIdentityPanel::PhotoIdentityPanel(std::string name) : PanelContainer(std::move(name)) {
  auto style = flat_style(Color::hex("26382e"), Color::hex("26382e"), 0, 0);
  style->set_content_margin(side_left, 12);
  style->set_content_margin(side_right, 12);
  style->set_content_margin(side_top, 8);
  style->set_content_margin(side_bottom, 8);
  add_theme_stylebox_override("panel", style);
  mouse_filter = MouseFilter::stop;
  auto* box = add<VBoxContainer>("Box");
  title_ = add_text_label(*box, "", Color::hex(kLight));
  title_->set_name("Title");
  detail_ = add_text_label(*box, "", Color::hex(kLight));
  detail_->set_name("Detail");
}

void PhotoIdentityPanel::configure(TextureRect* photo_image, ScrollContainer* viewport, std::vector<PhotoPerson> people) {
  // The connections go before the regions and people, because their handlers hold region pointers
  // and indexes that belong to the old set.
  connections_.clear();
  for (auto* region : regions_) {
    if (region->parent()) region->parent()->remove_child(region);
  }
  regions_.clear();
  image_ = photo_image;
  viewport_ = viewport;
  people_ = std::move(people);
  if (image_) {
    image_->mouse_filter = MouseFilter::stop;
    connections_.push_back(image_->gui_input.connect([this](const InputEvent& ev) { feed_drag(ev, *image_); }));
    connections_.push_back(image_->resized.connect([this] { layout_regions(); }));
    for (size_t i = 0; i < people_.size(); ++i) {
      auto* region = image_->add<FaceRegion>("Person" + std::to_string(i + 1));
      region->tooltip_text = people_[i].name;
      region->cursor_shape = CursorShape::pointing_hand;
      region->focus_mode = FocusMode::none;
      connections_.push_back(region->gui_input.connect([this, region](const InputEvent& ev) { feed_drag(ev, *region); }));
      connections_.push_back(region->pressed.connect([this, i] {
        // The press that started a drag can still end as a button press on the same face; dragged_
        // tells the two apart.
        if (!dragged_) select_person(static_cast<int>(i));
      }));
      regions_.push_back(region);
    }
  }
  reserve_detail_height();
  if (!people_.empty()) select_person(0);
}

void PhotoIdentityPanel::select_name(const std::string& name) {
  for (size_t i = 0; i < people_.size(); ++i) {
    if (people_[i].name == name) {
      select_person(static_cast<int>(i));
      return;
    }
  }
}

bool PhotoIdentityPanel::select_by_intro(const std::string& line_text) {
  const int index = person_introduced_by(people_, line_text);
  if (index < 0) return false;
  select_person(index);
  return true;
}

void PhotoIdentityPanel::select_person(int index) {
  if (index < 0 || index >= static_cast<int>(people_.size())) return;
  selected_ = index;
  const auto& person = people_[index];
  title_->set_text(index == 0 ? person.name + "（自己）" : person.name);
  detail_->set_text(person.intro);
  detail_->show();
  restyle_regions();
  layout_regions();
  queue_redraw();
}

void PhotoIdentityPanel::restyle_regions() {
  for (size_t i = 0; i < regions_.size(); ++i) {
    const bool selected = static_cast<int>(i) == selected_;
    for (const char* state : {"normal", "hover", "pressed", "hover_pressed", "focus"}) {
      const bool framed = selected || std::string_view(state) != "normal";
      regions_[i]->add_theme_stylebox_override(state, region_style(selected, framed));
    }
  }
}

void PhotoIdentityPanel::layout_regions() {
  // Returning here leaves laid_out_size_ unchanged, so arrange_children tries again on later
  // passes until the image has a texture.
  if (!image_ || !image_->has_texture()) return;
  const glm::vec2 photo = image_->texture_size();
  for (size_t i = 0; i < regions_.size() && i < people_.size(); ++i) {
    regions_[i]->set_head(photo_region_rect(people_[i].head, image_->size(), photo));
  }
  laid_out_size_ = image_->size();
}

// Tells a click from a drag. A press records its point; motion becomes a drag once the pointer is
// more than 6 pixels away, and stays one even if the pointer comes back. Release clears pressing_
// only: dragged_ must outlive it so that the region's pressed handler can still see it.
void PhotoIdentityPanel::feed_drag(const InputEvent& ev, Control& source) {
  (void)source;
  if (ev.is_press(1)) {
    press_point_ = ev.global_position;
    pressing_ = true;
    dragged_ = false;
    return;
  }
  if (ev.kind == InputKind::mouse_motion && pressing_ && (ev.button_mask & 1u)) {
    if (!dragged_ && glm::length(ev.global_position - press_point_) > kDragThreshold) dragged_ = true;
    if (dragged_ && viewport_) {
      // Subtracting the motion makes the photo follow the pointer: moving 10 pixels right lowers
      // the horizontal scroll by 10.
      viewport_->set_scroll_horizontal(viewport_->scroll_horizontal() - std::round(ev.relative.x));
      viewport_->set_scroll_vertical(viewport_->scroll_vertical() - std::round(ev.relative.y));
    }
    return;
  }
  if (ev.is_release(1)) pressing_ = false;
}

// Gives the detail label the height of the tallest intro, so its minimum height does not change
// with the selection. The 24 pixels taken off the width are the panel's left and right margins of
// 12 each. Before the panel has a usable width or a font, nothing is reserved; on_resized runs
// this again.
void PhotoIdentityPanel::reserve_detail_height() {
  const float width = size().x - 24.0f;
  if (size().x <= 24.0f) return;
  auto font = detail_->get_theme_font("font");
  if (!font) return;
  float tallest = 0;
  TextLayoutOptions options;
  options.size = 24;
  options.wrap_width = width;
  options.autowrap = Autowrap::word_smart;
  for (const auto& person : people_) tallest = std::max(tallest, measure_text(person.intro, *font, options).y);
  detail_->custom_minimum_size.y = std::ceil(tallest);
}

void PhotoIdentityPanel::arrange_children() {
  PanelContainer::arrange_children();
  // The drag flag is cleared only once the release has been handled by every receiver.
  if (!pressing_) dragged_ = false;
  if (image_ && image_->size() != laid_out_size_) layout_regions();
}

void PhotoIdentityPanel::on_resized() { reserve_detail_height(); }

// The line is vertical: it runs from the panel's top edge to 4 pixels under the middle of the
// selected frame, and y is negative when the face is above the panel. Nothing is written to the
// outputs when the target lies outside the viewport.
bool PhotoIdentityPanel::pointer_line(glm::vec2* from, glm::vec2* to) const {
  if (!image_ || !viewport_ || selected_ < 0 || selected_ >= static_cast<int>(regions_.size())) return false;
  const Rect2 r = regions_[selected_]->global_frame();
  const glm::vec2 target(r.position.x + r.size.x * 0.5f, r.position.y + r.size.y + 4.0f);
  const Rect2 view(viewport_->global_position(), viewport_->view_size());
  if (target.x < view.position.x || target.y < view.position.y || target.x > view.position.x + view.size.x ||
      target.y > view.position.y + view.size.y)
    return false;
  const glm::vec2 local = target - global_position();
  const float x = std::clamp(local.x, 12.0f, std::max(12.0f, size().x - 12.0f));
  *from = glm::vec2(x, 0.0f);
  *to = glm::vec2(x, local.y);
  return true;
}

void PhotoIdentityPanel::draw(Painter& p) {
  PanelContainer::draw(p);
  glm::vec2 from, to;
  if (pointer_line(&from, &to)) p.line(from, to, Color::hex(kLight), 2);
}

}  // namespace yt::game
