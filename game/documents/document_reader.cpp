#include "game/documents/document_reader.h"

#include "engine/render/texture.h"
#include "engine/ui/style_box.h"

namespace yt::game {

DocumentReaderUI::DocumentReaderUI(std::string name) : PanelContainer(std::move(name)) {
  auto style = std::make_shared<StyleBoxFlat>();
  style->bg_color = Color::hex("e4ddc8");
  style->set_corner_radius_all(4);
  style->set_content_margin_all(28);
  add_theme_stylebox_override("panel", style);
  auto* box = add<VBoxContainer>();
  box->separation = 14;
  auto* header = box->add<HBoxContainer>();
  title_ = header->add<Label>("Title");
  title_->size_flags_horizontal = size_expand_fill;
  title_->add_theme_color_override("font_color", Color::hex("263a35"));
  title_->add_theme_font_size_override("font_size", 36);
  close_button_ = header->add<Button>("Close", "放回  Esc");
  close_button_->custom_minimum_size.y = 42;
  close_connection_ = close_button_->pressed.connect([this] { close_requested.emit(); });
  photo_ = box->add<TextureRect>("Photo");
  photo_->stretch_mode = StretchMode::keep_aspect_centered;
  photo_->size_flags_vertical = size_expand_fill;
  photo_->hide();
  body_ = box->add<Label>("Body");
  body_->autowrap_mode = Autowrap::word_smart;
  body_->size_flags_vertical = size_expand_fill;
  body_->add_theme_color_override("font_color", Color::hex("263a35"));
  body_->add_theme_font_size_override("font_size", 24);
  body_->add_theme_constant_override("line_spacing", 6);
  hide();
}

void DocumentReaderUI::present(const std::string& id, const std::string& title, const std::string& body,
                               const std::string& image_path) {
  id_ = id;
  title_->set_text(title);
  body_->set_text(body);
  body_->show();
  if (!image_path.empty()) {
    photo_->set_texture(images_.get(image_path, TextureFilter::linear));
    photo_->show();
  } else {
    photo_->hide();
  }
}

void DocumentReaderUI::set_geometry(float left, float right, float top, float bottom) {
  set_anchors(left, top, right, bottom);
  set_offsets(0, 0, 0, 0);
}

}  // namespace yt::game
