#pragma once
// The story as the game reads it from data/story.json: steps, the watch memory, documents,
// the objects' display names and the opening. Plain values, read once at start-up and shared
// (never changed) by everything that tells the story.
#include <cstddef>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yt {
class ResourceRoots;
}

namespace yt::game {

// One spoken or staged line: who says it and what. The speaker "演出" marks a stage direction,
// a speaker containing "心声" is the player's inner voice, one containing "画外" an off-screen
// voice; the part before "（" names the actor.
struct Line {
  std::string speaker;
  std::string text;
  bool operator==(const Line&) const = default;
};

// A sequence of Lines with value semantics and cheap copies. Copies share one vector until
// one of them is changed; the changed one then takes its own copy first. The story's lines are
// handed out in every Effect and step record, and this keeps each hand-over to a pointer copy
// while the receiver may still change what it got without touching the story data.
class Lines {
 public:
  using value_type = Line;
  using size_type = std::size_t;
  using const_iterator = std::vector<Line>::const_iterator;
  using iterator = const_iterator;

  Lines() = default;
  Lines(std::initializer_list<Line> lines) : Lines(std::vector<Line>(lines)) {}
  Lines(std::vector<Line> lines);  // NOLINT: a vector of Lines is a Lines

  std::size_t size() const { return lines_ ? lines_->size() : 0; }
  bool empty() const { return size() == 0; }
  const Line& operator[](std::size_t i) const { return (*lines_)[i]; }
  const Line& at(std::size_t i) const { return vector().at(i); }
  const Line& front() const { return lines_->front(); }
  const Line& back() const { return lines_->back(); }
  const_iterator begin() const { return vector().begin(); }
  const_iterator end() const { return vector().end(); }
  // All lines, read-only.
  const std::vector<Line>& vector() const;

  // This sequence's own vector, to change in place. Do not keep the reference past a copy
  // of this Lines: ask again after copying.
  std::vector<Line>& edit();
  void push_back(Line line) { edit().push_back(std::move(line)); }
  void clear() { lines_.reset(); }

  bool operator==(const Lines& other) const { return vector() == other.vector(); }

 private:
  std::shared_ptr<std::vector<Line>> lines_;
};

// One story step. Every field but `id` may be empty where the step does not use it. A record
// with an empty id is the "empty record" (no current step, the ending's next step).
struct StepRecord {
  std::string id;
  std::string target;        // memory step: the item id that opens it; else the document id
  std::string mode;          // "memory" marks a step whose target opens a memory
  std::string scene;         // the memory's scene id
  std::string memory_title;  // carried by the memory Effect as its title
  Lines lines;
  std::string response;  // the answer that finishes the step; empty: no response button
  std::string summary;   // association line shown with the response button
  Lines before_response;
  Lines after;
  Lines read_lines;  // played when the step's target document is opened

  bool empty() const { return id.empty(); }
  bool is_memory() const { return mode == "memory"; }
  bool operator==(const StepRecord&) const = default;
};

struct WatchMemory {
  std::string title;
  Lines lines;
  bool operator==(const WatchMemory&) const = default;
};

struct Document {
  std::string title;
  std::string body;
  bool operator==(const Document&) const = default;
};

struct StoryData {
  std::vector<StepRecord> steps;  // story order; the last one is "P11"
  WatchMemory watch;              // the nested memory S03
  std::map<std::string, Document> documents;
  std::map<std::string, std::string> objects;  // item id -> display name
  Lines opening;                               // the second Line is the voiced title quote

  // Position of the first step with this id; steps.size() when none has it, so that a missing
  // id compares as "not yet reached" and never unlocks anything.
  std::size_t index_of(std::string_view step_id) const;
  // Display name of an item id, empty when unknown.
  std::string_view object_name(std::string_view item_id) const;
  bool operator==(const StoryData&) const = default;
};

inline constexpr std::string_view kStoryDataPath = "data/story.json";

// Parses story data from JSON text. On failure returns nullopt and sets *error to one line
// naming `file_label`, then the parse position or the key path and what was expected there.
// Never throws, whatever the input.
std::optional<StoryData> parse_story_data(std::string_view json_text, std::string_view file_label,
                                          std::string* error);

// Reads and parses data/story.json through the resource roots; errors as above (a missing file
// names the path that was looked for).
std::optional<StoryData> load_story_data(const ResourceRoots& roots, std::string* error);

}  // namespace yt::game
