/*
 * Turns a stored speaker tag and its texts into a history entry by searching the tag for marks.
 * Stage directions are settled first and return early, so `thought` has no effect for other
 * speakers.
 */
#include "game/hud/line_history.h"

namespace yt::game {

namespace {
// "唐若衡（心声）" -> "唐若衡"; a speaker without a mark stays as it is.
std::string bare_name(const std::string& speaker) { return speaker.substr(0, speaker.find("（")); }
}  // namespace

HistoryEntry history_entry(const std::string& speaker, const std::string& text, const std::string& thought,
                           const std::string& voice_id) {
  HistoryEntry e;
  e.voice_id = voice_id;
  e.speaker = speaker;
  if (speaker == "演出") {
    if (!thought.empty()) {
      e.kind = HistoryKind::inner;
      e.name = "唐若衡 · 心声";
      e.text = thought;
    } else {
      e.kind = HistoryKind::stage;
      e.text = text;
    }
    return e;
  }
  e.text = text;
  // Tested before the off-screen mark, so a tag with both counts as inner; an off-screen line
  // keeps the default kind, speech.
  if (speaker.find("心声") != std::string::npos) {
    e.kind = HistoryKind::inner;
    e.name = bare_name(speaker) + " · 心声";
  } else if (speaker.find("画外") != std::string::npos) {
    e.name = bare_name(speaker) + " · 画外";
  } else {
    e.name = speaker;
  }
  return e;
}

}  // namespace yt::game
