/*
 * Checks the story JSON and the data that goes with it (item ids, stage monologues, ending
 * caption, guidance lines, fixed utterances) against what the game expects of them, and returns
 * each mismatch as a readable sentence in a Problems list. story_lines flattens the opening, the
 * steps and the watch memory into PlacedLine records, and most checks then pick one sequence out
 * of that list by a name such as "P04.lines". The member and text_member helpers turn an absent or
 * mistyped value into null or empty text, so a check can report a gap and carry on. No check needs
 * another to have run first; the one thing they share is the constant trigger table, built on
 * first use.
 */
#include "tests/content/content_checks.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>

namespace yt::content {

namespace {

// Speaker name of a stage direction. It is compared whole, so a variant such as 演出 with a suffix
// counts as an unknown speaker.
constexpr std::string_view kStage = "演出";
// Bare name of the player. The inner voice is the same name followed by （心声）, which actor_of
// strips again.
constexpr std::string_view kPlayer = "唐若衡";
// The four who may have npc_lines and appear in scene_candidates; the player is kept out, so
// is_friend is false for him.
constexpr std::array<std::string_view, 4> kFriends = {"韩暮", "韩屿", "苏晴", "郑绮"};
// Left to right on the group photo; the introductions follow this order.
constexpr std::array<std::string_view, 5> kPhotoOrder = {"唐若衡", "韩暮", "韩屿", "郑绮", "苏晴"};
// Position counts as well as spelling: because P05A and P05B are separate entries, P11 stands at
// index 11, which is the number in its recording name story_steps_11_lines_6.
constexpr std::array<std::string_view, 12> kStepIds = {"P01", "P02", "P03", "P04", "P05A", "P05B",
                                                       "P06", "P07", "P08", "P09", "P10", "P11"};
// Steps that open a memory. The other five (P02, P03, P09, P10, P11) open a document instead, and
// check_story_shape lists their targets in its linked map.
constexpr std::array<std::string_view, 7> kMemorySteps = {"P01", "P04", "P05A", "P05B", "P06", "P07", "P08"};
// Each id here must have a title and a body under "documents"; check_documents then reads the
// bodies by these same ids.
constexpr std::array<std::string_view, 6> kDocumentIds = {"photo", "newspaper", "case", "medical", "chat", "call"};
// The step fields that hold arrays of Lines. "response" is left out because it is plain text, and
// its type is checked with the other text keys.
constexpr std::array<std::string_view, 4> kLineFields = {"lines", "before_response", "after", "read_lines"};
// The fourth chat message must equal this text exactly, while the case file only has to contain it
// in a paragraph that also carries a status.
constexpr std::string_view kRouteMessage = "去客运码头顺着大路走，别走下坡那条。到了回我一下。";
// Compared together with the prefix 状态： as the whole remainder of the paragraph, so nothing may be
// written after it there.
constexpr std::string_view kRouteFailure = "发送失败（未送达）";
// Found as a part of the final Line, so that Line may say more. It contains 实话, a word
// check_story_texts forbids in the other Lines.
constexpr std::string_view kAccusation = "你们谁都没说实话";
// Six characters, which fixes the number of cues in the ending caption at six.
constexpr std::string_view kEndingTitle = "谁都没说实话";
// Must keep the same order as kPhotoOrder: this text is looked for in the photo document, and
// kPhotoOrder rules the introductions in P02.
constexpr std::string_view kPhotoNames = "从左至右：唐若衡、韩暮、韩屿、郑绮、苏晴";

// The item ids that pickable props carry; the story state compares selections with them.
constexpr std::array<std::string_view, 17> kItemIds = {
    "cards", "paper",  "phone",           "photo",         "cup",              "newspaper",
    "case",  "medical", "bill",           "controller",    "controller_other", "controller_mu",
    "controller_zheng", "wallet",         "keys",          "headphones",       "watch"};

// The game's own refusal remarks, spoken as the player's inner voice.
constexpr std::array<std::string_view, 15> kFeedbackTexts = {
    "故事已结束。",
    "可以先回到发起这段回忆的地方。",
    "自己的手机，还放在桌边。",
    "苏晴以前放在我这儿的耳机，一直留着。",
    "以前陪韩屿练猜牌时记的结果。",
    "郑绮的钥匙放在盘里。",
    "桌边放着钥匙盘。",
    "这个物件暂时没有勾起与当前话题有关的回忆。",
    "先回到书房，再查看资料。",
    "有点记不清了。",
    "现在还没想到要查这份资料。",
    "这里没有这份资料。",
    "这份资料当前没有打开。",
    "已经在书房里了。",
    "先回到书房，查看相关见闻后再继续。"};

// The words a line may use for each step's object. A step's last `after` line (and the
// opening's last line, for P01) must use one, so that a player who hears a sequence out is
// pointed at what to pick up next.
const std::map<std::string, std::vector<std::string_view>, std::less<>> kObjectNames = {
    {"cup", {"杯子"}},        {"photo", {"合照", "照片"}},          {"newspaper", {"报纸"}},
    {"cards", {"牌"}},        {"paper", {"纸", "练习记录"}},        {"controller", {"手柄"}},
    {"wallet", {"钱包"}},     {"bill", {"账单"}},                   {"chat", {"截图", "手机"}},
    {"case", {"档案"}},       {"call", {"截图", "通话", "手机"}}};

// Where in the study things lie, by the words a thought may use for the place, with the item
// and document ids found there. The phone holds the chat and the call.
const std::vector<std::pair<std::string_view, std::set<std::string, std::less<>>>> kStudyPlaces = {
    {"桌", {"cup", "newspaper", "cards", "paper", "controller", "wallet", "bill", "case", "chat", "call", "keys", "phone"}},
    {"书架", {"photo"}},
    {"柜", {"medical", "headphones"}},
    {"手机", {"chat", "call", "phone"}},
    {"墙", {}},
    {"窗", {}},
    {"地上", {}}};

// An empty part is found in any text, so callers that need real content test for emptiness as
// well.
bool has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }
// Compares bytes. A text shorter than the prefix is cut to its own length by substr and so
// compares unequal.
bool starts(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Returns a pointer into j, valid only while j lives unchanged. Null means that j is not an object
// or lacks the key; a key that holds JSON null still gives a pointer.
const Json* member(const Json& j, std::string_view key) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(std::string(key));
  return it == j.end() ? nullptr : &*it;
}
// Absent, not a string and empty all come back as empty text. Callers that must tell a wrong type
// from a gap look at member themselves.
std::string text_of(const Json* j) { return j && j->is_string() ? j->get<std::string>() : std::string(); }
std::string text_member(const Json& j, std::string_view key) { return text_of(member(j, key)); }

bool is_friend(std::string_view name) {
  return std::find(kFriends.begin(), kFriends.end(), name) != kFriends.end();
}
bool is_actor(std::string_view name) { return name == kPlayer || is_friend(name); }

// Cuts the speaker at the first full-width parenthesis: 唐若衡（心声） gives 唐若衡. Without one, find
// returns npos and the whole name is kept; a speaker that begins with （ gives an empty actor.
std::string actor_of(std::string_view speaker) {
  const size_t paren = speaker.find("（");
  return std::string(speaker.substr(0, paren));
}
// Looks for 心声 anywhere in the name, so 韩暮（心声） is inner too; check_speakers is what rejects it.
bool is_inner(std::string_view speaker) { return has(speaker, "心声"); }
bool is_stage(std::string_view speaker) { return speaker == kStage; }

std::string marked(std::string_view text) { return "«" + std::string(text) + "»"; }

// Splits on exactly two newlines. The result always has at least one element, since an empty body
// gives one empty paragraph, and a third newline in a row stays at the head of the next paragraph.
std::vector<std::string> split_paragraphs(std::string_view body) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t at = body.find("\n\n", start);
    out.emplace_back(body.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    // Steps over both newline bytes, so that neither ends up in the next paragraph.
    start = at + 2;
  }
  return out;
}

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> out;
  size_t start = 0;
  // The comparison allows start to equal the size, so a text that ends in a newline yields a last
  // empty line: "a\n" gives "a" and "".
  while (start <= text.size()) {
    const size_t at = text.find('\n', start);
    out.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return out;
}

// The texts between “ and ”, in order, as the phone's chat page reads them.
std::vector<std::string> quoted_runs(std::string_view body) {
  std::vector<std::string> runs;
  constexpr std::string_view open = "“", close = "”";
  size_t at = 0;
  while ((at = body.find(open, at)) != std::string_view::npos) {
    const size_t from = at + open.size();
    const size_t to = body.find(close, from);
    // An opening mark that is never closed ends the scan; the runs found before it are kept.
    if (to == std::string_view::npos) break;
    // An empty pair “” is passed over and takes no number, so later messages move up by one in the
    // result.
    if (to > from) runs.emplace_back(body.substr(from, to - from));
    // Continues behind the closing mark, so an opening mark inside a run is part of that run and
    // starts no new one.
    at = to + close.size();
  }
  return runs;
}

// Copies the Lines of one sequence in their story order. An unknown name gives an empty list,
// which callers read as "nothing there".
std::vector<PlacedLine> sequence_lines(const std::vector<PlacedLine>& all, std::string_view sequence) {
  std::vector<PlacedLine> out;
  for (const auto& l : all)
    if (l.sequence() == sequence) out.push_back(l);
  return out;
}

// Returns the first step with this id as a pointer into story, or null when "steps" is no array or
// no step has the id.
const Json* step_record(const Json& story, std::string_view id) {
  const Json* steps = member(story, "steps");
  if (!steps || !steps->is_array()) return nullptr;
  for (const auto& s : *steps)
    if (text_member(s, "id") == id) return &s;
  return nullptr;
}

// A trigger text that the game's staged actions look for, the sequence in which its action
// belongs, and the sequences in which the same text would also fire (so it must not stand
// there a second time).
struct Trigger {
  // Doubles as the lookup key: check_order and trigger_named find an entry by this exact text, so
  // a renamed trigger must be renamed in check_triggers too.
  std::string name;
  std::function<bool(std::string_view)> matches;
  // Written as PlacedLine::sequence builds it, step and field joined by a dot, for example
  // "P05A.after".
  std::string home;
  std::vector<std::string> scope;  // empty: every sequence of the story
  std::string speaker;             // required speaker of the home Line; empty: any
};

// Stores its own copy of the part, so the predicate does not depend on the caller's string_view
// staying alive.
std::function<bool(std::string_view)> containing(std::string_view part) {
  return [p = std::string(part)](std::string_view t) { return has(t, p); };
}
// True when at least one part occurs. It is used where the table accepts two wordings for the same
// staged action.
std::function<bool(std::string_view)> containing_any(std::vector<std::string> parts) {
  return [parts = std::move(parts)](std::string_view t) {
    return std::any_of(parts.begin(), parts.end(), [&](const std::string& p) { return has(t, p); });
  };
}
// Compares the whole text, final 。 included, so adding or dropping one punctuation mark is enough
// to lose the trigger.
std::function<bool(std::string_view)> exactly(std::string_view whole) {
  return [w = std::string(whole)](std::string_view t) { return t == w; };
}
// Needs her name together with one word of arrival. The word 带 is a single character, so a Line
// that names 郑绮 and says 带 in some other sense matches as well.
bool zheng_shown(std::string_view t) {
  return has(t, "郑绮") && (has(t, "钥匙") || has(t, "到场") || has(t, "进来") || has(t, "落座") || has(t, "带"));
}

// The table is built at the first call and never changes afterwards, so pointers and references to
// its entries stay valid for the rest of the run.
const std::vector<Trigger>& triggers() {
  static const std::vector<Trigger> table = [] {
    // The two practice rounds share one scope: the text for 黑桃五 belongs in P05A.lines, and the
    // same text in P05B.lines is reported as a stray.
    const std::vector<std::string> practice = {"P05A.lines", "P05B.lines"};
    std::vector<Trigger> t;
    // Adds a trigger with a limited scope. Unless a speaker is given, the home Line must be a
    // stage direction.
    auto add = [&](std::string name, std::function<bool(std::string_view)> m, std::string home,
                   std::vector<std::string> scope, std::string speaker = std::string(kStage)) {
      // An empty scope would mean the whole story, so it is replaced by the home sequence here,
      // before home is moved into the entry.
      if (scope.empty()) scope = {home};
      t.push_back({std::move(name), std::move(m), std::move(home), std::move(scope), std::move(speaker)});
    };
    // Keeps the scope empty on purpose, which in_scope reads as every sequence; a match in any
    // sequence other than home is then a stray.
    auto everywhere = [&](std::string name, std::function<bool(std::string_view)> m, std::string home) {
      t.push_back({std::move(name), std::move(m), std::move(home), {}, std::string(kStage)});
    };
    add("writing (便笺 + 写下)", [](std::string_view s) { return has(s, "便笺") && has(s, "写下"); }, "P01.lines", {});
    add("dealing shown", containing("苏晴拿出四张二和一张鬼牌"), "P04.lines", {});
    // Matched whole and spoken by 韩屿, so the words may appear inside a longer Line elsewhere in
    // P04.lines without counting as a second trigger.
    add("dealing shuffle", exactly("我来理一下牌。"), "P04.lines", {}, "韩屿");
    add("dealing dealt", containing("五人各取一张"), "P04.lines", {});
    add("flip 黑桃五", containing("翻开的正是黑桃五"), "P05A.lines", practice);
    add("flip 方块七", containing("摊开手里的牌，是方块七"), "P05B.lines", practice);
    add("pen 在纸上记了一次", containing("在纸上记了一次"), "P05A.lines", practice);
    add("pen 低头记结果", containing("低头记结果"), "P05B.lines", practice);
    add("moving (同侧/起身)", containing_any({"同侧", "起身"}), "P05A.after", {});
    add("papers spread (错开)", containing("错开"), "P05A.after", {});
    add("medication reminder", containing("用药提醒"), "P05B.after", {});
    add("doorbell (门铃)", containing("门铃"), "P05B.after", {});
    // Meant to fall on the same Line as the doorbell, which check_triggers tests separately.
    add("郑绮 shown (郑绮 + 钥匙/到场/进来/落座/带)", zheng_shown, "P05B.after", {});
    add("returning (回座/回到自己的座位)", containing_any({"回座", "回到自己的座位"}), "P05B.after", {});
    add("keys in tray (把钥匙放进)", containing("把钥匙放进"), "P05B.after", {});
    add("clearing (收碗/饭后)", containing_any({"收碗", "饭后"}), "P06.after", {});
    add("phone label", exactly("唐若衡安静了一会儿，拿起自己的手机。"), "P06.after", {});
    add("ring-back", containing("唐若衡拨给韩屿。"), "P06.after", {});
    add("hang-up", containing("把手机放回手边"), "P06.after", {});
    // These two act as a switch: check_triggers also follows them through each sequence to see
    // that the pair is turned off again after it was turned on.
    everywhere("pair on (韩暮转向郑绮)", containing("韩暮转向郑绮"), "P08.after");
    everywhere("pair off (两人看向唐若衡/唐若衡转向郑绮)", containing_any({"两人看向唐若衡", "唐若衡转向郑绮"}),
               "P08.after");
    add("folder (将文件夹推回唐若衡这边)", containing("将文件夹推回唐若衡这边"), "P11.lines", {});
    add("notice close-up (通知原截图拉近)", containing("通知原截图拉近"), "P11.lines", {});
    // Hangs on words that 郑绮 says herself, so a stage direction with the same words would be
    // reported for its speaker.
    add("hand on the notice", containing("后面指路那条也写着已送达"), "P11.lines", {}, "郑绮");
    add("glance (视线从刚才露出)", containing("视线从刚才露出"), "P11.lines", {});
    add("accusation", containing(kAccusation), "P11.lines", {}, std::string(kPlayer));
    add("black (画面切黑)", containing("画面切黑"), "P11.lines", {});
    return t;
  }();
  return table;
}

// Null when no entry has the name. check_order passes over such a name, while check_triggers
// dereferences four results directly, so those four names must stand in the table.
const Trigger* trigger_named(std::string_view name) {
  for (const auto& t : triggers())
    if (t.name == name) return &t;
  return nullptr;
}

// Index of the only Line of `sequence` that matches the trigger, or -1.
int home_index(const std::vector<PlacedLine>& all, const Trigger& t) {
  int found = -1;
  for (const auto& l : sequence_lines(all, t.home))
    if (t.matches(l.text)) {
      // A second match makes the position ambiguous, so it counts as not found. With matches at 2
      // and 5 the answer is -1, the same as with none.
      if (found >= 0) return -1;
      found = l.index;
    }
  return found;
}

bool in_scope(const Trigger& t, const PlacedLine& l) {
  // The scope names are compared whole; an opening Line is in scope only through an empty scope or
  // the bare name "opening".
  return t.scope.empty() || std::find(t.scope.begin(), t.scope.end(), l.sequence()) != t.scope.end();
}

// Walks the names in the wanted order and requires each home Line to stand strictly after the one
// before it.
void check_order(const std::vector<PlacedLine>& all, std::string_view sequence,
                 const std::vector<std::string>& names, Problems* problems) {
  int last = -1;
  std::string last_name;
  for (const auto& n : names) {
    const Trigger* t = trigger_named(n);
    if (!t) continue;
    const int at = home_index(all, *t);
    // Ends the whole chain, not just this pair, because later positions cannot be judged without
    // this one; check_triggers has reported the cause already.
    if (at < 0) return;  // already reported as missing or doubled
    // Equal positions are refused too: two triggers of a chain on one Line have no order between
    // them.
    if (at <= last)
      problems->push_back(std::string(sequence) + ": " + n + " (line " + std::to_string(at) +
                          ") must come after " + last_name + " (line " + std::to_string(last) + ")");
    // Moves on even after a problem, so each trigger is compared with its neighbour. For positions
    // 2, 7, 5, 6 the 5 is reported and the 6 passes.
    last = at;
    last_name = n;
  }
}

std::string json_type(const Json& j) { return j.type_name(); }

// A Line is exactly two strings, speaker and text. A third element or a null makes the entry fail,
// and story_lines then leaves it out.
bool is_line(const Json& l) { return l.is_array() && l.size() == 2 && l[0].is_string() && l[1].is_string(); }

void check_line_array(const Json& record, std::string_view field, const std::string& where, Problems* problems) {
  const Json* lines = member(record, field);
  // An absent field is accepted here; the callers that need the field test for it themselves.
  if (!lines) return;
  if (!lines->is_array()) {
    problems->push_back(where + " " + std::string(field) + ": expected an array of Lines, found " + json_type(*lines));
    return;
  }
  // Looks at every entry, so one pass lists all malformed Lines with their position in the array.
  for (size_t i = 0; i < lines->size(); ++i)
    if (!is_line((*lines)[i]))
      problems->push_back(where + " " + std::string(field) + "[" + std::to_string(i) +
                          "]: expected a Line [speaker, text], found " + (*lines)[i].dump());
}

}  // namespace

// The opening has no field and is named just "opening"; the others join both parts, as in
// "P04.lines" or "watch.lines".
std::string PlacedLine::sequence() const { return field.empty() ? step : step + "." + field; }

// Builds the place shown in problem texts, such as P05A after[2] 韩屿 «…». A response gets no index,
// because a step has only one.
std::string PlacedLine::where() const {
  std::string w = step;
  if (!field.empty()) w += " " + field;
  if (field != "response") w += "[" + std::to_string(index) + "]";
  return w + " " + speaker + " " + marked(text);
}

// Counts code points by skipping UTF-8 continuation bytes, whose top bits are 10. 手机 takes six
// bytes and counts as 2. Punctuation counts like any other character, so limits include it.
size_t character_count(std::string_view utf8) {
  size_t n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Flattens the story into one list: the opening, then for each step read_lines, lines,
// before_response, response and after, then the watch memory. The checks read their Lines from
// here, so a new field with Lines has to be added here to be covered.
std::vector<PlacedLine> story_lines(const Json& story) {
  std::vector<PlacedLine> out;
  // Appends one array of Lines. Here step_index is the position of the step in the array, and -1
  // for the opening and the watch, which are not steps.
  auto take = [&](const Json* lines, const std::string& step, const std::string& field, int step_index) {
    if (!lines || !lines->is_array()) return;
    for (size_t i = 0; i < lines->size(); ++i) {
      const Json& l = (*lines)[i];
      // A malformed entry is left out, but the others keep their index in the JSON array. Position
      // in a filtered list and index therefore agree only when nothing before was left out.
      if (!is_line(l)) continue;
      out.push_back({step, field, step_index, static_cast<int>(i), l[0].get<std::string>(), l[1].get<std::string>()});
    }
  };
  take(member(story, "opening"), "opening", "", -1);
  if (const Json* steps = member(story, "steps"); steps && steps->is_array()) {
    for (size_t s = 0; s < steps->size(); ++s) {
      const Json& step = (*steps)[s];
      const std::string id = text_member(step, "id");
      const int si = static_cast<int>(s);
      take(member(step, "read_lines"), id, "read_lines", si);
      take(member(step, "lines"), id, "lines", si);
      take(member(step, "before_response"), id, "before_response", si);
      // The response is plain text in the JSON; it becomes a Line of the player with index 0, so
      // length and word checks treat it like the rest. An empty response adds nothing.
      if (const std::string r = text_member(step, "response"); !r.empty())
        out.push_back({id, "response", si, 0, std::string(kPlayer), r});
      take(member(step, "after"), id, "after", si);
    }
  }
  if (const Json* watch = member(story, "watch")) take(member(*watch, "lines"), "watch", "lines", -1);
  return out;
}

// The false argument turns parse exceptions off. Bad input gives a discarded value, which is not
// an object, so the checks find no members in it.
Json parse_or_report(std::string_view text, std::string_view label, Problems* problems) {
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) problems->push_back(std::string(label) + ": not valid JSON");
  return j;
}

// Tests the structure first of all: key types, step ids and their order, and which fields each
// kind of step must fill or leave empty.
Problems check_story_shape(const Json& story) {
  Problems p;
  if (!story.is_object()) {
    p.push_back("story: expected a JSON object at the top level, found " + json_type(story));
    return p;
  }
  // A map is walked in key order, so problems about top-level keys come out alphabetically, from
  // documents to watch.
  const std::map<std::string, Json::value_t> top = {{"steps", Json::value_t::array},
                                                    {"watch", Json::value_t::object},
                                                    {"documents", Json::value_t::object},
                                                    {"objects", Json::value_t::object},
                                                    {"opening", Json::value_t::array}};
  for (const auto& [key, type] : top) {
    const Json* v = member(story, key);
    if (!v)
      p.push_back("story: missing top-level key \"" + key + "\"");
    else if (v->type() != type)
      p.push_back("story: \"" + key + "\" has the wrong type " + json_type(*v));
  }
  check_line_array(story, "opening", "opening", &p);
  if (const Json* watch = member(story, "watch"); watch && watch->is_object()) {
    if (text_member(*watch, "title").empty()) p.push_back("watch: missing or empty \"title\"");
    // Tested for being empty here because check_line_array accepts an array without entries.
    const Json* lines = member(*watch, "lines");
    if (!lines || !lines->is_array() || lines->empty()) p.push_back("watch: \"lines\" must be a non-empty array");
    check_line_array(*watch, "lines", "watch", &p);
  }
  const Json* steps = member(story, "steps");
  // Everything below reads the steps, and the gap or wrong type has been reported by the loop over
  // the top-level keys.
  if (!steps || !steps->is_array()) return p;

  std::vector<std::string> ids;
  for (size_t i = 0; i < steps->size(); ++i) {
    const Json& s = (*steps)[i];
    const std::string where = "steps[" + std::to_string(i) + "]";
    if (!s.is_object()) {
      p.push_back(where + ": expected a step object, found " + json_type(s));
      // Keeps one id per array element, so the found order in the message still shows an entry of
      // the wrong shape as a gap.
      ids.emplace_back();
      continue;
    }
    const std::string id = text_member(s, "id");
    ids.push_back(id);
    // A step without an id is named by its position, so its other problems can still be located.
    const std::string label = id.empty() ? where : id;
    if (id.empty()) p.push_back(where + ": missing \"id\"");
    for (const char* key : {"target", "mode", "scene", "memory_title", "response", "summary"})
      if (const Json* v = member(s, key); v && !v->is_string())
        p.push_back(label + " " + key + ": expected text, found " + json_type(*v));
    for (auto field : kLineFields) check_line_array(s, field, label, &p);
  }
  std::vector<std::string> expected(kStepIds.begin(), kStepIds.end());
  // Comparing the whole lists catches a missing, extra, repeated or moved step at once, since any
  // of these changes the list.
  if (ids != expected) {
    std::string got, want;
    for (const auto& id : ids) got += (got.empty() ? "" : " ") + id;
    for (const auto& id : expected) want += (want.empty() ? "" : " ") + id;
    p.push_back("steps: ids must be exactly \"" + want + "\" in this order; found \"" + got + "\"");
  }

  // Together with the seven memory steps these five cover the twelve ids. The value is the
  // document id that the step's target must name.
  const std::map<std::string, std::string> linked = {
      {"P02", "photo"}, {"P03", "newspaper"}, {"P09", "chat"}, {"P10", "case"}, {"P11", "call"}};
  for (const auto& s : *steps) {
    const std::string id = text_member(s, "id");
    // Decided by the id and not by the "mode" text, so a wrong mode is itself reported.
    const bool memory = std::find(kMemorySteps.begin(), kMemorySteps.end(), id) != kMemorySteps.end();
    if (memory) {
      if (text_member(s, "mode") != "memory") p.push_back(id + " mode: expected \"memory\"");
      if (text_member(s, "target").empty()) p.push_back(id + " target: a memory step needs the item id that opens it");
      const std::string scene = text_member(s, "scene");
      static const std::set<std::string> memory_scenes = {"S01", "S02", "S04", "S05", "S06"};
      if (!memory_scenes.count(scene)) p.push_back(id + " scene: expected one of S01 S02 S04 S05 S06, found \"" + scene + "\"");
      if (text_member(s, "memory_title").empty()) p.push_back(id + " memory_title: missing or empty");
      const Json* lines = member(s, "lines");
      if (!lines || !lines->is_array() || lines->empty()) p.push_back(id + " lines: a memory needs its Lines");
    } else if (!id.empty() && text_member(s, "mode") == "memory") {
      p.push_back(id + " mode: only memory steps may be \"memory\"");
    }
    if (auto it = linked.find(id); it != linked.end() && text_member(s, "target") != it->second)
      p.push_back(id + " target: expected the document \"" + it->second + "\", found \"" + text_member(s, "target") + "\"");
    // P02, P03 and P11 show no response button. For the other steps a missing response and a
    // missing summary are two separate problems.
    const bool answered = id != "P02" && id != "P03" && id != "P11";
    if (answered && text_member(s, "response").empty()) p.push_back(id + " response: the step needs a response");
    if (answered && text_member(s, "summary").empty()) p.push_back(id + " summary: a step with a response needs a summary");
    if (!answered && !id.empty()) {
      for (const char* key : {"response", "summary"})
        if (!text_member(s, key).empty())
          p.push_back(id + " " + key + ": this step never shows a response button; leave it empty");
    }
  }
  // The ending follows directly on the call record, so P11 may fill "lines" but not the fields
  // that are played around a response.
  if (const Json* p11 = step_record(story, "P11")) {
    for (const char* key : {"before_response", "after"})
      if (const Json* v = member(*p11, key); v && v->is_array() && !v->empty())
        p.push_back(std::string("P11 ") + key + ": never played (the ending follows the call record); leave it empty");
    const Json* lines = member(*p11, "lines");
    if (!lines || !lines->is_array() || lines->empty()) p.push_back("P11 lines: the ending Lines are missing");
  }
  return p;
}

// Decides by the speaker text alone. The exact names are tried first, then the inner voice, then
// off-screen speakers; what is left is unknown.
Problems check_speakers(const Json& story) {
  Problems p;
  for (const auto& l : story_lines(story)) {
    // Taken before the tests because both bracketed forms, inner and off-screen, are judged by the
    // name in front of the parenthesis.
    const std::string actor = actor_of(l.speaker);
    if (is_stage(l.speaker) || is_actor(l.speaker)) continue;
    if (is_inner(l.speaker)) {
      if (actor != kPlayer) p.push_back(l.where() + ": only the player has an inner voice; expected 唐若衡（心声）");
      continue;
    }
    if (has(l.speaker, "画外")) {
      // 韩暮（画外） is refused, because cutting it at the parenthesis leaves 韩暮, one of the five. A
      // speaker with nothing before the parenthesis is refused as well.
      if (actor.empty() || is_actor(actor))
        p.push_back(l.where() + ": an off-screen speaker must not be named as one of the five (the name before （ is its actor)");
      continue;
    }
    p.push_back(l.where() + ": unknown speaker; expected 韩暮, 韩屿, 苏晴, 郑绮, 唐若衡, 演出, 唐若衡（心声） or an off-screen …（画外）");
  }
  return p;
}

// Limits each Line by how it is shown, then the clauses of voiced Lines, then the step summaries.
Problems check_lengths(const Json& story) {
  Problems p;
  for (const auto& l : story_lines(story)) {
    const size_t n = character_count(l.text);
    if (n == 0) {
      p.push_back(l.where() + ": empty text");
      // An empty text has no clauses to measure, so the rest of the loop is skipped.
      continue;
    }
    // About 50 characters is what a voice says in 12 seconds; spoken bubbles show far less.
    size_t limit = 50;
    std::string what = "a Line";
    // Tested before the speaker, because a response is filed under the player and would otherwise
    // get the wider limit of 30 for spoken Lines.
    if (l.field == "response") {
      limit = 24, what = "a response (it sits in a button)";
    } else if (!is_stage(l.speaker) && !is_inner(l.speaker)) {
      // Covers off-screen speakers too, since they are neither stage nor inner. Only stage
      // directions keep the starting limit of 50.
      limit = 30, what = "a spoken Line";
    } else if (is_inner(l.speaker)) {
      limit = 36, what = "an inner Line";
    }
    // Reaching the limit is allowed: a spoken Line of 30 characters passes and one of 31 is
    // reported.
    if (n > limit)
      p.push_back(l.where() + ": " + std::to_string(n) + " characters, longer than " + std::to_string(limit) +
                  " for " + what + "; split it");
    // Voiced Lines are captioned one clause at a time, in a bubble about seven glyphs wide.
    if (is_stage(l.speaker)) continue;
    // Collects the characters since the last clause mark. 他问的下坡路，就是监控里这条。 has 15 characters but
    // splits into clauses of 6 and 7, so it passes.
    std::string clause;
    // Measures and then empties the clause in either case, so a long clause is reported once and
    // does not spill into the next.
    auto close_clause = [&] {
      if (character_count(clause) > 14)
        p.push_back(l.where() + ": the clause " + marked(clause) + " is longer than 14 characters; break it with ，");
      clause.clear();
    };
    for (size_t i = 0; i < l.text.size();) {
      // The lead byte tells the length of the UTF-8 character; a Chinese character starts in the
      // 0xE0 range and takes three bytes. Stepping by whole characters keeps the comparison with ，
      // and the others exact.
      size_t len = 1;
      const unsigned char c = static_cast<unsigned char>(l.text[i]);
      if (c >= 0xF0) len = 4;
      else if (c >= 0xE0) len = 3;
      else if (c >= 0xC0) len = 2;
      const std::string ch = l.text.substr(i, len);
      i += len;
      // These marks end a clause and count for neither side. The second half of …… closes an empty
      // clause, which has length 0 and passes. Marks such as 、 and ： do not split and count as
      // characters.
      if (ch == "，" || ch == "。" || ch == "？" || ch == "！" || ch == "；" || ch == "…")
        close_clause();
      else
        clause += ch;
    }
    // Handles the rest after the last mark; a Line that ends in 。 leaves an empty clause here.
    close_clause();
  }
  // Summaries are not Lines and do not come out of story_lines, so they are read from the steps
  // directly.
  if (const Json* steps = member(story, "steps"); steps && steps->is_array())
    for (const auto& s : *steps)
      if (const std::string summary = text_member(s, "summary"); character_count(summary) > 16)
        p.push_back(text_member(s, "id") + " summary " + marked(summary) + ": longer than 16 characters");
  return p;
}

// Every trigger must match exactly one Line in its home sequence, spoken by the right speaker, and
// none elsewhere in its scope. After that come the order rules and the rules for single scenes.
Problems check_triggers(const Json& story) {
  Problems p;
  // Kept unchanged to the end of the function, because home and stray hold pointers into it.
  const auto all = story_lines(story);
  for (const auto& t : triggers()) {
    std::vector<const PlacedLine*> home, stray;
    for (const auto& l : all) {
      if (!t.matches(l.text)) continue;
      // A match in the home sequence is tried first; a match elsewhere counts only if the
      // trigger's scope includes that sequence, and is otherwise ignored.
      if (l.sequence() == t.home)
        home.push_back(&l);
      else if (in_scope(t, l))
        stray.push_back(&l);
    }
    if (home.empty()) p.push_back(t.home + ": no Line carries the trigger " + t.name);
    if (home.size() > 1)
      for (const auto* l : home) p.push_back(l->where() + ": the trigger " + t.name + " stands more than once in " + t.home);
    for (const auto* l : stray)
      p.push_back(l->where() + ": the trigger " + t.name + " belongs only in " + t.home + "; here it fires again");
    // The speaker is judged only when the home Line is unambiguous; doubled Lines have been
    // reported one by one just before.
    if (home.size() == 1 && !t.speaker.empty() && home[0]->speaker != t.speaker)
      p.push_back(home[0]->where() + ": the trigger " + t.name + " must be spoken by " + t.speaker);
  }

  // The names below must repeat the table's names letter for letter, since check_order passes over
  // a name it cannot find.
  check_order(all, "P04.lines", {"dealing shown", "dealing shuffle", "dealing dealt"}, &p);
  check_order(all, "P05A.lines", {"flip 黑桃五", "pen 在纸上记了一次"}, &p);
  check_order(all, "P05B.lines", {"flip 方块七", "pen 低头记结果"}, &p);
  check_order(all, "P05A.after", {"moving (同侧/起身)", "papers spread (错开)"}, &p);
  // The trigger that shows 郑绮 is left out of this chain: it shares a Line with the doorbell, and
  // check_order would report two equal positions.
  check_order(all, "P05B.after",
              {"medication reminder", "doorbell (门铃)", "returning (回座/回到自己的座位)", "keys in tray (把钥匙放进)"}, &p);
  check_order(all, "P06.after", {"clearing (收碗/饭后)", "phone label", "ring-back", "hang-up"}, &p);
  check_order(all, "P08.after", {"pair on (韩暮转向郑绮)", "pair off (两人看向唐若衡/唐若衡转向郑绮)"}, &p);
  check_order(all, "P11.lines",
              {"folder (将文件夹推回唐若衡这边)", "notice close-up (通知原截图拉近)", "hand on the notice",
               "glance (视线从刚才露出)", "accusation", "black (画面切黑)"},
              &p);

  // 郑绮 is shown only when the doorbell Line itself names her arrival.
  const Trigger* bell = trigger_named("doorbell (门铃)");
  const Trigger* shown = trigger_named("郑绮 shown (郑绮 + 钥匙/到场/进来/落座/带)");
  const int bell_at = home_index(all, *bell), shown_at = home_index(all, *shown);
  // Compared only when both were found exactly once; -1 means a problem that has been reported
  // already.
  if (bell_at >= 0 && shown_at >= 0 && bell_at != shown_at)
    p.push_back("P05B.after: the doorbell Line (" + std::to_string(bell_at) +
                ") must also be the Line that shows 郑绮 arriving (" + std::to_string(shown_at) + ")");
  // Uses the exact name, so only spoken Lines of 郑绮 are tested. One on the doorbell Line itself is
  // not before it.
  for (const auto& l : sequence_lines(all, "P05B.after"))
    if (l.speaker == "郑绮" && bell_at >= 0 && l.index < bell_at)
      p.push_back(l.where() + ": 郑绮 speaks before she has arrived");

  // The note is written by a silent stage direction whose position names its recitation, and
  // the Line after it returns the camera from the note.
  const auto p01 = sequence_lines(all, "P01.lines");
  // The size is tested first, so p01[4] is read only when a fifth Line exists. The position itself
  // is part of the rule, because the recording name contains lines_4.
  if (p01.size() <= 4 || !(has(p01[4].text, "便笺") && has(p01[4].text, "写下")) || !is_stage(p01[4].speaker))
    p.push_back("P01 lines[4]: must be the 演出 Line that writes the note (便笺 + 写下); its recording is "
                "story_steps_0_lines_4_character_recitation");
  else if (p01.size() <= 5)
    p.push_back("P01 lines[4]: the writing Line needs a Line after it (the camera returns from the note there)");

  // The ending: lines[6] is the final sentence by its recording's name; only 画面切黑 stage
  // Lines may follow it, and none may stand before it (they would play twice).
  const auto p11 = sequence_lines(all, "P11.lines");
  int accusation = -1;
  // Stops at the first match, so a later repetition of the sentence falls under the rule for Lines
  // after the ending.
  for (const auto& l : p11)
    if (l.speaker == kPlayer && has(l.text, kAccusation)) {
      accusation = l.index;
      break;
    }
  // Also true for -1, so a story without the sentence is reported here with "found -1".
  if (accusation != 6)
    p.push_back("P11 lines: the first 唐若衡 Line containing 你们谁都没说实话 must be lines[6] "
                "(its recording is story_steps_11_lines_6); found " + std::to_string(accusation));
  for (const auto& l : p11) {
    // Both the speaker and the text must fit: a spoken Line that mentions 画面切黑 does not count as
    // the black.
    const bool black = is_stage(l.speaker) && has(l.text, "画面切黑");
    if (accusation >= 0 && l.index > accusation && !black)
      p.push_back(l.where() + ": never played; only 演出 Lines with 画面切黑 follow the final sentence");
    if (accusation >= 0 && l.index < accusation && black)
      p.push_back(l.where() + ": a 画面切黑 Line before the final sentence plays twice");
  }

  // The two friends must not be left turned to each other when a sequence ends.
  std::map<std::string, std::pair<bool, int>> pair_state;
  const Trigger* on = trigger_named("pair on (韩暮转向郑绮)");
  const Trigger* off = trigger_named("pair off (两人看向唐若衡/唐若衡转向郑绮)");
  for (const auto& l : all) {
    // Creates the entry as "off" at the first Line of a sequence, so a sequence without either
    // trigger ends in the off state.
    auto& st = pair_state[l.sequence()];
    if (on->matches(l.text)) st = {true, l.index};
    // Tested after the on trigger, so a Line that matches both leaves the pair off. The index is
    // kept from the last on trigger for the message.
    if (off->matches(l.text)) st.first = false;
  }
  for (const auto& [seq, st] : pair_state)
    if (st.first) p.push_back(seq + ": ends with 韩暮 and 郑绮 still turned to each other (pair on at line " +
                              std::to_string(st.second) + ")");
  return p;
}

// The first voiced Line of each memory is shown as a quote, and so is the second Line of the
// opening. This tests that each is voiced, short and free of triggers.
Problems check_memory_quotes(const Json& story) {
  Problems p;
  const auto all = story_lines(story);
  auto check_quote = [&](const std::vector<PlacedLine>& lines, const std::string& seq, size_t limit) {
    // An empty sequence is passed over here; check_story_shape reports memories without Lines.
    if (lines.empty()) return;
    // Picks the first Line that is not a stage direction, which is the one treated as the quote
    // even when directions stand in front of it.
    auto quote = std::find_if(lines.begin(), lines.end(), [](const PlacedLine& l) { return !is_stage(l.speaker); });
    if (quote == lines.end()) {
      p.push_back(seq + ": every Line is a stage direction; the first-visit quote needs a voice");
      return;
    }
    if (quote != lines.begin())
      p.push_back(lines.front().where() + ": a memory starts with its quote; stage directions before it play after it");
    if (character_count(quote->text) > limit)
      p.push_back(quote->where() + ": the quote is typed on black and must be at most " + std::to_string(limit) +
                  " characters");
    // Tries the whole table, whatever the home sequence. In P04.lines, for example, some other
    // voiced Line must come before 我来理一下牌。, or that trigger would sit on the quote.
    for (const auto& t : triggers())
      if (t.matches(quote->text))
        p.push_back(quote->where() + ": a quote never runs staged actions; move the trigger " + t.name + " out of it");
  };
  for (auto id : kMemorySteps) check_quote(sequence_lines(all, std::string(id) + ".lines"), std::string(id) + ".lines", 20);
  check_quote(sequence_lines(all, "watch.lines"), "watch.lines", 20);

  const auto opening = sequence_lines(all, "opening");
  if (opening.size() < 2) {
    p.push_back("opening: needs at least two Lines; the second is the voiced title quote");
  } else {
    // Taken by position and not by speaker: the opening's second Line is the quote even when it is
    // a stage direction, which is then a problem.
    const auto& quote = opening[1];
    if (is_stage(quote.speaker)) p.push_back(quote.where() + ": the title quote must be voiced, not a stage direction");
    if (character_count(quote.text) > 30)
      p.push_back(quote.where() + ": the title quote shows in one large box; at most 30 characters");
    for (const auto& t : triggers())
      if (t.matches(quote.text)) p.push_back(quote.where() + ": the title quote carries the trigger " + t.name);
  }
  return p;
}

// Tests wording: kept words, punctuation, the introductions on the photo, and facts that must be
// mentioned in certain sequences.
Problems check_story_texts(const Json& story) {
  Problems p;
  const auto all = story_lines(story);
  for (const auto& l : all) {
    // The one Line that may use the kept words, found by position because check_triggers ties the
    // accusation to lines[6].
    const bool final_sentence = l.sequence() == "P11.lines" && l.index == 6;
    if (!final_sentence)
      for (std::string_view word : {"实话", "真相", "谎话", "撒谎"})
        if (has(l.text, word))
          p.push_back(l.where() + ": the word " + std::string(word) + " is kept for the final sentence");
    if (has(l.text, "！")) p.push_back(l.where() + ": no exclamation marks; the telling stays quiet");
    if (has(l.text, "...")) p.push_back(l.where() + ": write hesitation as …… not ...");
    std::string rest = l.text;
    // Removes every … to see what is left. For …… the rest is empty and the voiced Line is
    // reported; one spoken character is enough to pass.
    for (size_t at; (at = rest.find("…")) != std::string::npos;) rest.erase(at, std::string_view("…").size());
    if (!is_stage(l.speaker) && rest.empty()) p.push_back(l.where() + ": a Line of only …… is voiced silence");
  }

  // Introductions on the photo: one per person, in photo order, about the same length.
  const auto p02 = sequence_lines(all, "P02.lines");
  // Pairs of Line index and name in the order they are spoken, which the order test below relies
  // on.
  std::vector<std::pair<int, std::string>> intros;
  for (const auto& l : p02)
    for (auto name : kPhotoOrder)
      if (starts(l.text, std::string(name) + "。")) intros.emplace_back(l.index, std::string(name));
  for (auto name : kPhotoOrder) {
    // Counted per person, so a missing and a repeated introduction are told apart.
    const auto count = std::count_if(intros.begin(), intros.end(), [&](const auto& i) { return i.second == name; });
    if (count == 0) p.push_back("P02 lines: no introduction of " + std::string(name) + " (a Line beginning " + std::string(name) + "。)");
    if (count > 1) p.push_back("P02 lines: " + std::string(name) + " is introduced more than once; the last one wins");
  }
  // Compares neighbours only. If 苏晴 (place 4) comes right before 郑绮 (place 3), 郑绮's Line is
  // reported. The same name twice is no order problem, as it is covered by the count.
  for (size_t i = 1; i < intros.size(); ++i) {
    auto pos = [](std::string_view n) { return std::find(kPhotoOrder.begin(), kPhotoOrder.end(), n) - kPhotoOrder.begin(); };
    if (pos(intros[i].second) < pos(intros[i - 1].second))
      p.push_back("P02 lines[" + std::to_string(intros[i].first) + "]: introductions follow the photo order " +
                  std::string(kPhotoNames));
  }
  for (const auto& l : p02)
    for (const auto& [index, name] : intros)
      if (index == l.index) {
        // Measures the whole Line, name and first 。 included. Both ends, 18 and 30, are allowed.
        const size_t n = character_count(l.text);
        if (n < 18 || n > 30) p.push_back(l.where() + ": an introduction is a caption of 18 to 30 characters");
      }

  // The note, the practice results and the unanswered call that the code shows are talked about.
  auto said = [&](std::string_view seq, std::string_view part, bool voiced_only) {
    // Looks through one sequence for the words. With voiced_only set, a stage direction that
    // contains them does not count, because the player would not hear them.
    for (const auto& l : sequence_lines(all, seq))
      if (has(l.text, part) && (!voiced_only || !is_stage(l.speaker))) return true;
    return false;
  };
  if (!said("P01.lines", "九点到屋", true)) p.push_back("P01 lines: nobody reads the note 九点到屋 aloud or in thought");
  if (!said("P05A.lines", "黑桃五", true)) p.push_back("P05A lines: 韩屿's guess 黑桃五 is never said");
  // The guess differs from the card that is turned over in this round, 方块七, which the trigger
  // table looks for in the same sequence.
  if (!said("P05B.lines", "红桃七", true)) p.push_back("P05B lines: 韩屿's guess 红桃七 is never said");
  // Either wording will do, and a stage direction may carry it, since the unanswered call can be
  // shown instead of spoken.
  if (!said("P06.after", "没有人接", false) && !said("P06.after", "没人接", false))
    p.push_back("P06 after: the call to 韩屿 must go unanswered");
  // The P10 response used when the case file was read early says "他问的下坡路": by P09 the
  // player must have learnt that 韩屿 asked about the downhill path.
  if (!said("P09.read_lines", "下坡", false) && !said("P09.response", "下坡", false))
    p.push_back("P09: must establish that 韩屿 asked about the downhill path (下坡)");
  return p;
}

// Checks the body texts for the marks and headings by which they are divided: paragraphs,
// full-width colons, quotation marks and the first full stop.
Problems check_documents(const Json& story) {
  Problems p;
  const Json* docs = member(story, "documents");
  if (!docs || !docs->is_object()) return {"documents: missing or not an object"};
  // A document that is absent gets no entry here. The lookups below then create an empty body, so
  // its content rules are reported along with the gap.
  std::map<std::string, std::string> body;
  for (auto id : kDocumentIds) {
    const Json* d = member(*docs, id);
    const std::string label = "documents." + std::string(id);
    if (!d || !d->is_object()) {
      p.push_back(label + ": missing");
      continue;
    }
    if (text_member(*d, "title").empty()) p.push_back(label + " title: missing or empty");
    body[std::string(id)] = text_member(*d, "body");
    if (body[std::string(id)].empty()) p.push_back(label + " body: missing or empty");
  }

  if (!has(body["photo"], kPhotoNames)) p.push_back("documents.photo body: must name the five as " + std::string(kPhotoNames));

  // The reference stays valid while later lookups add entries, since a std::map does not move its
  // elements.
  const std::string& paper = body["newspaper"];
  const size_t stop = paper.find("。");
  // The mark 。 takes three bytes. In 甲。乙 it starts at byte 3 and ends at 6 of 9, so text follows;
  // in 甲。 it ends at 6 of 6 and the body is reported.
  if (stop == std::string::npos || stop + std::string_view("。").size() >= paper.size())
    p.push_back("documents.newspaper body: needs a lead sentence ending in 。 and more text after it (two columns)");

  {  // case file: headed cards with statuses
    const auto paragraphs = split_paragraphs(body["case"]);
    const std::vector<std::string> headings = {"监控截图", "核查记录", "通知原截图"};
    std::vector<std::string> seen;
    // Heading the current paragraph belongs to; empty while still in the introduction.
    std::string section;
    std::map<std::string, std::vector<std::string>> sections;
    for (const auto& para : paragraphs) {
      // A heading must be the entire paragraph. 核查记录 followed by other words in the same paragraph
      // is ordinary text and opens no card.
      if (std::find(headings.begin(), headings.end(), para) != headings.end()) {
        seen.push_back(para);
        section = para;
        continue;
      }
      if (section.empty() && has(para, "状态：")) p.push_back("documents.case body: a status outside the cards " + marked(para));
      if (!section.empty()) sections[section].push_back(para);
    }
    // seen holds the headings as found, so a missing, repeated or swapped one makes the lists
    // differ.
    if (seen != headings) p.push_back("documents.case body: the headings 监控截图, 核查记录, 通知原截图 must each stand alone as a paragraph, in this order");
    if (!paragraphs.empty() && std::find(headings.begin(), headings.end(), paragraphs.front()) != headings.end())
      p.push_back("documents.case body: start with an introduction before the first heading");
    // The names include the full-width colon, so a paragraph that only starts with a name is not
    // taken for a statement.
    for (auto name : {"韩屿：", "韩暮：", "郑绮：", "唐若衡："}) {
      const auto& recs = sections["核查记录"];
      if (std::none_of(recs.begin(), recs.end(), [&](const std::string& r) { return starts(r, name); }))
        p.push_back(std::string("documents.case body: 核查记录 has no statement beginning ") + name);
    }
    bool route = false;
    for (const auto& para : sections["通知原截图"]) {
      // The status runs from 状态： to the end of the paragraph, so any text behind it belongs to it
      // and breaks the exact comparison below.
      const size_t at = para.find("状态：");
      if (at == std::string::npos) continue;
      const std::string status = para.substr(at);
      // route records that the message was found with some status; a wrong status is reported on
      // its own and not as a missing message.
      if (has(para, kRouteMessage)) {
        route = true;
        if (status != "状态：" + std::string(kRouteFailure))
          p.push_back("documents.case body: the route message's status must read 状态：" + std::string(kRouteFailure) +
                      ", found " + marked(status));
      } else if (has(status, "失败")) {
        // Applies to paragraphs with a status under this heading. Those without one were passed
        // over above.
        p.push_back("documents.case body: only the route message failed; " + marked(status));
      }
    }
    if (!route)
      p.push_back("documents.case body: 通知原截图 needs the route message " + std::string(kRouteMessage) + " with its status");
  }

  {  // medical note
    // The paragraph may stand anywhere in the note; only its opening words are fixed.
    const auto paragraphs = split_paragraphs(body["medical"]);
    if (std::none_of(paragraphs.begin(), paragraphs.end(), [](const std::string& s) { return starts(s, "医生让我"); }))
      p.push_back("documents.medical body: needs a paragraph beginning 医生让我");
  }

  {  // chat: four quoted messages, source note first, a muted fourth paragraph
    const std::string& chat = body["chat"];
    const auto paragraphs = split_paragraphs(chat);
    // The quotation marks are what separates messages from the rest, so one in the source note
    // would shift the count of messages.
    if (!paragraphs.empty() && (has(paragraphs[0], "“") || has(paragraphs[0], "”")))
      p.push_back("documents.chat body: the first paragraph is the source note and must hold no “”");
    const auto messages = quoted_runs(chat);
    // More than four are accepted, but the places of the second and the fourth are fixed. Empty
    // quotes are not counted.
    if (messages.size() < 4) {
      p.push_back("documents.chat body: needs four quoted messages, found " + std::to_string(messages.size()));
    } else {
      if (messages[3] != kRouteMessage)
        p.push_back("documents.chat body: the fourth message must be the route message " + std::string(kRouteMessage) +
                    ", found " + marked(messages[3]));
      if (!has(messages[1], "下坡")) p.push_back("documents.chat body: 苏晴's second message says 韩屿 asked about the downhill path");
    }
    // Counted in paragraphs and not in messages: index 3 is the fourth block of the body, the
    // source note being the first.
    if (paragraphs.size() < 4 || paragraphs[3].empty())
      p.push_back("documents.chat body: needs a fourth paragraph (shown muted after the messages)");
  }

  {  // call: six fields, one full-width colon per line
    const auto paragraphs = split_paragraphs(body["call"]);
    if (!paragraphs.empty() && has(paragraphs[0], "："))
      p.push_back("documents.call body: the first paragraph is the source note and must hold no ：");
    std::map<std::string, std::string> fields;
    for (const auto& line : split_lines(body["call"])) {
      // Splits at the first full-width colon; a line with only an ASCII colon is no field and is
      // skipped.
      const size_t at = line.find("：");
      if (at == std::string::npos) continue;
      std::string value = line.substr(at + std::string_view("：").size());
      // In 通话时长：1：20 the key is 通话时长 and the value 1：20, which is reported because of its second
      // full-width colon.
      if (has(value, "：")) p.push_back("documents.call body: a value holds a second ：, which cuts it " + marked(line));
      // A key that appears twice keeps its last value.
      fields[line.substr(0, at)] = value;
    }
    for (auto key : {"对方联系人", "状态", "通话时长", "拨出方", "日期", "顺序"})
      if (!fields.count(key) || fields[key].empty()) p.push_back(std::string("documents.call body: missing the field ") + key);
    // Tested only when the field exists, so an absent field is reported once, by the loop above.
    if (fields.count("对方联系人") && fields["对方联系人"] != "哥")
      p.push_back("documents.call body: 对方联系人 is 哥, found " + marked(fields["对方联系人"]));
    if (fields.count("状态") && fields["状态"] != "已接通")
      p.push_back("documents.call body: 状态 is 已接通, found " + marked(fields["状态"]));
  }
  return p;
}

// Compares three lists of ids with each other: the world's item-ids, the targets of memory steps,
// and the display names under "objects".
Problems check_item_ids(const Json& story, const Json& item_ids) {
  Problems p;
  std::set<std::string> known;
  const Json* list = member(item_ids, "item_ids");
  if (!list || !list->is_array()) return {"item-ids: expected an object with an array \"item_ids\""};
  for (size_t i = 0; i < list->size(); ++i) {
    const std::string id = text_member((*list)[i], "id");
    // insert reports whether the id was new, so the same call fills the set and finds repetitions.
    // An empty id never enters the set.
    if (id.empty()) p.push_back("item-ids item_ids[" + std::to_string(i) + "]: missing \"id\"");
    else if (!known.insert(id).second) p.push_back("item-ids: \"" + id + "\" listed twice");
    const Json* scenes = member((*list)[i], "scenes");
    if (!scenes || !scenes->is_array() || scenes->empty())
      p.push_back("item-ids \"" + id + "\": needs the scenes it appears in");
  }
  // These ids must be present, but item-ids may list further ones; those then need a display name
  // too.
  for (auto id : kItemIds)
    if (!known.count(std::string(id))) p.push_back("item-ids: the id \"" + std::string(id) + "\" is missing");

  if (const Json* steps = member(story, "steps"); steps && steps->is_array())
    for (const auto& s : *steps)
      if (text_member(s, "mode") == "memory") {
        // Only memory steps are tested, because the other steps point at documents and not at
        // items of the world.
        const std::string target = text_member(s, "target");
        if (!known.count(target))
          p.push_back(text_member(s, "id") + " target: \"" + target + "\" is not an item id of the world");
      }
  const Json* objects = member(story, "objects");
  if (!objects || !objects->is_object()) {
    p.push_back("objects: missing or not an object");
    return p;
  }
  for (const auto& [id, name] : objects->items()) {
    if (!known.count(id)) p.push_back("objects: \"" + id + "\" is not an item id of the world");
    if (!name.is_string() || name.get<std::string>().empty()) p.push_back("objects \"" + id + "\": needs a display name");
  }
  // The other direction of the loop above: together they require that both sets of ids are the
  // same.
  for (const auto& id : known)
    if (!member(*objects, id)) p.push_back("objects: no display name for the item id \"" + id + "\"");
  return p;
}

// Entries are keyed by the full text of a stage direction, so editing that Line in the story
// orphans its entry, which is reported here.
Problems check_stage_monologues(const Json& story, const Json& monologues) {
  Problems p;
  const Json* table = member(monologues, "by_source_text");
  if (!table || !table->is_object()) return {"stage-monologues: expected an object \"by_source_text\""};
  const auto all = story_lines(story);
  std::set<std::string> stage_texts;
  for (const auto& l : all)
    if (is_stage(l.speaker)) stage_texts.insert(l.text);
  for (const auto& [text, entry] : table->items()) {
    const std::string label = "stage-monologues " + marked(text);
    if (!stage_texts.count(text)) p.push_back(label + ": no 演出 Line of the story has this text");
    if (!entry.is_object()) {
      p.push_back(label + ": expected an entry object");
      continue;
    }
    if (text_member(entry, "presentation") == "thought") {
      const std::string thought = text_member(entry, "natural_first_person_text");
      if (thought.empty()) p.push_back(label + ": a thought needs natural_first_person_text");
      // The same limit as for an inner Line in check_lengths.
      if (character_count(thought) > 36) p.push_back(label + ": the thought is longer than 36 characters");
      if (has(thought, "唐若衡")) p.push_back(label + ": a thought is first person; say 我, not 唐若衡");
    }
  }
  // Looks up by text alone, so one entry serves every stage Line with that wording.
  auto thought_for = [&](const PlacedLine& l) {
    const Json* e = member(*table, l.text);
    return e && text_member(*e, "presentation") == "thought";
  };
  for (const auto& l : all) {
    if (!is_stage(l.speaker)) continue;
    // Two places show something to read, the note and the notice; the thought gives them time. If
    // no such Line exists nothing is reported here, as check_triggers covers that.
    const bool needs = (l.sequence() == "P01.lines" && has(l.text, "便笺") && has(l.text, "写下")) ||
                       (l.sequence() == "P11.lines" && has(l.text, "通知原截图拉近"));
    // These stage Lines belong to the ending, where a thought would hold up the run into the
    // black.
    const bool silent = l.sequence() == "P11.lines" && (has(l.text, "视线从刚才露出") || has(l.text, "画面切黑"));
    if (needs && !thought_for(l)) p.push_back(l.where() + ": needs a thought so the player has time to read");
    if (silent && thought_for(l)) p.push_back(l.where() + ": must stay silent so the ending flows into the black");
  }
  return p;
}

Problems check_ending_caption(const Json& story, const Json& caption) {
  Problems p;
  if (!caption.is_object()) return {"ending-caption: expected a JSON object"};
  const Json* cues = member(caption, "character_cues");
  // Counted in characters, not bytes: the title is 18 bytes long and gives 6.
  const size_t chars = character_count(kEndingTitle);
  std::vector<std::string> title_chars;
  // Cuts the title into UTF-8 characters by their lead byte, so that cue i can be compared with
  // character i.
  for (size_t i = 0; i < kEndingTitle.size();) {
    size_t len = 1;
    const unsigned char c = static_cast<unsigned char>(kEndingTitle[i]);
    if (c >= 0xF0) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    title_chars.emplace_back(kEndingTitle.substr(i, len));
    i += len;
  }
  // Valid times are never negative, so -1 stands for "no time read yet" in both.
  double first = -1, last = -1;
  // The exact count is needed before the loop, because title_chars is read with the cue's index.
  if (!cues || !cues->is_array() || cues->size() != chars) {
    p.push_back("ending-caption character_cues: needs one cue per character of " + std::string(kEndingTitle) + " (" +
                std::to_string(chars) + ")");
  } else {
    for (size_t i = 0; i < cues->size(); ++i) {
      const Json* t = member((*cues)[i], "source_audio_time_seconds");
      const std::string label = "ending-caption character_cues[" + std::to_string(i) + "]";
      if (!t || !t->is_number()) {
        p.push_back(label + ": needs a number source_audio_time_seconds");
        continue;
      }
      const double v = t->get<double>();
      // Equal times are allowed; only a step backwards or a negative time is reported.
      if (v < 0 || v < last) p.push_back(label + ": times must be non-negative and in order");
      if (first < 0) first = v;
      last = v;
      // The "character" key is optional; when present it must match the title at the same place.
      if (const Json* c = member((*cues)[i], "character"); c && text_of(c) != title_chars[i])
        p.push_back(label + ": character " + marked(text_of(c)) + " but the title has " + marked(title_chars[i]));
    }
  }
  const Json* playback = member(caption, "audio_playback");
  const Json* offset = playback ? member(*playback, "start_offset_seconds") : nullptr;
  // The offset must not lie behind the first cue. With a first cue at 1.20, an offset of 1.20
  // passes thanks to the small tolerance and 1.25 is reported. Without any valid cue time the
  // comparison is left out.
  if (!offset || !offset->is_number() || offset->get<double>() < 0)
    p.push_back("ending-caption audio_playback.start_offset_seconds: needs a non-negative number");
  else if (first >= 0 && offset->get<double>() > first + 1e-6)
    p.push_back("ending-caption: playback starts after the first character's time; 谁 would never be heard");
  const Json* p11 = step_record(story, "P11");
  const Json* lines = p11 ? member(*p11, "lines") : nullptr;
  // Goes on only if lines[6] exists and is a proper Line; its absence is a matter for
  // check_triggers.
  if (lines && lines->is_array() && lines->size() > 6 && is_line((*lines)[6])) {
    const std::string text = (*lines)[6][1].get<std::string>();
    if (!has(text, kAccusation)) p.push_back("ending-caption: the final recording's Line does not say " + std::string(kAccusation));
    // source_text may be left out, but if given it must repeat the story Line in full, so the two
    // have to be edited together.
    if (const std::string src = text_member(caption, "source_text"); !src.empty() && src != text)
      p.push_back("ending-caption source_text " + marked(src) + " differs from P11 lines[6] " + marked(text));
  }
  return p;
}

// Tests that tips, thoughts and friends' remarks are short enough, refer to each other by existing
// keys, and fit the steps of the story.
Problems check_guidance_lines(const Json& story, const Json& guidance) {
  Problems p;
  if (!guidance.is_object()) return {"guidance-lines: expected a JSON object"};
  const Json* ops = member(guidance, "operations");
  if (!ops || !ops->is_object()) p.push_back("guidance-lines: missing the object \"operations\"");
  // False for a missing table, a missing key and an empty tip alike, so the tests below work
  // without "operations" as well.
  auto op_exists = [&](const std::string& key) { return ops && !text_member(*ops, key).empty(); };
  for (auto key : {"inspect", "continue", "read_phone", "read_photo", "read_document"})
    if (!op_exists(key)) p.push_back(std::string("guidance-lines operations: missing the tip \"") + key + "\"");

  const Json* phases = member(guidance, "shared_phases");
  // Each phase needs a thought and the key of a tip; an unknown key is reported with the phase
  // that uses it.
  for (auto kind : {"dialogue_waiting_continue", "nested_memory_return", "memory_finished_return", "response_ready",
                    "current_step_object"}) {
    const Json* ph = phases ? member(*phases, kind) : nullptr;
    const std::string label = std::string("guidance-lines shared_phases.") + kind;
    if (!ph || !ph->is_object()) {
      p.push_back(label + ": missing");
      continue;
    }
    const std::string thought = text_member(*ph, "thought");
    if (thought.empty() || character_count(thought) > 20) p.push_back(label + " thought: one sentence of at most 20 characters");
    const std::string op = text_member(*ph, "operation");
    if (!op_exists(op)) p.push_back(label + " operation: \"" + op + "\" is not a key of operations");
  }

  // The general thought of the search phase may show at every step, so a place it names must
  // hold each step's object.
  if (const Json* search = phases ? member(*phases, "current_step_object") : nullptr)
    if (const Json* sj = member(story, "steps"); sj && sj->is_array()) {
      const std::string thought = text_member(*search, "thought");
      // Finds place words inside the thought. One that says 桌 is reported for P02, whose object,
      // the photo, is listed under 书架. 墙, 窗 and 地上 hold nothing, so naming one of them is reported
      // for every step with a target.
      for (const auto& [place, there] : kStudyPlaces) {
        if (!has(thought, place)) continue;
        for (const auto& st : *sj) {
          const std::string target = text_member(st, "target");
          if (!target.empty() && !there.count(target))
            p.push_back("guidance-lines shared_phases.current_step_object thought " + marked(thought) + ": names " +
                        std::string(place) + ", but the object of " + text_member(st, "id") + " (" + target + ") is not there");
        }
      }
    }

  const Json* steps = member(guidance, "step_guidance");
  // Goes by the fixed list of ids, so a step that is absent from the story still needs its
  // thought.
  for (auto id : kStepIds) {
    const Json* g = steps ? member(*steps, id) : nullptr;
    const std::string thought = g ? text_member(*g, "thought") : std::string();
    if (thought.empty() || character_count(thought) > 20)
      p.push_back("guidance-lines step_guidance." + std::string(id) + ": needs a thought of at most 20 characters");
  }
  // The reverse test: guidance for an id that the story does not have.
  if (const Json* sj = member(story, "steps"); sj && sj->is_array() && steps && steps->is_object())
    for (const auto& [id, _] : steps->items())
      if (!step_record(story, id)) p.push_back("guidance-lines step_guidance: \"" + id + "\" is not a step of the story");

  const Json* rules = member(guidance, "npc_rules");
  const Json* candidates = rules ? member(*rules, "scene_candidates") : nullptr;
  const Json* npc = member(guidance, "npc_lines");
  // Without candidates the scene test is skipped, but the remarks further down are still tested.
  if (!candidates || !candidates->is_object()) p.push_back("guidance-lines npc_rules.scene_candidates: missing");
  else
    for (const auto& [scene, actors] : candidates->items()) {
      if (!actors.is_array()) {
        p.push_back("guidance-lines scene_candidates." + scene + ": expected a list of names");
        continue;
      }
      for (const auto& a : actors) {
        // An entry that is not text becomes an empty name, which is no friend and is reported as
        // such.
        const std::string name = a.is_string() ? a.get<std::string>() : std::string();
        if (!is_friend(name)) p.push_back("guidance-lines scene_candidates." + scene + ": \"" + name + "\" is not a friend");
        else if (!npc || !member(*npc, name)) p.push_back("guidance-lines: " + name + " may speak in " + scene + " but has no npc_lines");
      }
    }
  // Shared by all friends, so an id used by one may not be used again by another.
  std::set<std::string> ids;
  if (!npc || !npc->is_object()) p.push_back("guidance-lines npc_lines: missing");
  else
    for (const auto& [actor, remarks] : npc->items()) {
      if (!is_friend(actor)) p.push_back("guidance-lines npc_lines: \"" + actor + "\" is not a friend");
      if (!remarks.is_array()) continue;
      for (const auto& r : remarks) {
        const std::string id = text_member(r, "id"), text = text_member(r, "text");
        if (id.empty() || !ids.insert(id).second) p.push_back("guidance-lines npc_lines." + actor + ": missing or repeated id \"" + id + "\"");
        // The shortest limit of all the texts tested here: 12 characters, punctuation included.
        if (text.empty() || character_count(text) > 12)
          p.push_back("guidance-lines npc_lines." + actor + " " + id + ": a remark of at most 12 characters " + marked(text));
        if (!member(r, "use") || !member(r, "use")->is_string()) p.push_back("guidance-lines npc_lines." + actor + " " + id + ": needs \"use\"");
      }
    }
  return p;
}

// Follows the chain of hints: the last Line heard before a step must name the object that opens
// it, by one of the words in kObjectNames.
Problems check_hint_chain(const Json& story) {
  Problems p;
  const Json* steps = member(story, "steps");
  if (!steps || !steps->is_array()) return p;
  const auto all = story_lines(story);
  // The opening leads to the first step, and each step's after lines to the one that follows.
  for (size_t i = 0; i < steps->size(); ++i) {
    const Json& next = (*steps)[i];
    // P01 has no step before it, so the opening plays that part; for P03 the sequence is
    // P02.after, whose last Line must then say 报纸 when the target is the newspaper.
    const std::string sequence = i == 0 ? std::string("opening") : text_member((*steps)[i - 1], "id") + ".after";
    const std::string target = text_member(next, "target");
    const auto names = kObjectNames.find(target);
    // A target that is new to the story needs its words added to kObjectNames; without them the
    // hint cannot be judged.
    if (names == kObjectNames.end()) {
      p.push_back(text_member(next, "id") + " target \"" + target + "\": no names are known for this object");
      continue;
    }
    const auto lines = sequence_lines(all, sequence);
    // A step without after Lines gives no hint, and that is accepted.
    if (lines.empty()) continue;
    const PlacedLine& last = lines.back();
    const bool named = std::any_of(names->second.begin(), names->second.end(),
                                   [&](std::string_view word) { return has(last.text, word); });
    if (!named)
      p.push_back(last.where() + ": the last Line before " + text_member(next, "id") + " must name its object (" +
                  target + ") so that the player knows where to look next");
  }
  return p;
}

// Tests the records of speech that is not in the story itself, and that none of them repeats a
// story Line.
Problems check_fixed_utterances(const Json& story, const Json& utterances) {
  Problems p;
  const Json* list = member(utterances, "utterances");
  if (!list || !list->is_array()) return {"fixed-utterances: expected an object with an array \"utterances\""};
  // Points into utterances. When an id is repeated the later record replaces the earlier one, and
  // the repetition is reported.
  std::map<std::string, const Json*> by_id;
  // Speaker and text together, because the same words as inner voice and as speech are two
  // different utterances.
  std::set<std::pair<std::string, std::string>> keys;
  for (const auto& u : *list) {
    const std::string id = text_member(u, "id");
    if (id.empty() || by_id.count(id)) p.push_back("fixed-utterances: missing or repeated id \"" + id + "\"");
    by_id[id] = &u;
    keys.insert({text_member(u, "speaker"), text_member(u, "text")});
    const std::string mode = text_member(u, "mode");
    const bool inner = is_inner(text_member(u, "speaker"));
    // The mode must agree with the speaker name: one that contains 心声 is inner, any other is
    // spoken.
    if (mode != (inner ? "inner" : "spoken")) p.push_back("fixed-utterances \"" + id + "\": mode should be " + (inner ? "inner" : "spoken"));
    if (character_count(text_member(u, "text")) > 50) p.push_back("fixed-utterances \"" + id + "\": longer than 50 characters");
  }
  // Tests one utterance that the code plays by its id. The text has to contain the given part and
  // may not be empty; speaker and actor are compared whole.
  auto expect = [&](std::string_view id, std::string_view speaker, std::string_view text_part, std::string_view actor) {
    auto it = by_id.find(std::string(id));
    if (it == by_id.end()) {
      p.push_back("fixed-utterances: the code plays \"" + std::string(id) + "\"; it is missing");
      return;
    }
    const Json& u = *it->second;
    if (text_member(u, "speaker") != speaker) p.push_back("fixed-utterances \"" + std::string(id) + "\": speaker must be " + std::string(speaker));
    if (!has(text_member(u, "text"), text_part) || text_member(u, "text").empty())
      p.push_back("fixed-utterances \"" + std::string(id) + "\": text must say " + std::string(text_part));
    if (text_member(u, "actor") != actor) p.push_back("fixed-utterances \"" + std::string(id) + "\": actor must be \"" + std::string(actor) + "\"");
  };
  // The recitation belongs to the silent Line lines[4] of P01, and its words 九点到屋 are the note
  // that P01 must also have read aloud or in thought.
  expect("story_steps_0_lines_4_character_recitation", "苏晴", "九点到屋", "苏晴");
  expect("locked_appendix_medical_inner", "唐若衡（心声）", "", "");
  // Looked up with the inner-voice speaker, so the same text recorded as plain 唐若衡 does not
  // satisfy it.
  for (auto text : kFeedbackTexts)
    if (!keys.count({"唐若衡（心声）", std::string(text)}))
      p.push_back("fixed-utterances: the remark " + marked(text) + " spoken as 唐若衡（心声） has no record");
  // Spoken by the player himself and not as inner voice; the text must agree to the last mark,
  // since whole pairs are compared.
  if (!keys.count({"唐若衡", "他问的下坡路，就是监控里这条。"}))
    p.push_back("fixed-utterances: the P10 response for a case file read early (唐若衡 «他问的下坡路，就是监控里这条。») has no record");
  // A fixed utterance that duplicates a story Line would be a second record under another id.
  for (const auto& l : story_lines(story))
    if (keys.count({l.speaker, l.text})) p.push_back(l.where() + ": also listed in fixed-utterances; keep one record");
  return p;
}

}  // namespace yt::content
