#pragma once
// The history of lines: every line shown since the game started or resumed, in order, as the
// history panel lists it. Pure data; the controller appends, the panel shows.
#include <string>
#include <vector>

namespace yt::game {

enum class HistoryKind { speech, inner, stage };

struct HistoryEntry {
  HistoryKind kind = HistoryKind::speech;
  std::string speaker;   // as the story stores it ("演出" for a stage direction)
  std::string name;      // who speaks, as the panel writes it; empty for a stage direction
  std::string text;
  std::string voice_id;  // the recording to play again; empty for a silent line
  bool operator==(const HistoryEntry&) const = default;
};

// The entry for a line as the story stores it. A stage direction shown as a thought (its
// `thought` text not empty) is the player's inner voice; other stage directions keep their
// own text. An inner voice is named "心声" after the name of whose it is.
HistoryEntry history_entry(const std::string& speaker, const std::string& text, const std::string& thought,
                           const std::string& voice_id);

}  // namespace yt::game
