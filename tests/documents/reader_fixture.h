#pragma once
// A document reader in a window-sized interface with the game's pixel font, laid out like a
// frame of the game. One headless window per test program gives the photo its texture.
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/platform/app.h"
#include "engine/render/texture.h"
#include "engine/ui/theme.h"
#include "engine/ui/ui_tree.h"
#include "game/documents/document_reader.h"

namespace yt::game::test {

class ReaderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  // Lays the interface out as many frames as the reader's after-layout steps need.
  void frames(int n = 4);
  void open(const std::string& id, const std::string& title, const std::string& body, bool with_photo = false);
  // The chat record on the phone's screen in the reader, with its two finger-high record tabs
  // and close button, as the touch game shows it.
  void open_phone_record(const std::string& body);
  std::shared_ptr<Texture2D> photo_texture();

  static std::unique_ptr<App> app_;
  static std::unique_ptr<TextureCache> images_;
  Node root_{"Root"};
  Control* screen_ = nullptr;
  DocumentReaderUI* reader_ = nullptr;
  std::unique_ptr<UiTree> tree_;
  glm::vec2 window_{1280, 800};
};

}  // namespace yt::game::test
