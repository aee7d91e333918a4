/*
 * Sets up the reader panel on a themed full-window control and lays it out on demand. The app and
 * texture cache are static and shared by the suite, while each test gets its own node tree, screen
 * and reader. Only frames() runs the layout, so a test calls it after a change and before reading
 * sizes.
 */
#include "tests/documents/reader_fixture.h"

#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "game/hud/pixel_font.h"
#include "tests/support/headless.h"

namespace yt::game::test {

std::unique_ptr<App> ReaderTest::app_;
std::unique_ptr<TextureCache> ReaderTest::images_;

void ReaderTest::SetUpTestSuite() {
  if (!app_) app_ = yt::test::open_headless_app(1280, 800);
}

void ReaderTest::TearDownTestSuite() { images_.reset(); }  // before the window goes

void ReaderTest::SetUp() {
  ASSERT_TRUE(app_);
  screen_ = root_.add<Control>("Screen");
  screen_->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
  auto theme = std::make_shared<Theme>();
  theme->default_font = PixelFont::get_font();
  theme->default_font_size = 24;
  screen_->theme = theme;
  reader_ = screen_->add<DocumentReaderUI>();
  reader_->set_geometry(0.19f, 0.81f, 0.12f, 0.87f);
  // tree_ is given a pointer to root_ and is declared after it, so it is destroyed first.
  tree_ = std::make_unique<UiTree>(&root_);
}

void ReaderTest::frames(int n) {
  tree_->set_size(window_);
  for (int i = 0; i < n; ++i) tree_->layout();
}

std::shared_ptr<Texture2D> ReaderTest::photo_texture() {
  if (!images_) images_ = std::make_unique<TextureCache>();
  return images_->get("assets/documents/five-friends.png", TextureFilter::nearest);
}

void ReaderTest::open(const std::string& id, const std::string& title, const std::string& body, bool with_photo) {
  reader_->present(id, title, body, with_photo ? photo_texture() : nullptr);
  reader_->show();
  frames();
}

// What changes after open() is not laid out here: the caller sets its geometry, then runs
// frames().
void ReaderTest::open_phone_record(const std::string& body) {
  open("chat", "聊天截图", body);
  reader_->phone()->show_document("chat", body);
  reader_->phone()->show();  // as the game puts the phone's screen in the reader
  reader_->set_phone_layout(true);
  reader_->set_body_visible(false);
  reader_->title_label()->hide();
  reader_->rule()->hide();
  // Each call adds two more tabs, so a test calls this once.
  for (const char* tab : {"聊天截图", "通话原截图"}) reader_->tabs_row()->add<Button>(tab, tab)->custom_minimum_size = {64, 64};
  reader_->tabs_row()->show();
  reader_->close_button()->custom_minimum_size = {64, 64};
}

}  // namespace yt::game::test
