#pragma once
// The checkpoint file: one JSON object in the per-user data folder holding exactly the story
// state's checkpoint record. Written compactly with its keys in alphabetical order; read once
// at start-up, where a file that does not parse to an object, or that a fresh story state
// refuses, is ignored.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "game/story/story_data.h"

namespace yt::game {

class StoryState;

inline constexpr std::string_view kCheckpointFileName = "checkpoint.json";

// <user data folder>/checkpoint.json
std::filesystem::path checkpoint_path();

// The record as the file's text: compact, keys sorted. Never throws (texts that are not valid
// UTF-8 are written with replacement characters).
std::string checkpoint_file_text(const nlohmann::ordered_json& record);

// The record written when a memory's first-visit quote has played: the stored record with
// only its "memory_intros_seen" replaced by the state's, since the stored one stands in the
// study and inside a memory nothing else may be saved. With no usable stored record (none
// written yet, or the last write failed) the state's own record is taken instead, so that
// what is written can always be resumed.
nlohmann::ordered_json checkpoint_with_memory_intros(const nlohmann::ordered_json& stored, const StoryState& state);

// The checkpoint probe. Parses `file_text`; when it is an object that a fresh story state over
// `data` accepts, returns the record as that state saves it again (unknown keys and flags
// dropped, numbers normalised), so that what is kept is exactly what resuming will apply.
// nullopt for anything else. Never throws, whatever the text.
std::optional<nlohmann::ordered_json> probe_checkpoint_text(std::string_view file_text,
                                                            const std::shared_ptr<const StoryData>& data);

// The probe on a file; nullopt when it is missing, unreadable or refused.
std::optional<nlohmann::ordered_json> probe_checkpoint_file(const std::filesystem::path& path,
                                                            const std::shared_ptr<const StoryData>& data);

}  // namespace yt::game
