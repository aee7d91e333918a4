#pragma once
// DocumentReaderUI: the panel in which the player reads a document in the study: one document
// at a time as a sheet of paper on a dark carrier, with a header holding the close button, an
// optional row of tabs, and the paper, whose content is a laid-out page, a scrolling plain
// text or the zoomable group photo with its identity panel. The phone screen sits in its
// content row. It knows no story rules: closing is a request the controller answers.
#include <memory>
#include <string>

#include "engine/core/signal.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/texture_rect.h"
#include "game/documents/page_widgets.h"
#include "game/documents/paper_sheet.h"
#include "game/documents/phone_evidence.h"
#include "game/documents/photo_identity.h"

namespace yt::game {

// The photo scale at which the image fits its viewport.
inline constexpr float kPhotoFit = 0.0f;

// The next zoom factor from the displayed one: "-" (0.8) or "+" (1.25), held in 5 %..400 %.
float zoomed_photo_scale(float displayed, bool zoom_in);

// The paper's reserved page height for short papers (newspaper, medical note): their text's
// height with a floor, but never more than the reader leaves (and never below 80).
float short_paper_height(float reader_height, float header_height, float carrier_outer, float chrome,
                         float page_minimum, const std::string& document_id);

class DocumentReaderUI : public PanelContainer {
 public:
  explicit DocumentReaderUI(std::string name = "DocumentReader");
  const char* type_name() const override { return "DocumentReaderUI"; }

  // Shows a document: its title, its body laid out as a page (or as plain text), and for the
  // photo the picture at `image_path` (a game path) or the given texture.
  void present(const std::string& id, const std::string& title, const std::string& body,
               const std::string& image_path = {});
  void present(const std::string& id, const std::string& title, const std::string& body,
               std::shared_ptr<Texture2D> image);
  // Styles, colours and font sizes for the current document.
  void refresh_theme();
  // The player's text size: the pages' and records' texts, the title and the body grow by
  // `steps` steps of 12 pixels (0 at the standard size).
  void set_text_step(int steps);
  int text_step() const { return text_step_; }
  void set_geometry(float left, float right, float top, float bottom);
  void set_close_text(const std::string& text) { close_button_->set_text(text); }
  void set_body_visible(bool on) { body_view_->set_visible(on); }
  // Phone layout: a narrower reader without its header, the close button in the phone's
  // bottom bar styled as a phone control; off puts it back.
  void set_phone_layout(bool on);
  bool phone_layout() const { return phone_layout_; }
  // A short reader gives its content what height it can: the phone turns compact (one bar
  // for its controls) inside a narrower carrier, and the photo's zoom buttons join the
  // header row beside the close button.
  void set_short(bool on);
  // Brings the part of the page (or of the phone's record) that a line read over it speaks of
  // into view, once the reader is laid out.
  void show_part_spoken_of(const std::string& line_text);
  bool is_short() const { return short_; }
  const std::string& document_id() const { return id_; }
  const std::string& body_text() const { return body_; }

  // The photo scale: kPhotoFit, or a factor of the image's own size.
  float photo_scale() const { return photo_scale_; }
  // Displayed width over the image's own width (0 without an image).
  float displayed_photo_scale() const;
  void set_photo_scale(float scale);
  void zoom_photo(bool zoom_in);

  Signal<> close_requested;

  // The parts the controller and the touch overlay reach.
  Label* title_label() const { return title_; }
  ScrollContainer* body_view() const { return body_view_; }
  Label* body_label() const { return body_label_; }
  HBoxContainer* tabs_row() const { return tabs_row_; }
  VBoxContainer* photo_column() const { return photo_column_; }
  TextureRect* photo_image() const { return photo_image_; }
  Label* names_line() const { return names_line_; }
  Button* close_button() const { return close_button_; }
  Button* fit_button() const { return fit_button_; }
  Button* actual_size_button() const { return actual_button_; }
  Button* zoom_out_button() const { return zoom_out_button_; }
  Button* zoom_in_button() const { return zoom_in_button_; }
  ScrollContainer* photo_viewport() const { return photo_viewport_; }
  HBoxContainer* header_row() const { return header_row_; }
  HorizontalRule* rule() const { return rule_; }
  Label* carrier_label() const { return carrier_label_; }
  MarginContainer* notes_area() const { return notes_area_; }
  HBoxContainer* content_row() const { return content_row_; }
  PhotoIdentityPanel* identity() const { return identity_; }
  PhoneEvidence* phone() const { return phone_; }
  ScrollContainer* page_view() const { return page_view_; }
  VBoxContainer* page_stack() const { return page_stack_; }
  PanelContainer* paper_panel() const { return paper_panel_; }
  PaperSheet* paper_sheet() const { return paper_sheet_; }
  PanelContainer* kind_tab() const { return kind_tab_; }
  Label* kind_label() const { return kind_label_; }
  bool showing_page() const { return page_view_->visible(); }

  // Runs the layout steps that follow a frame's placement: short-paper fit, photo layout and
  // the pending photo centring.
  void arrange_children() override;
  void on_resized() override { refresh_header(); }

 private:
  void build_photo_column();
  void place_body(bool in_notes);
  void refresh_header();
  void fit_short_paper();
  void layout_photo();
  void centre_photo();
  int reader_font_size(const char* name, int fallback) const;
  Color reader_ink() const;

  std::string id_;
  std::string body_;
  float photo_scale_ = kPhotoFit;
  bool centre_pending_ = false;
  bool photo_layout_pending_ = false;
  bool phone_layout_ = false;
  bool short_ = false;
  bool tight_ = false;  // squeezed above a line: the paper's own header gives way
  std::string spoken_line_;  // the line whose part is brought into view
  int spoken_frames_ = 0;    // layouts left to keep it there while the rows settle
  void bring_spoken_part_into_view();
  // Every page or record label grows from its standard size by the text step.
  void grow_page_text();
  int text_step_ = 0;
  glm::vec2 viewport_size_seen_{-1.0f};

  HBoxContainer* header_row_ = nullptr;
  Label* carrier_label_ = nullptr;
  Button* close_button_ = nullptr;
  HBoxContainer* tabs_row_ = nullptr;
  PanelContainer* paper_panel_ = nullptr;
  PaperSheet* paper_sheet_ = nullptr;
  VBoxContainer* paper_box_ = nullptr;
  PanelContainer* kind_tab_ = nullptr;
  Label* kind_label_ = nullptr;
  Label* title_ = nullptr;
  HorizontalRule* rule_ = nullptr;
  HBoxContainer* content_row_ = nullptr;
  VBoxContainer* photo_column_ = nullptr;
  Button* fit_button_ = nullptr;
  Button* actual_button_ = nullptr;
  Button* zoom_out_button_ = nullptr;
  Button* zoom_in_button_ = nullptr;
  ScrollContainer* photo_viewport_ = nullptr;
  TextureRect* photo_image_ = nullptr;
  MarginContainer* notes_area_ = nullptr;
  Label* names_line_ = nullptr;
  PhotoIdentityPanel* identity_ = nullptr;
  ScrollContainer* body_view_ = nullptr;
  Label* body_label_ = nullptr;
  ScrollContainer* page_view_ = nullptr;
  VBoxContainer* page_stack_ = nullptr;
  PhoneEvidence* phone_ = nullptr;
  std::vector<Connection> connections_;
  TextureCache images_;
};

}  // namespace yt::game
