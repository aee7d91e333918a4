// Pointer and key routing: stop, pass and ignore; z order; capture; focus; what reaches the game.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/container.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_tree.h"

namespace yt {
namespace {

// Sends hand-built events into a UiTree and checks which control receives them and whether
// handle_event returns true, taken by the interface, or false, left for the game. Pointer events
// go to the control under the point unless one already holds the pointer; keys go to the focus
// owner. Hit tests use the rectangles of the last layout, so the tests call layout() before
// sending events. The Routing fixture counts hits on two nested rectangles, while the later tests
// build small trees around buttons, fingers and device events.
InputEvent press(glm::vec2 p, bool down = true, int button = mouse_left) {
  InputEvent e;
  e.kind = InputKind::mouse_button;
  e.button = button;
  e.pressed = down;
  e.position = p;
  return e;
}

// Sets no position, because keys are routed by focus and not by place.
InputEvent key(SDL_Scancode s, bool down = true) {
  InputEvent e;
  e.kind = InputKind::key;
  e.scancode = s;
  e.pressed = down;
  return e;
}

// Back covers 0..200 and its child Front 50..150 in a 400 by 300 window. So (100, 100) lies on
// both and (300, 250) on neither, and the tests rely on these two points.
class Routing : public ::testing::Test {
 protected:
  Routing() {
    tree.set_size({400, 300});
    back = root.add<ColorRect>("Back");
    back->set_offsets(0, 0, 200, 200);
    front = back->add<ColorRect>("Front");
    front->set_offsets(50, 50, 150, 150);
    front_hits = std::make_unique<Connection>(front->gui_input.connect([this](const InputEvent& e) {
      // Counts button events alone, so other kinds of input that reach the control cannot disturb
      // the totals.
      if (e.kind == InputKind::mouse_button) ++front_count;
    }));
    back_hits = std::make_unique<Connection>(back->gui_input.connect([this](const InputEvent& e) {
      if (e.kind == InputKind::mouse_button) ++back_count;
    }));
    tree.layout();
  }
  Node root;
  // Declared after root, so it is destroyed first and never outlives the node it points to.
  UiTree tree{&root};
  ColorRect* back;
  ColorRect* front;
  int front_count = 0, back_count = 0;
  std::unique_ptr<Connection> front_hits, back_hits;
};

TEST_F(Routing, StopTakesTheEventAndHidesItFromTheGame) {
  // No filter is set in the fixture, so this also fixes the default: a ColorRect stops the
  // pointer.
  EXPECT_TRUE(tree.handle_event(press({100, 100})));
  EXPECT_EQ(front_count, 1);
  EXPECT_EQ(back_count, 0);
}

TEST_F(Routing, PassGoesOnToTheParent) {
  front->mouse_filter = MouseFilter::pass;
  EXPECT_TRUE(tree.handle_event(press({100, 100})));
  EXPECT_EQ(front_count, 1);
  EXPECT_EQ(back_count, 1);
  EXPECT_EQ(tree.captured(), back) << "the control that stopped it holds the pointer";
  // The release goes straight to the holder and skips Front, which is why Front's count stays at 1
  // while Back's reaches 2.
  tree.handle_event(press({100, 100}, false));
  EXPECT_EQ(front_count, 1);
  EXPECT_EQ(back_count, 2);
  back->mouse_filter = MouseFilter::pass;
  EXPECT_FALSE(tree.handle_event(press({100, 100}))) << "nobody stopped it: unhandled, for the game";
}

TEST_F(Routing, IgnoreIsTransparentToThePointer) {
  front->mouse_filter = MouseFilter::ignore;
  EXPECT_TRUE(tree.handle_event(press({100, 100})));
  EXPECT_EQ(front_count, 0);
  EXPECT_EQ(back_count, 1);
  // Releases the pointer first, so that the press further down is routed by position and not to a
  // holder.
  tree.handle_event(press({100, 100}, false));
  EXPECT_EQ(tree.control_at({100, 100}), back);
  back->mouse_filter = MouseFilter::ignore;
  // With both ignoring, the hit test finds nothing, even though the rectangles are still there.
  EXPECT_EQ(tree.control_at({100, 100}), nullptr);
  EXPECT_FALSE(tree.handle_event(press({100, 100})));
}

// The point is inside the window but right of and below Back, which ends at 200.
TEST_F(Routing, OutsideEveryControlReachesTheGame) { EXPECT_FALSE(tree.handle_event(press({300, 250}))); }

TEST_F(Routing, HiddenControlsTakeNothing) {
  // Hiding Back takes Front out as well, and it works at once, without another layout.
  back->hide();
  EXPECT_FALSE(tree.handle_event(press({100, 100})));
  EXPECT_EQ(front_count, 0);
}

TEST_F(Routing, HigherZIsOnTopEvenWhenMadeEarlier) {
  // Covers the whole window and is added after Back, so with equal z it wins at any point.
  auto* low_sibling = root.add<ColorRect>("Later");
  low_sibling->set_offsets(0, 0, 400, 300);
  tree.layout();
  EXPECT_EQ(tree.control_at({100, 100}), low_sibling) << "later siblings draw on top";
  back->z_index = 5;
  tree.layout();  // hit tests follow what the last layout placed
  EXPECT_EQ(tree.control_at({100, 100}), front) << "z is relative: the child shares its parent's";
}

TEST_F(Routing, LayersStackAboveTheDefaultLayer) {
  // Layer -10 puts this subtree beneath the controls outside any CanvasLayer, although it is added
  // last. World is hit just where Back does not cover it.
  auto* layer = root.add<CanvasLayer>("World", -10);
  auto* world = layer->add<ColorRect>("WorldDisplay");
  world->set_anchors_preset(LayoutPreset::full_rect);
  tree.layout();
  EXPECT_EQ(tree.control_at({100, 100}), front);
  EXPECT_EQ(tree.control_at({300, 250}), world);
}

TEST_F(Routing, ClippedChildrenAreNotHitOutsideTheClip) {
  auto* outside = back->add<ColorRect>("Outside");
  // Offsets are relative to Back, which starts at the origin, so this child spans 190..260 and
  // sticks out past Back's edge at 200.
  outside->set_offsets(190, 190, 260, 260);
  back->clip_contents = true;
  tree.layout();
  EXPECT_EQ(tree.control_at({195, 195}), outside);
  // The point is inside Outside's own rectangle, but the clip cuts it off there.
  EXPECT_EQ(tree.control_at({230, 230}), nullptr);
}

TEST(ButtonInput, ClickPressesOnReleaseInsideAndCapturesThePointer) {
  Node root;
  auto* b = root.add<Button>("B", "继续");
  b->set_offsets(0, 0, 100, 40);
  int pressed = 0;
  auto c = b->pressed.connect([&] { ++pressed; });
  UiTree tree(&root);
  tree.layout();
  EXPECT_TRUE(tree.handle_event(press({10, 10})));
  EXPECT_EQ(pressed, 0);
  EXPECT_EQ(tree.captured(), b);
  EXPECT_TRUE(tree.handle_event(press({300, 300}, false))) << "the release goes to the holder";
  EXPECT_EQ(pressed, 0) << "released outside: no press";
  // The failed click has released the pointer, so this pair is a fresh click. The release may be
  // at another point than the press, as long as it is inside the button.
  tree.handle_event(press({10, 10}));
  tree.handle_event(press({20, 20}, false));
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(tree.captured(), nullptr);
}

TEST(ButtonInput, DisabledButtonSwallowsClicksWithoutPressing) {
  Node root;
  auto* b = root.add<Button>("B", "继续上次进度");
  b->set_offsets(0, 0, 100, 40);
  b->disabled = true;
  int pressed = 0;
  auto c = b->pressed.connect([&] { ++pressed; });
  UiTree tree(&root);
  tree.layout();
  // A disabled button still takes the event; otherwise a click on it would reach the game behind.
  EXPECT_TRUE(tree.handle_event(press({10, 10})));
  tree.handle_event(press({10, 10}, false));
  EXPECT_EQ(pressed, 0);
  EXPECT_EQ(b->draw_state(), "disabled");
}

TEST(ButtonInput, ToggleAndKeyboardActivation) {
  Node root;
  auto* b = root.add<CheckButton>("PixelSuspenseToggle", "复古粗像素滤镜");
  b->set_offsets(0, 0, 200, 48);
  std::vector<bool> seen;
  auto c = b->toggled.connect([&](bool on) { seen.push_back(on); });
  UiTree tree(&root);
  tree.layout();
  // The toggle is not focused yet, so Space finds no receiver.
  EXPECT_FALSE(tree.handle_event(key(SDL_SCANCODE_SPACE))) << "without focus keys go to the game";
  tree.handle_event(press({10, 10}));
  tree.handle_event(press({10, 10}, false));
  EXPECT_TRUE(b->is_pressed());
  EXPECT_EQ(tree.focus_owner(), b) << "a click focuses a focusable control";
  EXPECT_TRUE(tree.handle_event(key(SDL_SCANCODE_RETURN)));
  EXPECT_FALSE(b->is_pressed());
  EXPECT_FALSE(tree.handle_event(key(SDL_SCANCODE_ESCAPE))) << "keys it does not use go on to the game";
  // One entry for the click and one for Return, in that order: the signal fires once per change
  // and carries the new state.
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST(ButtonInput, FreedControlIsForgottenByFocusAndCapture) {
  Node root;
  auto* b = root.add<Button>("B", "x");
  b->set_offsets(0, 0, 100, 40);
  UiTree tree(&root);
  tree.layout();
  // Sets focus and then capture, so that removal has both references to clear.
  b->grab_focus();
  tree.handle_event(press({10, 10}));
  root.remove_child(b);  // destroyed here
  EXPECT_EQ(tree.focus_owner(), nullptr);
  EXPECT_EQ(tree.captured(), nullptr);
  // From here b points to a destroyed control and must not be used. With no holder and nothing
  // left at the point, the release is unhandled.
  EXPECT_FALSE(tree.handle_event(press({10, 10}, false)));
  EXPECT_FALSE(tree.handle_event(key(SDL_SCANCODE_SPACE)));
}

TEST(TouchInput, FirstFingerActsAsThePointerOthersGoToTheGame) {
  Node root;
  auto* b = root.add<Button>("B", "返回");
  b->set_offsets(0, 0, 128, 64);
  int pressed = 0;
  auto c = b->pressed.connect([&] { ++pressed; });
  UiTree tree(&root);
  tree.layout();
  InputEvent down;
  down.kind = InputKind::touch;
  down.pressed = true;
  down.finger = 0;
  down.position = {20, 20};
  EXPECT_TRUE(tree.handle_event(down));
  InputEvent second = down;
  second.finger = 1;
  // The second finger touches the same spot on the button, so it is turned away for its finger
  // number and not for its position.
  EXPECT_FALSE(tree.handle_event(second));
  InputEvent up = down;
  up.pressed = false;
  // Finger 0 goes down and up inside the button, which makes one press, just like a mouse click.
  EXPECT_TRUE(tree.handle_event(up));
  EXPECT_EQ(pressed, 1);
  InputEvent world = down;
  world.position = {300, 300};
  EXPECT_FALSE(tree.handle_event(world)) << "a touch on the world is the game's";
}

}  // namespace
}  // namespace yt

namespace yt {
namespace {

TEST(DeviceEvents, GameEventsRouteLikeTheirSdlOrigins) {
  Node root;
  auto* b = root.add<Button>("B", "确认");
  b->set_offsets(0, 0, 160, 64);
  int pressed = 0;
  auto c = b->pressed.connect([&] { ++pressed; });
  UiTree tree(&root);
  tree.layout();
  input::Event down;
  down.type = input::EventType::touch;
  down.phase = input::TouchPhase::pressed;
  down.finger = 0;
  down.position = {40, 30};
  // The result can be empty, meaning the interface has no use for the device event, so it is
  // checked before use.
  auto ev = input_from_device(down);
  ASSERT_TRUE(ev);
  EXPECT_TRUE(tree.handle_event(*ev));
  input::Event up = down;
  up.phase = input::TouchPhase::released;
  EXPECT_TRUE(tree.handle_event(*input_from_device(up)));
  EXPECT_EQ(pressed, 1);
  input::Event emulated;
  emulated.type = input::EventType::mouse_button;
  emulated.emulated = true;
  // Routing the emulated mouse event as well would press the button twice for one tap.
  EXPECT_FALSE(input_from_device(emulated)) << "the touch itself was routed already";
  input::Event back;
  back.type = input::EventType::back_request;
  // A back request is not turned into an interface event at all.
  EXPECT_FALSE(input_from_device(back));
  input::Event space;
  space.type = input::EventType::key;
  space.key = input::Key::space;
  space.pressed = true;
  // The key needs a focus owner. The key press alone then raises the count from 1 to 2, with no
  // release sent.
  b->grab_focus();
  EXPECT_TRUE(tree.handle_event(*input_from_device(space)));
  EXPECT_EQ(pressed, 2);
}

}  // namespace
}  // namespace yt

namespace yt {
namespace {

TEST(HitOrder, ControlsFreedOrHiddenAfterDrawingAreNotHit) {
  Node root;
  auto* under = root.add<ColorRect>("Under");
  under->set_offsets(0, 0, 100, 100);
  auto* over = root.add<ColorRect>("Over");
  over->set_offsets(0, 0, 100, 100);
  auto* top = root.add<ColorRect>("Top");
  top->set_offsets(0, 0, 100, 100);
  UiTree tree(&root);
  tree.layout();
  CanvasList list;
  // From here on neither layout nor record runs again, so the hit test has to cope with an order
  // that still dates from before the removal.
  tree.record(list);
  EXPECT_EQ(tree.control_at({50, 50}), top);
  root.remove_child(top);  // freed between frames
  EXPECT_EQ(tree.control_at({50, 50}), over);
  over->hide();
  // The hidden control is passed over as the freed one was, and the next one below is found.
  EXPECT_EQ(tree.control_at({50, 50}), under);
  EXPECT_TRUE(tree.handle_event(press({50, 50})));
}

}  // namespace
}  // namespace yt
