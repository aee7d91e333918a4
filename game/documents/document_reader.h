#pragma once
// DocumentReaderUI: the panel in which documents, the group photo and the phone are read.
// The controller places it (fractions of the screen), presents a document and listens to
// `close_requested`.
#include <string>

#include "engine/core/signal.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"

namespace yt::game {

class DocumentReaderUI : public PanelContainer {
 public:
  explicit DocumentReaderUI(std::string name = "DocumentReader");
  const char* type_name() const override { return "DocumentReaderUI"; }

  // Shows a document: its title, its body laid out as a page, and the picture for the photo.
  void present(const std::string& id, const std::string& title, const std::string& body,
               const std::string& image_path = {});
  void set_geometry(float left, float right, float top, float bottom);
  void set_close_text(const std::string& text) { close_button_->set_text(text); }
  void set_body_visible(bool on) { body_->set_visible(on); }
  const std::string& document_id() const { return id_; }

  Signal<> close_requested;

 private:
  Label* title_ = nullptr;
  Label* body_ = nullptr;
  TextureRect* photo_ = nullptr;
  Button* close_button_ = nullptr;
  std::string id_;
  Connection close_connection_;
  TextureCache images_;
};

}  // namespace yt::game
