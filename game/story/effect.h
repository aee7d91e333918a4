#pragma once
// Effect: what a story-state operation asks the controller to play. One plain record; `kind`
// says which of the fields are meaningful.
#include <string>
#include <string_view>

#include "game/story/story_data.h"

namespace yt::game {

enum class EffectKind {
  none,      // nothing follows (closing a document that finishes nothing)
  feedback,  // text: a remark spoken as the player's inner voice; every refusal
  memory,    // scene, title, lines: enter a memory
  document,  // document, title, body: show a document
  phone,     // show the phone's home page
  advance,   // finished_step, next_step: the story moved on one step
  ending,    // finished_step (P11), next_step (empty): the story has ended
  return_,   // scene: the scene that is current after leaving a memory
};

// "none", "feedback", "memory", "document", "phone", "advance", "ending", "return".
std::string_view effect_kind_name(EffectKind kind);

struct Effect {
  EffectKind kind = EffectKind::none;

  std::string text;      // feedback
  std::string scene;     // memory: the scene entered; return: the scene now current
  std::string title;     // memory, document
  Lines lines;           // memory
  std::string document;  // document: the document id (the Effect's `id` is the same)
  std::string body;      // document
  // advance, ending. Own copies: the controller may change them freely.
  StepRecord finished_step;
  StepRecord next_step;

  const std::string& id() const { return document; }

  static Effect nothing() { return {}; }
  static Effect remark(std::string text) {
    Effect e;
    e.kind = EffectKind::feedback;
    e.text = std::move(text);
    return e;
  }
};

}  // namespace yt::game
