// The bubble placement over a small real scene: a painted figure with its silhouette, a
// pickable cup, a camera; the layout cache and the projection cache.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/collision.h"
#include "engine/scene/mesh.h"
#include "engine/scene/visual_instance.h"
#include "game/hud/placement/bubble_placer.h"
#include "game/hud/placement/layout_rects.h"
#include "tests/placement/fixed_pitch_measure.h"

namespace yt::game {
namespace {

// Runs the bubble placer and its projection against one small scene, then checks the helper
// functions with plain numbers. A test changes nodes or the frame data and calls place(), which
// hands the scene to the projection through prepare() and then asks the placer for a rectangle, a
// tail target and flags. The placer lives as long as one test, so repeated calls with rising frame
// numbers show what its two caches keep and what they drop. prepare() has to run before projected
// rectangles are read. Results are in window pixels, with y growing downwards.
constexpr const char* kFigure = "assets/characters/test/figure.png";
constexpr const char* kSpeaker = "韩暮";

class BubblePlacerTest : public ::testing::Test {
 public:
  // Builds the scene anew for each test, so caches and node changes do not carry over from one
  // test to the next.
  void SetUp() override {
    camera = root.add<Camera3D>("Camera");
    camera->fov_degrees = 60.0f;
    // Half the window size set below (1280 by 800), so one viewport pixel covers two window pixels
    // and the tests also exercise that scaling.
    camera->viewport_size = {640, 400};
    camera->set_position({0, 1.2f, 4});

    actor = root.add<Node3D>(kSpeaker);
    actor->set_position({0, 0, 0});
    image = actor->add<Sprite3D>("SeatedVisual");
    image->texture = kFigure;
    image->region_enabled = true;
    image->region = {0, 0, 100, 200};
    image->look.pixel_size = 0.01f;
    image->set_position({0, 1, 0});  // 1 m wide, 2 m high, standing on the floor
    // The map key has to equal frame.speaker: bounds() and the projection's actor queries are
    // given this name as the id.
    actors[kSpeaker] = actor;

    cup = root.add<Node3D>("Cup");
    cup->set_position({1.4f, 1.0f, 0});
    auto* body = cup->add<StaticBody3D>("Body");
    // The item id matches the key under which the cup is put in props; a body that names another
    // item would not make the cup pickable.
    body->set_meta("item_id", "cup");
    body->add<CollisionShape3D>("Shape")->set_box({0.3f, 0.3f, 0.3f});
    props["cup"] = cup;

    // Head 30 wide in the top 40 pixels, torso 80 wide below, in 20-pixel bands.
    nlohmann::json bands = nlohmann::json::array();
    // A row is top, bottom, left, right in image pixels. This loop adds 2 rows and the next one 8
    // (y = 40 to 180), hence the 10 body rectangles that later tests expect.
    for (int y = 0; y < 40; y += 20) bands.push_back({y, y + 20, 35, 65});
    for (int y = 40; y < 200; y += 20) bands.push_back({y, y + 20, 10, 90});
    nlohmann::json sources = {{kFigure, {{"bands", bands}}}};
    SilhouetteTable table;
    merge_silhouettes(table, sources, "test", nullptr);
    placer.projection().set_silhouettes(table);

    frame.window = {1280, 800};
    frame.speaker = kSpeaker;
    frame.text = "东西都摆出来了。";
  }

  // The head area (whole = false) or whole quad of a figure, as the world reports it.
  std::vector<glm::vec3> bounds(const std::string& id, bool whole) const {
    // No points are returned for an unknown name, a hidden figure or a figure whose sprite a test
    // has removed. The sprite is the same for whichever id is found, which is enough because the
    // scene has one actor.
    auto it = actors.find(id);
    if (it == actors.end() || !it->second->visible() || !image) return {};
    const Aabb b = image->local_aabb();
    const glm::mat4& g = image->global_transform();
    // The head area is the top 24 % of the quad and its middle 44 % (from 0.28 to 0.72 of the
    // width). For the 1 by 2 metre figure that is 0.44 m wide and 0.48 m high.
    const float top = b.position.y + b.size.y, bottom = whole ? b.position.y : top - 0.24f * b.size.y;
    const float x1 = whole ? b.position.x : b.position.x + 0.28f * b.size.x;
    const float x2 = whole ? b.position.x + b.size.x : b.position.x + 0.72f * b.size.x;
    // The corners go through the sprite's global transform, so moving the actor moves the reported
    // points as well.
    auto at = [&](float x, float y) { return glm::vec3(g * glm::vec4(x, y, 0, 1)); };
    return {at(x1, top), at(x1, bottom), at(x2, top), at(x2, bottom)};
  }

  // Hands the current state of the fixture to the projection. It must be called again after a node
  // or the window changes, and with a new frame number when the camera has not changed, because
  // body rectangles are cached by frame and camera state.
  void prepare(std::uint64_t frame_number) {
    ProjectionInputs in;
    in.frame = frame_number;
    in.camera = camera;
    in.view_size = {640, 400};
    // Taken from the frame data, so a test that resizes frame.window changes the projection and
    // the layout together.
    in.display = Rect2(0, 0, frame.window.x, frame.window.y);
    // The inputs hold pointers to the fixture's maps and nodes, and the callback below captures
    // this; they are valid as long as the fixture lives.
    in.world.actors = &actors;
    in.world.props = &props;
    in.world.room = &root;
    in.world.scene_id = scene_id;
    in.world.speech_bounds = [this](const std::string& id, bool whole) { return bounds(id, whole); };
    placer.projection().prepare(in);
  }

  // One displayed frame: the projection is refreshed first, since the placer reads the body, head
  // and object rectangles from it.
  BubblePlacement place(std::uint64_t frame_number = 1) {
    prepare(frame_number);
    return placer.place(frame, measure);
  }

  // Owns the nodes; the pointers below only refer to them. The placer is declared later and is
  // therefore destroyed before the nodes its projection was given.
  Node3D root;
  Camera3D* camera = nullptr;
  Node3D* actor = nullptr;
  Sprite3D* image = nullptr;
  Node3D* cup = nullptr;
  std::map<std::string, Node3D*> actors, props;
  std::string scene_id = "S01";
  BubblePlacer placer;
  BubbleFrame frame;
  // Counts its wrap calls, which lets a test prove that a stored layout was reused without
  // measuring the text.
  test::FixedPitchMeasure measure;
};

TEST_F(BubblePlacerTest, SitsBesideTheSpeakerClearOfBodyObjectAndControls) {
  frame.controls = {{"menu", Rect2(1150, 24, 90, 44)}};
  const BubblePlacement p = place();
  ASSERT_TRUE(p.shown);
  ASSERT_TRUE(p.fit);
  EXPECT_TRUE(p.searched);
  EXPECT_TRUE(p.tail);
  EXPECT_EQ(p.speaker_placement, "actor");
  EXPECT_EQ(p.anchor_policy, "actor-nearby");
  const std::vector<Rect2>& body = placer.projection().actor_rects(kSpeaker);
  ASSERT_EQ(body.size(), 10u);
  // The body is tested band by band, not as one box, so the bubble may use the free space beside
  // the narrow head above the wider torso.
  for (const Rect2& b : body) EXPECT_FALSE(p.rect.intersects(b.grow(kBodyMargin)));
  const auto objects = placer.projection().interactive_rects();
  ASSERT_EQ(objects.count("cup"), 1u);
  // Object rectangles already include their margin, so unlike the body bands and the control they
  // are not grown here.
  EXPECT_FALSE(p.rect.intersects(objects.at("cup")));
  EXPECT_FALSE(p.rect.intersects(Rect2(1150, 24, 90, 44).grow(kControlMargin)));
  // Controls are listed among the protected rectangles under their id with a "ui_" prefix, which
  // keeps them apart from props.
  EXPECT_EQ(p.interactive_protection.count("ui_menu"), 1u);
  EXPECT_EQ(p.actor_protection.at(kSpeaker).size(), body.size());
  // Beside the head, not below it.
  const Rect2 head = placer.projection().speech_rect(kSpeaker);
  // A smaller y is higher up: the bubble's centre may be level with the head's centre or above it.
  // The next check keeps that centre outside the head's left and right sides.
  EXPECT_LE(p.rect.center().y, head.center().y);
  EXPECT_FALSE(p.rect.center().x > head.left() && p.rect.center().x < head.right());
}

TEST_F(BubblePlacerTest, TheSameInputsGiveTheStoredLayoutWithoutASearch) {
  const BubblePlacement first = place(1);
  ASSERT_TRUE(first.searched);
  const BubblePlacement again = place(1);
  EXPECT_FALSE(again.searched);
  EXPECT_EQ(again.rect, first.rect);
  EXPECT_EQ(again.target, first.target);
  // A new frame with nothing moved keeps the layout as well, without measuring the text again.
  const int measured = measure.wrap_calls;
  // The frame number has changed, so the bodies are projected again, but the results are equal and
  // the layout stays valid. Hence the frame number must not be part of what decides on a new
  // search.
  const BubblePlacement next = place(2);
  EXPECT_FALSE(next.searched);
  EXPECT_EQ(next.rect, first.rect);
  EXPECT_EQ(measure.wrap_calls, measured);
}

// One input change and its name. The lambdas are written outside the fixture class, which is why
// the fixture's members are public.
struct Change {
  const char* name;
  std::function<void(BubblePlacerTest&)> apply;
};

class LayoutKeyTest : public BubblePlacerTest, public ::testing::WithParamInterface<Change> {};

TEST_P(LayoutKeyTest, AnyInputChangeSearchesAgain) {
  ASSERT_TRUE(place(1).searched);
  // Rules out the frame number as the cause: a new frame alone does not search, so the search
  // expected in frame 3 comes from the applied change.
  ASSERT_FALSE(place(2).searched);
  GetParam().apply(*this);
  EXPECT_TRUE(place(3).searched) << GetParam().name;
}

// Each entry runs on a fresh scene, so a change is tested alone. Some leave the geometry as it is:
// "papers_spread" just sets metadata on the cup. "mouth_frame_source" names an image without
// silhouette bands, so a different outline is looked up for the figure. The names become part of
// the test names and must therefore consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Inputs, LayoutKeyTest,
    ::testing::Values(
        Change{"camera_turns", [](BubblePlacerTest& t) { t.camera->set_rotation_degrees({0, 3, 0}); }},
        Change{"camera_zooms", [](BubblePlacerTest& t) { t.camera->fov_degrees = 50; }},
        Change{"text", [](BubblePlacerTest& t) { t.frame.text = "不是这个。"; }},
        Change{"window", [](BubblePlacerTest& t) { t.frame.window = {1920, 1080}; }},
        Change{"continue_button", [](BubblePlacerTest& t) { t.frame.continue_visible = true; }},
        Change{"control_moves", [](BubblePlacerTest& t) { t.frame.controls = {{"menu", Rect2(10, 10, 90, 44)}}; }},
        Change{"prop_moves", [](BubblePlacerTest& t) { t.cup->set_position({1.5f, 1.0f, 0}); }},
        Change{"prop_hidden", [](BubblePlacerTest& t) { t.cup->hide(); }},
        Change{"papers_spread", [](BubblePlacerTest& t) { t.cup->set_meta("papers_spread", true); }},
        Change{"figure_moves", [](BubblePlacerTest& t) { t.actor->set_position({0.2f, 0, 0}); }},
        Change{"figure_region", [](BubblePlacerTest& t) { t.image->region = {0, 0, 100, 190}; }},
        Change{"figure_mirrored", [](BubblePlacerTest& t) { t.image->look.flip_h = true; }},
        Change{"mouth_frame_source", [](BubblePlacerTest& t) { t.image->set_meta("mouth_source_path", "other.png"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BubblePlacerTest, TurningAwayMovesTheBubbleToTheEdgeAndTurningBackBesideTheSpeakerAgain) {
  const BubblePlacement before = place(1);
  ASSERT_TRUE(before.shown);
  EXPECT_FALSE(before.at_edge);
  camera->set_rotation_degrees({0, 180, 0});
  const BubblePlacement away = place(2);
  EXPECT_TRUE(away.shown);
  EXPECT_TRUE(away.fit);
  EXPECT_TRUE(away.at_edge);
  EXPECT_EQ(away.name, kSpeaker);
  EXPECT_EQ(away.speaker_placement, "offscreen");
  EXPECT_EQ(away.anchor_policy, "offscreen-edge");
  camera->set_rotation_degrees({0, 0, 0});
  // The camera is back where it was in frame 1, yet a search is expected: the edge layout came in
  // between and the first one is not reused. The equal rectangle shows that the search result
  // depends on the inputs and not on where the bubble was last.
  const BubblePlacement back = place(3);
  EXPECT_TRUE(back.shown);
  EXPECT_TRUE(back.searched);
  EXPECT_EQ(back.rect, before.rect);
}

TEST_F(BubblePlacerTest, AFaceSmallerThanTwelvePixelsCountsAsOutOfView) {
  // The camera stands at z = 4, so the distance grows from 4 to 204 and the figure appears 51
  // times smaller. It is still in front of the camera; its size alone makes it count as offscreen.
  actor->set_position({0, 0, -200});  // far away: a few pixels
  const BubblePlacement p = place();
  EXPECT_TRUE(p.at_edge);
  EXPECT_EQ(p.speaker_placement, "offscreen");
}

// Out of view the line is not lost: a bubble at the window edge on the friend's side, with the
// friend's name, the tail pointing out of the window, clear of the cup and the controls.
struct EdgeCase {
  const char* name;
  glm::vec3 rotation;  // of the camera, degrees
  WindowEdge edge;
};
class EdgeBubble : public BubblePlacerTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgeBubble, HugsTheEdgeTowardsTheSpeaker) {
  // One control near the top right corner and one near the bottom right, so a bubble on the right
  // edge has to settle between them or away from them.
  frame.controls = {{"menu", Rect2(1180, 16, 84, 40)}, {"continue", Rect2(1110, 760, 142, 36)}};
  camera->set_rotation_degrees(GetParam().rotation);
  const BubblePlacement p = place();
  ASSERT_TRUE(p.at_edge);
  ASSERT_TRUE(p.fit);
  EXPECT_TRUE(p.shown);
  EXPECT_TRUE(p.tail);
  EXPECT_EQ(p.edge, GetParam().edge);
  EXPECT_EQ(p.name, kSpeaker);
  const Rect2 window(0, 0, 1280, 800);
  EXPECT_TRUE(window.encloses(p.rect)) << p.rect.position.x << "," << p.rect.position.y;
  // The tip must lie outside the bubble, otherwise there would be no visible tail.
  EXPECT_FALSE(p.rect.has_point(p.target));
  // Distance from the tail's tip to the expected window edge, measured inwards: a tip at x = 1278
  // gives 2 for the right edge.
  const float off = GetParam().edge == WindowEdge::left     ? p.target.x
                    : GetParam().edge == WindowEdge::right  ? 1280 - p.target.x
                    : GetParam().edge == WindowEdge::top    ? p.target.y
                                                            : 800 - p.target.y;
  EXPECT_LE(off, 4.0f) << "the tail points out through its edge";
  const float gap = GetParam().edge == WindowEdge::left     ? p.rect.left()
                    : GetParam().edge == WindowEdge::right  ? 1280 - p.rect.right()
                    : GetParam().edge == WindowEdge::top    ? p.rect.top()
                                                            : 800 - p.rect.bottom();
  // The bubble may stand off its edge to avoid obstacles, but by no more than 30 % of the window
  // along that axis: 384 pixels for left and right, 240 for top and bottom.
  EXPECT_LE(gap, 0.3f * (GetParam().edge == WindowEdge::left || GetParam().edge == WindowEdge::right ? 1280 : 800));
  for (const ScreenControl& c : frame.controls) EXPECT_FALSE(p.rect.intersects(c.rect.grow(kControlMargin))) << c.id;
  for (const auto& [id, r] : p.interactive_protection) EXPECT_FALSE(p.rect.intersects(r)) << id;
  for (const auto& [id, rects] : p.actor_protection)
    for (const Rect2& r : rects) EXPECT_FALSE(p.rect.intersects(r)) << id;
  // Its height holds the name's row above the text.
  EXPECT_GE(p.rect.size.y, bubble_height(measure, frame.text, p.rect.size.x) + 12.0f);
}

// A positive turn about y swings the camera to its left, which leaves the speaker on its right; a
// positive turn about x tilts it up and leaves the speaker below. The case behind the camera uses
// 160 degrees instead of 180 so that the speaker is clearly on one side.
INSTANTIATE_TEST_SUITE_P(Table, EdgeBubble,
                         ::testing::Values(EdgeCase{"BehindTheCamera", {0, 160, 0}, WindowEdge::right},
                                           EdgeCase{"OffToTheRight", {0, 60, 0}, WindowEdge::right},
                                           EdgeCase{"OffToTheLeft", {0, -60, 0}, WindowEdge::left},
                                           EdgeCase{"BelowTheView", {70, 0, 0}, WindowEdge::bottom},
                                           EdgeCase{"AboveTheView", {-75, 0, 0}, WindowEdge::top}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BubblePlacerTest, WhenNothingIsFreeTheBubbleDoesNotFit) {
  // Controls over the whole window except the speaker's own spot.
  frame.controls = {{"a", Rect2(0, 0, 1280, 800)}};
  // The control's rectangle is as large as the window, so each possible place overlaps it. The
  // bubble still counts as shown; it is the missing fit that brings the opacity to 0.
  const BubblePlacement p = place();
  EXPECT_TRUE(p.shown);
  EXPECT_FALSE(p.fit);
  BubbleOpacityState o;
  o.fit = p.fit;
  EXPECT_EQ(bubble_opacity(o), 0.0f);
}

TEST_F(BubblePlacerTest, ThePlayerAndOffScreenVoicesSitInTheTopBandWithoutATail) {
  for (const char* speaker : {"唐若衡", "店主（画外）"}) {
    frame.speaker = speaker;
    const BubblePlacement p = place();
    ASSERT_TRUE(p.fit) << speaker;
    EXPECT_FALSE(p.tail);
    // The limit is 136 pixels: the 16-pixel inset plus 15 % of the window's height.
    EXPECT_LE(p.rect.top(), 16 + 0.15f * 800) << speaker;
    EXPECT_NEAR(p.rect.center().x, 640.0f, 1.0f);
  }
  // frame.speaker still holds the second name of the loop here, so this checks the voice that is
  // not the player's.
  EXPECT_EQ(place().anchor_policy, "offscreen-upper-no-tail");
  frame.speaker = "唐若衡";
  EXPECT_EQ(place().anchor_policy, "self-upper-no-tail");
  EXPECT_EQ(place().speaker_placement, "player");
}

TEST_F(BubblePlacerTest, NarrationSitsAtTheBottomWithoutATail) {
  frame.speaker = "演出";
  const BubblePlacement p = place();
  ASSERT_TRUE(p.fit);
  EXPECT_FALSE(p.tail);
  EXPECT_TRUE(p.narration);
  EXPECT_EQ(p.anchor_policy, "narration");
  // The safe area ends 50 pixels above the window's bottom and the search space is shrunk by one
  // more pixel: 749.
  EXPECT_NEAR(p.rect.bottom(), 800 - 50 - 1, 1.0f);
}

TEST_F(BubblePlacerTest, WithADocumentOpenTheBubbleSitsCentredBelowThePanel) {
  frame.document_open = true;
  frame.document_rect = Rect2(240, 20, 800, 600);
  // The panel's bottom as a share of the window's height: 20 + 600 = 620 of 800.
  frame.document_bottom_anchor = 620.0f / 800.0f;
  const BubblePlacement p = place();
  EXPECT_TRUE(p.shown);
  EXPECT_FALSE(p.searched);
  EXPECT_FALSE(p.tail);
  EXPECT_EQ(p.speaker_placement, "document");
  // No new anchor is returned because the bubble fits below the panel as it stands: from 620 + 12
  // = 632 down to 750.
  EXPECT_FALSE(p.document_bottom_anchor.has_value());
  EXPECT_GE(p.rect.top(), 632.0f);
  EXPECT_LE(p.rect.bottom(), 750.0f);
  EXPECT_NEAR(p.rect.center().x, 640.0f, 1.0f);
}

TEST_F(BubblePlacerTest, ABubbleTooTallBelowTheDocumentRaisesThePanel) {
  frame.document_open = true;
  frame.document_rect = Rect2(240, 20, 800, 720);
  // The panel's bottom is at 740; with the 12-pixel gap the bubble would start at 752, already
  // past the lower limit of 750.
  frame.document_bottom_anchor = 740.0f / 800.0f;
  frame.text = std::string(60 * 3, 'x');  // 180 cells: many lines at 224 wide
  const BubblePlacement p = place();
  ASSERT_TRUE(p.document_bottom_anchor.has_value());
  // The 62 pixels are the 50 below the bubble plus the 12-pixel gap above it. A bubble 136 high
  // would ask for a panel bottom at 602, so an anchor of 0.7525, and would itself run from 614 to
  // 750.
  EXPECT_NEAR(*p.document_bottom_anchor, (800.0f - 62.0f - p.rect.size.y) / 800.0f, 1e-4f);
  EXPECT_GE(p.rect.top(), *p.document_bottom_anchor * 800.0f + 12.0f - 0.01f);
  EXPECT_LE(p.rect.bottom(), 750.0f + 0.01f);
}

// The bubble's wrapped label reports the minimum height of its width on the last frame: a
// bubble that was narrow (or never placed) before a long line must not stretch the new one.
TEST_F(BubblePlacerTest, AStaleContentHeightDoesNotStretchTheBubble) {
  frame.document_open = true;
  frame.document_rect = Rect2(240, 20, 800, 480);
  frame.document_bottom_anchor = 500.0f / 800.0f;
  frame.bubble_minimum = {36, 208};  // "这张是哪年拍的？" one glyph per line in a 36-pixel bubble
  frame.text = "这张是哪年拍的？";
  const BubblePlacement below = place();
  // The height must follow from the text and the bubble's own width alone; the 208 pixels reported
  // for the old 36-pixel width must not act as a lower limit. The same is checked below for the
  // searched layout, once the document is closed.
  EXPECT_EQ(below.rect.size.y, bubble_height(measure, frame.text, below.rect.size.x));
  frame.document_open = false;
  const BubblePlacement beside = place(2);
  ASSERT_TRUE(beside.fit);
  EXPECT_EQ(beside.rect.size.y, bubble_height(measure, frame.text, beside.rect.size.x));
}

// The phone's reader is already asked as short as it goes but its content keeps it tall:
// the line goes beside the panel instead of hanging off the window's bottom edge.
TEST_F(BubblePlacerTest, ABubbleWithNoRoomUnderAPanelThatCannotComeUpGoesBesideIt) {
  frame.document_open = true;
  frame.overlay_safe = Rect2(0, 0, 1280, 800);
  frame.document_rect = Rect2(400, 96, 480, 592);  // its bottom at 688, lower than asked
  // Asks for a bottom at 520 while the panel really ends at 688. Below it there is room from 700
  // to 750 only, too little for the text, and as the panel is already lower than asked, no further
  // raise is requested.
  frame.document_bottom_anchor = 0.65f;
  frame.text = "那会儿，我们已经在旅店了。";
  const BubblePlacement p = place();
  EXPECT_FALSE(p.document_bottom_anchor.has_value());
  EXPECT_FALSE(p.rect.intersects(frame.document_rect));
  EXPECT_GE(p.rect.left(), 16.0f);
  EXPECT_LE(p.rect.right(), 1264.0f);
  EXPECT_GE(p.rect.top(), 16.0f);
  EXPECT_LE(p.rect.bottom(), 750.0f);
  EXPECT_NEAR(p.rect.bottom(), 688.0f, 0.5f);  // level with the panel's bottom
}

TEST(BesideDocument, TakesTheSpeakersSideThenTheOtherThenTheLowestPlaceInTheArea) {
  const Rect2 area(16, 16, 1248, 768);
  const Rect2 phone(400, 96, 480, 592);
  const glm::vec2 extent(138, 136);
  // The speaker at x = 900 is right of the panel's centre, so the right side comes first: 880 + 16
  // = 896. The bubble's bottom is level with the panel's: 688 - 136 = 552. With the speaker at x =
  // 100 the left side is used instead.
  EXPECT_EQ(beside_document(phone, extent, area, 750, 900, {}), glm::vec2(896, 552));
  EXPECT_EQ(beside_document(phone, extent, area, 750, 100, {}), glm::vec2(400 - 16 - 138, 552));
  // A control on the speaker's side sends it to the other.
  EXPECT_EQ(beside_document(phone, extent, area, 750, 900, {Rect2(880, 500, 200, 100)}), glm::vec2(246, 552));
  // A panel as wide as the window leaves only its lower edge: whole, as low as allowed.
  const glm::vec2 low = beside_document(Rect2(16, 96, 1248, 680), extent, area, 750, 640, {});
  // The panel fills the area from 16 to 1264, so neither side has room. The bubble is centred on
  // the speaker's x (640 minus half of 138) and its bottom rests on the limit of 750.
  EXPECT_EQ(low, glm::vec2(640 - 69, 750 - 136));
}

TEST_F(BubblePlacerTest, ASpeakerBehindTheCameraIsPointedAtFromTheEdgeWhileReading) {
  frame.document_open = true;
  frame.document_rect = Rect2(240, 20, 800, 500);
  camera->set_rotation_degrees({0, 90, 0});  // the figure is now on the camera's right, behind
  const BubblePlacement p = place();
  EXPECT_EQ(p.speaker_placement, "document");
  // A point behind the camera has no usable projection, so the target is put 12 pixels inside the
  // window edge on the speaker's side, at half the window's height.
  EXPECT_EQ(p.anchor_target, glm::vec2(1280 - 12, 400));
  camera->set_rotation_degrees({0, -90, 0});
  EXPECT_EQ(place(2).anchor_target, glm::vec2(12, 400));
}

TEST_F(BubblePlacerTest, ALongLineWrapsWithinTheMaximumWidthAndAspect) {
  frame.speaker = "演出";
  frame.text = std::string(40, 'x');
  const BubblePlacement p = place();
  ASSERT_TRUE(p.fit);
  EXPECT_LE(p.rect.size.x, 224.0f);
  EXPECT_LE(p.rect.size.x / p.rect.size.y, kMaximumAspect);
  // A narrow window: 36 % of the safe width.
  frame.window = {400, 800};
  const BubblePlacement narrow = place(2);
  // 36 % of the 368 pixels between the side insets is 132.48, which is below the 224 allowed in a
  // wide window.
  EXPECT_LE(narrow.rect.size.x, 0.36f * (400 - 32) + 0.01f);
}

TEST_F(BubblePlacerTest, BodyRectanglesAreProjectedOncePerFrameAndCameraState) {
  prepare(1);
  ActorProjection& projection = placer.projection();
  // Read after prepare() to show that preparing does not project anything by itself: the first
  // actor_rects() call does the work and the second takes the stored result.
  const int before = projection.projections_run();
  projection.actor_rects(kSpeaker);
  projection.actor_rects(kSpeaker);
  EXPECT_EQ(projection.projections_run(), before + 1);
  // Preparing again with the same frame and camera keeps the stored rectangles. A new frame number
  // drops them even when nothing moved, and so does a turned camera within the same frame.
  prepare(1);
  projection.actor_rects(kSpeaker);
  EXPECT_EQ(projection.projections_run(), before + 1);
  prepare(2);
  projection.actor_rects(kSpeaker);
  EXPECT_EQ(projection.projections_run(), before + 2);
  camera->set_rotation_degrees({0, 1, 0});
  prepare(2);
  projection.actor_rects(kSpeaker);
  EXPECT_EQ(projection.projections_run(), before + 3);
}

TEST_F(BubblePlacerTest, MirroredBandsAreMirroredAboutTheRegionCentre) {
  // Only a band on the image's left half.
  SilhouetteTable table;
  // Rows 0 to 100, columns 0 to 30 of an image 100 pixels wide; measured from its centre that is
  // -50 to -20.
  table[kFigure] = {{0, 100, 0, 30}};
  placer.projection().set_silhouettes(table);
  prepare(1);
  // Copied by value, because the next prepare() has the rectangles projected again and a reference
  // might then show the mirrored band.
  const Rect2 plain = placer.projection().actor_rects(kSpeaker).at(0);
  image->look.flip_h = true;
  prepare(2);
  const Rect2 mirrored = placer.projection().actor_rects(kSpeaker).at(0);
  const float centre = project_to_window(placer.projection().view(), image->global_position()).x;
  EXPECT_LT(plain.right(), centre);
  EXPECT_GT(mirrored.left(), centre);
  // Pixel x becomes -x - 1: the band [-50, -20] turns into [19, 49], one pixel short of mirror.
  const float pixel = (mirrored.right() - mirrored.left()) / 30.0f;
  EXPECT_NEAR(mirrored.left() - centre, 19 * pixel, 0.5f);
  EXPECT_NEAR(centre - plain.left(), 50 * pixel, 0.5f);
}

TEST_F(BubblePlacerTest, AFigureWithoutASilhouetteIsItsWholeProjectedOutline) {
  image->texture = "assets/characters/test/unknown.png";
  prepare(1);
  const std::vector<Rect2>& rects = placer.projection().actor_rects(kSpeaker);
  ASSERT_EQ(rects.size(), 1u);
  // With no bands to project, the figure is the rectangle around the whole quad that bounds()
  // reports, the same one speech_rect() gives when asked for the whole figure.
  EXPECT_EQ(rects[0], placer.projection().speech_rect(kSpeaker, true));
}

TEST_F(BubblePlacerTest, AFigureOfPlainShapesIsTheOutlineOfItsShapes) {
  // No painted image and no speech points from the world: the shapes stand for the figure.
  actor->remove_child(image).reset();
  // The node was released just above, so the pointer must be cleared: bounds() tests it and then
  // reports no points instead of reading a destroyed sprite.
  image = nullptr;
  auto* torso = actor->add<MeshInstance3D>("Torso", make_box_mesh({0.5f, 1.0f, 0.3f}));
  torso->set_position({0, 1.0f, 0});
  auto* head = actor->add<MeshInstance3D>("Head", make_box_mesh({0.3f, 0.3f, 0.3f}));
  head->set_position({0, 1.7f, 0});
  prepare(1);
  const std::vector<Rect2>& rects = placer.projection().actor_rects(kSpeaker);
  ASSERT_EQ(rects.size(), 1u);
  const Rect2 whole = rects[0];
  const Rect2 head_area = placer.projection().speech_rect(kSpeaker);
  EXPECT_FLOAT_EQ(head_area.top(), whole.top());
  // Without speech points the head area is derived from the outline: its top 24 %, the same share
  // that bounds() uses for the painted figure.
  EXPECT_NEAR(head_area.size.y, 0.24f * whole.size.y, 1e-3f);
  EXPECT_NEAR(head_area.center().x, whole.center().x, 1e-3f);
  const BubblePlacement p = placer.place(frame, measure);
  EXPECT_TRUE(p.shown);
  EXPECT_TRUE(p.fit);
  EXPECT_FALSE(p.rect.intersects(whole));
  // Hidden shapes: out of view as any hidden figure, so the line goes to the window's edge.
  actor->hide();
  // A new frame number is needed here, since the rectangles of frame 1 were stored while the
  // shapes were visible.
  prepare(2);
  EXPECT_TRUE(placer.place(frame, measure).at_edge);
}

TEST_F(BubblePlacerTest, TheMouthsClosedImageIsTheOneLookedUp) {
  image->texture = "assets/characters/test/mouth-open.png";
  // The texture in use has no silhouette of its own. The path in this metadata takes precedence in
  // the lookup, so the 10 bands are found.
  image->set_meta("mouth_source_path", kFigure);
  prepare(1);
  EXPECT_EQ(placer.projection().actor_rects(kSpeaker).size(), 10u);
}

TEST_F(BubblePlacerTest, InTheStudyNothingBelowTheTableTopCounts) {
  scene_id = "S00";
  prepare(1);
  const std::vector<Rect2>& rects = placer.projection().actor_rects(kSpeaker);
  // The table top's height is projected at z = 0, the depth of the figure, so it can be compared
  // with the figure's bands. A band that crosses this line is cut off at it, which is why each
  // bottom is checked and not just the count.
  const float table = project_to_window(placer.projection().view(), {0, kStudyTableTop, 0}).y;
  ASSERT_FALSE(rects.empty());
  EXPECT_LT(rects.size(), 10u);  // the bands wholly below the table top are gone
  for (const Rect2& r : rects) EXPECT_LE(r.bottom(), table + 0.01f);
}

TEST_F(BubblePlacerTest, AFloorFigureIsItsPolygons) {
  // The polygons replace the 10 silhouette bands. The first lies in front of the camera at z = 4,
  // the second at z = 9 and is dropped, which leaves one rectangle.
  actor->set_meta("floor_actor_polygons",
                  VariantArray{VariantArray{glm::vec3(-0.5f, 0.2f, 0), glm::vec3(0.5f, 0.2f, 0), glm::vec3(0.5f, 0.4f, 0),
                                            glm::vec3(-0.5f, 0.4f, 0)},
                               VariantArray{glm::vec3(-0.5f, 0.2f, 9), glm::vec3(0.5f, 0.2f, 9), glm::vec3(0, 0.4f, 9)}});
  prepare(1);
  // The second polygon lies behind the camera.
  EXPECT_EQ(placer.projection().actor_rects(kSpeaker).size(), 1u);
}

TEST_F(BubblePlacerTest, ObjectsAreTheirCollidersAndGeometryGrownByTwelve) {
  prepare(1);
  auto rects = placer.projection().interactive_rects();
  ASSERT_EQ(rects.count("cup"), 1u);
  // The expected value is the collider's box projected by itself: 0.3 m on each side, so it starts
  // at -0.15 from the shape's centre.
  const Rect2 box = placer.projection().project_box(*cup->get_node_as<Node3D>("Body/Shape"),
                                                    Aabb{{-0.15f, -0.15f, -0.15f}, {0.3f, 0.3f, 0.3f}});
  EXPECT_EQ(rects.at("cup"), box.grow(12));
  // A disabled shape, or one whose body names another item, does not make a pickable object.
  cup->get_node_as<CollisionShape3D>("Body/Shape")->disabled = true;
  prepare(2);
  EXPECT_EQ(placer.projection().interactive_rects().count("cup"), 0u);
}

TEST(BubbleOpacity, FollowsTheCurtainAndHidesInTheCinematicMoments) {
  BubbleOpacityState s;
  s.curtain_opacity = 0.25f;
  EXPECT_FLOAT_EQ(bubble_opacity(s), 0.75f);
  for (bool BubbleOpacityState::*flag : {&BubbleOpacityState::paused, &BubbleOpacityState::menu_open,
                                         &BubbleOpacityState::black_ending, &BubbleOpacityState::transition_image}) {
    // A copy for each flag, so that one flag at a time is shown to hide the bubble.
    BubbleOpacityState t = s;
    t.*flag = true;
    EXPECT_EQ(bubble_opacity(t), 0.0f);
  }
  s.memory_entry = true;
  EXPECT_EQ(bubble_opacity(s), 0.0f);
  // The state builds up from here on. The caption lifts the hiding by the memory entry and brings
  // its own opacity: the result is 0.4, not the 0.75 left by the curtain.
  s.memory_caption_visible = true;
  s.memory_caption_opacity = 0.4f;
  EXPECT_FLOAT_EQ(bubble_opacity(s), 0.4f);
  s.fit = false;
  EXPECT_EQ(bubble_opacity(s), 0.0f);
  s.document_open = true;  // below a document the bubble shows without a search
  EXPECT_FLOAT_EQ(bubble_opacity(s), 0.4f);
}

TEST(BubbleWidth, ShortTextsAreWideLongOnesNearlySquare) {
  // The formula gives sqrt(48 * 24) + 36, about 70, which is raised to the minimum of 96.
  EXPECT_FLOAT_EQ(bubble_width(24, 224), 96.0f);     // one character: the minimum
  EXPECT_FLOAT_EQ(bubble_width(192, 224), 132.0f);   // sqrt(48 * 192) + 36
  // sqrt(48 * 2000) + 36 is about 346 and is cut to 224.
  EXPECT_FLOAT_EQ(bubble_width(2000, 224), 224.0f);  // the maximum
  EXPECT_FLOAT_EQ(bubble_width(2000, 80), 80.0f);    // a maximum below 96 wins
}

TEST(BubbleWidth, LargerTextKeepsTheBubblesShapeAndRoom) {
  // Twice the text size, the same words: twice the line, and a block of the same shape.
  EXPECT_FLOAT_EQ(bubble_width(384, 448, 48), 2.0f * (132.0f - 36.0f) + 36.0f);  // sqrt(96 * 384) + 36
  // The maximum grows with the text size, 224 * size / 24, as long as it stays below 36 % of the
  // safe width, here 720. In the last case that share is 360 and wins over 448.
  EXPECT_FLOAT_EQ(bubble_maximum_width(2000.0f, 24), 224.0f);
  EXPECT_FLOAT_EQ(bubble_maximum_width(2000.0f, 36), 336.0f);
  EXPECT_FLOAT_EQ(bubble_maximum_width(2000.0f, 48), 448.0f);
  EXPECT_FLOAT_EQ(bubble_maximum_width(1000.0f, 48), 360.0f);  // never past 36 % of the safe width
}

TEST(BubbleSafeArea, InsetsAndTheDocumentPanel) {
  // The insets are 16 pixels at the left, top and right and 50 at the bottom: 800 - 16 - 50 = 734.
  EXPECT_EQ(bubble_safe_area({1280, 800}, std::nullopt, false, 0), Rect2(16, 16, 1248, 734));
  // Passing an overlay area lifts the lower edge from 750 to 672, even when that area is the whole
  // window.
  EXPECT_EQ(bubble_safe_area({1280, 800}, Rect2(0, 0, 1280, 800), false, 0), Rect2(16, 16, 1248, 656));
  EXPECT_EQ(bubble_safe_area({1280, 800}, std::nullopt, true, 600), Rect2(16, 612, 1248, 138));
  // The area would start at 802, below its end at 750; the height stops at 0 instead of going
  // negative.
  EXPECT_EQ(bubble_safe_area({1280, 800}, std::nullopt, true, 790).size.y, 0.0f);
}

TEST(Silhouettes, FirstEntryStaysAndBadRowsAreNamed) {
  SilhouetteTable table;
  std::vector<std::string> errors;
  // The second row has two numbers instead of four. It is reported and left out, while the valid
  // row before it is kept.
  merge_silhouettes(table, nlohmann::json::parse(R"({"a.png": {"bands": [[0, 10, 2, 8], [1, 2]]}})"), "one.json", &errors);
  // The second "a.png" is ignored without an error, so its empty list does not wipe out the first
  // entry. "b.png" is a number instead of an object: it is reported and gets no entry.
  merge_silhouettes(table, nlohmann::json::parse(R"({"a.png": {"bands": []}, "b.png": 3})"), "two.json", &errors);
  ASSERT_EQ(table.at("a.png").size(), 1u);
  EXPECT_EQ(table.at("a.png")[0].right, 8.0f);
  EXPECT_EQ(table.count("b.png"), 0u);
  // Both calls append to the same list, which makes two errors in total. Each message starts with
  // the label given for its file, followed by the path to the bad value.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("one.json: sources/a.png/bands/1"), std::string::npos);
  EXPECT_NE(errors[1].find("two.json: sources/b.png"), std::string::npos);
}

}  // namespace
}  // namespace yt::game
