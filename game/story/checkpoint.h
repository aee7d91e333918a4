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

inline constexpr std::string_view kCheckpointFileName = "checkpoint.json";

// <user data folder>/checkpoint.json
std::filesystem::path checkpoint_path();

// The record as the file's text: compact, keys sorted. Never throws (texts that are not valid
// UTF-8 are written with replacement characters).
std::string checkpoint_file_text(const nlohmann::ordered_json& record);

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
