/*
 * Builds the whole HUD over a plain background, fills it with sample texts and keeps it moving
 * from a frame callback. A figure block in the world layer plays the speaker, and the bubble is
 * placed each frame from that block's measured rectangle. The layout therefore runs before the
 * rectangle is read and again after the bubble has moved. An unknown view name ends with status 2
 * before anything is built.
 */
#include "game/demo/hud_demo.h"


#include <cstdio>

#include "engine/anim/tween_runner.h"
#include "engine/ui/interface_loop.h"
#include "engine/ui/ui_tree.h"
#include "game/hud/hud.h"
#include "game/hud/widgets.h"

namespace yt::game {
namespace {

// A stand-in for a speaker: a dim figure-shaped block the bubble points at.
class SpeakerStandIn : public Control {
 public:
  SpeakerStandIn() : Control("SpeakerStandIn") { mouse_filter = MouseFilter::ignore; }
  void draw(Painter& p) override {
    const glm::vec2 s = size();
    // At the 240 width given below, the head spans 74 to 166 and the body 10 to 230, with a gap of
    // 10 between them.
    p.rect(Rect2(s.x * 0.5f - 46, 0, 92, 110), Color(0.36f, 0.33f, 0.3f, 1));
    p.rect(Rect2(s.x * 0.5f - 110, 120, 220, s.y - 120), Color(0.3f, 0.34f, 0.36f, 1));
  }
};

}  // namespace

int run_hud_demo(App& app, const std::string& view) {
  if (!view.empty() && view != "menu" && view != "memory") {
    std::fprintf(stderr, "yetan: --demo hud shows \"menu\" or \"memory\", not \"%s\"\n", view.c_str());
    return 2;
  }
  Node root("HudDemo");
  Hud hud;
  HudActions actions;
  actions.quit = [&app] { app.quit(); };
  // The backdrop copies the menu's new state instead of flipping its own, so the two cannot drift
  // apart.
  actions.toggle_menu = [&hud] {
    hud.menu->set_visible(!hud.menu->visible());
    hud.menu_backdrop->set_visible(hud.menu->visible());
  };
  build_hud(root, hud, actions, [](const std::string& bus) { return bus == "SFX" ? 0.0 : 0.8; });
  hud.curtain->color.a = 0.0f;

  // A figure in the world layer, under the aperture.
  auto* figure = hud.world_display->add<SpeakerStandIn>();
  hud.world_display->move_child(figure, 0);
  figure->set_anchors(0.5f, 0.3f, 0.5f, 0.85f);
  figure->set_offsets(-260, 0, -20, 0);

  hud.dialogue_panel->show();
  hud.speech_label->set_text("东西都摆出来了。你先看哪一样？");
  hud.continue_button->set_text("继续　空格");
  hud.footer_context->set_text("已选：旧照片　·　对白结束后按空格确认");
  hud.inner_caption->mirror("他说得很轻，像是怕吵醒谁。", -1);
  hud.return_button->show();
  const bool menu = view == "menu";
  hud.eye_view->set_memory(view == "memory");
  if (menu) {
    // As in the game: while paused only the menu shows over the world.
    hud.menu->show();
    hud.menu_backdrop->show();
    for (Control* c : std::initializer_list<Control*>{hud.footer_stack, hud.inner_caption, hud.dialogue_panel,
                                                      hud.header})
      c->hide();
  }

  TweenRunner tweens;
  int frame = 0;
  return run_interface(app, root, Color(0.07f, 0.08f, 0.08f, 1), [&](double dt, UiTree& tree) {
    ++frame;
    const glm::vec2 screen = tree.size();
    tweens.step(dt);
    root.process_tree(dt);
    tree.layout();
    // The bubble sits right of the stand-in's head, its tail on the head's edge.
    const Rect2 head = figure->global_rect();
    // With the figure's centre at x 500 and its top at 200, the bubble covers 540 to 764 across
    // and 190 to 274 down, and its tail aims at 400, 260.
    const glm::vec2 bubble_size(224, 84);
    const glm::vec2 at(head.center().x + 40, head.top() - 10);
    hud.dialogue_panel->custom_minimum_size = bubble_size;
    hud.dialogue_panel->set_anchors(0, 0, 0, 0);
    hud.dialogue_panel->set_offsets(at.x, at.y, at.x + bubble_size.x, at.y + bubble_size.y);
    hud.inner_caption->layout(screen, hud.footer_stack->global_rect().top() - 8.0f);
    tree.layout();
    hud.dialogue_panel->point_to({head.center().x - 100, head.top() + 60}, true);
    // Runs once, when a full frame has already been laid out, and not under the menu.
    if (frame == 2 && !menu) {
      const glm::vec2 click(screen.x * 0.72f, screen.y * 0.55f);
      hud.click_feedback->pulse(click);
      hud.click_feedback->hint("请稍等，正在过场。", click);
    }
    // Blinks at frames 120, 360, 600 and so on; the count is in frames, so the pace follows the
    // frame rate.
    if (frame % 240 == 120) hud.eyelids->blink(tweens);
  });
}

}  // namespace yt::game
