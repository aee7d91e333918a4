/*
 * Converts the story state's checkpoint record to file text and decides whether a stored record
 * can be resumed. The decision is made by trial: a scratch StoryState attempts restore_checkpoint,
 * and a refusal makes the record unusable. The file probe only reads the text and leaves the
 * judgement to the text probe.
 */
#include "game/story/checkpoint.h"

#include <system_error>

#include "engine/core/resources.h"
#include "game/story/story_state.h"

namespace yt::game {

std::filesystem::path checkpoint_path() { return user_data_dir() / std::string(kCheckpointFileName); }

std::string checkpoint_file_text(const nlohmann::ordered_json& record) {
  try {
    // nlohmann::json keeps object keys sorted, which gives the file its alphabetical order.
    const nlohmann::json sorted = nlohmann::json::parse(
        record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    return sorted.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (const std::exception&) {
    // An exception in either conversion ends here, so the caller still gets text that parses to an
    // object.
    return "{}";
  }
}

nlohmann::ordered_json checkpoint_with_memory_intros(const nlohmann::ordered_json& stored, const StoryState& state) {
  nlohmann::ordered_json fresh = state.make_checkpoint();
  // The trial runs on a scratch state over the same story data, so that restoring does not disturb
  // the running story.
  StoryState check(state.shared_data());
  if (!stored.is_object() || !check.restore_checkpoint(stored)) return fresh;
  nlohmann::ordered_json record = stored;
  record["memory_intros_seen"] = std::move(fresh["memory_intros_seen"]);
  return record;
}

std::optional<nlohmann::ordered_json> probe_checkpoint_text(std::string_view file_text,
                                                            const std::shared_ptr<const StoryData>& data) {
  try {
    const nlohmann::json record = nlohmann::json::parse(file_text.begin(), file_text.end(), nullptr, false);
    if (record.is_discarded() || !record.is_object()) return std::nullopt;
    StoryState fresh(data);
    if (!fresh.restore_checkpoint(record)) return std::nullopt;
    return fresh.make_checkpoint();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<nlohmann::ordered_json> probe_checkpoint_file(const std::filesystem::path& path,
                                                            const std::shared_ptr<const StoryData>& data) {
  std::error_code ec;
  // The error_code form returns false for a missing path or a failed query instead of throwing; a
  // directory is turned away too.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::string text;
  if (!read_file(path, &text)) return std::nullopt;
  return probe_checkpoint_text(text, data);
}

}  // namespace yt::game
