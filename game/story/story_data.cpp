/*
 * Reads the story JSON into plain values and supplies the copy-on-write Lines they are built from.
 * load_story_data finds and reads the file, parse_story_data turns the text into a JSON tree, and
 * StoryReader walks that tree section by section into a StoryData. The walk stops at the first
 * misfit: fail() records one message and the readers pass its false upwards. Scope objects supply
 * the key path in that message, so a reader must open a Scope, or pass the key, before it reports
 * on a nested value.
 */
#include "game/story/story_data.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "engine/core/resources.h"

namespace yt::game {

Lines::Lines(std::vector<Line> lines) {
  // An empty vector leaves the pointer null, so a Lines without content allocates nothing. Code
  // that must work on an empty one tests the pointer or goes through vector().
  if (!lines.empty()) lines_ = std::make_shared<std::vector<Line>>(std::move(lines));
}

const std::vector<Line>& Lines::vector() const {
  // Takes the place of a null pointer. begin() and end() both come through here, so on an empty
  // Lines they belong to the same vector and compare equal.
  static const std::vector<Line> kNoLines;
  return lines_ ? *lines_ : kNoLines;
}

std::vector<Line>& Lines::edit() {
  if (!lines_) {
    lines_ = std::make_shared<std::vector<Line>>();
  } else if (lines_.use_count() > 1) {
    // Another Lines shares this vector, so the change goes to a private copy. If a and b share one
    // vector the count is 2: b.edit() clones it and a keeps the old one, then a second b.edit()
    // finds a count of 1 and clones nothing.
    lines_ = std::make_shared<std::vector<Line>>(*lines_);
  }
  return *lines_;
}

std::size_t StoryData::index_of(std::string_view step_id) const {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].id == step_id) return i;
  }
  return steps.size();
}

std::string_view StoryData::object_name(std::string_view item_id) const {
  const auto it = objects.find(std::string(item_id));
  // The view points into the map's own string, so it lasts only as long as that entry does.
  return it == objects.end() ? std::string_view() : std::string_view(it->second);
}

namespace {

using nlohmann::json;

// Walks the parsed document and keeps the key path of where it is, so that the first thing
// that does not fit is reported as "file: steps[3].lines[2]: expected ...". Every reader
// returns false after recording the first error; nothing is read after it.
class StoryReader {
 public:
  explicit StoryReader(std::string_view file_label) : file_(file_label) {}

  const std::string& error() const { return error_; }

  bool read(const json& root, StoryData* out) {
    if (!root.is_object()) return fail("", "expected a JSON object at the top level");
    // The chain stops at the first section that fails, which keeps its message from being
    // overwritten by a later one.
    return read_steps(root, out) && read_watch(root, out) && read_documents(root, out) &&
           read_objects(root, out) && read_opening(root, out);
  }

 private:
  std::string file_;
  std::string path_;
  std::string error_;

  // Keeps the key path while a nested value is read.
  class Scope {
   public:
    // Saves the length before appending, so that the destructor can cut the path back. A dot goes
    // only before names: "steps", "[3]" and "lines" build "steps[3].lines".
    Scope(StoryReader* reader, std::string_view part) : reader_(reader), size_(reader->path_.size()) {
      if (!part.empty() && part.front() != '[' && !reader->path_.empty()) reader->path_ += '.';
      reader->path_ += part;
    }
    // Works because scopes nest and are destroyed in reverse order, so the text before size_ is
    // still what it was.
    ~Scope() { reader_->path_.resize(size_); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    StoryReader* reader_;
    std::size_t size_;
  };

  // Returns false so that callers can return its result directly. `key` names a member for which
  // no Scope is open: path "steps[3]" with key "id" reads "steps[3].id". With both empty the
  // message goes straight from the file to what was expected.
  bool fail(std::string_view key, std::string_view what) {
    std::string where = path_;
    if (!key.empty()) {
      if (!where.empty() && key.front() != '[') where += '.';
      where += key;
    }
    error_ = file_;
    error_ += ": ";
    if (!where.empty()) {
      error_ += where;
      error_ += ": ";
    }
    error_ += what;
    return false;
  }

  static std::string index_part(std::size_t i) {
    std::string part = "[";
    part += std::to_string(i);
    part += ']';
    return part;
  }

  // A required member of `object`; records "missing key" when absent.
  const json* require(const json& object, const char* key, std::string_view expected) {
    const auto it = object.find(key);
    if (it == object.end()) {
      std::string what = "missing key \"";
      what += key;
      what += "\" (expected ";
      what += expected;
      what += ')';
      fail("", what);
      return nullptr;
    }
    // Points into the parsed tree, so it is valid only while the caller's root is.
    return &*it;
  }

  bool read_text(const json& value, std::string_view key, std::string* out) {
    if (!value.is_string()) return fail(key, "expected a text");
    *out = value.get_ref<const json::string_t&>();
    return true;
  }

  // An optional text member: absent leaves *out empty.
  bool read_optional_text(const json& object, const char* key, std::string* out) {
    const auto it = object.find(key);
    return it == object.end() || read_text(*it, key, out);
  }

  bool read_lines(const json& value, std::string_view key, Lines* out) {
    Scope scope(this, key);
    if (!value.is_array()) return fail("", "expected an array of Lines [speaker, text]");
    // Gathered in a local vector, so *out keeps its old value when a later Line is refused.
    std::vector<Line> lines;
    lines.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
      const json& line = value[i];
      // The size is tested before the elements are touched, because const indexing past the end of
      // a JSON array is undefined.
      if (!line.is_array() || line.size() != 2 || !line[0].is_string() || !line[1].is_string()) {
        return fail(index_part(i), "expected a Line: an array of two texts [speaker, text]");
      }
      lines.push_back({line[0].get<std::string>(), line[1].get<std::string>()});
    }
    *out = Lines(std::move(lines));
    return true;
  }

  bool read_optional_lines(const json& object, const char* key, Lines* out) {
    const auto it = object.find(key);
    return it == object.end() || read_lines(*it, key, out);
  }

  bool read_step(const json& value, StepRecord* step) {
    if (!value.is_object()) return fail("", "expected a step record (an object)");
    const json* id = require(value, "id", "a step id such as \"P01\"");
    if (!id || !read_text(*id, "id", &step->id)) return false;
    if (step->id.empty()) return fail("id", "expected a non-empty step id");
    // Absent members keep the record's empty values; the first present one of the wrong type ends
    // the chain.
    if (!read_optional_text(value, "target", &step->target) ||
        !read_optional_text(value, "mode", &step->mode) ||
        !read_optional_text(value, "scene", &step->scene) ||
        !read_optional_text(value, "memory_title", &step->memory_title) ||
        !read_optional_lines(value, "lines", &step->lines) ||
        !read_optional_text(value, "response", &step->response) ||
        !read_optional_text(value, "summary", &step->summary) ||
        !read_optional_lines(value, "before_response", &step->before_response) ||
        !read_optional_lines(value, "after", &step->after) ||
        !read_optional_lines(value, "read_lines", &step->read_lines)) {
      return false;
    }
    // A memory step is opened by its target and enters its scene; without either the step
    // could never be finished or would enter a nameless place.
    if (step->is_memory()) {
      if (step->target.empty()) return fail("target", "expected the item id that opens this memory step");
      if (step->scene.empty()) return fail("scene", "expected the scene id of this memory step");
    }
    return true;
  }

  bool read_steps(const json& root, StoryData* out) {
    const json* steps = require(root, "steps", "an array of step records");
    if (!steps) return false;
    Scope scope(this, "steps");
    if (!steps->is_array()) return fail("", "expected an array of step records");
    // Also guarantees that back() has an element when the last id is checked.
    if (steps->empty()) return fail("", "expected at least one step, the last being \"P11\"");
    out->steps.resize(steps->size());
    for (std::size_t i = 0; i < steps->size(); ++i) {
      Scope item(this, index_part(i));
      if (!read_step((*steps)[i], &out->steps[i])) return false;
    }
    if (out->steps.back().id != "P11") {
      // The loop's item scope is gone by now, so the index is put back on the path: with 11 steps
      // the message names steps[10].id.
      Scope last(this, index_part(out->steps.size() - 1));
      return fail("id", "expected \"P11\": the story ends with the step P11");
    }
    return true;
  }

  bool read_watch(const json& root, StoryData* out) {
    const json* watch = require(root, "watch", "an object with \"title\" and \"lines\"");
    if (!watch) return false;
    Scope scope(this, "watch");
    if (!watch->is_object()) return fail("", "expected an object with \"title\" and \"lines\"");
    const json* title = require(*watch, "title", "a text");
    if (!title || !read_text(*title, "title", &out->watch.title)) return false;
    const json* lines = require(*watch, "lines", "an array of Lines");
    return lines && read_lines(*lines, "lines", &out->watch.lines);
  }

  bool read_documents(const json& root, StoryData* out) {
    const json* documents = require(root, "documents", "an object of document id -> {title, body}");
    if (!documents) return false;
    Scope scope(this, "documents");
    if (!documents->is_object()) return fail("", "expected an object of document id -> {title, body}");
    for (const auto& [id, value] : documents->items()) {
      Scope item(this, id);
      if (!value.is_object()) return fail("", "expected a document: an object with \"title\" and \"body\"");
      Document document;
      const json* title = require(value, "title", "a text");
      if (!title || !read_text(*title, "title", &document.title)) return false;
      const json* body = require(value, "body", "a text");
      if (!body || !read_text(*body, "body", &document.body)) return false;
      // Parsed object keys are unique, so emplace does not meet an id it has already added.
      out->documents.emplace(id, std::move(document));
    }
    return true;
  }

  bool read_objects(const json& root, StoryData* out) {
    const json* objects = require(root, "objects", "an object of item id -> display name");
    if (!objects) return false;
    Scope scope(this, "objects");
    if (!objects->is_object()) return fail("", "expected an object of item id -> display name");
    for (const auto& [id, value] : objects->items()) {
      std::string name;
      // The id is passed as the key rather than opened as a Scope, since a display name has
      // nothing nested in it.
      if (!read_text(value, id, &name)) return false;
      out->objects.emplace(id, std::move(name));
    }
    return true;
  }

  bool read_opening(const json& root, StoryData* out) {
    const json* opening = require(root, "opening", "an array of Lines");
    // read_lines closes its own Scope on return, so the length check has to name the key itself.
    if (!opening || !read_lines(*opening, "opening", &out->opening)) return false;
    // The opening speaks its second Line as the title quote.
    if (out->opening.size() < 2) return fail("opening", "expected at least two Lines (the second is the title quote)");
    return true;
  }
};

// "[json.exception.parse_error.101] parse error at line 2, column 5: ..." -> the part from
// "parse error" on, which already names the position.
std::string describe_parse_error(const json::parse_error& e) {
  const std::string what = e.what();
  const auto at = what.find("parse error");
  // If the library's wording lacks the marker, the whole message is kept rather than lost.
  std::string text = at == std::string::npos ? what : what.substr(at);
  return text + " (byte " + std::to_string(e.byte) + ")";
}

}  // namespace

std::optional<StoryData> parse_story_data(std::string_view json_text, std::string_view file_label,
                                          std::string* error) {
  json root;
  try {
    // The throwing form is used because its exception carries the position that the message
    // reports.
    root = json::parse(json_text.begin(), json_text.end());
  } catch (const json::parse_error& e) {
    if (error) *error = std::string(file_label) + ": " + describe_parse_error(e);
    return std::nullopt;
  } catch (const std::exception& e) {
    if (error) *error = std::string(file_label) + ": could not be read as JSON: " + e.what();
    return std::nullopt;
  }
  StoryReader reader(file_label);
  StoryData data;
  try {
    if (!reader.read(root, &data)) {
      if (error) *error = reader.error();
      return std::nullopt;
    }
  } catch (const std::exception& e) {  // allocation failure: report rather than end the game
    if (error) *error = std::string(file_label) + ": could not be read: " + e.what();
    return std::nullopt;
  }
  return data;
}

std::optional<StoryData> load_story_data(const ResourceRoots& roots, std::string* error) {
  // Looked up first so that an absent file is reported with the roots searched, apart from one
  // that was found but cannot be read.
  if (!roots.resolve(kStoryDataPath)) {
    if (error) {
      *error = std::string(kStoryDataPath) + ": missing file (looked in";
      for (const auto& root : roots.roots()) {
        *error += ' ';
        *error += root.string();
      }
      *error += ")";
    }
    return std::nullopt;
  }
  std::string text;
  std::string read_error;
  if (!roots.read_text(kStoryDataPath, &text, &read_error)) {
    if (error) *error = std::string(kStoryDataPath) + ": " + read_error;
    return std::nullopt;
  }
  return parse_story_data(text, kStoryDataPath, error);
}

}  // namespace yt::game
