// The real pause menu in windows a laptop opens (down to 1024×680) and larger: with the touch
// overlay's finger-high entries and without it, every entry is in view inside the menu and
// the window, none hides below the fold or under another, and the Part's single column is
// kept wherever it fits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_tree.h"
#include "game/hud/hud.h"
#include "game/hud/widgets.h"
#include "game/touch/mobile_controls.h"

namespace yt::game {
namespace {

// The overlay's host over a real interface with the menu open.
struct HudTouchHost : TouchHost {
  explicit HudTouchHost(Hud& h) : hud(h) {}
  TouchView touch_view() override {
    TouchView v;
    v.paused = v.menu_open = hud.menu->visible();
    return v;
  }
  TouchWidgets touch_widgets() override {
    return {hud.root, hud.continue_button, hud.return_button, hud.header, hud.footer_stack, hud.footer_context,
            hud.controls_hint, nullptr, nullptr, hud.menu};
  }
  DisplayMetrics display_metrics() override { return {}; }
  float screen_scale() override { return 1.0f; }
  bool interface_at(glm::vec2) override { return false; }
  void press_space() override {}
  void press_escape() override {}
  void click_at(glm::vec2) override {}
  void turn_camera(glm::vec2) override {}
  void dismiss_guidance() override {}
  void save_checkpoint() override {}
  void open_menu() override {}
  void keep_close_requests() override {}
  void request_quit() override {}
  void set_guidance_tip(const std::string&, const std::string&) override {}
  Hud& hud;
};

struct MenuCase {
  int width;
  int height;
  bool checkpoint;  // with one, the resume reason line is gone
};

void PrintTo(const MenuCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height << (c.checkpoint ? " with a checkpoint" : " without a checkpoint");
}

std::string case_name(const ::testing::TestParamInfo<MenuCase>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
         (info.param.checkpoint ? "_saved" : "_unsaved");
}

class MenuFit : public ::testing::TestWithParam<MenuCase> {
 protected:
  void build(bool touch) {
    build_hud(screen, hud, actions, [](const std::string&) { return 0.8; });
    if (GetParam().checkpoint) {
      hud.resume_button->disabled = false;
      hud.resume_reason->hide();
    }
    hud.menu->show();
    hud.menu_backdrop->show();
    tree = std::make_unique<UiTree>(&screen);
    tree->set_size({static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)});
    tree->layout();
    if (touch) {
      host = std::make_unique<HudTouchHost>(hud);
      overlay = std::make_unique<MobileControls>(*host);
      overlay->setup();
    }
    // As the game's frames do: the overlay after the controller, then the layout, twice so
    // that sizes raised on the first frame are the ones measured.
    for (int frame = 0; frame < 3; ++frame) {
      if (overlay) overlay->layout();
      tree->layout();
    }
  }

  // Every entry whole inside the menu and the window, and apart from the others.
  void expect_every_entry_in_view() {
    const Rect2 window(0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height));
    const Rect2 menu = hud.menu->global_rect();
    EXPECT_TRUE(window.encloses(menu)) << "menu " << menu.position.x << "," << menu.position.y << " " << menu.size.x
                                       << "x" << menu.size.y;
    std::vector<std::pair<std::string, Rect2>> shown;
    for (const auto& child : hud.menu_box->children()) {
      auto* entry = dynamic_cast<Control*>(child.get());
      if (!entry || !entry->is_visible_in_tree()) continue;
      const Rect2 r = entry->global_rect();
      EXPECT_TRUE(menu.encloses(r)) << entry->name() << " lies outside the menu";
      for (const auto& [name, other] : shown) {
        const Rect2 both = r.intersection(other);
        EXPECT_FALSE(both.size.x > 0.5f && both.size.y > 0.5f) << entry->name() << " overlaps " << name;
      }
      shown.emplace_back(entry->name(), r);
    }
    EXPECT_GE(shown.size(), 11u);
  }

  Node screen{"Screen"};
  Hud hud;
  HudActions actions;
  std::unique_ptr<UiTree> tree;
  std::unique_ptr<HudTouchHost> host;
  std::unique_ptr<MobileControls> overlay;
};

TEST_P(MenuFit, TouchEntriesStayFingerHighAndAllInViewWithoutScrolling) {
  build(true);
  expect_every_entry_in_view();
  ASSERT_TRUE(overlay->menu_scroll());
  EXPECT_LE(overlay->menu_scroll()->max_scroll().y, 0.5f) << "the menu scrolls";
  hud.menu->visit([](Node& n) {
    if (auto* b = dynamic_cast<Button*>(&n); b && b->is_visible_in_tree()) {
      EXPECT_GE(b->size().y, 64.0f) << b->name() << " is lower than a finger";
    }
    if (auto* s = dynamic_cast<HSlider*>(&n); s && s->is_visible_in_tree()) {
      EXPECT_GE(s->size().y, 64.0f) << "a volume slider is lower than a finger";
    }
  });
  // The single column of the menu is kept wherever it fits.
  if (GetParam().height >= 1080) {
    EXPECT_EQ(hud.menu_box->form(), (MenuForm{MenuArrangement::column, 10}));
  }
}

TEST_P(MenuFit, KeyboardEntriesAllInView) {
  build(false);
  expect_every_entry_in_view();
}

INSTANTIATE_TEST_SUITE_P(LaptopAndLarger, MenuFit,
                         ::testing::Values(MenuCase{1024, 680, false}, MenuCase{1024, 680, true},
                                           MenuCase{1164, 728, false}, MenuCase{1280, 800, false},
                                           MenuCase{1280, 800, true}, MenuCase{1366, 768, false},
                                           MenuCase{1920, 1080, false}),
                         case_name);

}  // namespace
}  // namespace yt::game
