// Nothing the player is owed gets lost on the way: the lines over an open paper, the eyes shut
// over a memory's quote, the mouth that speaks with the voice, a resumed view, a menu that can
// be seen, and the game the player left behind the start-up menu. Played through the real
// controller with the SDL events a keyboard and mouse send.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/platform/app.h"
#include "engine/scene/camera3d.h"
#include "engine/scene/sprite3d.h"
#include "engine/ui/label.h"
#include "game/audio/dialogue_voice.h"
#include "game/controller/game_controller.h"
#include "game/documents/document_reader.h"
#include "game/hud/comic_bubble.h"
#include "game/hud/widgets.h"
#include "game/verify/game_driver.h"
#include "game/world/world.h"
#include "tests/playthrough/game_fixture.h"

namespace yt::game {
namespace {

class LinesKept : public GameFixture {
 protected:
  void SetUp() override {
    window_ = {1280, 800};  // the size the game opens at, where the whole table is in view
    GameFixture::SetUp();
  }
  // Starts on a stored checkpoint and resumes it with a click on "继续上次进度".
  void resume_at(const nlohmann::json& record) {
    store_checkpoint(record);
    game_ = start();
    ASSERT_TRUE(game_);
    drive_ = std::make_unique<verify::GameDriver>(*app_, *game_);
    drive_->step(2);
    ASSERT_TRUE(game_->is_paused());
    click(*game_->hud().resume_button);
    drive_->step(2);
    ASSERT_FALSE(game_->is_paused());
    ASSERT_EQ(game_->story().step_index(), record["step_index"].get<std::size_t>());
  }
  // Looks for the prop, selects it with a click and confirms it with Space.
  void open_by_hand(const std::string& item) {
    const auto at = look_for(item, [this](int n) { drive_->step(n); });
    ASSERT_TRUE(at) << item << " is nowhere in view";
    click(*at);
    drive_->step(1);
    ASSERT_EQ(game_->pending_selection(), item);
    press(SDL_SCANCODE_SPACE);
    drive_->step(1);
  }
  std::string current_text() const {
    const int i = game_->current_line_index();
    const Lines& lines = game_->current_lines();
    return i >= 0 && i < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(i)].text : std::string();
  }
  Sprite3D* figure_image(const std::string& actor) {
    auto it = game_->world().actors.find(actor);
    if (it == game_->world().actors.end()) return nullptr;
    for (const char* name : {"SeatedVisual", "CharacterVisual"})
      if (auto* s = dynamic_cast<Sprite3D*>(it->second->find_child(name))) return s;
    return nullptr;
  }
  std::string a_friend_speaking_in_the_first_memory();
  std::set<std::string> mouth_frames_while(const std::string& actor, const std::string& voice_id);
  std::unique_ptr<verify::GameDriver> drive_;
};

std::vector<std::string> photo_line_texts(const StoryData& data) {
  std::vector<std::string> out;
  for (const StepRecord& step : data.steps)
    if (step.id == "P02")
      for (const Line& l : step.lines) out.push_back(l.text);
  return out;
}

// --- Space over the group photo ------------------------------------------------------------

enum class PutBack { space_after_the_lines, escape, click_on_put_back };
struct PhotoCase {
  const char* name;
  PutBack how;
};
class PhotoLines : public LinesKept, public ::testing::WithParamInterface<PhotoCase> {};

TEST_P(PhotoLines, SpaceReadsEveryLineAndOnlyThePutBackDropsThem) {
  resume_at(checkpoint_record(1, {"P01"}));
  open_by_hand("photo");
  ASSERT_TRUE(game_->document_shown());
  ASSERT_EQ(game_->active_document_id(), "photo");
  const std::vector<std::string> expected = photo_line_texts(game_->story().data());
  ASSERT_FALSE(expected.empty());
  ASSERT_TRUE(drive_->step_until([&] { return current_text() == expected.front(); }, 60));

  if (GetParam().how == PutBack::space_after_the_lines) {
    std::vector<std::string> shown;
    for (int press_count = 0; press_count < 40 && game_->document_shown() && !game_->current_lines().empty();
         ++press_count) {
      if (shown.empty() || shown.back() != current_text()) shown.push_back(current_text());
      ASSERT_TRUE(drive_->step_until([&] { return !game_->is_busy(); }, 300));
      press(SDL_SCANCODE_SPACE);
      drive_->step(3);
    }
    EXPECT_EQ(shown, expected) << "Space continues the photo's lines one by one";
    EXPECT_TRUE(game_->document_shown()) << "the photo stays open while its lines run";
    EXPECT_EQ(game_->story().current_step_id(), "P02");
    // Now the focus's "放回" takes Space: the photo goes back and the story moves on.
    press(SDL_SCANCODE_SPACE);
    drive_->step(3);
    EXPECT_FALSE(game_->document_shown());
    EXPECT_EQ(game_->story().current_step_id(), "P03");
    return;
  }
  if (GetParam().how == PutBack::escape) {
    press(SDL_SCANCODE_ESCAPE);
  } else {
    ASSERT_TRUE(reader());
    click(*reader()->close_button());
  }
  drive_->step(3);
  EXPECT_FALSE(game_->document_shown()) << "put back at once";
  EXPECT_EQ(game_->story().current_step_id(), "P03") << "closing the photo in its step moves the story on";
  for (const Line& l : game_->current_lines()) EXPECT_NE(l.text, expected[1]) << "the photo's own lines are dropped";
}

INSTANTIATE_TEST_SUITE_P(Table, PhotoLines,
                         ::testing::Values(PhotoCase{"SpaceThroughTheLines", PutBack::space_after_the_lines},
                                           PhotoCase{"EscapePutsItBack", PutBack::escape},
                                           PhotoCase{"ClickOnPutBack", PutBack::click_on_put_back}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- an idle blink at the moment a memory is entered ---------------------------------------

TEST_F(LinesKept, AnIdleBlinkNeverOpensTheEyesOverAMemorysFirstQuote) {
  resume_at(checkpoint_record(0));
  // Wait in the study, without drawing, until an idle blink starts.
  Eyelids& lids = *game_->hud().eyelids;
  int waited = 0;
  while (lids.closure() <= 0.0f && waited++ < 30 * 30) game_->update(1.0 / 30.0);
  ASSERT_GT(lids.closure(), 0.0f) << "no idle blink within 30 s";
  ASSERT_LT(lids.closure(), 0.5f);
  game_->_interact("cup");
  int quote_frames = 0;
  ASSERT_TRUE(drive_->step_until(
      [&] {
        if (game_->hud().memory_caption->visible()) {
          ++quote_frames;
          EXPECT_GE(lids.closure(), 0.999f) << "the eyes opened over the quote, frame " << quote_frames;
        }
        return game_->story().current_scene() == "S01" && !game_->memory_entry_running();
      },
      3000));
  EXPECT_GT(quote_frames, 10) << "the first visit types its quote";
}

// --- the mouth after the pause menu ----------------------------------------------------------

// Resumes at the first step and opens its memory, whose lines run on until a friend speaks a
// voiced line with at least a second to go and the mouth moves on their figure; that friend's
// id.
std::string LinesKept::a_friend_speaking_in_the_first_memory() {
  resume_at(checkpoint_record(0, {"P01"}));
  if (HasFatalFailure()) return {};
  game_->_interact("cup");
  std::string actor;
  auto speaking = [&] {
    DialogueVoice& voice = game_->voice();
    if (!voice.is_playing() || game_->memory_entry_running()) return false;
    const nlohmann::json* r = voice.record(voice.active_id());
    if (!r || r->value("mode", "") != "spoken" || !r->contains("actor") || !r->contains("duration")) return false;
    if ((*r)["duration"].get<double>() - voice.playback_position() < 1.2) return false;
    actor = (*r)["actor"].get<std::string>();
    const Sprite3D* image = figure_image(actor);
    return image != nullptr && image->has_meta("mouth_source_path");
  };
  EXPECT_TRUE(drive_->step_until([&] {
    if (speaking()) return true;
    if (game_->dialogue_shown() && !game_->voice().is_playing() && !game_->is_busy()) game_->_next_line();
    return false;
  }, 3000));
  return actor;
}

// The mouth pictures the friend's figure shows over the next frames while the voice goes on.
std::set<std::string> LinesKept::mouth_frames_while(const std::string& actor, const std::string& voice_id) {
  std::set<std::string> frames;
  for (int i = 0; i < 20 && game_->voice().active_id() == voice_id; ++i) {
    drive_->step(1);
    if (const Sprite3D* image = figure_image(actor)) frames.insert(image->texture);
  }
  return frames;
}

TEST_F(LinesKept, TheMouthSpeaksAgainWhenTheMenuCloses) {
  const std::string actor = a_friend_speaking_in_the_first_memory();
  ASSERT_FALSE(actor.empty());
  const std::string voice_id = game_->voice().active_id();
  click(*game_->hud().menu_button);  // (Esc would leave the memory)
  drive_->step(4);
  ASSERT_TRUE(game_->is_paused());
  press(SDL_SCANCODE_ESCAPE);
  drive_->step(1);
  ASSERT_FALSE(game_->is_paused());
  EXPECT_GE(mouth_frames_while(actor, voice_id).size(), 3u) << actor << "'s mouth stays still while the voice goes on";
}

TEST_F(LinesKept, TheMouthSpeaksOnTheNewFigureWhenTheRoomIsRebuiltMidLine) {
  const std::string actor = a_friend_speaking_in_the_first_memory();
  ASSERT_FALSE(actor.empty());
  const std::string voice_id = game_->voice().active_id();
  // The room is built anew under the voice: every figure is a new node showing its closed mouth.
  game_->world().build(game_->world().scene_id, game_->visual_flag_map(), std::string(game_->story().current_step_id()));
  const Sprite3D* after = figure_image(actor);
  ASSERT_TRUE(after);
  ASSERT_FALSE(after->has_meta("mouth_source_path")) << "the room was not rebuilt";
  ASSERT_EQ(game_->voice().active_id(), voice_id);
  EXPECT_GE(mouth_frames_while(actor, voice_id).size(), 3u) << actor << "'s new figure keeps its mouth shut while the voice goes on";
}

// --- the P11 glance and a resume -----------------------------------------------------------

TEST_F(LinesKept, TheGlanceLeavesAResumedViewAlone) {
  nlohmann::json record = checkpoint_record(11, {"P01", "P04", "P05A", "P05B", "P06", "P07", "P08"});
  record["flags"] = {{"papers_spread", true}, {"mu_beside", false}, {"zheng_arrived", true}, {"meal_finished", true}};
  resume_at(record);
  game_->_interact("phone");
  drive_->step(2);
  game_->_switch_document("call");
  ASSERT_TRUE(drive_->settle()) << drive_->errors().front();
  ASSERT_TRUE(game_->story().response_ready());
  press(SDL_SCANCODE_ESCAPE);  // put the call back: the ending's lines begin
  ASSERT_TRUE(drive_->step_until([&] {
    if (current_text().find("视线从刚才露出") != std::string::npos && game_->is_busy()) return true;
    if (game_->dialogue_shown() && !game_->is_busy()) game_->_next_line();
    return false;
  }, 3000));
  drive_->step(6);  // the glance is turning
  press(SDL_SCANCODE_ESCAPE);
  drive_->step(2);
  ASSERT_TRUE(game_->is_paused());
  click(*game_->hud().resume_button);
  drive_->step(2);
  ASSERT_FALSE(game_->is_paused());
  const glm::vec3 resumed = game_->camera().rotation_degrees();
  drive_->step(60);
  const glm::vec3 later = game_->camera().rotation_degrees();
  EXPECT_NEAR(later.x, resumed.x, 1e-3f) << "the old glance turned the resumed view";
  EXPECT_NEAR(later.y, resumed.y, 1e-3f) << "the old glance turned the resumed view";
}

// --- no menu under shut eyes ---------------------------------------------------------------

enum class MenuAsk { escape_again, menu_button, app_to_background };
struct MenuCase {
  const char* name;
  MenuAsk ask;
  bool during_quote;  // asked while the memory's first quote speaks, else while leaving it
};
class HeldMenu : public LinesKept, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(HeldMenu, OpensOnlyOnceTheEyesAreOpen) {
  const MenuCase& c = GetParam();
  resume_at(checkpoint_record(0, c.during_quote ? std::vector<std::string>{} : std::vector<std::string>{"P01"}));
  game_->_interact("cup");
  if (c.during_quote) {
    ASSERT_TRUE(drive_->step_until([&] { return game_->hud().memory_caption->visible(); }, 600));
  } else {
    ASSERT_TRUE(drive_->step_until([&] { return game_->story().current_scene() == "S01" && !game_->is_busy(); }, 3000));
    press(SDL_SCANCODE_ESCAPE);  // back to the study: the eyes close
    drive_->step(3);
    ASSERT_GT(game_->hud().eyelids->closure(), 0.2f);
  }
  switch (c.ask) {
    case MenuAsk::escape_again: press(SDL_SCANCODE_ESCAPE); break;
    case MenuAsk::menu_button: click(*game_->hud().menu_button); break;
    case MenuAsk::app_to_background: {
      SDL_Event e;
      SDL_zero(e);
      e.type = SDL_APP_WILLENTERBACKGROUND;
      app_->push_event(e);
      break;
    }
  }
  int under_lids = 0;
  ASSERT_TRUE(drive_->step_until([&] {
    if (game_->hud().menu->is_visible_in_tree() && game_->hud().eyelids->closure() > 0.001f) ++under_lids;
    return game_->is_paused() && game_->hud().eyelids->closure() <= 0.001f;
  }, 900)) << "the menu asked for never opened";
  EXPECT_EQ(under_lids, 0) << "frames of the menu under shut eyes";
  EXPECT_TRUE(game_->hud().menu->is_visible_in_tree());
}

INSTANTIATE_TEST_SUITE_P(Table, HeldMenu,
                         ::testing::Values(MenuCase{"EscapeDuringTheReturnBlink", MenuAsk::escape_again, false},
                                           MenuCase{"MenuButtonDuringTheSceneChange", MenuAsk::menu_button, false},
                                           MenuCase{"BackgroundDuringTheQuote", MenuAsk::app_to_background, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- "继续" at start-up and the stored game ----------------------------------------------

enum class FreshPlay { nothing, remark, first_memory };
struct StoredCase {
  const char* name;
  FreshPlay play;
};
class StoredGame : public LinesKept, public ::testing::WithParamInterface<StoredCase> {};

std::string file_text(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_P(StoredGame, ContinueKeepsItUntilThePlayerChooses) {
  store_checkpoint(checkpoint_record(2, {"P01"}));
  const std::string stored = file_text(checkpoint_path());
  game_ = start();
  ASSERT_TRUE(game_);
  drive_ = std::make_unique<verify::GameDriver>(*app_, *game_);
  drive_->step(2);
  ASSERT_TRUE(game_->is_paused());
  Button* go_on = button_with_text(*game_->hud().menu, "继续");
  ASSERT_TRUE(go_on);
  click(*go_on);
  drive_->step(2);
  ASSERT_FALSE(game_->is_paused());
  ASSERT_EQ(game_->story().current_step_id(), "P01");
  switch (GetParam().play) {
    case FreshPlay::nothing: break;
    case FreshPlay::remark: game_->_interact("newspaper"); break;  // "not yet": a spoken remark, then a save
    case FreshPlay::first_memory: game_->_interact("cup"); break;   // its quote marks the intro seen
  }
  ASSERT_TRUE(drive_->settle()) << drive_->errors().front();
  if (GetParam().play == FreshPlay::first_memory) {
    ASSERT_TRUE(game_->story().memory_intro_seen("P01"));
  }
  EXPECT_EQ(file_text(checkpoint_path()), stored) << "the stored game was written over";
  EXPECT_FALSE(game_->hud().resume_button->disabled);

  // Chosen now, the stored game comes back.
  if (game_->story().current_scene() != "S00") {
    press(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(drive_->step_until([&] { return game_->story().current_scene() == "S00" && !game_->is_busy(); }, 600));
  }
  press(SDL_SCANCODE_ESCAPE);
  drive_->step(2);
  ASSERT_TRUE(game_->is_paused());
  click(*game_->hud().resume_button);
  drive_->step(2);
  EXPECT_EQ(game_->story().current_step_id(), "P03");
}

INSTANTIATE_TEST_SUITE_P(Table, StoredGame,
                         ::testing::Values(StoredCase{"MenuOnly", FreshPlay::nothing},
                                           StoredCase{"RemarkSave", FreshPlay::remark},
                                           StoredCase{"FirstMemoryEntry", FreshPlay::first_memory}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- a friend out of view ---------------------------------------------------------------------

TEST_F(LinesKept, AFriendBesideThePlayerSpeaksFromTheWindowEdge) {
  // P05A answered: 韩暮 gets up and sits down beside the player, out of view, and speaks.
  nlohmann::json record = checkpoint_record(4, {"P01", "P04", "P05A"});
  record["evidence"] = {{"P05A", true}};
  record["response_ready"] = true;
  resume_at(record);
  ASSERT_TRUE(game_->hud().response_button->visible());
  press(SDL_SCANCODE_SPACE);
  int shown_for = 0;
  bool beside_line = false;
  ASSERT_TRUE(drive_->step_until([&] {
    const int i = game_->current_line_index();
    const Lines& lines = game_->current_lines();
    beside_line = game_->visual_flag_map().count("mu_beside") && game_->visual_flag_map().at("mu_beside") &&
                  i >= 0 && i < static_cast<int>(lines.size()) && lines[static_cast<size_t>(i)].speaker == "韩暮";
    const ComicBubble& bubble = *game_->hud().dialogue_panel;
    shown_for = beside_line && bubble.is_visible_in_tree() && bubble.modulate.a >= 0.99f ? shown_for + 1 : 0;
    if (shown_for >= 3) return true;
    if (!beside_line && game_->dialogue_shown() && !game_->is_busy() && !game_->stage_line_pending() &&
        !game_->voice().is_playing())
      game_->_next_line();
    return false;
  }, 4000)) << "韩暮's lines beside the player never showed";

  // Measured on the screen: where the friend's face is, what a click there would pick, and
  // what was drawn.
  const glm::vec2 window(static_cast<float>(app_->width()), static_cast<float>(app_->height()));
  const ComicBubble& bubble = *game_->hud().dialogue_panel;
  const Rect2 rect = bubble.global_rect();
  Camera3D& camera = game_->camera();
  camera.viewport_size = glm::vec2(game_->view_size());
  auto face_of = [&](const std::string& actor) {
    glm::vec2 low(1e9f), high(-1e9f);
    bool any = false;
    for (const glm::vec3& p : game_->world().speech_bounds(actor)) {
      if (camera.is_position_behind(p)) return std::optional<Rect2>();
      const glm::vec2 at = camera.unproject_position(p) * window / camera.viewport_size;
      low = glm::min(low, at);
      high = glm::max(high, at);
      any = true;
    }
    return any ? std::optional<Rect2>(Rect2(low, high - low)) : std::nullopt;
  };
  const auto mu = face_of("韩暮");
  EXPECT_TRUE(!mu || !Rect2({0, 0}, window).has_point(mu->center())) << "韩暮 is in view after all";
  EXPECT_TRUE(Rect2({0, 0}, window).encloses(rect));
  EXPECT_EQ(game_->hud().speaker_label->text(), "韩暮");
  EXPECT_TRUE(game_->hud().speaker_label->is_visible_in_tree()) << "the edge bubble names its speaker";
  const glm::vec2 tip = rect.position + bubble.pointer;
  EXPECT_TRUE(bubble.pointer_visible);
  EXPECT_FALSE(rect.has_point(tip));
  EXPECT_LE(std::min({tip.x, window.x - tip.x, tip.y, window.y - tip.y}), 8.0f) << "the tail points out of the window";
  for (const auto& [actor, node] : game_->world().actors)
    if (const auto face = face_of(actor)) {
      EXPECT_FALSE(face->intersects(rect)) << "covers " << actor << "'s face";
    }
  for (float y = rect.top() + 2; y < rect.bottom(); y += 6)
    for (float x = rect.left() + 2; x < rect.right(); x += 6)
      EXPECT_EQ(game_->_pick_object({x, y}), "") << "covers a pickable prop at " << x << "," << y;
  // The balloon is drawn: its paper fill fills much of the rectangle.
  EXPECT_GT(paper_share(next_frame_pixels(), rect), 1.0 / 3.0) << "the edge bubble is not drawn";
}

}  // namespace
}  // namespace yt::game
