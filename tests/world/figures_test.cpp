/*
 * Measures where painted figures land in the world, both the two friends in the study and figures
 * placed on a marker in a memory scene. Most tests build a room, fetch the figure's quad, carry
 * one of its image pixels through `figure_pixel_world` and compare the result with a seat, the
 * floor or a marker. Character data has to be changed before the build that is meant to use it,
 * and the quad is looked up after that build. The last test needs no world: it checks the messages
 * and optional fields of the figure entry parser.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/render/image.h"
#include "engine/scene/camera3d.h"
#include "engine/scene/sprite3d.h"
#include "game/world/character_visual.h"
#include "game/world/node_helpers.h"
#include "game/world/study_visual.h"
#include "tests/world/figure_pixels.h"
#include "tests/world/world_fixture.h"

namespace yt::test {
namespace {

// Reads the contact pixel stored on the quad itself, so a test follows whichever image the build
// chose. The array must hold x and then y; `at` throws if it is shorter.
glm::vec2 source_contact(const Sprite3D& quad) {
  const auto& a = quad.meta("source_contact_pixel").as_array();
  return {static_cast<float>(a.at(0).as_double()), static_cast<float>(a.at(1).as_double())};
}

// The node keeps the name `SeatedVisual` even when it shows a standing image, so this serves both
// poses. An unknown friend makes `actors.at` throw. Callers look the quad up again after each
// build instead of keeping the reference.
Sprite3D& seated_visual(game::Room& world, const std::string& who) {
  auto* quad = dynamic_cast<Sprite3D*>(world.study_visual->actors.at(who)->find_child("SeatedVisual"));
  EXPECT_NE(quad, nullptr);
  return *quad;
}

TEST_F(WorldTest, SeatedFriendsRestOnTheirSeatsAndFaceTheEye) {
  world->build("S00", flags({"zheng_arrived"}), "P06");
  for (const char* who : {"韩暮", "郑绮"}) {
    Sprite3D& quad = seated_visual(*world, who);
    const glm::vec3 contact = figure_pixel_world(quad, source_contact(quad));
    const glm::vec3 seat = world->study_visual->actors.at(who)->global_position();
    EXPECT_NEAR(contact.x, seat.x, 1e-4) << who;
    EXPECT_NEAR(contact.z, seat.z, 1e-4) << who;
    // The height is compared with the value stored on the quad; the 0.4 bound after it stops the
    // test from passing if both had sunk to the floor.
    EXPECT_NEAR(contact.y, quad.meta("seat_top_y").as_double(), 1e-4) << who;
    EXPECT_GT(contact.y, 0.4f) << who;
    // The quad's +z turns to the eye on the floor plane.
    glm::vec3 normal = glm::vec3(quad.global_transform() * glm::vec4(0, 0, 1, 0));
    glm::vec3 to_eye = game::StudyVisual::EYE - seat;
    // Both vectors are flattened before they are normalized, because the eye's height must not
    // count against a quad that turns only about the vertical. A dot product above 0.999 allows
    // about 2.5 degrees of error.
    normal.y = to_eye.y = 0;
    EXPECT_GT(glm::dot(glm::normalize(normal), glm::normalize(to_eye)), 0.999f) << who;
  }
  // Only 郑绮's front figure is mirrored, and its contact pixel still lands on the seat.
  EXPECT_TRUE(seated_visual(*world, "郑绮").look.flip_h);
  EXPECT_FALSE(seated_visual(*world, "韩暮").look.flip_h);
}

TEST_F(WorldTest, ConversationPairSwitchesToTheInwardImages) {
  world->build("S00", flags({"zheng_arrived"}), "P06");
  // The switch works on the room as built, without another build, and has to be reversible. For 韩暮
  // the image file tells the two states apart, for 郑绮 the `pose` metadata; her inward image is
  // also not mirrored, unlike her front one.
  world->set_conversation_pair(true);
  EXPECT_NE(seated_visual(*world, "韩暮").texture.find("han_mu_toward_zheng_qi"), std::string::npos);
  EXPECT_FALSE(seated_visual(*world, "郑绮").look.flip_h);
  EXPECT_EQ(seated_visual(*world, "郑绮").meta("pose").as_string(), "toward_other_friend");
  world->set_conversation_pair(false);
  EXPECT_NE(seated_visual(*world, "韩暮").texture.find("han_mu_front"), std::string::npos);
  EXPECT_EQ(seated_visual(*world, "郑绮").meta("pose").as_string(), "toward_player_candidate");
}

TEST_F(WorldTest, StandingBesideWithAStandingImagePutsTheFeetOnTheFloor) {
  if (!world->character_data["present"]["韩暮"].contains("standing")) GTEST_SKIP() << "no standing figure generated";
  world->build("S00", flags({"mu_beside"}), "P05A");
  Node3D* han = world->actors.at("韩暮");
  EXPECT_NEAR(han->position().x, -1.85f, 1e-5);
  EXPECT_FALSE(han->meta("missing_standing_pose").as_bool());
  Sprite3D& quad = seated_visual(*world, "韩暮");
  // The contact pixel of a standing image is at the feet, so it belongs at y = 0 instead of at
  // seat height.
  EXPECT_NEAR(figure_pixel_world(quad, source_contact(quad)).y, 0.0f, 1e-4);
}

TEST_F(WorldTest, StandingBesideWithoutAStandingImageKeepsTheSeatHeight) {
  // Removing the entry before the build forces the fallback: 韩暮 still moves beside the player, but
  // his figure stays at seat height and `missing_standing_pose` records why.
  world->character_data["present"]["韩暮"].erase("standing");
  world->build("S00", flags({"mu_beside"}), "P05A");
  Node3D* han = world->actors.at("韩暮");
  EXPECT_NEAR(han->position().x, -1.85f, 1e-5);
  EXPECT_NEAR(han->position().z, 1.0f, 1e-5);
  EXPECT_NEAR(han->rotation_degrees().y, 55.0f, 1e-4);
  EXPECT_TRUE(han->meta("missing_standing_pose").as_bool());
  Sprite3D& quad = seated_visual(*world, "韩暮");
  EXPECT_GT(figure_pixel_world(quad, source_contact(quad)).y, 0.4f);
}

TEST_F(WorldTest, WithoutACharacterIndexTheBuiltInStudyImagesAreUsed) {
  // With no index at all, the image path, region and pixel size must come from the constants of
  // the study code.
  world->character_data = nlohmann::json::object();
  world->build("S00", {}, "P01");
  Sprite3D& quad = seated_visual(*world, "韩暮");
  EXPECT_EQ(quad.texture, "assets/study_visual/characters/han_mu_front.png");
  EXPECT_EQ(quad.region, glm::vec4(214, 112, 654, 1329));
  EXPECT_FLOAT_EQ(quad.look.pixel_size, game::StudyVisual::HAN_FRONT_PIXEL_SIZE);
}

TEST_F(WorldTest, HiddenZhengQiHasNoSpeechBoundsAndWholeBoundsStopAtTheTable) {
  world->build("S00", {}, "P01");
  // The build leaves 郑绮 hidden. Entering her by hand gets the call past the lookup by name, so the
  // empty result comes from her being hidden and not from her being unknown.
  world->actors["郑绮"] = world->study_visual->actors.at("郑绮");  // hidden, but asked for
  EXPECT_TRUE(world->speech_bounds("郑绮").empty());
  const auto whole = world->speech_bounds("韩暮", true);
  ASSERT_EQ(whole.size(), 4u);
  EXPECT_NEAR(whole[1].y, 0.83f, 1e-3);  // bottom-left raised to the table top
  EXPECT_GT(whole[0].y, whole[1].y);
  const auto head = world->speech_bounds("韩暮");
  ASSERT_EQ(head.size(), 4u);
  EXPECT_NEAR(head[0].y, whole[0].y, 1e-4);  // same top
  // The head bounds share the top edge of the whole figure but end higher up, so only their lower
  // edge differs.
  EXPECT_GT(head[1].y, whole[1].y);
}

// The topmost painted pixel of a figure quad (alpha at least one half, inside its region).
glm::vec2 painted_top_pixel(const Sprite3D& quad) {
  // `resource_image` has already reported an unreadable file as a failure, so the early return
  // only avoids indexing an empty buffer.
  const Image image = resource_image(quad.texture);
  if (image.width == 0) return {0, 0};
  // The region is x, y, width and height, so `r.z` and `r.w` are sizes and not the far corner.
  const glm::ivec4 r(quad.region);
  // Rows run from the top down, and the first with a painted pixel decides. The result is midway
  // between its outermost painted pixels: 100 and 103 give x = 101.5. It is in coordinates of the
  // whole image, not of the region, as `figure_pixel_world` expects.
  for (int y = r.y; y < r.y + r.w; ++y) {
    int first = -1, last = -1;
    for (int x = r.x; x < r.x + r.z; ++x)
      if (image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3] >= 128) last = x, first = first < 0 ? x : first;
    if (first >= 0) return {(first + last) * 0.5f, static_cast<float>(y)};
  }
  ADD_FAILURE() << quad.texture << " has no painted pixel in its region";
  return {0, 0};
}

// A friend together with the flags and story step for which the study shows them standing.
struct StandingCase {
  const char* who;
  game::VisualFlags flags;
  const char* step;
};

// A friend who stands up in the study is drawn at life size, feet on the floor; only the seated
// figures across the table are enlarged.
TEST_F(WorldTest, StandingFriendsInTheStudyAreLifeSize) {
  if (!world->character_data["present"]["韩暮"].contains("standing")) GTEST_SKIP() << "no standing figure generated";
  const StandingCase cases[] = {{"韩暮", {{"mu_beside", true}}, "P05A"},
                                {"郑绮", {{"zheng_arrived", true}, {"zheng_standing", true}}, "P05B"}};
  for (const StandingCase& c : cases) {
    world->build("S00", c.flags, c.step);
    Sprite3D& quad = seated_visual(*world, c.who);
    EXPECT_NEAR(figure_pixel_world(quad, source_contact(quad)).y, 0.0f, 1e-4) << c.who;
    // With the feet just checked to be at y = 0, the world height of the topmost painted pixel is
    // the figure's height in metres.
    const float height = figure_pixel_world(quad, painted_top_pixel(quad)).y;
    EXPECT_GE(height, 1.55f) << c.who;
    EXPECT_LE(height, 1.9f) << c.who << " stands taller than a person";
  }
}

// Turned towards 韩暮 standing beside the seat, the player sees his face at the height the view
// keeps, and by looking a little up or down the whole person from hair to knees at once.
TEST_F(WorldTest, AFriendStandingBesideThePlayerShowsHisFaceWhenTurnedTo) {
  if (!world->character_data["present"]["韩暮"].contains("standing")) GTEST_SKIP() << "no standing figure generated";
  world->build("S00", flags({"mu_beside"}), "P05A");
  Sprite3D& quad = seated_visual(*world, "韩暮");
  // Image y grows downwards, so the face is found by adding pixels to this one: at 0.0025 m a
  // pixel, 11 cm would be 44 pixels.
  const glm::vec2 top_pixel = painted_top_pixel(quad);
  const glm::vec3 top = figure_pixel_world(quad, top_pixel);
  // The eyes sit about 11 cm under the crown; the knees at seat height.
  const glm::vec3 face = figure_pixel_world(quad, top_pixel + glm::vec2(0, 0.11f / quad.look.pixel_size));
  const glm::vec3 knees(face.x, 0.5f, face.z);
  const glm::vec3 to = face - game::StudyVisual::EYE;
  // A camera at yaw 0 looks along -z, hence the two minus signs. A target straight towards -x
  // gives atan2(1, 0) = 90 degrees, which is held at 70, so the face may have to be seen off
  // centre.
  const float yaw = std::clamp(glm::degrees(std::atan2(-to.x, -to.z)), -70.0f, 70.0f);  // the look's limits
  Camera3D& camera = camera_for("S00");
  // The camera is captured by reference, so each call answers for the rotation set last. Points
  // behind it are ruled out first, because projecting them can give a pixel that looks valid.
  const auto in_view = [&](glm::vec3 p) {
    if (camera.is_position_behind(p)) return false;
    const glm::vec2 px = camera.unproject_position(p);
    return px.x >= 0 && px.y >= 0 && px.x < camera.viewport_size.x && px.y < camera.viewport_size.y;
  };
  camera.set_rotation_degrees({-14.5f, yaw, 0});  // turned with the keys, the pitch as it was
  EXPECT_TRUE(in_view(face)) << "face at height " << face.y;
  bool whole = false;
  // Tries 73 pitches one degree apart and stops at the first that fits. Crown and knees must be
  // visible in the same look; one look for each would not do.
  for (float pitch = -48.0f; pitch <= 24.0f && !whole; pitch += 1.0f) {
    camera.set_rotation_degrees({pitch, yaw, 0});
    whole = in_view(top) && in_view(knees);
  }
  EXPECT_TRUE(whole) << "no look within the limits shows him from " << top.y << " m down to the knees";
}

// A memory scene with one seat marker and an eye, standing in for an authored scene.
class PaintedFigures : public WorldTest {
 protected:
  // The entry is matched to the marker by the `actor_id` metadata, since the node's own name is
  // `SuQing`. The marker is turned 20 degrees, which differs from the direction to the eye, so a
  // figure that merely copied the marker's rotation would fail the facing checks.
  void build_with_marker(glm::vec3 marker_at) {
    use_generic_rooms();
    world->build("S06", {}, "P07");
    auto scene = std::make_unique<Node3D>("S06");
    auto* anchors = scene->add<Node3D>("Anchors");
    anchors->add<Node3D>("Eye")->set_position({0.4f, 1.5f, 2.5f});
    auto* marker = anchors->add<Node3D>("Actors")->add<Node3D>("SuQing");
    marker->set_meta("actor_id", "苏晴");
    marker->set_meta("pose", "seated");
    marker->set_position(marker_at);
    marker->set_rotation_degrees({0, 20, 0});
    // The room takes ownership of the scene, and `memory_scene` only points into it. This has to
    // follow the build, which sets up the room and the actors used here.
    world->memory_scene = static_cast<Node3D*>(world->room->add_child(std::move(scene)));
  }
};

// 苏晴's seated S06 picture with the contact pixel the placement tests aim at the marker.
game::FigureEntry seated_su_qing() {
  game::FigureEntry e;
  e.id = "苏晴";
  e.path = "assets/characters/S06/su-qing-seated.png";
  e.region = {40, 20, 211, 540};
  // The region's centre is x = 40 + 211 / 2 = 145.5, so this pixel is 4.5 pixels to one side.
  // Mirroring the image without mirroring the offset would miss the marker by 9 pixels, or 2.25
  // cm, far beyond the tolerance.
  e.contact_pixel = {150, 380};
  e.pixel_size = 0.0025f;
  return e;
}

TEST_F(PaintedFigures, MirroredFigureContactPixelLandsOnTheMarker) {
  const glm::vec3 at(-0.3f, 0.49f, -0.85f);
  build_with_marker(at);
  // Both passes run in the same world, so the second placement must take over from the first: the
  // quad found by name then has to be the mirrored one.
  for (bool mirrored : {false, true}) {
    game::FigureEntry e = seated_su_qing();
    e.flip_h = mirrored;
    game::place_painted_figures(*world, {e});
    Node3D* su = world->actors.at("苏晴");
    auto* quad = dynamic_cast<Sprite3D*>(su->find_child("CharacterVisual"));
    ASSERT_NE(quad, nullptr);
    const glm::vec3 landed = figure_pixel_world(*quad, e.contact_pixel);
    EXPECT_NEAR(glm::distance(landed, at), 0.0f, 1e-4) << mirrored;
    EXPECT_EQ(quad->look.flip_h, mirrored);
    EXPECT_TRUE(su->meta("static_sprite").as_bool());
    EXPECT_EQ(su->meta("sprite_installation")["pose"].as_string(), "seated");
    // The primitive figure is hidden; the quad faces the eye.
    for (auto& c : su->children()) {
      auto* g = dynamic_cast<Node3D*>(c.get());
      if (c.get() != quad && g) {
        EXPECT_FALSE(g->visible()) << c->name();
      }
    }
    const glm::vec3 to_eye = glm::vec3(0.4f, 1.5f, 2.5f) - at;
    // For this marker the yaw is atan2(0.7, 3.35), about 11.8 degrees.
    EXPECT_NEAR(quad->global_rotation_degrees().y, glm::degrees(std::atan2(to_eye.x, to_eye.z)), 1e-2);
  }
  // Painted figures keep still.
  const glm::vec3 scale = world->actors.at("苏晴")->scale();
  // The scale is read before the animation step, so any swelling or breathing motion would show as
  // a difference.
  world->animate(0.5);
  EXPECT_EQ(world->actors.at("苏晴")->scale(), scale);
}

// A figure whose entry stands it off its anchor lands its contact pixel that far off the
// marker, facing the eye from where it stands.
TEST_F(PaintedFigures, AShiftedFigureStandsOffItsMarker) {
  const glm::vec3 at(-0.3f, 0.49f, -0.85f), shift(0.09f, -0.04f, -0.05f);
  build_with_marker(at);
  game::FigureEntry e = seated_su_qing();
  e.contact_shift = shift;
  game::place_painted_figures(*world, {e});
  auto* quad = dynamic_cast<Sprite3D*>(world->actors.at("苏晴")->find_child("CharacterVisual"));
  ASSERT_NE(quad, nullptr);
  EXPECT_NEAR(glm::distance(figure_pixel_world(*quad, e.contact_pixel), at + shift), 0.0f, 1e-4);
  // The direction starts at the shifted point. That gives about 10.2 degrees instead of the
  // marker's 11.8, so facing the eye from the wrong point is caught.
  const glm::vec3 to_eye = glm::vec3(0.4f, 1.5f, 2.5f) - (at + shift);
  EXPECT_NEAR(quad->global_rotation_degrees().y, glm::degrees(std::atan2(to_eye.x, to_eye.z)), 1e-2);
}

TEST_F(PaintedFigures, EntriesWithoutActorOrMarkerAreSkipped) {
  build_with_marker({0, 0.49f, 0});
  game::FigureEntry e;
  e.id = "韩屿";  // no such actor in S06
  e.path = "x.png";
  e.region = {0, 0, 10, 10};
  e.pixel_size = 0.01f;
  game::place_painted_figures(*world, {e});
  // `count` looks without inserting, so it shows that the skipped entry created no actor. The next
  // check shows that it was not given to 苏晴 instead.
  EXPECT_EQ(world->actors.count("韩屿"), 0u);
  EXPECT_EQ(world->actors.at("苏晴")->find_child("CharacterVisual"), nullptr);
}

// Messages join the caller's location, the key and what was expected, so a bad value can be found
// in its file. A region needs four numbers, a pixel size of zero is refused, and `contact_shift`
// may be left out but must have three numbers when present.
TEST(FigureEntries, BadEntriesNameTheKey) {
  std::string error;
  EXPECT_FALSE(game::parse_figure_entry(nlohmann::json::parse(R"({"path":"a.png","region":[1,2,3],"contact_pixel":[1,2],"pixel_size":0.1})"), "f.json: /x", &error));
  EXPECT_EQ(error, "f.json: /x/region: expected four numbers x, y, width, height");
  EXPECT_FALSE(game::parse_figure_entry(nlohmann::json::parse(R"({"path":"a.png","region":[1,2,3,4],"contact_pixel":[1,2],"pixel_size":0})"), "f.json: /x", &error));
  EXPECT_EQ(error, "f.json: /x/pixel_size: expected a positive number");
  EXPECT_TRUE(game::parse_figure_entry(nlohmann::json::parse(R"({"path":"a.png","region":[1,2,3,4],"contact_pixel":[1,2],"pixel_size":0.1,"flip_h":true})"), "f.json: /x", &error)->flip_h);
  EXPECT_FALSE(game::parse_figure_entry(nlohmann::json::parse(R"({"path":"a.png","region":[1,2,3,4],"contact_pixel":[1,2],"pixel_size":0.1,"contact_shift":[0.1,0]})"), "f.json: /x", &error));
  EXPECT_EQ(error, "f.json: /x/contact_shift: expected three numbers x, y, z");
  EXPECT_EQ(game::parse_figure_entry(nlohmann::json::parse(R"({"path":"a.png","region":[1,2,3,4],"contact_pixel":[1,2],"pixel_size":0.1,"contact_shift":[0.1,0,-0.2]})"), "f.json: /x", &error)->contact_shift,
            glm::vec3(0.1f, 0.0f, -0.2f));
}

}  // namespace
}  // namespace yt::test
