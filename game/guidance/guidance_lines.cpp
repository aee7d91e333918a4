/*
 * Turns the text of two JSON files into plain maps and answers lookups in them. The load functions
 * read a file through ResourceRoots and hand its text to the matching parse function, which checks
 * the type of a value before using it. What fits is kept and most of what does not adds a line to
 * the caller's warnings, so one bad entry never costs its neighbours. Parsing runs without
 * exceptions: bad JSON shows up as a discarded value, tested before anything else.
 */
#include "game/guidance/guidance_lines.h"

#include <nlohmann/json.hpp>

namespace yt::game {
namespace {

using nlohmann::json;

// Folds a non-object, a missing key and a value of another type into one empty string, so callers
// need a single empty() test. An empty text in the file therefore counts as missing too. The
// contains test must come before the subscript, because a const json may not be subscripted with
// an absent key.
std::string text_at(const json& object, const char* key) {
  if (!object.is_object() || !object.contains(key) || !object[key].is_string()) return {};
  return object[key].get<std::string>();
}

// The object under `key`, or null (with a warning when present but not an object).
const json* object_at(const json& root, const char* key, const std::string& file, std::vector<std::string>* warnings) {
  if (!root.contains(key)) {
    warnings->push_back(file + ": " + key + ": missing; expected an object");
    return nullptr;
  }
  if (!root[key].is_object()) {
    warnings->push_back(file + ": " + key + ": expected an object");
    return nullptr;
  }
  // Points into `root`, so the result is good only while the caller's document lives.
  return &root[key];
}

}  // namespace

std::string GuidanceLines::operation(const std::string& key) const {
  auto it = operations.find(key);
  // Unknown keys give an empty string, which callers take as nothing to show; find is used so that
  // a lookup never adds an entry.
  return it == operations.end() ? std::string() : it->second;
}

const GuidancePhase* GuidanceLines::phase(const std::string& kind) const {
  auto it = shared_phases.find(kind);
  // The pointer leads into the map itself and holds until that entry is replaced or removed.
  return it == shared_phases.end() ? nullptr : &it->second;
}

bool GuidanceLines::is_candidate(const std::string& scene, const std::string& actor) const {
  auto it = scene_candidates.find(scene);
  if (it == scene_candidates.end()) return false;
  for (const auto& name : it->second)
    if (name == actor) return true;
  return false;
}

bool parse_guidance_lines(const std::string& text, const std::string& file, GuidanceLines* out,
                          std::vector<std::string>* warnings) {
  *out = {};
  const json root = json::parse(text, nullptr, false);
  // Without exceptions a syntax error yields a discarded value; valid JSON such as a bare list is
  // refused here as well.
  if (root.is_discarded() || !root.is_object()) {
    warnings->push_back(file + ": expected a JSON object");
    return false;
  }
  if (const json* ops = object_at(root, "operations", file, warnings)) {
    for (auto it = ops->begin(); it != ops->end(); ++it) {
      if (it.value().is_string())
        out->operations[it.key()] = it.value().get<std::string>();
      else
        warnings->push_back(file + ": operations." + it.key() + ": expected a text");
    }
  }
  if (const json* phases = object_at(root, "shared_phases", file, warnings)) {
    for (auto it = phases->begin(); it != phases->end(); ++it) {
      if (!it.value().is_object()) {
        warnings->push_back(file + ": shared_phases." + it.key() + ": expected an object with thought and operation");
        continue;
      }
      // A missing thought or operation stays empty without a warning, as a phase may be useful
      // with just one of them.
      out->shared_phases[it.key()] = {text_at(it.value(), "thought"), text_at(it.value(), "operation")};
    }
  }
  if (const json* steps = object_at(root, "step_guidance", file, warnings)) {
    for (auto it = steps->begin(); it != steps->end(); ++it) {
      // An entry that is not an object also comes back empty here, so it gets the same warning as
      // one without a thought.
      const std::string thought = text_at(it.value(), "thought");
      if (thought.empty())
        warnings->push_back(file + ": step_guidance." + it.key() + ".thought: expected a text");
      else
        out->step_thoughts[it.key()] = thought;
    }
  }
  if (const json* rules = object_at(root, "npc_rules", file, warnings)) {
    const json* scenes = rules->contains("scene_candidates") ? &(*rules)["scene_candidates"] : nullptr;
    if (!scenes || !scenes->is_object()) {
      warnings->push_back(file + ": npc_rules.scene_candidates: expected an object of scene to actor names");
    } else {
      for (auto it = scenes->begin(); it != scenes->end(); ++it) {
        if (!it.value().is_array()) {
          warnings->push_back(file + ": npc_rules.scene_candidates." + it.key() + ": expected a list of names");
          continue;
        }
        // Creates the scene's entry even for an empty list. Elements that are not strings are
        // passed over silently.
        auto& names = out->scene_candidates[it.key()];
        for (const json& name : it.value())
          if (name.is_string()) names.push_back(name.get<std::string>());
      }
    }
  }
  if (const json* actors = object_at(root, "npc_lines", file, warnings)) {
    for (auto it = actors->begin(); it != actors->end(); ++it) {
      if (!it.value().is_array()) {
        warnings->push_back(file + ": npc_lines." + it.key() + ": expected a list of remarks");
        continue;
      }
      auto& remarks = out->npc_lines[it.key()];
      for (const json& r : it.value()) {
        // An absent "use" stays empty, which puts no limit on where the remark may be spoken.
        GuidanceRemark remark{text_at(r, "id"), text_at(r, "text"), text_at(r, "use")};
        if (remark.id.empty() || remark.text.empty()) {
          warnings->push_back(file + ": npc_lines." + it.key() + ": a remark without id or text is skipped");
          continue;
        }
        // File order is kept, and it matters: remarks are later chosen by their position in this
        // list.
        remarks.push_back(std::move(remark));
      }
    }
  }
  // True even when sections were missing or entries skipped; the warnings carry those details.
  return true;
}

GuidanceLines load_guidance_lines(const ResourceRoots& roots, const std::string& path,
                                  std::vector<std::string>* warnings) {
  GuidanceLines lines;
  std::string text, error;
  if (!roots.read_text(path, &text, &error)) {
    warnings->push_back(error.empty() ? path + ": missing" : error);
    return lines;
  }
  // The result can be ignored, since a failed parse has already reset `lines` to empty and added
  // its warning.
  parse_guidance_lines(text, path, &lines, warnings);
  return lines;
}

std::map<std::string, std::string> parse_guidance_voice_index(const std::string& text, const std::string& file,
                                                              std::vector<std::string>* warnings) {
  std::map<std::string, std::string> out;
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    warnings->push_back(file + ": expected a JSON object of remark id to {\"path\": ...}");
    return out;
  }
  for (auto it = root.begin(); it != root.end(); ++it) {
    const std::string path = text_at(it.value(), "path");
    if (path.empty())
      warnings->push_back(file + ": " + it.key() + ".path: expected a text");
    else
      out[it.key()] = path;
  }
  return out;
}

std::map<std::string, std::string> load_guidance_voice_index(const ResourceRoots& roots, const std::string& path,
                                                             std::vector<std::string>* warnings) {
  std::string text;
  // Existence is asked first so that an absent index gives an empty map and no warning.
  if (!roots.exists(path) || !roots.read_text(path, &text)) return {};
  return parse_guidance_voice_index(text, path, warnings);
}

}  // namespace yt::game
