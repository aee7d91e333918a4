/*
 * Builds one tree of controls and then switches parts of it on and off for each document. present
 * stores the id and text, fills the labels and the page stack, and shows the built page, the plain
 * text or the photo column. Work that needs real sizes waits for arrange_children, which acts on
 * what photo_layout_pending_, centre_pending_ and spoken_frames_ ask for. The body text, the close
 * button and the zoom toolbar move between parents as the layout changes, so code must ask for
 * their current parent. Styles come from refresh_theme, which reads the current id, text step and
 * phone and short flags.
 */
#include "game/documents/document_reader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "game/documents/document_pages.h"
#include "game/documents/document_text.h"
#include "game/documents/reader_styles.h"

namespace yt::game {
namespace {

constexpr std::string_view kLight = "e1dac4";
constexpr const char* kReaderType = "DocumentReader";

Button* reader_button(Control& parent, const std::string& name, const std::string& text) {
  auto* b = parent.add<Button>(name, text);
  b->theme_type_variation = "SubtleButton";
  b->custom_minimum_size.y = 40;
  b->add_theme_font_size_override("font_size", 24);
  b->focus_mode = FocusMode::all;
  return b;
}

// These papers are only as high as their text needs. present stops their panel from expanding, and
// fit_short_paper then reserves the page height.
bool is_short_paper(const std::string& id) { return id == "newspaper" || id == "medical"; }

// Below this height the reader's chrome would leave the page fewer than five lines.
constexpr float kTightReaderHeight = 440.0f;

}  // namespace

float zoomed_photo_scale(float displayed, bool zoom_in) {
  return std::clamp(displayed * (zoom_in ? 1.25f : 0.8f), 0.05f, 4.0f);
}

float short_paper_height(float reader_height, float header_height, float carrier_outer, float chrome,
                         float page_minimum, const std::string& document_id) {
  // The 10 matches the separation of the Layout box between header and paper. With a reader of
  // 400, a header of 40, a carrier of 20 and chrome of 60, the budget is 270: a page of 500 is cut
  // to 270, while a newspaper page of 100 is raised to 160. If only 50 were left the budget would
  // be 80, and that beats the newspaper's floor of 160.
  const float budget = std::max(80.0f, reader_height - header_height - carrier_outer - 10.0f - chrome);
  const float content = std::max(page_minimum, document_id == "newspaper" ? 160.0f : 80.0f);
  return std::min(content, budget);
}

DocumentReaderUI::DocumentReaderUI(std::string name) : PanelContainer(std::move(name)) {
  custom_minimum_size = {440, 260};
  mouse_filter = MouseFilter::stop;
  texture_filter = TextureFilterMode::nearest;

  auto* box = add<VBoxContainer>("Layout");
  box->separation = 10;

  header_row_ = box->add<HBoxContainer>("Header");
  header_row_->alignment = BoxAlignment::end;  // the close button stays right when the label hides
  carrier_label_ = header_row_->add<Label>("CarrierLabel");
  carrier_label_->size_flags_horizontal = size_expand_fill;
  carrier_label_->size_flags_vertical = size_shrink_center;
  carrier_label_->clip_text = true;
  close_button_ = reader_button(*header_row_, "Close", "放回  Esc");
  connections_.push_back(close_button_->pressed.connect([this] { close_requested.emit(); }));

  // The tabs row is built here but moves into the phone's top bar at the end of the constructor,
  // once the phone exists. It stays hidden until present finds children in it.
  tabs_row_ = box->add<HBoxContainer>("Tabs");
  tabs_row_->separation = 8;
  tabs_row_->alignment = BoxAlignment::center;
  tabs_row_->hide();

  paper_panel_ = box->add<PanelContainer>("Paper");
  paper_panel_->size_flags_vertical = size_expand_fill;
  paper_sheet_ = paper_panel_->add<PaperSheet>("Sheet");
  paper_box_ = paper_panel_->add<VBoxContainer>("PaperBox");
  paper_box_->separation = 8;

  kind_tab_ = paper_box_->add<PanelContainer>("KindTab");
  kind_tab_->size_flags_horizontal = size_shrink_begin;
  kind_label_ = kind_tab_->add<Label>("KindLabel");
  title_ = paper_box_->add<Label>("Title");
  title_->autowrap_mode = Autowrap::word_smart;
  rule_ = paper_box_->add<HorizontalRule>("Rule", Color::hex("8f9a83"));

  content_row_ = paper_box_->add<HBoxContainer>("Content");
  content_row_->separation = 18;
  content_row_->size_flags_vertical = size_expand_fill;
  build_photo_column();

  body_view_ = content_row_->add<ScrollContainer>("Body");
  body_view_->size_flags_horizontal = size_expand_fill;
  body_view_->size_flags_vertical = size_expand_fill;
  body_view_->horizontal_scroll_mode = ScrollMode::disabled;
  body_view_->focus_mode = FocusMode::all;
  body_label_ = body_view_->add<Label>("Text");
  body_label_->autowrap_mode = Autowrap::word_smart;
  body_label_->size_flags_horizontal = size_expand_fill;
  body_label_->add_theme_constant_override("line_spacing", 8);

  page_view_ = content_row_->add<ScrollContainer>("Page");
  page_view_->size_flags_horizontal = size_expand_fill;
  page_view_->size_flags_vertical = size_expand_fill;
  page_view_->horizontal_scroll_mode = ScrollMode::disabled;
  page_view_->focus_mode = FocusMode::all;
  page_stack_ = page_view_->add<VBoxContainer>("Stack");
  page_stack_->separation = 16;
  page_stack_->size_flags_horizontal = size_expand_fill;
  page_view_->hide();

  phone_ = content_row_->add<PhoneEvidence>("Phone");
  phone_->hide();
  // The tabs live in the phone's top bar.
  phone_->top_bar()->add_child(box->remove_child(tabs_row_));

  // Opening the reader puts the keyboard focus on the close button. Hiding it sends the same
  // signal, hence the test.
  connections_.push_back(visibility_changed.connect([this] {
    if (visible()) close_button_->grab_focus();
  }));
  hide();
  // No document is set yet, so this styles the reader for an empty id; present does it again with
  // the real one.
  refresh_theme();
}

void DocumentReaderUI::build_photo_column() {
  photo_column_ = content_row_->add<VBoxContainer>("PhotoColumn");
  photo_column_->size_flags_horizontal = size_expand_fill;
  photo_column_->size_flags_stretch_ratio = 1.4f;
  photo_column_->custom_minimum_size.x = 216;
  photo_column_->separation = 8;
  auto* toolbar = photo_column_->add<HBoxContainer>("Toolbar");
  toolbar->separation = 4;
  fit_button_ = reader_button(*toolbar, "Fit", "适应");
  actual_button_ = reader_button(*toolbar, "ActualSize", "原图");
  zoom_out_button_ = reader_button(*toolbar, "ZoomOut", "-");
  zoom_in_button_ = reader_button(*toolbar, "ZoomIn", "+");
  connections_.push_back(fit_button_->pressed.connect([this] { set_photo_scale(kPhotoFit); }));
  connections_.push_back(actual_button_->pressed.connect([this] { set_photo_scale(1.0f); }));
  connections_.push_back(zoom_out_button_->pressed.connect([this] { zoom_photo(false); }));
  connections_.push_back(zoom_in_button_->pressed.connect([this] { zoom_photo(true); }));

  photo_viewport_ = photo_column_->add<ScrollContainer>("Viewport");
  photo_viewport_->size_flags_vertical = size_expand_fill;
  // Photo and notes share one scrolling stack, so the notes scroll together with the picture above
  // them.
  auto* stack = photo_viewport_->add<VBoxContainer>("PhotoStack");
  stack->separation = 16;
  photo_image_ = stack->add<TextureRect>("Photo");
  photo_image_->expand_mode = ExpandMode::ignore_size;
  photo_image_->stretch_mode = StretchMode::keep_aspect_centered;
  photo_image_->texture_filter = TextureFilterMode::nearest;
  photo_image_->size_flags_horizontal = size_shrink_center;
  notes_area_ = stack->add<MarginContainer>("Notes");
  notes_area_->set_margins(0, 0, 0, 24);
  notes_area_->hide();

  names_line_ = photo_column_->add<Label>("Names", "从左至右：唐若衡、韩暮、韩屿、郑绮、苏晴");
  names_line_->autowrap_mode = Autowrap::word_smart;
  names_line_->horizontal_alignment = HAlign::center;
  names_line_->hide();
  identity_ = photo_column_->add<PhotoIdentityPanel>("PhotoIdentity");
  photo_column_->hide();
}

// A picture that cannot be loaded does not stop the document: it goes on with a null image, and
// the photo's text then appears as plain text instead of the photo column.
void DocumentReaderUI::present(const std::string& id, const std::string& title, const std::string& body,
                               const std::string& image_path) {
  std::shared_ptr<Texture2D> image;
  if (!image_path.empty()) {
    image = images_.get(image_path, TextureFilter::nearest);
    if (!image) log::warn("document \"" + id + "\": image " + image_path + " could not be loaded");
  }
  present(id, title, body, std::move(image));
}

void DocumentReaderUI::present(const std::string& id, const std::string& title, const std::string& body,
                               std::shared_ptr<Texture2D> image) {
  id_ = id;
  body_ = body;
  // Drops a request to show a spoken part of the previous document, so show_part_spoken_of has to
  // be called after present.
  spoken_frames_ = 0;
  const bool title_in_header = id == "photo" || id == "_practice_record";
  title_->set_text(title);
  title_->set_visible(!title_in_header);
  rule_->set_visible(!title_in_header);
  carrier_label_->set_text(title_in_header ? title : "");
  carrier_label_->set_visible(title_in_header);
  kind_label_->set_text(document_kind(id).label);
  kind_tab_->set_visible(id == "case" && !tight_);
  title_->horizontal_alignment = id == "newspaper" ? HAlign::center : HAlign::left;

  // Must be worked out before the texture is moved into the image control below, since `image` is
  // null after that.
  const bool photo = id == "photo" && image != nullptr;
  if (image) {
    photo_image_->set_texture(std::move(image));
  } else {
    photo_image_->clear_texture();
  }
  photo_column_->set_visible(photo);
  // For a photo the body text moves into the notes area, but both are hidden by the end of this
  // method. Showing them is left to the caller.
  place_body(photo);
  notes_area_->hide();
  names_line_->hide();
  tabs_row_->set_visible(tabs_row_->child_count() > 0);

  photo_scale_ = kPhotoFit;
  refresh_theme();
  // Clears the height reserved for the previous short paper; fit_short_paper measures the new one
  // at the next layout.
  page_view_->custom_minimum_size.y = 0;
  paper_panel_->size_flags_vertical = is_short_paper(id) ? size_fill : size_expand_fill;

  body_label_->set_text(body);
  const bool page = document_pages::populate(*page_stack_, id, body);
  page_view_->set_visible(page);
  body_view_->set_visible(!page && !photo);

  // The scroll views are reused from document to document, so each one is put back to its start.
  for (auto* view : {page_view_, body_view_, photo_viewport_}) {
    view->set_scroll_horizontal(0);
    view->set_scroll_vertical(0);
  }
  photo_layout_pending_ = true;
  identity_->layout_regions();
}

// Moves the one body view between the content row and the notes under the photo. Calling it again
// with the same value changes no parent.
void DocumentReaderUI::place_body(bool in_notes) {
  Node* target = in_notes ? static_cast<Node*>(notes_area_) : static_cast<Node*>(content_row_);
  if (body_view_->parent() != target) {
    auto owned = body_view_->parent()->remove_child(body_view_);
    target->add_child(std::move(owned));
    // add_child alone does not restore the old place in the row, so the view is moved back to just
    // after the photo column, ahead of the page and the phone.
    if (!in_notes) content_row_->move_child(body_view_, photo_column_->index_in_parent() + 1);
  }
  // In the notes the photo viewport does the scrolling, so the body view must not scroll inside
  // it. The width reset below removes the minimum that layout_photo sets for the notes.
  body_view_->vertical_scroll_mode = in_notes ? ScrollMode::disabled : ScrollMode::automatic;
  body_view_->size_flags_vertical = in_notes ? size_fill : size_expand_fill;
  body_view_->custom_minimum_size.x = 0;
}

// Searches from this control up through its parents. The nearest theme that defines the name wins,
// and a theme without it is passed over rather than ending the search.
int DocumentReaderUI::reader_font_size(const char* name, int fallback) const {
  for (const Control* c = this; c; c = c->parent_control()) {
    if (c->theme) {
      if (const int* v = c->theme->font_sizes.find(kReaderType, name)) return *v;
    }
  }
  return fallback;
}

Color DocumentReaderUI::reader_ink() const {
  for (const Control* c = this; c; c = c->parent_control()) {
    if (c->theme) {
      if (const Color* v = c->theme->colors.find(kReaderType, "reader_ink")) return *v;
    }
  }
  return Color::hex("26382e");
}

void DocumentReaderUI::refresh_theme() {
  const DocumentKind kind = document_kind(id_);
  auto carrier = reader_style("carrier");
  auto paper = reader_style(kind.paper_style);
  // The phone is its own frame: the paper it stands on is not drawn, and its margins would
  // only squeeze the phone's screen inside the carrier.
  if (phone_layout_ && !kind.drawn_paper) paper->set_content_margin_all(0);
  if (phone_layout_ && short_) carrier->set_content_margin_all(8);
  add_theme_stylebox_override("panel", carrier);
  paper_panel_->add_theme_stylebox_override("panel", paper);
  kind_tab_->add_theme_stylebox_override("panel", reader_style("tab"));
  paper_sheet_->set_kind(id_);
  paper_sheet_->set_visible(kind.drawn_paper);
  // The insets are read only after the phone case above may have set the margins to zero, so the
  // sheet and the panel agree on them.
  paper_sheet_->set_insets({paper->content_margin(side_left), paper->content_margin(side_top),
                            paper->content_margin(side_right), paper->content_margin(side_bottom)});
  const Color ink = reader_ink();
  const Color light = Color::hex(kLight);
  title_->add_theme_color_override("font_color", ink);
  body_label_->add_theme_color_override("font_color", id_ == "photo" ? light : ink);
  names_line_->add_theme_color_override("font_color", id_ == "photo" ? light : ink);
  kind_label_->add_theme_color_override("font_color", light);
  carrier_label_->add_theme_color_override("font_color", light);
  // Each text step adds 12 pixels to the themed size: 24 becomes 36 at step 1 and 48 at step 2.
  const int body_size = reader_font_size("reader_body", 24) + 12 * text_step_;
  body_label_->add_theme_font_size_override("font_size", body_size);
  kind_label_->add_theme_font_size_override("font_size", body_size);
  carrier_label_->add_theme_font_size_override("font_size", body_size);
  names_line_->add_theme_font_size_override("font_size", reader_font_size("reader_caption", 24) + 12 * text_step_);
  refresh_header();
}

// Sets only the title's font size, and runs on every resize as well as from refresh_theme. A width
// of 0 means not laid out yet and does not count as compact. With the fallback sizes at step 1, a
// wide reader gets 36 + 12 = 48 and a compact one 24 + 12 = 36.
void DocumentReaderUI::refresh_header() {
  const float w = size().x;
  const bool compact = w > 0 && w < 680;
  const bool small_title = compact || tight_ || id_ == "photo" || id_ == "_practice_record";
  title_->add_theme_font_size_override("font_size", 12 * text_step_ + (small_title ? reader_font_size("reader_body", 24)
                                                                                 : reader_font_size("reader_title", 36)));
}

// The parameters come as left, right, top, bottom, but set_anchors takes left, top, right, bottom.
// With zero offsets the anchors alone decide the edges.
void DocumentReaderUI::set_geometry(float left, float right, float top, float bottom) {
  set_anchors(left, top, right, bottom);
  set_offsets(0, 0, 0, 0);
}

void DocumentReaderUI::set_phone_layout(bool on) {
  phone_layout_ = on;
  custom_minimum_size.x = on ? 340 : 440;
  header_row_->set_visible(!on);
  Node* target = on ? static_cast<Node*>(phone_->close_bar()) : static_cast<Node*>(header_row_);
  // The parent test makes repeated calls harmless to the tree: the button is taken out and added
  // again only when its place really changes.
  if (close_button_->parent() != target) target->add_child(close_button_->parent()->remove_child(close_button_));
  if (on) {
    PhoneEvidence::style_control(*close_button_);
  } else {
    PhoneEvidence::unstyle_control(*close_button_);
  }
  refresh_theme();
}

// The toolbar is checked even when `on` has not changed, because its place also depends on whether
// the photo column is visible at this moment. After present has switched to or from the photo,
// another call is needed to move it.
void DocumentReaderUI::set_short(bool on) {
  if (short_ != on) {
    short_ = on;
    phone_->set_compact(on);
    refresh_theme();
  }
  // The zoom buttons stand in the header only while the photo shows.
  Node* toolbar = fit_button_->parent();
  Node* home = on && photo_column_->visible() ? static_cast<Node*>(header_row_) : static_cast<Node*>(photo_column_);
  if (toolbar->parent() != home) {
    home->add_child(toolbar->parent()->remove_child(toolbar));
    // Index 1 in the header lies between the carrier label and the close button; index 0 in the
    // photo column puts the toolbar back above the viewport.
    home->move_child(toolbar, home == header_row_ ? 1 : 0);
  }
}

float DocumentReaderUI::displayed_photo_scale() const {
  if (!photo_image_->has_texture()) return 0.0f;
  const glm::vec2 own = photo_image_->texture_size();
  return own.x > 0 ? photo_image_->size().x / own.x : 0.0f;
}

// The new size is requested at once, but centring waits for a later layout, because the scroll
// range still belongs to the old size here.
void DocumentReaderUI::set_photo_scale(float scale) {
  photo_scale_ = scale;
  layout_photo();
  centre_pending_ = true;
}

// Starts from the scale on screen, not from photo_scale_, which is 0 while the photo is fitted. A
// fitted photo shown at 0.4 therefore steps to 0.5. Before the image has a width, its minimum size
// stands in, and 1.0 after that.
void DocumentReaderUI::zoom_photo(bool zoom_in) {
  if (!photo_image_->has_texture()) return;
  float shown = displayed_photo_scale();
  if (shown <= 0) {
    const glm::vec2 own = photo_image_->texture_size();
    shown = own.x > 0 ? photo_image_->get_combined_minimum_size().x / own.x : 1.0f;
  }
  set_photo_scale(zoomed_photo_scale(shown > 0 ? shown : 1.0f, zoom_in));
}

// Does nothing until the viewport is larger than its 24 pixel allowance, so the fit never works
// with a zero or negative area. A view of 624 x 401 leaves 600 x 400; an image of 1200 x 800 then
// fits at 0.5 and becomes 600 x 400. Rounding down keeps a fitted image from exceeding that area.
void DocumentReaderUI::layout_photo() {
  if (!photo_image_->has_texture() || !photo_column_->visible()) return;
  const glm::vec2 view = photo_viewport_->size();
  if (view.x <= 24 || view.y <= 24) return;
  const glm::vec2 area = view - glm::vec2(24, 1);
  body_view_->custom_minimum_size.x = std::max(200.0f, area.x);
  const glm::vec2 own = photo_image_->texture_size();
  if (own.x <= 0 || own.y <= 0) return;
  const float scale = photo_scale_ > 0 ? photo_scale_ : std::min(area.x / own.x, area.y / own.y);
  photo_image_->custom_minimum_size = glm::vec2(std::floor(own.x * scale), std::floor(own.y * scale));
}

void DocumentReaderUI::centre_photo() {
  const glm::vec2 range = photo_viewport_->max_scroll();
  photo_viewport_->set_scroll_horizontal(std::max(0.0f, range.x * 0.5f));
  // Vertically the image's own height is used instead of the scroll range, which also includes the
  // notes below. An image of 800 in a view of 400 scrolls to 200, whatever the length of the
  // notes.
  const float image_h = photo_image_->custom_minimum_size.y;
  photo_viewport_->set_scroll_vertical(std::max(0.0f, (image_h - photo_viewport_->view_size().y) * 0.5f));
}

void DocumentReaderUI::fit_short_paper() {
  if (!is_short_paper(id_) || size().y <= 0) return;
  const float reserved = page_view_->custom_minimum_size.y;
  // The panel's minimum already includes the height reserved last time, so that is taken out
  // first. Otherwise each layout would count its own earlier result as chrome and shrink the page.
  const float chrome = paper_panel_->get_combined_minimum_size().y - reserved;
  const auto carrier = get_theme_stylebox("panel");
  const float outer = carrier ? carrier->minimum_size().y : 0.0f;
  const float header = header_row_->visible() ? header_row_->size().y : 0.0f;
  const float want =
      short_paper_height(size().y, header, outer, chrome, page_stack_->get_combined_minimum_size().y, id_);
  // Differences of up to half a pixel are ignored, so repeated layouts settle instead of rewriting
  // the minimum size each time.
  if (std::abs(want - reserved) > 0.5f) page_view_->custom_minimum_size.y = want;
}

// Only records the request. The next three visible layouts each search and scroll again, and a new
// call replaces the line and restarts the count.
void DocumentReaderUI::show_part_spoken_of(const std::string& line_text) {
  spoken_line_ = line_text;
  spoken_frames_ = 3;
}

// Uses the phone's record if it is on screen, else the built page; plain text and the photo are
// not scrolled. A layout is counted even when no view or matching text is found, so a request
// cannot stay pending for good.
void DocumentReaderUI::bring_spoken_part_into_view() {
  if (spoken_frames_ <= 0) return;
  --spoken_frames_;
  ScrollContainer* view = phone_->is_visible_in_tree() ? phone_->scroll_area()
                          : page_view_->is_visible_in_tree() ? page_view_
                                                             : nullptr;
  if (!view) return;
  // The two lists are filled in step, so the index that part_spoken_of returns for a text also
  // picks its label. Labels that are not on screen are left out.
  std::vector<Label*> labels;
  std::vector<std::string> texts;
  view->visit([&](Node& n) {
    if (auto* label = dynamic_cast<Label*>(&n); label && label->is_visible_in_tree()) {
      labels.push_back(label);
      texts.push_back(label->text());
    }
  });
  const int part = part_spoken_of(spoken_line_, texts);
  if (part < 0) return;
  // The largest block around the words that fits the view comes into view: a message with
  // its sender, an entry with its time, a section with its heading.
  const Control* block = labels[static_cast<size_t>(part)];
  const Node* content = view->child_count() > 0 ? view->child(0) : nullptr;
  // With a view 300 high, a label of 40 in a row of 90 in a card of 260 leads to the card; a
  // parent of 700 ends the climb. The view's content itself is never chosen.
  for (const Control* up = block->parent_control(); up && up != content && up != view && up->size().y <= view->view_size().y;
       up = up->parent_control())
    block = up;
  view->ensure_control_visible(*block);
}

void DocumentReaderUI::set_text_step(int steps) {
  if (steps == text_step_) return;
  text_step_ = steps;
  refresh_theme();
}

// Works from the size stored in the metadata, not from the current one, so running on every layout
// does not add up: 24 at step 1 gives 36 each time. Labels without the metadata, such as the
// title, get their size from refresh_theme instead.
void DocumentReaderUI::grow_page_text() {
  const int grow = 12 * text_step_;
  visit([grow](Node& n) {
    auto* label = dynamic_cast<Label*>(&n);
    if (!label || !label->has_meta(kBaseFontSizeMeta)) return;
    label->add_theme_font_size_override("font_size", static_cast<int>(label->meta(kBaseFontSizeMeta).as_int(24)) + grow);
  });
}

void DocumentReaderUI::arrange_children() {
  // Must come before the base class places the children, because the font sizes decide how much
  // room the labels need.
  if (visible()) grow_page_text();  // pages and records built since the last layout
  PanelContainer::arrange_children();
  if (!visible()) return;
  // Squeezed above a line on a small window, the paper's kind tab goes and its title takes
  // the body's size, so that five lines of the page stay in view under what is read out.
  const bool tight = size().y > 0.0f && size().y < kTightReaderHeight;
  // Acts only when the 440 limit is crossed. The tab's condition is the same as in present, which
  // reads the stored tight_ for the next document.
  if (tight != tight_) {
    tight_ = tight;
    kind_tab_->set_visible(id_ == "case" && !tight_);
    refresh_header();
  }
  fit_short_paper();
  bring_spoken_part_into_view();
  // Centring is tested before the photo layout below, so while a layout is pending it waits for a
  // later pass, when the base class has placed the image at its new size.
  if (centre_pending_ && !photo_layout_pending_) {
    centre_photo();
    centre_pending_ = false;
  }
  // A changed viewport also triggers a layout, so a fitted photo follows the window. The size seen
  // starts at -1, which no real viewport matches.
  if (photo_layout_pending_ || photo_viewport_->size() != viewport_size_seen_) {
    layout_photo();
    viewport_size_seen_ = photo_viewport_->size();
    photo_layout_pending_ = false;
  }
}

}  // namespace yt::game
