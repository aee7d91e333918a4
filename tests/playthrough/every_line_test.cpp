// The whole story played with the keyboard and the mouse only, from the opening to the thank-you
// card: every spoken and inner line the story data leads the player through must reach the
// screen, in a bubble or a caption, fully opaque, inside the window, for at least 10 frames.
// Silent stage directions are not shown by design, and the ending leaves out what follows the
// last accusation. The test reads the game's state to choose its next press or click, as a
// player reads the screen; every action is an SDL event.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/resources.h"
#include "engine/ui/label.h"
#include "game/controller/game_controller.h"
#include "game/documents/document_reader.h"
#include "game/documents/phone_evidence.h"
#include "game/hud/widgets.h"
#include "game/verify/game_driver.h"
#include "tests/playthrough/game_fixture.h"

namespace yt::game {
namespace {

// A line of the story data and the text of it that reaches the screen.
struct SeenLine {
  std::string speaker;  // "quote" for a first-visit or opening quote, seen by its text alone
  std::string source;   // the line's text in the story data
  std::string display;  // what the player reads: the text, or a stage direction's thought
  int frames = 0;       // frames it was on screen
  int first_frame = 0;  // when the game put it up
};

nlohmann::json read_json(const std::string& relative) {
  std::string text;
  EXPECT_TRUE(ResourceRoots::standard().read_text(relative, &text)) << relative;
  return nlohmann::json::parse(text, nullptr, false);
}

// The lines the story data leads a player through who opens every step's object, reads the
// practice record and the watch inside the practice memory, answers every step and reaches
// the end, in order, as they reach the screen.
std::vector<SeenLine> expected_lines() {
  const nlohmann::json story = read_json("data/story.json");
  const nlohmann::json stage = read_json("assets/stage_monologue_v2/stage-monologues.json")["by_source_text"];
  std::vector<SeenLine> out;
  auto add = [&](const nlohmann::json& lines) {
    if (!lines.is_array()) return;
    for (const auto& l : lines) {
      const std::string speaker = l[0], text = l[1];
      if (speaker != "演出") {
        out.push_back({speaker, text, text});
      } else if (stage.contains(text) && stage[text].value("presentation", "") == "thought") {
        out.push_back({speaker, text, stage[text].value("natural_first_person_text", "")});
      }
    }
  };
  // The opening types its second line as the quote on closed eyes, then plays the others.
  nlohmann::json opening = story["opening"];
  if (opening.size() >= 2) std::swap(opening[0], opening[1]);
  add(opening);
  for (const auto& step : story["steps"]) {
    const std::string id = step["id"];
    if (id == "P11") {
      // The call's lines, then the ending up to the last accusation and the cut to black
      // (whose own accusation becomes the title card).
      add(step["read_lines"]);
      nlohmann::json lead = nlohmann::json::array();
      bool accused = false;
      for (const auto& l : step["lines"]) {
        accused = accused || (l[0] == "唐若衡" && std::string(l[1]).find("你们谁都没说实话") != std::string::npos);
        if (!accused || (l[0] == "演出" && std::string(l[1]).find("画面切黑") != std::string::npos)) lead.push_back(l);
      }
      add(lead);
      break;
    }
    add(step.value("lines", nlohmann::json::array()));
    if (id == "P05A") add(story["watch"]["lines"]);
    add(step.value("read_lines", nlohmann::json::array()));
    add(step.value("before_response", nlohmann::json::array()));
    if (step.contains("response")) out.push_back({"唐若衡", step["response"], step["response"]});
    add(step.value("after", nlohmann::json::array()));
  }
  return out;
}

class EveryLine : public GameFixture {
 protected:
  void SetUp() override {
    window_ = {1280, 800};
    fixed_dt_ = 1.0 / 15.0;  // the waits for voices and blinks in half the frames
    GameFixture::SetUp();
  }

  // Whether a text widget shows its text to the player this frame: in the tree, opaque and
  // inside the window.
  bool on_screen(const Control& c) const {
    const Rect2 window({0.0f, 0.0f}, glm::vec2(static_cast<float>(app_->width()), static_cast<float>(app_->height())));
    float alpha = 1.0f;
    for (const Control* p = &c; p; p = p->parent_control()) alpha *= p->modulate.a * p->self_modulate.a;
    return c.is_visible_in_tree() && alpha >= 0.99f && window.encloses(c.global_rect());
  }
  // The text that reaches the player now through the bubble, the inner caption or a quote
  // caption, or empty.
  std::string shown_text() const {
    const Hud& h = game_->hud();
    const bool open_eyes = h.eyelids->closure() <= 0.5f && h.curtain->color.a * h.curtain->modulate.a < 0.01f;
    if (on_screen(*h.memory_caption) && h.memory_caption->visible_characters != 0) return h.memory_caption->text();
    if (on_screen(*h.opening_label) && h.opening_label->visible_characters != 0) return h.opening_label->text();
    if (!open_eyes) return {};
    if (on_screen(*h.dialogue_panel) && h.speech_label->visible_characters != 0) return h.speech_label->text();
    if (on_screen(*h.inner_caption) && h.inner_caption->showing() && h.inner_caption->label()->visible_characters != 0)
      return h.inner_caption->label()->text();
    return {};
  }

};

TEST_F(EveryLine, TheWholeStoryByKeyboardAndMouseShowsEveryLine) {
  const std::vector<SeenLine> expected = expected_lines();
  ASSERT_GT(expected.size(), 100u);

  game_ = start();
  ASSERT_TRUE(game_);
  verify::GameDriver drive(*app_, *game_);
  std::vector<SeenLine> seen;  // every line the game put up, in order, with its frames on screen
  std::string last_key;
  int quiet = 0, since_input = 0;
  bool watch_done = false, record_done = false;
  std::string opened_step;  // the step and object last opened
  std::map<std::string, std::string> thoughts;
  for (const SeenLine& e : expected) thoughts[e.source] = e.display;

  auto act = [&](auto&& fn) {
    fn();
    since_input = 0;
  };
  // About 3 300 frames from the opening to the thank-you; far more means the player is stuck.
  for (int frame = 0; frame < 8000; ++frame) {
    drive.step(1);
    ++since_input;
    // The line the game has up: a quote on closed eyes, or the line of the running sequence.
    const Lines& lines = game_->current_lines();
    const int index = game_->current_line_index();
    std::string speaker, source;
    if (game_->hud().memory_caption->visible() || game_->opening_running()) {
      speaker = "quote";
      source = game_->opening_running() ? game_->hud().opening_label->text() : game_->hud().memory_caption->text();
    } else if (index >= 0 && index < static_cast<int>(lines.size())) {
      speaker = lines[static_cast<size_t>(index)].speaker;
      source = lines[static_cast<size_t>(index)].text;
    }
    // A new line, or the same text on a new turn of the sequencer, is a new entry.
    const std::string key = speaker + "|" + source + "|" + std::to_string(index) + "|" + std::to_string(lines.size());
    if (!source.empty() && key != last_key) {
      auto thought = thoughts.find(source);
      seen.push_back({speaker, source, speaker == "演出" && thought != thoughts.end() ? thought->second : source, 0, frame});
    }
    last_key = source.empty() ? std::string() : key;
    const std::string shown = shown_text();
    // A voiced line shows a sentence at a time: any part of the line counts.
    if (!shown.empty() && !seen.empty() && !source.empty() && seen.back().display.find(shown) != std::string::npos)
      ++seen.back().frames;
    if (game_->hud().ending_label->visible() && game_->hud().ending_label->text() == "感谢游玩") break;
    if (since_input < 3) continue;

    // The player: continue a line once it has been read, else do what the step asks.
    const bool line_up = !seen.empty() && !source.empty() && speaker != "quote";
    // A line that never shows is passed by after a while, so the run goes on and names it.
    const bool read = seen.back().frames >= 10 || frame - seen.back().first_frame > 300;
    if (line_up && read && !game_->is_busy() && !game_->stage_line_pending()) {
      act([&] { press(SDL_SCANCODE_SPACE); });
      continue;
    }
    if (!drive.idle() || game_->story().ended()) {
      quiet = 0;
      continue;
    }
    if (++quiet < 3) continue;
    quiet = 0;
    StoryState& story = game_->story();
    const std::string step(story.current_step_id());
    const std::string scene(story.current_scene());
    const std::string target = story.current_step().target;
    if (game_->document_shown()) {
      ASSERT_TRUE(reader());
      if (game_->active_document_id().empty()) {
        auto card = reader()->phone()->home_cards().find(target);
        ASSERT_NE(card, reader()->phone()->home_cards().end()) << "no home card for " << target;
        act([&] { click(*card->second); });
      } else {
        act([&] { press(SDL_SCANCODE_ESCAPE); });
      }
      continue;
    }
    std::string item;
    if (scene == "S02" && step == "P05A" && !record_done) {
      item = "paper";
      record_done = true;
    } else if (scene == "S02" && step == "P05A" && !watch_done) {
      item = "watch";
      watch_done = true;
    } else if (scene != "S00") {
      act([&] { press(SDL_SCANCODE_ESCAPE); });
      continue;
    } else if (game_->hud().response_button->visible()) {
      act([&] { press(SDL_SCANCODE_SPACE); });
      continue;
    } else {
      item = target == "chat" || target == "call" ? "phone" : target;
      if (opened_step == step + item && story.response_ready()) {
        ADD_FAILURE() << "step " << step << " is ready but offers no answer";
        break;
      }
      opened_step = step + item;
    }
    const auto at = look_for(item, [&](int n) { drive.step(n); });
    ASSERT_TRUE(at) << item << " is nowhere in view at " << step << " in " << scene;
    click(*at);
    drive.step(2);
    // Confirmed only once the click picked it (a view still gliding may have moved it).
    if (game_->pending_selection() == item) act([&] { press(SDL_SCANCODE_SPACE); });
  }
  // Where the frames went, for a run that stops short.
  if (game_->hud().ending_label->text() != "感谢游玩") {
    std::vector<std::pair<int, size_t>> spans;
    for (size_t i = 0; i + 1 < seen.size(); ++i) spans.push_back({seen[i + 1].first_frame - seen[i].first_frame, i});
    std::sort(spans.rbegin(), spans.rend());
    for (size_t k = 0; k < std::min<size_t>(8, spans.size()); ++k)
      std::printf("  %d frames on %s：%s\n", spans[k].first, seen[spans[k].second].speaker.c_str(),
                  seen[spans[k].second].source.c_str());
  }
  ASSERT_EQ(game_->hud().ending_label->text(), "感谢游玩")
      << "the story did not reach its end: stopped at " << game_->story().current_step_id() << " in "
      << game_->story().current_scene() << " after " << (seen.empty() ? std::string("nothing") : seen.back().source);

  // Every expected line, in order, among the lines the game put up, each long enough on screen.
  size_t at = 0;
  int missing = 0;
  for (const SeenLine& e : expected) {
    size_t found = at;
    while (found < seen.size() &&
           !(seen[found].source == e.source && (seen[found].speaker == e.speaker || seen[found].speaker == "quote")))
      ++found;
    if (found == seen.size()) {
      ADD_FAILURE() << "never put up: " << e.speaker << "：" << e.source;
      ++missing;
      continue;
    }
    EXPECT_GE(seen[found].frames, 10) << e.speaker << "：" << e.display << " was on screen for " << seen[found].frames
                                      << " frames";
    at = found + 1;
  }
  EXPECT_EQ(missing, 0);
  std::printf("every line: %zu lines expected, %zu put up, %d frames\n", expected.size(), seen.size(), drive.frames_run());
}

}  // namespace
}  // namespace yt::game
