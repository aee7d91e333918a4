#pragma once
// A private set of per-user folders for a run that must leave the player's own files alone
// (the release self-checks write checkpoints and settings as the game does). While the object
// lives, XDG_DATA_HOME, XDG_CONFIG_HOME and XDG_STATE_HOME point into a fresh folder under
// $TMPDIR (else /tmp); when it goes, the variables are put back and the folder is removed.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace yt {

class ScratchUserFolders {
 public:
  // Null (and *error) when the folder cannot be made.
  static std::unique_ptr<ScratchUserFolders> create(std::string* error = nullptr);
  ~ScratchUserFolders();
  ScratchUserFolders(const ScratchUserFolders&) = delete;
  ScratchUserFolders& operator=(const ScratchUserFolders&) = delete;

  const std::filesystem::path& root() const { return root_; }

 private:
  struct SavedVariable {
    std::string name;
    std::optional<std::string> value;
  };
  explicit ScratchUserFolders(std::filesystem::path root) : root_(std::move(root)) {}

  std::filesystem::path root_;
  std::vector<SavedVariable> saved_;
};

}  // namespace yt
