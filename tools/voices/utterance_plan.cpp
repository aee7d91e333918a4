/*
 * Turns the story JSON and a second list of records into one list of utterances with unique ids.
 * The planner walks the story depth first, carrying the path of keys and indexes that leads to the
 * current value; that path gives the id, the place named in warnings and the era of a line. The
 * second list comes after the story and goes through the same `add`, so its records win when ids
 * clash. Malformed entries become warnings and the rest is still planned.
 */
#include "tools/voices/utterance_plan.h"

#include <charconv>
#include <map>

#include "tools/voices/speaker_voices.h"

namespace yt::voices {
namespace {

using nlohmann::json;

bool is_line(const json& value) {
  return value.is_array() && value.size() == 2 && value[0].is_string() && value[1].is_string();
}

// A list counts as Lines when every entry is a list and at least one of them is a pair of texts;
// its stray entries are then reported rather than silently dropped.
bool is_line_list(const json& value) {
  // An empty list is no Line list. [["A","hi"],["x"]] is one, because of its first entry, while a
  // single object or plain text among the entries makes it an ordinary array to walk into.
  if (!value.is_array() || value.empty()) return false;
  bool any_line = false;
  for (const auto& entry : value) {
    if (!entry.is_array()) return false;
    any_line = any_line || is_line(entry);
  }
  return any_line;
}

std::string slash_path(const std::vector<std::string>& path) {
  std::string out;
  for (const auto& part : path) out += (out.empty() ? "" : "/") + part;
  return out;
}

// Joining with "_" can make two paths meet: key "a_b" and key "a" holding "b" both give
// "story_a_b". `add` settles such clashes.
std::string id_of(const std::vector<std::string>& path) {
  std::string out = "story";
  for (const auto& part : path) out += "_" + part;
  return out;
}

// The practice room (S02) and the watch shop (S03) are the teens; the other memories the
// twenties; everything outside a memory step's `lines` is said in the study tonight.
Era era_of(const json& story, const std::vector<std::string>& path) {
  if (path.size() >= 2 && path[0] == "watch" && path[1] == "lines") return Era::youth;
  if (path.size() < 3 || path[0] != "steps" || path[2] != "lines") return Era::present;
  // Indexing a const object needs the key to exist. It does here, since a path that starts with
  // "steps" came from walking that very key.
  const auto& steps = story["steps"];
  size_t index = 0;
  const auto* digits = path[1].data();
  const auto parsed = std::from_chars(digits, digits + path[1].size(), index);
  // If `steps` is an object, its keys are names rather than positions, so the era stays present.
  // The object check on the step also guards value() below, which throws on other types.
  if (!steps.is_array() || parsed.ec != std::errc() || index >= steps.size() || !steps[index].is_object()) {
    return Era::present;
  }
  // The null default lets one string check cover both a missing scene and one of another type.
  const auto scene = steps[index].value("scene", json());
  if (!scene.is_string()) return Era::present;
  const auto id = scene.get<std::string>();
  if (id == "S02" || id == "S03") return Era::youth;
  // Any other id that starts with "S0" is a memory: "S04" is, while "S00" and "S11" are present.
  return id.rfind("S0", 0) == 0 && id != "S00" ? Era::memory : Era::present;
}

class Planner {
 public:
  // Keeps references to the plan and the story, so both must outlive the planner.
  Planner(UtterancePlan& plan, std::string story_name, const json& story)
      : plan_(plan), story_name_(std::move(story_name)), story_(story) {}

  // One path is shared by the whole walk: each push is undone after the child returns, so the path
  // names the current value exactly. The Line list test must come first, or such a list would be
  // walked down to its texts, where nothing is added.
  void walk(const json& value, std::vector<std::string>& path) {
    if (is_line_list(value)) {
      add_lines(value, path);
      return;
    }
    if (value.is_object()) {
      for (const auto& [key, child] : value.items()) {
        path.push_back(key);
        // Only steps/<i>/response, three parts long, is the spoken reply; the same key at another
        // depth is walked like any other.
        if (key == "response" && path.size() == 3 && path[0] == "steps") {
          add_response(child, path);
        } else {
          walk(child, path);
        }
        path.pop_back();
      }
    } else if (value.is_array()) {
      for (size_t i = 0; i < value.size(); ++i) {
        path.push_back(std::to_string(i));
        walk(value[i], path);
        path.pop_back();
      }
    }
  }

  // A clash replaces the earlier utterance where it stands, so ids stay unique and the order of
  // the others does not change.
  void add(PlannedUtterance utterance, const std::string& where) {
    for (auto& existing : plan_.utterances) {
      if (existing.id == utterance.id) {
        plan_.warnings.push_back(where + ": utterance id \"" + utterance.id +
                                 "\" already used; the later line replaces the earlier");
        existing = std::move(utterance);
        return;
      }
    }
    plan_.utterances.push_back(std::move(utterance));
  }

 private:
  void add_lines(const json& lines, std::vector<std::string>& path) {
    for (size_t i = 0; i < lines.size(); ++i) {
      path.push_back(std::to_string(i));
      const auto& line = lines[i];
      // The list test promised only that every entry is a list, so one of the wrong length or type
      // is caught here.
      if (!is_line(line)) {
        plan_.warnings.push_back(story_name_ + ": " + slash_path(path) +
                                 ": expected a Line [speaker, text] of two texts; skipped");
      } else if (!is_stage_direction(line[0].get<std::string>())) {
        // The index counts skipped entries and stage directions too, so ids match places in the
        // data: after a stage direction at 0, the first utterance ends in "_1".
        auto utterance = make_utterance(id_of(path), line[0].get<std::string>(), line[1].get<std::string>());
        // make_utterance sets the present, so the era has to be filled in afterwards, while the
        // path still leads to this line.
        utterance.era = era_of(story_, path);
        add(std::move(utterance), story_name_ + ": " + slash_path(path));
      }
      path.pop_back();
    }
  }

  void add_response(const json& response, const std::vector<std::string>& path) {
    if (!response.is_string()) {
      plan_.warnings.push_back(story_name_ + ": " + slash_path(path) + ": expected a text; skipped");
      return;
    }
    const auto text = response.get<std::string>();
    if (text.empty()) return;  // no response button, nothing spoken
    // The era is left at present, even for a step whose lines belong to a memory.
    add(make_utterance(id_of(path), "唐若衡", text), story_name_ + ": " + slash_path(path));
  }

  UtterancePlan& plan_;
  std::string story_name_;
  const json& story_;
};

}  // namespace

PlannedUtterance make_utterance(std::string id, std::string speaker, std::string text) {
  PlannedUtterance utterance{std::move(id), std::move(speaker), std::move(text), "spoken", "", Era::present};
  // Reads the speaker from the utterance because the parameter has been moved from. The inner test
  // comes first, so a name carrying both marks counts as inner. Inner and off-screen speakers keep
  // an empty actor: "韩屿" gives spoken with actor 韩屿, "唐若衡（心声）" gives inner with none.
  if (is_inner_speaker(utterance.speaker)) {
    utterance.mode = "inner";
  } else if (!is_offscreen_speaker(utterance.speaker)) {
    const auto actor = speaker_actor_name(utterance.speaker);
    if (actor != "唐若衡") utterance.actor = actor;  // the player is the camera: no mouth
  }
  return utterance;
}

UtterancePlan plan_utterances(const json& story, const std::string& story_name, const json& extra_lines,
                              const std::string& extra_name) {
  UtterancePlan plan;
  Planner planner(plan, story_name, story);
  if (!story.is_object()) {
    // A null story is accepted without a warning, so the second list can be planned alone.
    if (!story.is_null()) plan.warnings.push_back(story_name + ": expected a JSON object; no story lines voiced");
  } else {
    std::vector<std::string> path;
    planner.walk(story, path);
  }

  if (extra_lines.is_null()) return plan;
  // Points into `extra_lines` instead of copying; the key is checked first because indexing a
  // const object needs it to exist.
  const json* list = extra_lines.is_object() && extra_lines.contains("utterances") ? &extra_lines["utterances"] : nullptr;
  if (list == nullptr || !list->is_array()) {
    plan.warnings.push_back(extra_name + ": utterances: expected a list of {id, speaker, text}");
    return plan;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const auto& entry = (*list)[i];
    const auto where = extra_name + ": utterances/" + std::to_string(i);
    // The order matters: value() throws on anything but an object, and the id is read only once it
    // is known to be a text. The id must not be empty, though speaker and text may be.
    const bool ok = entry.is_object() && entry.value("id", json()).is_string() &&
                    entry.value("speaker", json()).is_string() && entry.value("text", json()).is_string() &&
                    !entry["id"].get<std::string>().empty();
    if (!ok) {
      plan.warnings.push_back(where + ": expected {\"id\", \"speaker\", \"text\"} as texts; skipped");
      continue;
    }
    auto utterance = make_utterance(entry["id"], entry["speaker"], entry["text"]);
    // A record may say its mode and actor outright; otherwise they follow from the speaker.
    if (entry.value("mode", json()).is_string()) utterance.mode = entry["mode"].get<std::string>();
    // An empty text counts as given, so a record can take away the actor that its speaker's name
    // would imply.
    if (entry.value("actor", json()).is_string()) utterance.actor = entry["actor"].get<std::string>();
    planner.add(std::move(utterance), where);
  }
  return plan;
}

}  // namespace yt::voices
