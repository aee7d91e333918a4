// How the history of lines names and styles each kind of line.
#include <gtest/gtest.h>

#include "game/hud/line_history.h"

namespace yt::game {
namespace {

TEST(LineHistoryEntry, NamesEachKindOfLine) {
  struct Row {
    const char* speaker;
    const char* text;
    const char* thought;
    HistoryKind kind;
    const char* name;
    const char* shown;
  };
  const Row rows[] = {
      {"苏晴", "你们先坐。", "", HistoryKind::speech, "苏晴", "你们先坐。"},
      {"唐若衡（心声）", "她在等我开口。", "", HistoryKind::inner, "唐若衡 · 心声", "她在等我开口。"},
      {"韩屿（画外）", "门没锁。", "", HistoryKind::speech, "韩屿 · 画外", "门没锁。"},
      {"演出", "苏晴把牌放下。", "", HistoryKind::stage, "", "苏晴把牌放下。"},
      // A stage direction shown as the player's thought is listed as that thought.
      {"演出", "苏晴把牌放下。", "她把牌放下了。", HistoryKind::inner, "唐若衡 · 心声", "她把牌放下了。"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.speaker) + " " + r.text);
    const HistoryEntry e = history_entry(r.speaker, r.text, r.thought, "v1");
    EXPECT_EQ(e.kind, r.kind);
    EXPECT_EQ(e.name, r.name);
    EXPECT_EQ(e.text, r.shown);
    EXPECT_EQ(e.speaker, r.speaker);
  }
}

}  // namespace
}  // namespace yt::game
